/*
 * Folds canvas groups into one opacity and two input flags, one object at a time. GroupStateAt
 * gathers the chain up to the root, then applies it root first, because ignoreParentGroups
 * discards whatever was folded in before it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <vector>

namespace engine {

GroupState ApplyGroups(const GameObject& object, GroupState inherited) {
  for (const auto& component : object.components()) {
    const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
    if (!group || !group->enabled() || group->IsDestroyPending()) continue;
    // Under a group of alpha 0.5, a group of 0.8 yields 0.4, or 0.8 when it ignores its parents.
    if (group->ignoreParentGroups) inherited = GroupState{};
    inherited.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    inherited.interactable = inherited.interactable && group->interactable;
    inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts;
  }
  return inherited;
}

GroupState GroupStateAt(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const GameObject* g = &object; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
    chain.push_back(g);
  GroupState state;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = ApplyGroups(**it, state);
  return state;
}

}  // namespace engine
