/*
 * Forwards a component's queries to its GameObject, and turns changes of the enabled switch into
 * lifecycle calls.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine {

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
  // The new flag is kept even when no hook may run yet: on an inactive object, or before the
  // component has awoken.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
  if (value) {
    lifecycle::Wake(*this);
  } else {
    lifecycle::Sleep(*this, /*stopRoutines=*/false);  // disabling does not stop routines
  }
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
  // Only the object's activity counts, so a disabled behaviour can still start a routine; a
  // refusal returns a default RoutineId.
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" +
               (gameObject_ ? gameObject_->name : std::string("?")) + "' is inactive!");
    return {};
  }
  return RoutineScheduler::Start(std::move(routine), this);
}

}  // namespace engine
