#include "game/core/EffectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/core/AutoDestroy.h"

#include <algorithm>

namespace {

AutoDestroy* TimerOf(engine::GameObject& copy) { return copy.GetComponent<AutoDestroy>(); }

}  // namespace

EffectPool::~EffectPool() {
  // Parked copies are the pool's own and go with it; those still out are destroyed when their
  // time is up, like any other object with an AutoDestroy.
  for (Shelf& shelf : shelves_) {
    for (const engine::Ref<engine::GameObject>& copy : shelf.copies)
      if (engine::GameObject* go = copy.get())
        if (AutoDestroy* timer = TimerOf(*go); timer && timer->pool == this) timer->pool = nullptr;
    for (const engine::Ref<engine::GameObject>& copy : shelf.parked) engine::Destroy(copy.get());
  }
}

EffectPool::Shelf& EffectPool::ShelfOf(const std::shared_ptr<engine::Template>& effect) {
  for (Shelf& shelf : shelves_)
    if (shelf.effect == effect) return shelf;
  shelves_.push_back(Shelf{effect, {}, {}});
  return shelves_.back();
}

engine::GameObject* EffectPool::Spawn(const std::shared_ptr<engine::Template>& effect, const glm::vec3& position,
                                      const glm::quat& rotation) {
  if (!effect) return nullptr;
  Shelf& shelf = ShelfOf(effect);
  while (!shelf.parked.empty()) {
    engine::GameObject* copy = shelf.parked.back().get();
    shelf.parked.pop_back();
    if (!copy) continue;  // destroyed while it waited (an engine reset)
    // As a new copy: the active scene's last root, the next ids, the template's pose at the
    // spot, then woken in build order.
    engine::SceneManager::MoveGameObjectToScene(copy, engine::SceneManager::GetActiveScene());
    engine::RenewInstanceIds(*copy);
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
    copy->SetActive(true);
    return copy;
  }
  engine::GameObject* copy = engine::Instantiate(*effect, position, rotation);
  if (AutoDestroy* timer = TimerOf(*copy)) {
    timer->pool = this;
    std::erase_if(shelf.copies, [](const engine::Ref<engine::GameObject>& c) { return !c; });
    shelf.copies.emplace_back(copy);
  }
  return copy;
}

void EffectPool::Park(engine::GameObject& copy) {
  auto mine = [&](const Shelf& shelf) {
    return std::any_of(shelf.copies.begin(), shelf.copies.end(), [&](const auto& c) { return c.get() == &copy; });
  };
  auto shelf = std::find_if(shelves_.begin(), shelves_.end(), mine);
  if (shelf == shelves_.end() || copy.transform().parent() || copy.IsDestroyPending()) {
    engine::Destroy(&copy);
    return;
  }
  copy.SetActive(false);
  engine::SceneManager::MoveGameObjectToScene(&copy, engine::SceneManager::PersistentScene());
  shelf->parked.emplace_back(copy);
}

int EffectPool::ParkedCount(const engine::Template& effect) const {
  for (const Shelf& shelf : shelves_)
    if (shelf.effect.get() == &effect)
      return static_cast<int>(std::count_if(shelf.parked.begin(), shelf.parked.end(), [](const auto& c) { return c.get(); }));
  return 0;
}
