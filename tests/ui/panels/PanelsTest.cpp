/*
 * Plays the loaded game scene through its interface and checks what the player would see, hear and
 * have stored. A test loads the scene, opens a panel by a tap on an object path or by a direct
 * call on the manager, moves simulated time forward, then reads labels, scales, alphas, played
 * clips or the stored record. The tests share the GameSet singleton's user data with the game, so
 * many of them write a level there first and later compare it with what StoredRecord returns. Time
 * moves only through Seconds and Frames, so the order of tap, wait and check decides which moment
 * of an animation is measured. Tables of cases run the same checks over several panels, levels and
 * outcomes.
 */
#include "tests/ui/support/GameSceneFixture.h"
#include "tests/ui/support/TouchTargets.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/Box.h"
#include "game/battle/Player.h"
#include "ui/widgets/GameFps.h"
#include "ui/widgets/LifeBarUI.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/Localization.h"
#include "game/battle/Monster.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/panels/GameOverUI.h"
#include "ui/panels/GameUI.h"
#include "ui/panels/MainPageUI.h"
#include "ui/panels/SettingUI.h"
#include "ui/panels/ToastUI.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace {

using ::testing::_;
using ::testing::Contains;
using ::testing::Not;

// Helpers for reading the scene by object path. They look objects up at the moment of the call, so
// LoadGameScene must have run first.
class PanelsTest : public GameSceneFixture {
 protected:
  // The label shows the zero-based level plus one: a stored 0 reads "Level 1".
  std::string LevelLabel() const { return Find("Canvas/MainPage/Content/LevelLab")->GetComponent<engine::Text>()->text; }
  /// The map template built under the map holder (its copy's name).
  std::string BuiltMap() const {
    engine::Transform* holder = manager().mapNode.get();
    // Walks from the last child back, so a newly added map is met before an older one. A map that
    // was replaced but still waits to be destroyed remains in the child list and has to be
    // skipped, or its name could be returned instead.
    for (int i = holder->childCount() - 1; i >= 0; --i) {
      engine::GameObject& child = holder->GetChild(i)->gameObject();
      if (!child.IsDestroyPending()) return child.name;
    }
    // With no live map the name is empty, which fails a comparison with a map name instead of
    // crashing the test.
    return "";
  }
  // True only if the object and all its parents are active, so a child of a hidden panel counts as
  // not shown. The path must exist, since the result of Find is used without a check.
  bool Shown(const char* path) const { return Find(path)->activeInHierarchy(); }
};

// A win moves the zero-based level from 0 to 1 when the panel opens, and continue only redraws the
// main page from it. Checking the record both before and after the tap catches an advance made in
// the wrong place or made twice.
TEST_F(PanelsTest, ANewPlayerSeesLevelOneAndAWonLevelLeadsToLevelTwoWithTheSecondMap) {
  LoadGameScene();
  EXPECT_TRUE(Shown("Canvas/MainPage"));
  EXPECT_EQ(LevelLabel(), "Level 1");
  EXPECT_EQ(BuiltMap(), "MapA");

  manager().gameOverUI->ShowUI(true);
  EXPECT_EQ(StoredRecord().Level, 1) << "the win is stored as the panel opens, before continue";
  // The panel's content grows from zero scale, so the button has its final size and place only
  // after the opening animation.
  Seconds(0.5f);
  Tap("Canvas/GameOverPanel/Content/Win/Body/Continue");
  Frames(1);
  EXPECT_EQ(GameSet::instance().userData.Level, 1) << "continue does not advance a second time";
  EXPECT_EQ(StoredRecord().Level, 1);
  EXPECT_EQ(LevelLabel(), "Level 2");
  EXPECT_EQ(BuiltMap(), "MapB");
  EXPECT_TRUE(Shown("Canvas/MainPage"));
  EXPECT_FALSE(Shown("Canvas/GameOverPanel"));
}

// The level is 2 in memory and 3 for the player. Start and end must both report "3", and a loss
// must leave the 2 alone.
TEST_F(PanelsTest, ALostLevelReportsTheSameLevelNumberToStartAndEndAndKeepsTheLevel) {
  LoadGameScene();
  GameSet::instance().userData.Level = 2;  // shown as level 3
  // The expectations on the mock have to be set before the tap, because starting the level already
  // makes the first of these calls.
  EXPECT_CALL(*sdk, LevelStart(std::string("3")));
  EXPECT_CALL(*sdk, LevelEnd(std::string("3"), Palvo::StageResult::StageFail)).WillOnce(::testing::Return(true));
  EXPECT_CALL(*sdk, ShowInterstitialAd(Palvo::PLVIVAdPositionName::IV_Fail, _, _));
  Tap("Canvas/MainPage/Content/Start");
  EXPECT_TRUE(GameSet::instance().canFight);
  EXPECT_TRUE(Shown("Canvas/GamePanel"));
  EXPECT_FALSE(Shown("Canvas/MainPage"));

  manager().gameOverUI->ShowUI(false);
  EXPECT_FALSE(GameSet::instance().canFight);
  EXPECT_TRUE(Shown("Canvas/GameOverPanel/Content/Lose"));
  EXPECT_FALSE(Shown("Canvas/GameOverPanel/Content/Win"));
  EXPECT_THAT(TakePlays(), Contains(matter->loseAudio));
  Seconds(0.5f);
  // Read after the panel has opened, so whatever the loss itself stored is already included. An
  // equal value after the tap then shows that continue stores no further count.
  const int insertsSaved = StoredRecord().insertNum;

  Tap("Canvas/GameOverPanel/Content/Lose/Body/Continue");
  Frames(1);
  EXPECT_EQ(GameSet::instance().userData.Level, 2);
  EXPECT_EQ(StoredRecord().insertNum, insertsSaved);
  EXPECT_EQ(LevelLabel(), "Level 3");
  EXPECT_TRUE(Shown("Canvas/MainPage"));
}

