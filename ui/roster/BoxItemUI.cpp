/*
 * Draws one roster slot and wires its buttons for the state the slot is in. SetState rebuilds the
 * entry from nothing: it hides the nodes, drops the old handlers, then settles on an empty slot,
 * the removal mode, or, in play, a monster in its box, fallen or standing. Handlers in play act on
 * the player or the map and then have the whole bar redrawn, while removal redraws just its own
 * entry. FixedUpdate separately covers the time a box is in flight.
 */
#include "ui/roster/BoxItemUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/Box.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "game/core/Matter.h"
#include "ui/panels/UI.h"
#include "ui/roster/MonsterBarUI.h"

#include <string>

namespace {

void Show(const engine::Ref<engine::GameObject>& node, bool on) {
  if (node) node->SetActive(on);
}

void PlayButton() {
  if (const auto& matter = GameSet::instance().matter) PlayGameAudio(matter->BtnAudio);
}

// Redraws the bar rather than one entry, since taking a box also moves the selection mark off
// another slot.
void RebuildBar(bool canRemoveMonster) {
  GameManager* manager = GameSet::instance().gameManager.get();
  if (manager && manager->monsterBarUI) manager->monsterBarUI->SetUIState(canRemoveMonster);
}

void OnClick(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
  if (button) button->onClick.AddListener(std::move(handler));
}

Box* BoxInHand(const Player* player) { return player ? player->usingBox.get() : nullptr; }

}  // namespace

// Returns fallen monsters too, which SetState relies on to offer the revive. Slot and type are
// both compared, so twins in different slots stay apart.
Monster* BoxItemUI::FindOnField(const std::string& id, std::int32_t slot) const {
  const Map* map = player ? player->map.get() : nullptr;
  if (!map) return nullptr;
  for (const engine::Ref<Monster>& entry : map->allPlayerMonster)
    if (Monster* m = entry.get(); m && m->monsterID == id && m->index == slot) return m;
  return nullptr;
}

// `player` has to be set before this call: it is copied into the handlers and used for the field
// lookup, and without it a monster on the field would be drawn as boxed.
void BoxItemUI::SetState(const std::string& id, bool canRemoveMonster, std::int32_t slotIndex) {
  GameSet& game = GameSet::instance();
  monsterID = id;
  index = slotIndex;

  // The branches below only switch nodes on, so anything left from the previous state must go off
  // first.
  Show(isSelectNode, false);
  Show(boxIconNode, false);
  Show(headImaNode, false);
  Show(isDieNode, false);
  Show(removeNode, false);
  // Only the handlers code added; a handler bound in the template stays.
  if (relifeBtn) relifeBtn->onClick.RemoveAllListeners();
  // Without this, each rebuild would add another handler and one click would act several times.
  if (removeBtn) removeBtn->onClick.RemoveAllListeners();
  if (ClickBtn) ClickBtn->onClick.RemoveAllListeners();

  const Matter* matter = game.matter.get();
  const bool locked = matter && matter->CheckIsLock(index);
  Show(isLockNode, locked);
  if (locked && lockTipsLab) {
    for (const BoxUnLockConfig& record : matter->allBoxUnLockConfig) {
      if (record.index != index) continue;
      // Levels are stored from 0 and shown from 1: an unlockLevel of 4 reads "Level 5".
      lockTipsLab->text = "Level " + std::to_string(record.unlockLevel + 1);
      break;
    }
  }

  const Box* inHand = BoxInHand(player.get());
  if (!canRemoveMonster && inHand && inHand->monsterID == monsterID && inHand->index == index) Show(isSelectNode, true);

  // The entry's context: its player, mode and slot, read by the handlers when they run.
  const std::int32_t slot = index;
  // Copied by value, because the handlers run after this call has returned and its locals are
  // gone.
  const std::string type = monsterID;
  const engine::Ref<Player> owner = player;
  auto takeBox = [owner, slot, type, canRemoveMonster] {
    PlayButton();
    if (owner) owner->TakeBox(type, slot);
    RebuildBar(canRemoveMonster);
  };

  if (id.empty()) {
    Show(boxIconNode, true);
    if (boxColorIma) boxColorIma->color = {1.0f, 1.0f, 1.0f, 1.0f};
    // An empty slot has nothing to remove, and a locked one must not hand out a box, so neither
    // gets a click handler.
    if (canRemoveMonster || locked) return;
    OnClick(ClickBtn, takeBox);
    return;
  }

  const MonsterConfig* config = matter ? matter->GetMonsterData(id) : nullptr;
  // An id without a config falls back to white, which leaves the icon untinted.
  const glm::vec4 tint = config ? config->color : glm::vec4(1.0f);
  auto showPortrait = [this, config] {
    Show(headImaNode, true);
    if (headIma && config) {
      headIma->sprite = config->headIma;
      headIma->SetNativeSize();
    }
  };

  if (canRemoveMonster) {
    Show(boxIconNode, true);
    if (boxColorIma) boxColorIma->color = tint;
    Show(removeNode, true);
    const engine::Ref<BoxItemUI> self(this);
    OnClick(removeBtn, [self, slot, canRemoveMonster] {
      PlayButton();
      auto& roster = GameSet::instance().userData.allMonster;
      // Blanks the id instead of erasing the element, so later slots keep their indices. The range
      // check covers a slot the roster does not have. The change is in memory; nothing is saved
      // here.
      if (slot >= 0 && static_cast<std::size_t>(slot) < roster.size()) roster[static_cast<std::size_t>(slot)].id = "";
      if (self) self->SetState("", canRemoveMonster, slot);
    });
    return;
  }

  // Play mode: what the slot's monster is doing on the field decides.
  Monster* target = FindOnField(id, index);
  // No monster on the field means it is still in its box, so a click takes that box in hand.
  if (!target) {
    Show(boxIconNode, true);
    if (boxColorIma) boxColorIma->color = tint;
    OnClick(ClickBtn, takeBox);
    return;
  }

  if (target->isDie) {
    showPortrait();
    Show(isDieNode, true);
    const engine::Ref<Monster> fallen(target);
    // Only the revive button is wired here; clicking the entry itself gets no handler from code
    // while its monster is fallen.
    OnClick(relifeBtn, [fallen, canRemoveMonster] {
      PlayButton();
      GameSet::instance().PlayVideoAD(Palvo::PLVRVPositionName::RV_RelifeMonster, [fallen, canRemoveMonster] {
        // The reward arrives frames later; the level (and with it the monster) may be gone.
        if (Monster* monster = fallen.get(); monster && monster->map) monster->map->ReviveMonster(*monster);
        // Runs inside the reward callback because a redraw at click time would still find the
        // monster fallen.
        RebuildBar(canRemoveMonster);
      });
    });
    return;
  }

  showPortrait();
  const engine::Ref<BoxItemUI> self(this);
  OnClick(ClickBtn, [self, owner, slot, type, canRemoveMonster] {
    PlayButton();
    // Looked up again at click time, as the monster drawn here may have left the field since. If
    // it has, the click takes the box instead.
    Monster* monster = self ? self->FindOnField(type, slot) : nullptr;
    if (monster && monster->map)
      monster->map->RecallMonster(*monster);  // into its box, which the player takes
    else if (owner)
      owner->TakeBox(type, slot);
    RebuildBar(canRemoveMonster);
  });
}

// Polled each fixed step, since a throw can start or end without SetState being called. An empty
// hand hides the node.
void BoxItemUI::FixedUpdate() {
  const Box* box = BoxInHand(player.get());
  Show(HideNode, box && box->isThrowing);
}
