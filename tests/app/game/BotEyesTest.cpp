// What the bot sees on the game scene: each panel and the buttons a person would press on it,
// how long the panel has been up, the roster entries as their icons show them, and the
// monsters on the field with their side, species, distance and fall.
#include "bot/BotEyes.h"

#include "tests/ui/support/GameSceneFixture.h"

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/battle/Monster.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/panels/GameOverUI.h"
#include "ui/panels/GameUI.h"
#include "ui/roster/MonsterBarUI.h"

namespace {

class BotEyesTest : public GameSceneFixture {
 protected:
  // Slot 2 holds a Flamo waiting in its box.
  void BeforeSceneLoads() override { GameSet::instance().userData.allMonster[2].id = "Flamo"; }

  // The rectangle holds the centre of the element at `path`, where a tap lands on it.
  void ExpectOn(const std::optional<ScreenRect>& rect, const std::string& path) const {
    ASSERT_TRUE(rect) << path;
    const glm::vec2 centre = CentreOf(*Find(path));
    EXPECT_TRUE(rect->Contains(centre)) << path << " at (" << centre.x << ", " << centre.y << ")";
  }

  BotEyes eyes;
};

TEST_F(BotEyesTest, EachPanelShowsWhichItIsAndTheButtonAPersonWouldPress) {
  LoadGameScene();
  BotView v = eyes.Look();
  EXPECT_TRUE(v.mainPage);
  EXPECT_FALSE(v.playing || v.settings || v.gameOver);
  EXPECT_EQ(v.levelShown, 1);
  ExpectOn(v.startButton, "Canvas/MainPage/Content/Start");
  ExpectOn(v.settingsButton, "Canvas/MainPage/Content/Settings");
  Seconds(0.5f);
  EXPECT_NEAR(eyes.Look().panelAge, 0.5f, 0.05f);

  Tap("Canvas/MainPage/Content/Settings");
  v = eyes.Look();
  EXPECT_TRUE(v.settings);
  EXPECT_LT(v.panelAge, 0.05f) << "a new panel's age starts again";
  Seconds(0.6f);  // the opening animation
  v = eyes.Look();
  ExpectOn(v.nextLevelButton, "Canvas/SettingPanel/Content/Body/NextLevel");
  Tap("Canvas/SettingPanel/Content/Body/NextLevel");
  Frames(1);
  v = eyes.Look();
  EXPECT_TRUE(v.mainPage);
  EXPECT_EQ(v.levelShown, 2);

  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    manager().gameOverUI->ShowUI(won);
    Seconds(0.6f);
    v = eyes.Look();
    EXPECT_TRUE(v.gameOver);
    EXPECT_EQ(v.won, won);
    ExpectOn(v.continueButton, won ? "Canvas/GameOverPanel/Content/Win/Body/Continue"
                                   : "Canvas/GameOverPanel/Content/Lose/Body/Continue");
  }
}

TEST_F(BotEyesTest, InPlayTheRosterEntriesReadAsTheirIconsShowThem) {
  LoadGameScene();
  Tap("Canvas/MainPage/Content/Start");
  Frames(1);
  const BotView v = eyes.Look();
  ASSERT_TRUE(v.playing);
  EXPECT_FALSE(v.mainPage);
  ASSERT_EQ(v.roster.size(), 6u);
  struct Row {
    bool selected, boxShown, boxFilled, locked;
  };
  // Slot 0's empty box is in hand, slot 2's Flamo waits, slots 4 and 5 (their boxes under the
  // lock) open at later levels.
  const Row rows[] = {{true, true, false, false},  {false, true, false, false}, {false, true, true, false},
                      {false, true, false, false}, {false, true, false, true},  {false, true, false, true}};
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_EQ(v.roster[i].selected, rows[i].selected);
    EXPECT_EQ(v.roster[i].boxShown, rows[i].boxShown);
    EXPECT_EQ(v.roster[i].boxFilled, rows[i].boxFilled);
    EXPECT_EQ(v.roster[i].locked, rows[i].locked);
    EXPECT_FALSE(v.roster[i].blocked);
  }
  ASSERT_NE(v.Hand(), nullptr);
  EXPECT_EQ(v.Hand(), &v.roster[0]);
  EXPECT_FALSE(v.BoxInFlight());
  // The touch area ends where the roster bar is drawn over it, and the crosshair lies inside.
  ASSERT_TRUE(v.touchArea);
  const glm::vec2 barTop = CentreOf(manager().monsterBarUI->gameObject());
  EXPECT_GT(v.touchArea->min.y, barTop.y);
  EXPECT_TRUE(v.touchArea->Contains(v.crosshair));
  EXPECT_EQ(v.crosshair, glm::vec2(manager().gameUI->starUI->position()));
}

TEST_F(BotEyesTest, MonstersOnTheFieldShowTheirSideSpeciesDistanceAndFall) {
  LoadGameScene();
  Tap("Canvas/MainPage/Content/Start");
  Frames(1);
  Monster* wild = SpawnOnMap("Grim", -1);
  Monster* ours = SpawnOnMap("Sprout", 1);
  ASSERT_TRUE(wild && ours);
  // In front of the camera, ours nearer.
  const engine::Transform& camera = engine::Camera::main()->transform();
  ours->transform().SetPosition(camera.position() + camera.forward() * 5.0f);
  wild->transform().SetPosition(camera.position() + camera.forward() * 8.0f);
  ours->isDie = true;
  const BotView v = eyes.Look();
  const SeenMonster* seenWild = nullptr;
  const SeenMonster* seenOurs = nullptr;
  for (const SeenMonster& m : v.monsters) {
    if (m.id == wild->gameObject().GetInstanceID()) seenWild = &m;
    if (m.id == ours->gameObject().GetInstanceID()) seenOurs = &m;
  }
  ASSERT_TRUE(seenWild && seenOurs);
  EXPECT_TRUE(seenWild->enemySide);
  EXPECT_FALSE(seenOurs->enemySide);
  EXPECT_EQ(seenWild->species, "Grim");
  EXPECT_EQ(seenOurs->species, "Sprout");
  EXPECT_FALSE(seenWild->fallen);
  EXPECT_TRUE(seenOurs->fallen);
  EXPECT_NEAR(seenOurs->distance, 5.0f, 0.01f);
  EXPECT_NEAR(seenWild->distance, 8.0f, 0.01f);
  EXPECT_TRUE(seenWild->onScreen);
}

}  // namespace
