/*
 * Implements the parts of Component and Behaviour that need the full GameObject, plus the type ids
 * behind ComponentCast. Enabling and disabling go through the lifecycle functions, and coroutines
 * go to RoutineScheduler with the behaviour as their owner, which is how StopAllCoroutines finds
 * them.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneRevision.h"
#include "engine/core/ComponentCast.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

// These accessors need an attached component: unlike isActiveAndEnabled, they follow gameObject_
// without a null check.
Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& value) const { return gameObject_->tag == value; }

bool Component::isActiveAndEnabled() const {
  return gameObject_ && gameObject_->activeInHierarchy() && enabled();
}

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  revision::HierarchyChanged();
  // Before Awake, or while the object is inactive, only the flag and the revision change and no
  // hook is triggered here.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
  if (value) {
    lifecycle::Wake(*this);
  } else {
    lifecycle::Sleep(*this, /*stopRoutines=*/false);  // disabling does not stop routines
  }
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
  // The enabled switch is not consulted, so a disabled behaviour on an active object can still
  // start routines.
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" +
               (gameObject_ ? gameObject_->name : std::string("?")) + "' is inactive!");
    return {};
  }
  return RoutineScheduler::Start(std::move(routine), this);
}

}  // namespace engine

namespace engine::detail {

std::uint16_t ComponentTypeIndex(const Component& component) {
  // Ids stay small so the per-type tables stay small; past the cap, casts fall back to
  // dynamic_cast.
  static constexpr std::size_t kMaxTypes = 4096;
  static std::mutex mutex;
  static std::unordered_map<std::type_index, std::uint16_t> ids;
  const std::type_index type(typeid(component));
  std::lock_guard<std::mutex> lock(mutex);
  if (const auto it = ids.find(type); it != ids.end()) return it->second;
  // Zero is kept for "no id", so ids run from 1 to 4095; with 4095 types stored, 4095 + 1 reaches
  // the cap and a new type gets 0.
  if (ids.size() + 1 >= kMaxTypes) return 0;
  const auto id = static_cast<std::uint16_t>(ids.size() + 1);
  ids.emplace(type, id);
  return id;
}

}  // namespace engine::detail
