#pragma once
// MonsterBarUI: the roster bar, one entry per roster slot after an add-slot button. It is
// never updated in place: every change of the roster or the field rebuilds it whole.
//
//   { "type": "MonsterBarUI", "barNode": {"ref": ".../RosterBar/Row"},
//     "addBoxItemUI": {"resource": "templates/ui/AddBoxItem"},
//     "boxItemUI": {"resource": "templates/ui/BoxItem"} }
//
// SetUIState(canRemoveMonster) clears barNode (the old entries go at the end of the frame,
// and take no place in the layout meanwhile) and creates, in child order:
//   1. the add-slot button, while fewer than kMaxAdSlots slots are bought: a rewarded
//      advertisement at RV_GetBox, and on reward one more advertisement slot (ADAddBoxNum + 1,
//      saved, CheckUserData) and a rebuild;
//   2. the empty slots bought by advertisement, in index order;
//   3. the filled slots bought by advertisement;
//   4. the base slots, empty or filled.
// Edit mode (canRemoveMonster true, the main page) lets a filled entry be emptied; play mode
// (false) takes, recalls or revives (see BoxItemUI). Handlers keep the mode of the rebuild
// that made them. An entry whose slot has just been filled (a capture) pops once, 1.25 to 1 in
// 0.25 s, so the player sees where the monster went. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
class Transform;
}  // namespace engine

class MonsterBarUI : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> barNode;
  std::shared_ptr<engine::Template> addBoxItemUI;
  std::shared_ptr<engine::Template> boxItemUI;

  void SetUIState(bool canRemoveMonster);

 private:
  std::vector<std::string> shownIds_;  // what each slot held at the previous rebuild
  bool shownOnce_ = false;
};
