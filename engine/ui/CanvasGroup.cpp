/*
 * Folds canvas groups into one opacity and two input switches, from the root down, so that a group
 * can discard what came from above it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

GroupState ApplyGroups(const GameObject& object, GroupState inherited) {
  for (const auto& component : object.components()) {
    const auto* group = ComponentCast<const CanvasGroup>(component.get());
    if (!group || !group->enabled() || group->IsDestroyPending()) continue;
    // The reset comes before this group's own values: with 0.5 inherited and an alpha of 0.8 the
    // result is 0.8, not 0.4.
    if (group->ignoreParentGroups) inherited = GroupState{};
    inherited.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    inherited.interactable = inherited.interactable && group->interactable;
    inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts;
  }
  return inherited;
}

GroupState GroupStateAt(const GameObject& object) {
  // Root first: the recursion folds the chain top down.
  const Transform* parent = object.transform().parent();
  return ApplyGroups(object, parent ? GroupStateAt(parent->gameObject()) : GroupState{});
}

}  // namespace engine
