#pragma once
// BoxItemUI: one entry of the roster bar, for one roster slot (templates/ui/BoxItem).
//
//   { "type": "BoxItemUI", "isSelectNode": {"ref": "Select"}, "boxIconNode": {"ref": "Box"},
//     "boxColorIma": {"ref": "Box/Tint"}, "headImaNode": {"ref": "Head"},
//     "headIma": {"ref": "Head/Portrait"}, "isDieNode": {"ref": "Die"},
//     "relifeBtn": {"ref": "Die/Revive"}, "isLockNode": {"ref": "Lock"},
//     "lockTipsLab": {"ref": "Lock/Tips"}, "removeNode": {"ref": "Remove"},
//     "removeBtn": {"ref": "Remove/Button"}, "ClickBtn": {"ref": ""}, "HideNode": {"ref": "Blocker"} }
//
// SetState(id, canRemoveMonster, index) renders the slot:
//  - a lock mark with "Level " and the 1-based unlock level while the slot is locked;
//  - in play mode, the selection mark when the player's box in hand is this slot's;
//  - an empty slot: a white box; in play mode and unlocked, pressing takes its empty box;
//  - a filled slot in edit mode: the tinted box and the remove button, which empties the slot
//    and re-renders only this entry (nothing is saved; the next save stores it);
//  - in play mode, with the monster in its box: the tinted box, pressing takes it;
//  - with the monster fallen on the field: its portrait, the fallen mark and the revive button,
//    which works only once a rewarded advertisement (RV_RelifeMonster) granted its reward;
//  - with the monster alive on the field: its portrait, pressing recalls it into its box.
// A locked slot that holds a monster keeps these buttons working.
// Every fixed step the blocker shows exactly while the player's box is in flight. The entry
// works on `player`, the roster bar's player, and on the map it plays on.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class Monster;
class Player;

class BoxItemUI : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> isSelectNode;
  engine::Ref<engine::GameObject> boxIconNode;
  engine::Ref<engine::Image> boxColorIma;
  engine::Ref<engine::GameObject> headImaNode;
  engine::Ref<engine::Image> headIma;
  engine::Ref<engine::GameObject> isDieNode;
  engine::Ref<engine::Button> relifeBtn;
  engine::Ref<engine::GameObject> isLockNode;
  engine::Ref<engine::Text> lockTipsLab;
  engine::Ref<engine::GameObject> removeNode;
  engine::Ref<engine::Button> removeBtn;
  engine::Ref<engine::Button> ClickBtn;
  engine::Ref<engine::GameObject> HideNode;
  std::string monsterID;
  std::int32_t index = 0;
  engine::Ref<Player> player;  // whose roster it shows; given by the roster bar

  void SetState(const std::string& id, bool canRemoveMonster, std::int32_t index);
  /// The blocker while the player's box flies.
  void FixedUpdate() override;

 private:
  /// The first player's monster on the player's map with this type and slot, or nullptr.
  Monster* FindOnField(const std::string& id, std::int32_t slot) const;
};
