#pragma once
// CanvasGroup: opacity and input switches for a whole subtree of a canvas. The alpha of every
// enabled group on the way from the canvas down to an element multiplies into the element's
// opacity; a group with interactable false disables the buttons below it, and one with
// blocksRaycasts false lets the pointer through everything below it. A group with
// ignoreParentGroups starts the product afresh.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

/// The combined effect of the groups above (and on) an object.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

/// Folds the enabled groups of one object into the state inherited from its parent.
GroupState ApplyGroups(const GameObject& object, GroupState inherited);
/// The state at `object`, walking up to the root.
GroupState GroupStateAt(const GameObject& object);

}  // namespace engine