TEST_F(PanelsTest, AWonLevelRequestsTheSuccessInterstitialAndReportsSuccess) {
  LoadGameScene();
  EXPECT_CALL(*sdk, ShowInterstitialAd(Palvo::PLVIVAdPositionName::IV_Success, _, _));
  // The level reported is the one just played. Opening the panel raises the record from 0 to 1, so
  // a number taken after that step would wrongly give "2" instead of "1".
  EXPECT_CALL(*sdk, LevelEnd(std::string("1"), Palvo::StageResult::StageSucc)).WillOnce(::testing::Return(true));
  // Throws away the sounds recorded so far, so the check below sees only what the opening panel
  // plays.
  TakePlays();
  manager().gameOverUI->ShowUI(true);
  EXPECT_THAT(TakePlays(), Contains(matter->winAudio));
  EXPECT_TRUE(Shown("Canvas/GameOverPanel/Content/Win"));
  EXPECT_FALSE(Shown("Canvas/GameOverPanel/Content/Lose"));
  // The new player's counter starts at 0, and one finished level raises it by one.
  EXPECT_EQ(GameSet::instance().userData.insertNum, 1);
}

// One press of a level button in the settings. Both levels are zero-based record values, while the
// label the test expects is one higher. The button is the last part of its path under the panel's
// body.
struct LevelSkipCase {
  const char* name;
  int levelBefore;
  const char* button;
  int levelAfter;
  const char* map;
};
// GoogleTest finds this by its argument type and prints the case's name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const LevelSkipCase& c, std::ostream* os) { *os << c.name; }

class LevelSkip : public PanelsTest, public ::testing::WithParamInterface<LevelSkipCase> {};

// Checks four results of one press together: the level in memory, the stored record, the visible
// panel and the built map. The unusual insertNum is set in memory only, so finding 41 in the
// record proves that the button saved.
TEST_P(LevelSkip, MovesTheLevelSavesAndShowsTheMainPageWithItsMap) {
  LoadGameScene();
  GameSet::instance().userData.Level = GetParam().levelBefore;
  GameSet::instance().userData.insertNum = 41;  // only a save stores this
  Tap("Canvas/MainPage/Content/Settings");
  Seconds(0.5f);
  ASSERT_TRUE(Shown("Canvas/SettingPanel"));
  Tap(std::string("Canvas/SettingPanel/Content/Body/") + GetParam().button);
  Frames(1);
  EXPECT_EQ(GameSet::instance().userData.Level, GetParam().levelAfter);
  const UserData stored = StoredRecord();
  EXPECT_EQ(stored.Level, GetParam().levelAfter);
  EXPECT_EQ(stored.insertNum, 41);
  EXPECT_FALSE(Shown("Canvas/SettingPanel"));
  EXPECT_TRUE(Shown("Canvas/MainPage"));
  EXPECT_EQ(LevelLabel(), "Level " + std::to_string(GetParam().levelAfter + 1));
  EXPECT_EQ(BuiltMap(), GetParam().map);
}

