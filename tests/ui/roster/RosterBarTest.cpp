/*
 * Checks the roster bar in the loaded game scene: the order of its entries, what a slot shows in
 * edit and play mode, what a tap does, and whether the bar stays clear of the panels' buttons. The
 * state behind the bar is the user record in GameSet, which a test or its BeforeSceneLoads fills
 * before LoadGameScene builds the bar. Record edits made by hand after that show once SetUIState
 * rebuilds it, with true for edit mode and false for play mode. A rebuild replaces the entries, so
 * tests look them up again by slot. Advertisement rewards are answered by the tests themselves,
 * which call the captured callbacks with granted or not granted.
 */
#include "tests/ui/support/GameSceneFixture.h"
#include "tests/ui/support/TouchTargets.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/Box.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/roster/BoxItemUI.h"
#include "ui/widgets/LifeBarUI.h"
#include "ui/roster/MonsterBarUI.h"

#include <array>
#include <string>
#include <vector>

namespace {

using ::testing::_;
using ::testing::ElementsAreArray;

class RosterBarTest : public GameSceneFixture {
 protected:
  /// The bar's live children: "+" for the add-slot button, else the slot index.
  std::vector<std::string> Order() const {
    std::vector<std::string> out;
    engine::Transform& row = *manager().monsterBarUI->barNode;
    for (int i = 0; i < row.childCount(); ++i) {
      engine::GameObject& child = row.GetChild(i)->gameObject();
      // A rebuilt bar holds old and new entries side by side until the frame ends. Skipping the
      // dying ones lets a test read the order right after SetUIState, with no frame in between.
      if (child.IsDestroyPending()) continue;
      const auto* item = child.GetComponent<BoxItemUI>();
      out.push_back(item ? std::to_string(item->index) : "+");
    }
    return out;
  }
  // Finds the live entry by its slot index, not by its place in the row, since advertisement slots
  // move as they fill. Null when no such entry exists. The pointer is good only until the next
  // rebuild.
  BoxItemUI* Entry(int slot) const {
    engine::Transform& row = *manager().monsterBarUI->barNode;
    for (int i = 0; i < row.childCount(); ++i) {
      engine::GameObject& child = row.GetChild(i)->gameObject();
      auto* item = child.GetComponent<BoxItemUI>();
      if (item && !child.IsDestroyPending() && item->index == slot) return item;
    }
    return nullptr;
  }
  // The add-slot button is the one live child without a BoxItemUI. Null once the last
  // advertisement slot is bought and the button has gone.
  engine::GameObject* AddButton() const {
    engine::Transform& row = *manager().monsterBarUI->barNode;
    for (int i = 0; i < row.childCount(); ++i) {
      engine::GameObject& child = row.GetChild(i)->gameObject();
      if (!child.IsDestroyPending() && !child.GetComponent<BoxItemUI>()) return &child;
    }
    return nullptr;
  }
  // Reads the node's own switch and ignores its parents. A missing node counts as off, so
  // expecting false does not prove that the node exists.
  static bool On(const engine::Ref<engine::GameObject>& node) { return node && node->activeSelf(); }
  // The live record in memory, returned by reference so that tests can edit it. StoredRecord is
  // the saved copy, and comparing the two shows whether an action saved.
  static UserData& Record() { return GameSet::instance().userData; }
};

struct OrderCase {
  // Becomes part of the test's name, so it must be unique within the suite and hold only letters,
  // digits and underscores.
  const char* name;
  int adSlots;
  std::vector<std::string> ids;  // per slot; missing entries stay empty
  // Expected row in the notation of Order(): "+" or a slot index.
  std::vector<std::string> order;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes. It must stay in the namespace of OrderCase.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class RosterOrder : public RosterBarTest, public ::testing::WithParamInterface<OrderCase> {
 protected:
  void BeforeSceneLoads() override {
    Record().ADAddBoxNum = GetParam().adSlots;
    // Has to come between the two writes: it brings allMonster up to the number of slots just set,
    // and the ids below are written by index, up to slot 8 in the cases here.
    GameSet::instance().CheckUserData();
    for (std::size_t i = 0; i < GetParam().ids.size(); ++i) Record().allMonster[i].id = GetParam().ids[i];
  }
};

TEST_P(RosterOrder, AddSlotThenEmptyAdvertisementSlotsThenFilledOnesThenBaseSlots) {
  LoadGameScene();
  EXPECT_THAT(Order(), ElementsAreArray(GetParam().order));
  manager().monsterBarUI->SetUIState(false);  // the same in play mode
  EXPECT_THAT(Order(), ElementsAreArray(GetParam().order));
}

// Base slots are 0 to 5 and advertisement slots start at 6. With three of them and only 6 filled,
// the empty 7 and 8 come first, then 6, then the base slots: + 7 8 6 0 1 2 3 4 5. Within a group
// the index decides, so 6 and 7, both filled, stay in that order.
INSTANTIATE_TEST_SUITE_P(
    Roster, RosterOrder,
    ::testing::Values(
        OrderCase{"FreshRoster", 0, {}, {"+", "0", "1", "2", "3", "4", "5"}},
        OrderCase{"BaseSlotsKeepIndexOrderFilledOrNot", 0, {"", "Sprout", "", "Flamo"}, {"+", "0", "1", "2", "3", "4", "5"}},
        OrderCase{"FilledAdvertisementSlotAfterEveryEmptyOne", 3,
                  {"", "", "", "", "", "", "Sprout", "", ""}, {"+", "7", "8", "6", "0", "1", "2", "3", "4", "5"}},
        OrderCase{"AllAdvertisementSlotsFilled", 2, {"Sprout", "", "", "", "", "", "Flamo", "Sprout"},
                  {"+", "6", "7", "0", "1", "2", "3", "4", "5"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RosterBarTest, ALockedSlotShowsItsLevelOneBasedAndItsEntryDoesNothing) {
  LoadGameScene();
  BoxItemUI* locked = Entry(4);  // opens at level 3 (unlockLevel 2)
  ASSERT_NE(locked, nullptr);
  EXPECT_TRUE(On(locked->isLockNode));
  // Levels count from 0 in the data and from 1 on screen, so unlockLevel 2 reads "Level 3".
  EXPECT_EQ(locked->lockTipsLab->text, "Level 3");
  EXPECT_EQ(Entry(5)->lockTipsLab->text, "Level 5");
  EXPECT_FALSE(On(Entry(3)->isLockNode));
  EXPECT_TRUE(On(locked->boxIconNode));
  EXPECT_EQ(locked->boxColorIma->color, glm::vec4(1.0f));

  manager().monsterBarUI->SetUIState(false);
  Frames(1);
  // SetUIState replaced the entries, so the pointer taken before it must not be used any more.
  locked = Entry(4);
  EXPECT_EQ(locked->ClickBtn->onClick.GetRuntimeListenerCount(), 0);
  const std::vector<std::string> before = Order();
  Tap(locked->gameObject());
  EXPECT_EQ(Order(), before);
}

TEST_F(RosterBarTest, ASlotUnlocksAtItsLevel) {
  // Level 2 is exactly the unlockLevel of slot 4, so this pins the limit as inclusive. Slot 5,
  // labelled "Level 5", must still be locked.
  Record().Level = 2;
  LoadGameScene();
  EXPECT_FALSE(On(Entry(4)->isLockNode));
  EXPECT_TRUE(On(Entry(5)->isLockNode));
}

// Edit-mode roster with one filled base slot (1), one filled advertisement slot (6) and one empty
// advertisement slot (7), so that both kinds of slot and the regrouping can be tested.
class RosterEditMode : public RosterBarTest {
 protected:
  void BeforeSceneLoads() override {
    Record().ADAddBoxNum = 2;
    GameSet::instance().CheckUserData();
    Record().allMonster[1].id = "Flamo";
    Record().allMonster[6].id = "Sprout";
  }
};

TEST_F(RosterEditMode, AFilledSlotShowsItsTintedBoxAndARemoveMark) {
  LoadGameScene();
  BoxItemUI* filled = Entry(1);
  EXPECT_TRUE(On(filled->removeNode));
  EXPECT_TRUE(On(filled->boxIconNode));
  EXPECT_FALSE(On(filled->headImaNode));
  EXPECT_FALSE(On(filled->isSelectNode));
  EXPECT_EQ(filled->boxColorIma->color, matter->GetMonsterData("Flamo")->color);
  EXPECT_FALSE(On(Entry(0)->removeNode));
}

TEST_F(RosterEditMode, RemoveEmptiesTheSlotInPlaceWithoutSavingAndTheNextRebuildRegroupsIt) {
  LoadGameScene();
  // Slot 7 is empty and so stands before the filled 6. Once 6 is emptied both are empty and index
  // order puts 6 first, but only after a rebuild.
  const std::vector<std::string> before{"+", "7", "6", "0", "1", "2", "3", "4", "5"};
  ASSERT_THAT(Order(), ElementsAreArray(before));
  // The result is dropped on purpose, so that the check after the tap looks at the tap's own sound
  // and not at earlier ones.
  TakePlays();

  BoxItemUI* bought = Entry(6);
  Tap(bought->gameObject());
  EXPECT_THAT(TakePlays(), ::testing::Contains(matter->BtnAudio));
  EXPECT_EQ(Record().allMonster[6].id, "");
  EXPECT_EQ(StoredRecord().allMonster[6].id, "Sprout");  // nothing saved
  // Only this entry changed: same object, same place, now a white empty box.
  EXPECT_EQ(Entry(6), bought);
  EXPECT_THAT(Order(), ElementsAreArray(before));
  EXPECT_EQ(bought->monsterID, "");
  EXPECT_FALSE(On(bought->removeNode));
  EXPECT_TRUE(On(bought->boxIconNode));
  EXPECT_EQ(bought->boxColorIma->color, glm::vec4(1.0f));

  // Passing true rebuilds in edit mode. This is where slot 6 moves ahead of slot 7.
  manager().monsterBarUI->SetUIState(true);
  EXPECT_THAT(Order(), ElementsAreArray({"+", "6", "7", "0", "1", "2", "3", "4", "5"}));
}

TEST_F(RosterBarTest, TheAddSlotButtonAddsAnAdvertisementSlotOnlyWhenTheRewardIsGranted) {
  LoadGameScene();
  Tap(*AddButton());
  ASSERT_EQ(rewardPositions.size(), 1u);
  EXPECT_EQ(rewardPositions[0], Palvo::PLVRVPositionName::RV_GetBox);
  EXPECT_EQ(Record().ADAddBoxNum, 0);
  // The request's answer comes from the test. A refusal must leave both the slot count and the
  // list untouched, and the button must be able to ask again, which gives the second callback
  // below.
  rewardCallbacks[0](false);  // watched, but no reward
  EXPECT_EQ(Record().ADAddBoxNum, 0);
  EXPECT_EQ(Record().allMonster.size(), 6u);

  Tap(*AddButton());
  ASSERT_EQ(rewardCallbacks.size(), 2u);
  rewardCallbacks[1](true);
  EXPECT_EQ(Record().ADAddBoxNum, 1);
  // The granted slot is saved at once, unlike a removal, which changes the live record alone.
  EXPECT_EQ(StoredRecord().ADAddBoxNum, 1);
  ASSERT_EQ(Record().allMonster.size(), 7u);
  EXPECT_TRUE(Record().allMonster[6].isADDAdd);
  EXPECT_EQ(Record().allMonster[6].id, "");
  EXPECT_THAT(Order(), ElementsAreArray({"+", "6", "0", "1", "2", "3", "4", "5"}));
}

TEST_F(RosterBarTest, AnAdvertisementThatCannotBeShownShowsTheNotReadyToast) {
  LoadGameScene();
  Tap(*AddButton());
  ASSERT_EQ(rewardFailures.size(), 1u);
  // Takes the failure path in place of the reward callback. It must put one toast under TopUINode
  // and add no slot.
  rewardFailures[0]();
  engine::Transform& top = *manager().TopUINode;
  ASSERT_EQ(top.childCount(), 1);
  const auto* msg = top.GetChild(0)->Find("Panel/Msg");
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->gameObject().GetComponent<engine::Text>()->text, "The ad is not ready yet, please try again later");
  EXPECT_EQ(Record().ADAddBoxNum, 0);
}

TEST_F(RosterBarTest, EveryEntryAndTheAddButtonIsAPhoneSizeTouchTarget) {
  Record().ADAddBoxNum = 4;
  LoadGameScene();
  engine::Transform& row = *manager().monsterBarUI->barNode;
  Frames(1);
  std::vector<engine::GameObject*> entries;
  for (int i = 0; i < row.childCount(); ++i)
    if (engine::GameObject& child = row.GetChild(i)->gameObject(); !child.IsDestroyPending()) entries.push_back(&child);
  uitest::ExpectTouchTargets(entries);
}

// Every button on screen that is not part of the roster bar, with its world corners.
std::vector<std::pair<std::string, std::array<glm::vec3, 4>>> PanelButtons(const engine::Transform& row) {
  std::vector<std::pair<std::string, std::array<glm::vec3, 4>>> out;
  for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
    engine::GameObject& g = button->gameObject();
    // Hidden buttons cannot be covered, and the bar's own entries must not be compared with
    // themselves.
    if (!g.activeInHierarchy() || g.transform().IsChildOf(row)) continue;
    out.push_back({g.name, engine::RequireRectTransform(g).GetWorldCorners()});
  }
  return out;
}

// Corner 0 is the bottom left and corner 2 the top right, so both boxes must be axis-aligned. The
// comparisons are strict, so shared edges do not overlap: spans 0 to 56 and 56 to 112 fail on 56 <
// 56.
bool Overlap(const std::array<glm::vec3, 4>& a, const std::array<glm::vec3, 4>& b) {
  return a[0].x < b[2].x && b[0].x < a[2].x && a[0].y < b[2].y && b[0].y < a[2].y;
}

// The parameter is the number of advertisement slots already bought.
class RosterSize : public RosterBarTest, public ::testing::WithParamInterface<int> {};

// From the fresh roster to every slot an advertisement may add: the bar stays clear of the
// panels' buttons, on the main page and in play, and its entries stay fingertip-sized.
TEST_P(RosterSize, NeverCoversAPanelButtonAndKeepsEntriesTouchable) {
  // Setting the count before loading is enough here. The entry count checked at the end shows that
  // the slots exist once the scene is up.
  Record().ADAddBoxNum = GetParam();
  LoadGameScene();
  for (const bool inPlay : {false, true}) {
    SCOPED_TRACE(inPlay ? "in play" : "main page");
    if (inPlay) manager().StartGame();
    Frames(1);
    engine::Transform& row = *manager().monsterBarUI->barNode;
    const auto buttons = PanelButtons(row);
    if (!inPlay) {
      // With an empty list the overlap loop below would pass without checking anything.
      ASSERT_FALSE(buttons.empty()) << "the main page has its Start and settings buttons";
    }
    int entries = 0;
    for (int i = 0; i < row.childCount(); ++i) {
      engine::GameObject& child = row.GetChild(i)->gameObject();
      if (child.IsDestroyPending()) continue;
      ++entries;
      const auto c = engine::RequireRectTransform(child).GetWorldCorners();
      EXPECT_GE(c[2].x - c[0].x, 56.0f) << "entry " << i;
      EXPECT_GE(c[0].x, 0.0f);
      EXPECT_LE(c[2].x, 540.0f);
      EXPECT_GE(c[0].y, 0.0f);
      for (const auto& [name, box] : buttons)
        EXPECT_FALSE(Overlap(c, box)) << "entry " << i << " (" << c[0].x << "," << c[0].y << ")-(" << c[2].x << ","
                                      << c[2].y << ") covers " << name << " (" << box[0].x << "," << box[0].y << ")-("
                                      << box[2].x << "," << box[2].y << ")";
    }
    // Six base slots, the bought ones, and the add button while more can be bought. With none
    // bought that is 6 + 0 + 1 = 7; at kMaxAdSlots the button's 1 drops out.
    EXPECT_EQ(entries, 6 + GetParam() + (GetParam() < kMaxAdSlots ? 1 : 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Roster, RosterSize, ::testing::Values(0, 4, 8, 9));

TEST_F(RosterBarTest, TheAddSlotButtonGoesOnceEveryAdvertisementSlotIsBought) {
  // One below the limit, so a single granted reward reaches it and the button has to go.
  Record().ADAddBoxNum = kMaxAdSlots - 1;
  LoadGameScene();
  Tap(*AddButton());
  ASSERT_EQ(rewardCallbacks.size(), 1u);
  rewardCallbacks[0](true);
  EXPECT_EQ(Record().ADAddBoxNum, kMaxAdSlots);
  Frames(1);
  EXPECT_EQ(AddButton(), nullptr);
  rewardCallbacks[0](true);  // a reward answered twice
  EXPECT_EQ(Record().ADAddBoxNum, kMaxAdSlots);
  EXPECT_EQ(Record().allMonster.size(), static_cast<std::size_t>(6 + kMaxAdSlots));
}

// Play mode: the slots 1 and 3 both hold a Sprout, slot 2 a Flamo; the player holds slot 3's box.
class RosterPlayMode : public RosterBarTest {
 protected:
  void BeforeSceneLoads() override {
    Record().allMonster[1].id = "Sprout";
    Record().allMonster[2].id = "Flamo";
    Record().allMonster[3].id = "Sprout";
  }
  void SetUp() override {
    // The order matters: the base fixture first, then the scene, which provides the player, then
    // the box in hand, and last a rebuild so that the bar shows slot 3 as selected.
    RosterBarTest::SetUp();
    LoadGameScene();
    player().TakeBox("Sprout", 3);
    Rebuild();
  }
  Player& player() const { return *manager().player; }
  Map& map() const { return *manager().nowMap; }
  // Rebuilds in play mode and lets a frame pass. Entry pointers taken earlier are dead after this
  // call.
  void Rebuild() {
    manager().monsterBarUI->SetUIState(false);
    Frames(1);  // the old entries go at the end of the frame
  }
};

TEST_F(RosterPlayMode, OnlyTheSlotWhoseBoxIsInHandIsSelectedAndEachFindsOnlyItsOwnMonster) {
  // Slots 1 and 3 hold the same id, so matching by id alone would also show slot 3's Sprout as out
  // on the field. The slot index has to tell them apart.
  Monster* first = SpawnOnMap("Sprout", 1);
  Rebuild();
  EXPECT_TRUE(On(Entry(3)->isSelectNode));
  EXPECT_FALSE(On(Entry(1)->isSelectNode));
  EXPECT_FALSE(On(Entry(0)->isSelectNode));
  // Slot 1's Sprout is on the field; slot 3's waits in its box.
  EXPECT_TRUE(On(Entry(1)->headImaNode));
  EXPECT_FALSE(On(Entry(1)->boxIconNode));
  EXPECT_EQ(Entry(1)->headIma->sprite, matter->GetMonsterData("Sprout")->headIma);
  EXPECT_TRUE(On(Entry(3)->boxIconNode));
  EXPECT_FALSE(On(Entry(3)->headImaNode));
  EXPECT_EQ(Entry(3)->boxColorIma->color, matter->GetMonsterData("Sprout")->color);
  EXPECT_FALSE(On(Entry(1)->removeNode));  // no removing in play mode
  EXPECT_EQ(Entry(1)->ClickBtn->onClick.GetRuntimeListenerCount(), 1);  // recalls
  EXPECT_FALSE(first->isDie);
}

TEST_F(RosterPlayMode, AnEmptyUnlockedSlotPutsItsEmptyBoxInHandAndIsSelectedOnTheRebuild) {
  Tap(Entry(0)->gameObject());
  ASSERT_TRUE(player().usingBox);
  EXPECT_EQ(player().usingBox->monsterID, "");
  EXPECT_EQ(player().usingBox->index, 0);
  // No Rebuild here: the tap itself must bring the bar up to date.
  Frames(1);
  EXPECT_TRUE(On(Entry(0)->isSelectNode));
  EXPECT_FALSE(On(Entry(3)->isSelectNode));
}

TEST_F(RosterPlayMode, AWaitingMonstersEntryPutsItsFilledBoxInHand) {
  Tap(Entry(2)->gameObject());
  ASSERT_TRUE(player().usingBox);
  EXPECT_EQ(player().usingBox->monsterID, "Flamo");
  EXPECT_EQ(player().usingBox->index, 2);
  Frames(1);
  EXPECT_TRUE(On(Entry(2)->isSelectNode));
}

TEST_F(RosterPlayMode, ALivingMonsterIsRecalledIntoItsBox) {
  Monster* released = SpawnOnMap("Sprout", 1);
  // A Ref turns false once its object is destroyed, so it can be tested after the recall, when the
  // raw pointers would dangle.
  engine::Ref<Monster> ref(released);
  engine::Ref<LifeBarUI> bar(released->lifeBar);
  ASSERT_TRUE(bar);
  Rebuild();
  Tap(Entry(1)->gameObject());
  // The monster leaves the map's list during the tap, while the object and its life bar are
  // checked only after a frame has passed.
  EXPECT_TRUE(map().allPlayerMonster.empty());
  EXPECT_EQ(player().usingBox->monsterID, "Sprout");
  EXPECT_EQ(player().usingBox->index, 1);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(bar);
  EXPECT_TRUE(On(Entry(1)->boxIconNode));
  EXPECT_TRUE(On(Entry(1)->isSelectNode));
}

TEST_F(RosterPlayMode, AFallenMonsterComesBackOnlyThroughAGrantedReward) {
  Monster* fallen = SpawnOnMap("Flamo", 2);
  // Sets the fallen state directly, with no fight, and the rebuild then shows it.
  fallen->isDie = true;
  Rebuild();
  BoxItemUI* entry = Entry(2);
  EXPECT_TRUE(On(entry->isDieNode));
  EXPECT_TRUE(On(entry->headImaNode));
  // Tapping the entry itself does nothing for a fallen monster; only its relife button asks for a
  // reward.
  EXPECT_EQ(entry->ClickBtn->onClick.GetRuntimeListenerCount(), 0);

  Tap(entry->relifeBtn->gameObject());
  ASSERT_EQ(rewardPositions.size(), 1u);
  EXPECT_EQ(rewardPositions[0], Palvo::PLVRVPositionName::RV_RelifeMonster);
  rewardCallbacks[0](false);
  Frames(1);
  EXPECT_EQ(map().allPlayerMonster.size(), 1u);
  EXPECT_TRUE(On(Entry(2)->isDieNode));

  // The same request is now answered with a grant. The fallen monster leaves the map, and its slot
  // offers a filled box again.
  rewardCallbacks[0](true);
  Frames(1);
  EXPECT_TRUE(map().allPlayerMonster.empty());
  EXPECT_FALSE(On(Entry(2)->isDieNode));
  EXPECT_TRUE(On(Entry(2)->boxIconNode));
  Tap(Entry(2)->gameObject());
  EXPECT_EQ(player().usingBox->monsterID, "Flamo");
}

TEST_F(RosterPlayMode, ARewardThatArrivesAfterTheMapIsGoneChangesNothingButTheBar) {
  Monster* fallen = SpawnOnMap("Flamo", 2);
  fallen->isDie = true;
  Rebuild();
  Tap(Entry(2)->relifeBtn->gameObject());
  ASSERT_EQ(rewardCallbacks.size(), 1u);
  manager().SetMapState();  // the level was left meanwhile
  Frames(1);
  // The answer reaches a map that has been replaced, so the callback cannot count on the monster
  // it was asked for. The entry must simply show its box.
  rewardCallbacks[0](true);
  Frames(1);
  EXPECT_TRUE(On(Entry(2)->boxIconNode));
}

TEST_F(RosterPlayMode, ALockedSlotHoldingAMonsterShowsTheLockAndStillWorks) {
  Record().allMonster[4].id = "Flamo";  // slot 4 opens at level 3; the player is at level 1
  Rebuild();
  BoxItemUI* entry = Entry(4);
  EXPECT_TRUE(On(entry->isLockNode));
  EXPECT_EQ(entry->lockTipsLab->text, "Level 3");
  // An empty locked slot has no click listener, but one that holds a monster must still hand over
  // its box. The lock is then only a display.
  Tap(entry->gameObject());
  EXPECT_EQ(player().usingBox->monsterID, "Flamo");
  EXPECT_EQ(player().usingBox->index, 4);
}

TEST_F(RosterPlayMode, AJustFilledSlotPopsOnceOnTheRebuild) {
  Record().allMonster[0].id = "Flamo";  // what a capture writes before it rebuilds the bar
  // Calls SetUIState directly because Rebuild would run a frame, and the scale has to be read at
  // its starting value of 1.25 before it shrinks.
  manager().monsterBarUI->SetUIState(false);
  EXPECT_FLOAT_EQ(Entry(0)->transform().localScale().x, 1.25f);
  EXPECT_FLOAT_EQ(Entry(1)->transform().localScale().x, 1.0f);  // filled before
  EXPECT_FLOAT_EQ(Entry(5)->transform().localScale().x, 1.0f);  // still empty
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(Entry(0)->transform().localScale().x, 1.0f);
  // Slot 0 was already filled at the previous rebuild, so it must not pop again.
  Rebuild();
  EXPECT_FLOAT_EQ(Entry(0)->transform().localScale().x, 1.0f);  // once only
}

TEST_F(RosterPlayMode, EveryEntryIsBlockedExactlyWhileTheBoxInHandFlies) {
  // Collects the blocker state of slots 0 to 5, so that one comparison covers all six.
  auto blocked = [this] {
    std::vector<bool> out;
    for (int slot = 0; slot < 6; ++slot) out.push_back(On(Entry(slot)->HideNode));
    return out;
  };
  Frames(2);  // the blocker follows on fixed steps
  EXPECT_EQ(blocked(), std::vector<bool>(6, false));
  player().usingBox->isThrowing = true;
  Frames(2);  // the blocker follows on fixed steps
  EXPECT_EQ(blocked(), std::vector<bool>(6, true));
  Tap(Entry(0)->gameObject());  // the blocker takes the press
  // Had the press got through, slot 0's empty box would be in hand and the index would be 0.
  EXPECT_EQ(player().usingBox->index, 3);
  player().usingBox->isThrowing = false;
  Frames(2);  // the blocker follows on fixed steps
  EXPECT_EQ(blocked(), std::vector<bool>(6, false));
  player().usingBox.reset();  // released: no box in hand
  Frames(2);  // the blocker follows on fixed steps
  EXPECT_EQ(blocked(), std::vector<bool>(6, false));
}

}  // namespace
