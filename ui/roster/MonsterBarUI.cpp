/*
 * Rebuilds the roster bar from the player record: old entries are dropped, the add-slot button
 * comes first while more can be bought, then three passes over the same list create the slot
 * entries in display order. An entry is given the player before its state is set, because
 * rendering in play mode depends on it. The ids shown are remembered at the end, so the next
 * rebuild can tell which slots were filled in between. A granted reward changes the record and
 * runs the whole rebuild again.
 */
#include "ui/roster/MonsterBarUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/panels/UI.h"
#include "ui/roster/BoxItemUI.h"
#include "ui/roster/RosterGrid.h"

#include <functional>

namespace {

// Which slots each of the three passes takes, in order.
bool BoughtAndEmpty(const UserMonsterConfig& slot) { return slot.isADDAdd && slot.id.empty(); }
bool BoughtAndFilled(const UserMonsterConfig& slot) { return slot.isADDAdd && !slot.id.empty(); }
bool Base(const UserMonsterConfig& slot) { return !slot.isADDAdd; }

}  // namespace

void MonsterBarUI::SetUIState(bool canRemoveMonster) {
  if (!barNode) return;
  GameSet& game = GameSet::instance();
  engine::DestroyChildren(*barNode);
  const GameManager* manager = game.gameManager.get();
  const engine::Ref<Player> player = manager ? manager->player : nullptr;

  // The rebuild's context: this bar and its mode. The reward action is made once for it.
  const engine::Ref<MonsterBarUI> bar(this);
  // The reward may arrive after the bar is gone, so the slot is counted and saved first and only
  // the rebuild depends on the bar.
  const std::function<void()> onSlotBought = [bar, canRemoveMonster] {
    GameSet& g = GameSet::instance();
    if (g.userData.ADAddBoxNum >= kMaxAdSlots) return;  // a late second reward
    g.userData.ADAddBoxNum += 1;
    g.SaveUserData();
    g.CheckUserData();
    if (bar) bar->SetUIState(canRemoveMonster);
  };

  if (addBoxItemUI && game.userData.ADAddBoxNum < kMaxAdSlots) {
    engine::GameObject* add = engine::Instantiate(*addBoxItemUI, barNode.get());
    if (auto* button = add->GetComponentInChildren<engine::Button>(true)) {
      button->onClick.AddListener([onSlotBought] {
        GameSet& g = GameSet::instance();
        if (g.matter) PlayGameAudio(g.matter->BtnAudio);
        g.PlayVideoAD(Palvo::PLVRVPositionName::RV_GetBox, onSlotBought);
      });
    }
  }

  if (!boxItemUI) return;
  // A slot passes exactly one of the three tests, so it gets one entry and none is shown twice.
  for (bool (*takes)(const UserMonsterConfig&) : {BoughtAndEmpty, BoughtAndFilled, Base}) {
    // The roster is read afresh on every step: the list is the player record's, not a copy.
    for (std::size_t i = 0; i < game.userData.allMonster.size(); ++i) {
      const UserMonsterConfig& slot = game.userData.allMonster[i];
      if (!takes(slot)) continue;
      const std::string id = slot.id;
      engine::GameObject* entry = engine::Instantiate(*boxItemUI, barNode.get());
      if (auto* item = entry->GetComponent<BoxItemUI>()) {
        item->player = player;
        // i is the slot's place in allMonster, not in the bar, where the passes may have moved it.
        item->SetState(id, canRemoveMonster, static_cast<std::int32_t>(i));
      }
      // Nothing pops on the first rebuild, which has nothing to compare with. If the remembered
      // ids are "" and "a" and the list now holds "b" and "a", only slot 0 pops; a slot past the
      // remembered list counts as previously empty.
      const bool justFilled = shownOnce_ && !id.empty() && (i >= shownIds_.size() || shownIds_[i].empty());
      if (justFilled) {
        entry->transform().SetLocalScale(glm::vec3(1.25f));
        engine::DOScale(entry->transform(), 1.0f, 0.25f);
      }
    }
  }
  if (const auto* grid = barNode->gameObject().GetComponent<RosterGrid>()) grid->Apply();
  shownIds_.clear();
  for (const UserMonsterConfig& slot : game.userData.allMonster) shownIds_.push_back(slot.id);
  shownOnce_ = true;
}