// Two maps take turns: even levels get MapA and odd ones MapB, so 1 to 2 goes back to MapA. Going
// below 0 stays at 0. The top value 2147483646 is even, hence MapA, and its label is 2147483647,
// the largest 32-bit int; one level more would overflow the label's plus one.
INSTANTIATE_TEST_SUITE_P(Settings, LevelSkip,
                         ::testing::Values(LevelSkipCase{"NextFromZero", 0, "NextLevel", 1, "MapB"},
                                           LevelSkipCase{"PreviousFromTwo", 2, "LastLevel", 1, "MapB"},
                                           LevelSkipCase{"PreviousAtZeroStaysAtZero", 0, "LastLevel", 0, "MapA"},
                                           LevelSkipCase{"NextWrapsToTheFirstMap", 1, "NextLevel", 2, "MapA"},
                                           // The last level a record holds is still shown as a positive number.
                                           LevelSkipCase{"NextAtTheLastLevelStays", 2147483646, "NextLevel", 2147483646,
                                                         "MapA"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelsTest, SoundOffStopsTheMusicAtOnceWhileItsClickStillSounds) {
  LoadGameScene();
  manager().SetBGMState();
  // The music has to be running here, or the later check that it stopped would pass without the
  // switch doing anything.
  ASSERT_TRUE(manager().BGM->isPlaying());
  Tap("Canvas/MainPage/Content/Settings");
  Seconds(0.5f);
  EXPECT_TRUE(Shown("Canvas/SettingPanel/Content/Body/Sound/On"));
  // Drops the click of the settings button, which could otherwise be taken for the click of the
  // sound switch.
  TakePlays();

  Tap("Canvas/SettingPanel/Content/Body/Sound");
  EXPECT_FALSE(GameSet::instance().userData.setData.music);
  EXPECT_FALSE(manager().BGM->isPlaying());
  EXPECT_THAT(TakePlays(), Contains(matter->BtnAudio));
  EXPECT_TRUE(Shown("Canvas/SettingPanel/Content/Body/Sound/Off"));
  EXPECT_FALSE(Shown("Canvas/SettingPanel/Content/Body/Sound/On"));

  // Switching it back on is silent (the click plays before the switch) and restarts the music.
  Tap("Canvas/SettingPanel/Content/Body/Sound");
  EXPECT_THAT(TakePlays(), Not(Contains(matter->BtnAudio)));
  EXPECT_TRUE(manager().BGM->isPlaying());
}

// The switches write to the user data in memory, and the stored record changes only with the next
// save. Code that relies on a toggle surviving a restart therefore needs a save after it.
TEST_F(PanelsTest, TogglesChangeTheRecordInMemoryButSaveNothing) {
  LoadGameScene();
  // Taken from storage before the taps, so the comparison does not depend on which defaults a new
  // record has.
  const UserData before = StoredRecord();
  Tap("Canvas/MainPage/Content/Settings");
  Seconds(0.5f);
  Tap("Canvas/SettingPanel/Content/Body/Haptics");
  Tap("Canvas/SettingPanel/Content/Body/Sound");
  EXPECT_FALSE(GameSet::instance().userData.setData.shake);
  EXPECT_FALSE(GameSet::instance().userData.setData.music);
  EXPECT_TRUE(Shown("Canvas/SettingPanel/Content/Body/Haptics/Off"));
  const UserData after = StoredRecord();
  EXPECT_EQ(after.setData.shake, before.setData.shake);
  EXPECT_EQ(after.setData.music, before.setData.music);
  // The next save carries them.
  GameSet::instance().SaveUserData();
  EXPECT_FALSE(StoredRecord().setData.shake);
}

TEST_F(PanelsTest, ThePrivacyButtonOpensTheSdksPolicyPopUp) {
  LoadGameScene();
  // Set before any tap; the mock checks at the end of the test that the call was made.
  EXPECT_CALL(*sdk, OpenPolicyPop());
  Tap("Canvas/MainPage/Content/Settings");
  Seconds(0.5f);
  Tap("Canvas/SettingPanel/Content/Body/Privacy");
}

// Closing takes time: right after the tap the panel is still active, and within 0.3 s it is
// hidden, leaving the main page.
TEST_F(PanelsTest, TheCloseButtonAnimatesThePanelOutThenHidesIt) {
  LoadGameScene();
  Tap("Canvas/MainPage/Content/Settings");
  Seconds(0.5f);
  TakePlays();
  Tap("Canvas/SettingPanel/Content/Body/Close");
  EXPECT_THAT(TakePlays(), Contains(matter->CloseBtnAudio));
  EXPECT_TRUE(Shown("Canvas/SettingPanel"));  // still closing
  Seconds(0.3f);
  EXPECT_FALSE(Shown("Canvas/SettingPanel"));
  EXPECT_TRUE(Shown("Canvas/MainPage"));
}

// A panel and the way to open it. The opener is a function taking the manager because the table is
// built when the tests are registered, before a test body has loaded a scene with panels in it.
struct OpenCase {
  const char* name;
  const char* panel;
  std::function<void(GameManager&)> show;
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class PanelOpening : public PanelsTest, public ::testing::WithParamInterface<OpenCase> {};

// Follows the opening animation from a second call made while the panel is already fully open. The
// scale goes from 0 past 0.3 at 0.1 s to a peak near 1.1 at 0.2 s and rests at 1 by 0.4 s, while
// the dimmed background fades in to 1.
TEST_P(PanelOpening, StartsFromNothingEvenWhenAlreadyShownAndSettlesAtFullSize) {
  LoadGameScene();
  GetParam().show(manager());
  Seconds(0.5f);
  engine::GameObject* root = Find(GetParam().panel);
  // The fade and the growth sit on different children: Dim carries the alpha, Content the scale.
  auto* group = Find(std::string(GetParam().panel) + "/Dim")->GetComponent<engine::CanvasGroup>();
  engine::Transform& content = Find(std::string(GetParam().panel) + "/Content")->transform();
  ASSERT_TRUE(root->activeInHierarchy());
  // Both values must have settled at 1 first; only then does the 0 read after the second call
  // prove a restart.
  ASSERT_FLOAT_EQ(group->alpha, 1.0f);
  ASSERT_FLOAT_EQ(content.localScale().x, 1.0f);

  GetParam().show(manager());  // again, while shown
  // No frame runs between the call and these checks, so showing the panel must reset both values
  // itself. Leaving that to the first animation step would flash the full panel for a moment.
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(content.localScale(), glm::vec3(0.0f));
  Seconds(0.1f);
  EXPECT_GT(content.localScale().x, 0.3f);
  EXPECT_LT(group->alpha, 1.0f);
  Seconds(0.1f);
  EXPECT_NEAR(content.localScale().x, 1.1f, 0.02f);  // the overshoot
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(content.localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelOpening,
    ::testing::Values(OpenCase{"MainPage", "Canvas/MainPage", [](GameManager& m) { m.mainPageUI->ShowUI(); }},
                      OpenCase{"GamePanel", "Canvas/GamePanel", [](GameManager& m) { m.gameUI->ShowUI(); }},
                      OpenCase{"Settings", "Canvas/SettingPanel", [](GameManager& m) { m.settingUI->ShowUI(); }},
                      OpenCase{"GameOver", "Canvas/GameOverPanel", [](GameManager& m) { m.gameOverUI->ShowUI(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Each toast keeps its own clock, so showing a second one neither extends nor shortens the first.
// The steps look two frames before and two frames after each 192-frame limit.
TEST_F(PanelsTest, EachToastGoesThreeSecondsAfterItWasShownWhateverTheOthersDo) {
  LoadGameScene();
  engine::Transform& top = *manager().TopUINode;
  // Collects the texts in child order, which is the order of showing. Toasts already marked for
  // destruction are left out because they stay in the child list for a while.
  auto live = [&top] {
    std::vector<std::string> texts;
    for (int i = 0; i < top.childCount(); ++i) {
      engine::GameObject& toast = top.GetChild(i)->gameObject();
      if (auto* ui = toast.GetComponent<ToastUI>(); ui && !toast.IsDestroyPending()) texts.push_back(ui->msg->text);
    }
    return texts;
  };
  TakePlays();
  // Frames of 1/64 s: 3 s are 192 frames.
  manager().ShowToast("first");
  EXPECT_THAT(TakePlays(), Contains(matter->ToastAudio));
  Frames(96);
  manager().ShowToast("second");
  EXPECT_EQ(live(), (std::vector<std::string>{"first", "second"}));
  Frames(94);  // 2.97 s after the first
  EXPECT_EQ(live(), (std::vector<std::string>{"first", "second"}));
  // The first toast is now 96 + 94 + 4 = 194 frames old and past its limit, while the second is 98
  // frames old and must stay.
  Frames(4);
  EXPECT_EQ(live(), (std::vector<std::string>{"second"}));
  // 98 + 92 = 190 frames for the second toast, still two short of 192.
  Frames(92);  // 2.97 s after the second
  EXPECT_EQ(live(), (std::vector<std::string>{"second"}));
  Frames(4);
  EXPECT_TRUE(live().empty());
}

TEST_F(PanelsTest, AToastNeverCoversTheCrosshair) {
  LoadGameScene();
  Tap("Canvas/MainPage/Content/Start");
  manager().ShowToast("The ad is not ready yet, please try again later");
  Seconds(0.4f);
  engine::Transform& top = *manager().TopUINode;
  // Exactly one child makes sure that child 0 is the toast just shown and not something left from
  // before.
  ASSERT_EQ(top.childCount(), 1);
  // The corners start at the bottom left and go on to the top left, so index 0 gives the lower
  // edge and index 1 the upper one. The wait before this lets the toast reach its full size, where
  // it comes closest to the crosshair.
  const auto toast = engine::RequireRectTransform(top.GetChild(0)->gameObject()).GetWorldCorners();
  const auto cross = engine::RequireRectTransform(manager().gameUI->starUI->gameObject()).GetWorldCorners();
  // Screen y grows upwards: the toast's bottom edge stays above the crosshair's top edge.
  EXPECT_GT(toast[0].y, cross[1].y);
}

// A toast starts at zero alpha and zero scale in the very call that shows it and settles at full
// size, as the panels do.
TEST_F(PanelsTest, AToastOpensLikeEveryPanel) {
  LoadGameScene();
  manager().ShowToast("hello");
  engine::Transform& top = *manager().TopUINode;
  ASSERT_EQ(top.childCount(), 1);
  auto* toast = top.GetChild(0)->gameObject().GetComponent<ToastUI>();
  EXPECT_EQ(toast->bg->alpha, 0.0f);
  EXPECT_EQ(toast->allUI->localScale(), glm::vec3(0.0f));
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(toast->bg->alpha, 1.0f);
  EXPECT_FLOAT_EQ(toast->allUI->localScale().x, 1.0f);
}

TEST_F(PanelsTest, HideAllUIHidesEveryPanelAtOnceButLeavesToasts) {
  LoadGameScene();
  manager().settingUI->ShowUI();
  manager().ShowToast("stay");
  manager().HideAllUI();
  for (const char* panel : {"Canvas/MainPage", "Canvas/GamePanel", "Canvas/SettingPanel", "Canvas/GameOverPanel"})
    EXPECT_FALSE(Shown(panel)) << panel;
  EXPECT_EQ(manager().TopUINode->childCount(), 1);
}

// The press shrinks the button to 0.93 and the release overshoots 1 before settling. Down and up
// are sent separately because a complete tap would leave no moment to measure the held state.
TEST_F(PanelsTest, AButtonGivesWayWhilePressedAndSpringsBackWhenReleased) {
  LoadGameScene();
  engine::GameObject& settings = *Find("Canvas/MainPage/Content/Settings");
  auto& events = engine::EventSystem::current();
  const glm::vec2 at = CentreOf(settings);
  events.PointerDown(0, at);
  Seconds(0.1f);
  EXPECT_NEAR(settings.transform().localScale().x, 0.93f, 1e-3f);
  events.PointerUp(0, at);
  Seconds(0.04f);
  EXPECT_GT(settings.transform().localScale().x, 1.0f);
  Seconds(0.2f);
  EXPECT_NEAR(settings.transform().localScale().x, 1.0f, 1e-3f);
}

// With no box to aim (none in hand, or the box in flight) the crosshair gives way.
TEST_F(PanelsTest, TheCrosshairFadesWhileThePlayerHasNoBoxToAim) {
  LoadGameScene();
  Tap("Canvas/MainPage/Content/Start");
  Seconds(0.3f);
  Player& player = *manager().player;
  const engine::CanvasGroup& seen = *manager().gameUI->starUI->gameObject().GetComponent<engine::CanvasGroup>();
  // An empty box still counts as something to aim, because it is used with the beam. Only a thrown
  // box or an empty hand fades the crosshair.
  EXPECT_NEAR(seen.alpha, 1.0f, 0.01f) << "an empty box aims the beam";
  // Sets the flag by hand, so the fade is tested without a real throw and its flight.
  player.usingBox->isThrowing = true;
  Seconds(0.3f);
  // Only an upper bound is checked, so the crosshair may stay faintly visible.
  EXPECT_LT(seen.alpha, 0.35f) << "the box is in flight";
  player.usingBox.reset();
  Seconds(0.3f);
  EXPECT_LT(seen.alpha, 0.35f) << "the hand is empty";
  player.TakeBox("Sprout", 0);
  Seconds(0.3f);
  EXPECT_NEAR(seen.alpha, 1.0f, 0.01f) << "a filled box is aimed again";
}

TEST_F(PanelsTest, TheCrosshairGrowsWhileTheBeamIsOn) {
  LoadGameScene();
  Tap("Canvas/MainPage/Content/Start");
  engine::Transform& crosshair = *manager().gameUI->starUI;
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(crosshair.localScale().x, 1.0f);
  // The beam comes on only with an empty box in hand in this setup, so the test stops here if the
  // player starts with anything else.
  ASSERT_TRUE(manager().player->usingBox);
  ASSERT_EQ(manager().player->usingBox->monsterID, "") << "a new player starts with an empty box";
  manager().player->DealTouch(true);  // the finger goes down: the beam is on
  Seconds(0.3f);
  EXPECT_NEAR(crosshair.localScale().x, 1.2f, 0.01f);
  manager().player->DealTouch(false);
  Seconds(0.3f);
  EXPECT_NEAR(crosshair.localScale().x, 1.0f, 0.01f);
}

TEST_F(PanelsTest, TheBlowThatLosesTheLevelFlashesTheScreensEdgesOverTheGameOverPanel) {
  LoadGameScene();
  Tap("Canvas/MainPage/Content/Start");
  Frames(2);
  engine::GameObject& edges = *Find("Canvas/DangerFlash");
  const engine::Image& image = *edges.GetComponent<engine::Image>();
  EXPECT_FALSE(image.raycastTarget) << "it takes no touches";
  // Among siblings, a higher index is drawn later and so on top. Both objects are direct children
  // of the canvas, which makes their indices comparable.
  EXPECT_GT(edges.transform().GetSiblingIndex(), Find("Canvas/GameOverPanel")->transform().GetSiblingIndex())
      << "drawn over the game-over panel";
  EXPECT_EQ(image.color.a, 0.0f);
  // This single hit ends the level, so the flash and the game-over panel start together.
  manager().player->HitMe();
  // The flash rises and falls within a short time, and one sample could miss its top. Six frames
  // of 1/64 s cover about 94 ms.
  float peak = 0.0f;
  for (int i = 0; i < 6; ++i) {  // 100 ms
    Frames(1);
    peak = std::max(peak, image.color.a);
  }
  EXPECT_TRUE(Shown("Canvas/GameOverPanel/Content/Lose"));
  EXPECT_GT(peak, 0.5f);
  Seconds(0.6f);
  EXPECT_EQ(image.color.a, 0.0f);
  // The edges lie over the whole panel, so this tap reaches the button only because the image is
  // no raycast target.
  Tap("Canvas/GameOverPanel/Content/Lose/Body/Continue");
  Seconds(1.0f);
  EXPECT_FALSE(Shown("Canvas/GameOverPanel/Content/Lose")) << "the panel under the edges still takes a tap";
}

// A lost level's red vignette fades in with the game-over panel, behind its body; a won level
// shows none, and the next level starts without it.
TEST_F(PanelsTest, ALostLevelFadesInARedVignetteThatAWinAndTheNextLevelDoNotShow) {
  LoadGameScene();
  engine::GameObject& vignette = *Find("Canvas/GameOverPanel/LossVignette");
  const engine::Image& image = *vignette.GetComponent<engine::Image>();
  EXPECT_FALSE(image.raycastTarget) << "it takes no touches";
  EXPECT_LT(vignette.transform().GetSiblingIndex(), Find("Canvas/GameOverPanel/Content")->transform().GetSiblingIndex())
      << "behind the panel's body";
  EXPECT_GT(image.color.r, 0.5f);
  EXPECT_LT(image.color.g + image.color.b, 0.3f) << "red";
  // An inactive object can keep the alpha it had when it was hidden, so being hidden has to count
  // as 0 here.
  auto seen = [&] { return vignette.activeInHierarchy() ? image.color.a : 0.0f; };

  // An action and the alpha expected after it. An expected 0 at 700 ms is checked exactly, while a
  // larger value is a lower bound.
  struct Step {
    const char* name;
    std::function<void()> act;
    float lowAfter100ms, highAfter100ms;  // alpha seen 100 ms on: the fade has begun, not ended
    float after700ms;
  };
  // The steps run in this order on one scene, and each starts from the screen the one before it
  // left. The last one, for example, taps continue on the win panel, so removing or moving a step
  // breaks those after it.
  const Step steps[] = {
      {"a lost level", [&] { Tap("Canvas/MainPage/Content/Start"); Frames(2); manager().gameOverUI->ShowUI(false); },
       0.02f, 0.6f, 0.85f},
      {"the next level starts", [&] { Tap("Canvas/GameOverPanel/Content/Lose/Body/Continue"); Seconds(0.4f);
                                      Tap("Canvas/MainPage/Content/Start"); }, 0.0f, 0.0f, 0.0f},
      {"a won level", [&] { manager().gameOverUI->ShowUI(true); }, 0.0f, 0.0f, 0.0f},
      {"a loss after a win", [&] { Tap("Canvas/GameOverPanel/Content/Win/Body/Continue"); Seconds(0.4f);
                                   Tap("Canvas/MainPage/Content/Start"); Frames(2); manager().gameOverUI->ShowUI(false); },
       0.02f, 0.6f, 0.85f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    Frames(1);
    EXPECT_LT(seen(), 0.1f) << "it fades in, from clear";
    Seconds(0.1f);
    EXPECT_GE(seen(), step.lowAfter100ms);
    EXPECT_LE(seen(), step.highAfter100ms);
    Seconds(0.6f);
    if (step.after700ms > 0.0f) EXPECT_GE(seen(), step.after700ms);
    else EXPECT_EQ(seen(), 0.0f);
  }
}

// What a 540 x 960 phone needs, measured from the screens' own rectangles: buttons of at least
// 72 x 72 px with 12 px between neighbours, a crosshair whose white marks each lie on a larger
// dark outline, and life bars of at least 36 x 5 px.
TEST_F(PanelsTest, TheScreensReadOnAPhone) {
  LoadGameScene();
  using Corners = std::array<glm::vec3, 4>;
  struct PanelCase {
    const char* path;
    std::function<void(GameManager&)> open;
  };
  const PanelCase panels[] = {
      {"Canvas/MainPage", [](GameManager& m) { m.mainPageUI->ShowUI(); }},
      {"Canvas/SettingPanel", [](GameManager& m) { m.settingUI->ShowUI(); }},
      {"Canvas/GameOverPanel/Content/Win", [](GameManager& m) { m.gameOverUI->ShowUI(true); }},
      {"Canvas/GameOverPanel/Content/Lose", [](GameManager& m) { m.gameOverUI->ShowUI(false); }},
  };
  for (const PanelCase& panel : panels) {
    SCOPED_TRACE(panel.path);
    // Hides the panel of the previous case, so that the buttons measured belong to one screen
    // only.
    manager().HideAllUI();
    panel.open(manager());
    Seconds(0.5f);
    std::vector<engine::GameObject*> buttons;
    for (engine::Button* b : Find(panel.path)->GetComponentsInChildren<engine::Button>()) buttons.push_back(&b->gameObject());
    // An empty list would let the size and spacing checks pass without measuring anything.
    EXPECT_FALSE(buttons.empty());
    uitest::ExpectTouchTargets(buttons);
  }

  manager().HideAllUI();
  Tap("Canvas/MainPage/Content/Start");
  Seconds(0.5f);
  engine::Transform& crosshair = *manager().gameUI->starUI;
  int marks = 0;
  for (int i = 0; i < crosshair.childCount(); ++i) {
    engine::GameObject& mark = crosshair.GetChild(i)->gameObject();
    const engine::Image* core = mark.GetComponent<engine::Image>();
    // Pure opaque white picks out the marks and leaves out their dark outlines, which are children
    // of the same crosshair. Tinting a mark would drop it from the loop, which the count after the
    // loop catches.
    if (!core || core->color != glm::vec4(1.0f)) continue;
    SCOPED_TRACE(mark.name);
    ++marks;
    // Outlines are found by name: a mark called X needs a sibling called XOutline.
    engine::Transform* outline = crosshair.Find(mark.name + "Outline");
    ASSERT_NE(outline, nullptr);
    EXPECT_LT(outline->GetSiblingIndex(), mark.transform().GetSiblingIndex()) << "drawn under the white";
    const glm::vec4 ink = outline->gameObject().GetComponent<engine::Image>()->color;
    EXPECT_LT(ink.r + ink.g + ink.b, 0.6f);
    EXPECT_EQ(ink.a, 1.0f);
    const Corners in = engine::RequireRectTransform(mark).GetWorldCorners();
    const Corners out = engine::RequireRectTransform(outline->gameObject()).GetWorldCorners();
    // Axis 0 is x and 1 is y. Corner 0 is the bottom left and corner 2 the top right, so the two
    // checks per axis cover all four sides. An outline from 10 to 30 around a mark from 12 to 28
    // just passes with 2 px on each side.
    for (int k : {0, 1}) {
      EXPECT_GE(in[0][k] - out[0][k], 2.0f) << "a dark rim of 2 px or more";
      EXPECT_GE(out[2][k] - in[2][k], 2.0f);
    }
  }
  EXPECT_EQ(marks, 5) << "four ticks and a dot";

  Monster* far = SpawnOnMap("Grim", -1);
  ASSERT_NE(far, nullptr);
  Frames(2);
  ASSERT_TRUE(far->lifeBar);
  for (const char* part : {"Stack/Bar", "Stack/Bar/Fill"}) {
    SCOPED_TRACE(part);
    const Corners c = engine::RequireRectTransform(far->lifeBar->transform().Find(part)->gameObject()).GetWorldCorners();
    EXPECT_GE(c[2].x - c[0].x, 36.0f);
    EXPECT_GE(c[2].y - c[0].y, 5.0f);
  }
}

TEST_F(PanelsTest, TheCaptureBarIsSeenOnlyWhileItFills) {
  LoadGameScene();
  Tap("Canvas/MainPage/Content/Start");
  Frames(2);
  const engine::GameObject& back = *Find("Canvas/GamePanel/Content/CaptureBar/Back");
  engine::Image& fill = *manager().gameUI->bar;
  // The bar is hidden through the alpha of its group, not by deactivating it, so the object is
  // active even while nothing is seen.
  ASSERT_TRUE(back.activeInHierarchy());
  EXPECT_EQ(engine::GroupStateAt(back).alpha, 0.0f);
  // The player writes its beam's timer into the fill every step; here the test writes it.
  manager().player->SetEnabled(false);
  // From here on the fill is the test's own value; a player still enabled would overwrite it in
  // the next step.
  fill.fillAmount = 0.4f;
  Frames(1);
  EXPECT_GT(engine::GroupStateAt(back).alpha, 0.9f);
  fill.fillAmount = 0.0f;  // the capture ended either way
  Frames(1);
  EXPECT_EQ(engine::GroupStateAt(back).alpha, 0.0f);
}

TEST_F(PanelsTest, ARefusalCutShortByTheLevelsEndLeavesNoMarkOnTheNextLevel) {
  LoadGameScene();
  Tap("Canvas/MainPage/Content/Start");
  Seconds(0.3f);
  // Plays the refusal mark directly, without having to provoke a refusal in the fight.
  manager().gameUI->errorAni->Play();
  Seconds(0.15f);
  engine::Transform& mark = manager().gameUI->errorAni->transform();
  // Proves that the animation is caught halfway with the mark large. Had it already ended, the
  // zero scale at the end would say nothing about the cut.
  ASSERT_GT(mark.localScale().x, 0.5f);
  manager().gameOverUI->ShowUI(false);
  Seconds(0.4f);  // the game-over panel has opened
  Tap("Canvas/GameOverPanel/Content/Lose/Body/Continue");
  ASSERT_TRUE(Shown("Canvas/MainPage"));
  Seconds(0.4f);
  Tap("Canvas/MainPage/Content/Start");
  ASSERT_TRUE(Shown("Canvas/GamePanel"));
  Frames(1);
  // Reopening the play screen must put the mark back to zero scale itself, since the interrupted
  // animation never reached its last frame.
  EXPECT_EQ(mark.localScale(), glm::vec3(0.0f));
}

TEST_F(PanelsTest, ThePlayScreenHandsTheFingerAndItsDragsToThePlayer) {
  LoadGameScene();
  Tap("Canvas/MainPage/Content/Start");
  Seconds(0.4f);
  Player& player = *manager().player;
  ASSERT_TRUE(player.viewNode);
  // The yaw can wrap at 360, so the check adds 360 to the difference and takes the remainder. A
  // turn from 355 to 7 gives -348 + 360 = 12.
  const float yawBefore = player.viewNode->localEulerAngles().y;
  auto& events = engine::EventSystem::current();
  const glm::vec2 at{300.0f, 400.0f};  // on the touch area, above the roster bar
  events.PointerDown(0, at);
  EXPECT_TRUE(player.touchIsOn);
  EXPECT_TRUE(player.canRay);  // an empty box: the beam is on
  // Two moves add up to 120 px from where the finger went down, and at 0.1 degree per pixel that
  // is 12 degrees. Losing the first 20 px, for example to a drag threshold, would give only 10 and
  // fail.
  events.PointerMove(0, at + glm::vec2(20.0f, 0.0f));
  events.PointerMove(0, at + glm::vec2(120.0f, 0.0f));
  // 0.1 degree per pixel of the finger's own movement.
  EXPECT_NEAR(std::fmod(player.viewNode->localEulerAngles().y - yawBefore + 360.0f, 360.0f), 12.0f, 0.05f);
  events.PointerUp(0, at + glm::vec2(120.0f, 0.0f));
  EXPECT_FALSE(player.touchIsOn);
  EXPECT_FALSE(player.canRay);
}

TEST_F(PanelsTest, TheLevelLabelsShadowShowsTheSameLevelAsTheLabel) {
  LoadGameScene();
  const engine::Text* shadow = Find("Canvas/MainPage/Content/LevelShadow")->GetComponent<engine::Text>();
  // Covers the first level, the one after it and a label with two digits, "Level 11".
  for (int level : {0, 1, 10}) {
    SCOPED_TRACE(level);
    GameSet::instance().userData.Level = level;
    manager().mainPageUI->ShowUI();
    Frames(1);
    EXPECT_EQ(shadow->text, LevelLabel());
    EXPECT_EQ(shadow->text, "Level " + std::to_string(level + 1));
  }
}

TEST_F(PanelsTest, TheNextLevelStartsWithTheAimStraightAheadWhateverTheLastLevelsDragsLeft) {
  LoadGameScene();
  Tap("Canvas/MainPage/Content/Start");
  Seconds(0.4f);
  Player& player = *manager().player;
  player.DealDrag({300.0f, -200.0f});
  // Makes sure that the drag really turned the view by a clear angle, in radians, before the reset
  // is tested.
  ASSERT_GT(glm::length(glm::eulerAngles(player.viewNode->localRotation())), 0.3f);
  manager().gameOverUI->ShowUI(true);
  Seconds(0.5f);
  Tap("Canvas/GameOverPanel/Content/Win/Body/Continue");
  Frames(1);
  // No rotation means w is 1 or -1, as a quaternion and its negative describe the same turn; hence
  // the absolute value. Since w is the cosine of half the angle, the tolerance of 1e-5 allows
  // about half a degree.
  const glm::quat aim = player.viewNode->localRotation();
  EXPECT_NEAR(std::abs(aim.w), 1.0f, 1e-5f) << "still turned by the last level's drags";
}

TEST_F(PanelsTest, TheSceneShowsNoFrameCounterToPlayers) {
  LoadGameScene();
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    EXPECT_TRUE(root->GetComponentsInChildren<GameFps>().empty()) << root->name;
}

// The game-over panel says what the level came to: on a win the level, what the player did
// and the monster that won; on a loss who reached the player and a tip that fits what the
// player did.
TEST_F(PanelsTest, TheGameOverPanelReportsTheLevelAndExplainsALoss) {
  LoadGameScene();
  // One finished level and the texts it must lead to. The start time inside the tally is a
  // placeholder that the loop replaces, and empty strings mean that nothing is placed or shown.
  struct Row {
    const char* name;
    bool won;
    Player::Tally tally;
    const char* ally;       // a player's monster standing on the field, or ""
    const char* inHand;     // the box in hand, or ""
    const char* nearFoe;    // the enemy nearest the player, or ""
    std::string say;        // the report's first line
    std::string second;     // the stats (won) or the tip (lost)
    const char* portrait;   // whose portrait shows, or "" for none
  };
  // The tips are looked up here, after the scene has loaded, so they are compared in the language
  // the panel uses. A standing monster or the one in hand gets the credit for a win; for a loss
  // the tip depends on whether anything was caught and thrown.
  const std::vector<Row> rows = {
      {"won with a monster standing", true, {1, 2, 0.0f}, "Flamo", "", "", "Level 1 \u00b7 A",
       "1 caught \u00b7 2 thrown \u00b7 42 s", "Flamo"},
      {"won by catching", true, {1, 0, 0.0f}, "", "Sprout", "", "Level 1 \u00b7 A",
       "1 caught \u00b7 0 thrown \u00b7 42 s", "Sprout"},
      {"won with nothing to show", true, {0, 0, 0.0f}, "", "", "", "Level 1 \u00b7 A",
       "0 caught \u00b7 0 thrown \u00b7 42 s", ""},
      {"lost without a catch", false, {0, 0, 0.0f}, "", "", "Grim", "Grim reached you",
       engine::Localization::Get("TipCatch"), "Grim"},
      {"lost without a throw", false, {1, 0, 0.0f}, "", "Sprout", "Grim", "Grim reached you",
       engine::Localization::Get("TipThrow"), "Grim"},
      {"lost after throwing", false, {2, 3, 0.0f}, "", "", "Flamo", "Flamo reached you",
       engine::Localization::Get("TipSendMore"), "Flamo"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameSet::instance().userData.Level = 0;  // a win advances it as the panel opens
    BackToMainPage();
    Frames(1);
    manager().StartGame();
    Frames(1);
    Player& player = *manager().player;
    // Written after the level has started and before the panel opens, since the panel builds its
    // report from the player's tally at that point.
    player.tally = row.tally;
    // 42.3 s plus the single frame run before the panel opens is about 42.32 s, shown as "42 s".
    // The extra fraction keeps the result away from the change to another whole second.
    player.tally.startTime = engine::Time::time() - 42.3f;
    player.TakeBox(row.inHand, 0);
    const glm::vec3 at = player.transform().position();
    if (*row.ally) SpawnOnMap(row.ally, 0)->transform().SetPosition(at + glm::vec3(0, 0, 6));
    if (*row.nearFoe) {
      // The named enemy stands 1 unit away and a Sprout 9 units away, so the report is right only
      // if it picks the nearest enemy and not just any.
      SpawnOnMap(row.nearFoe, -1)->transform().SetPosition(at + glm::vec3(0, 0, 1));
      SpawnOnMap("Sprout", -1)->transform().SetPosition(at + glm::vec3(0, 0, 9));  // farther away
    }
    Frames(1);
    manager().gameOverUI->ShowUI(row.won);
    const std::string body = row.won ? "Canvas/GameOverPanel/Content/Win/Body/" : "Canvas/GameOverPanel/Content/Lose/Body/";
    auto said = [&](const char* part) { return Find(body + part)->GetComponent<engine::Text>()->text; };
    EXPECT_EQ(said(row.won ? "Level" : "Reason"), row.say);
    EXPECT_EQ(said(row.won ? "Stats" : "Tip"), row.second);
    // A tip without text would be empty on both sides and still compare equal, so it is ruled out
    // separately.
    EXPECT_FALSE(row.second.empty());
    engine::GameObject* plate = Find(body + (row.won ? "Hero" : "Foe"));
    const engine::Image* portrait = Find(body + (row.won ? "Hero/Portrait" : "Foe/Portrait"))->GetComponent<engine::Image>();
    // Compares the first character with the terminating zero: an empty name means that the whole
    // plate has to be hidden, not just the picture.
    EXPECT_EQ(plate->activeInHierarchy(), *row.portrait != 0);
    if (*row.portrait) EXPECT_EQ(portrait->sprite, matter->GetMonsterData(row.portrait)->headIma);
    if (row.won) EXPECT_EQ(said("HeroName"), *row.portrait ? std::string(row.portrait) + " won the fight!" : "");
  }
}

// A screen to be measured and the call that brings it up from the main page.
struct TargetsCase {
  const char* name;
  std::function<void(GameManager&)> show;
};
void PrintTo(const TargetsCase& c, std::ostream* os) { *os << c.name; }

class TouchTargets : public PanelsTest, public ::testing::WithParamInterface<TargetsCase> {};

TEST_P(TouchTargets, EveryButtonOnScreenIsAtLeast72PixelsEachWayAt540Wide) {
  LoadGameScene();
  GetParam().show(manager());
  // Sizes are measured from the scaled rectangles, so the panel must have finished growing first.
  Seconds(0.5f);
  int checked = 0;
  // Size and place only: buttons of different panels may lie on top of each other.
  for (engine::Button* button : Find("Canvas")->GetComponentsInChildren<engine::Button>()) {
    uitest::ExpectTouchTarget(button->gameObject());
    ++checked;
  }
  // Catches a search that finds hardly any buttons, where the loop would pass with almost nothing
  // checked.
  EXPECT_GT(checked, 1);
}

// The main page case does nothing because the scene already opens there.
INSTANTIATE_TEST_SUITE_P(
    Screens, TouchTargets,
    ::testing::Values(TargetsCase{"MainPage", [](GameManager&) {}},
                      TargetsCase{"Settings", [](GameManager& m) { m.settingUI->ShowUI(); }},
                      TargetsCase{"Play", [](GameManager& m) { m.StartGame(); }},
                      TargetsCase{"Won", [](GameManager& m) { m.gameOverUI->ShowUI(true); }},
                      TargetsCase{"Lost", [](GameManager& m) { m.gameOverUI->ShowUI(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
