// What the interface shows of the battle, on the real battle content: the capture bar, the
// refusal clip and the game-over panel the game manager opens as the battle tells them, and
// the danger flash.
#include "tests/ui/support/BattleUiScene.h"

#include "engine/ui/Image.h"
#include "ui/panels/ScreenFeedback.h"

#include <algorithm>
#include <functional>

namespace battletest {
namespace {

class BattleFeedbackTest : public BattleUiWorld {
 protected:
  void SetUp() override {
    BattleUiWorld::SetUp();
    map = BuildEmptyMap("Meadow");
    Steps(1);
  }
  /// Keeps the view on `m` for `n` fixed steps.
  void Beam(Monster& m, int n) {
    for (int i = 0; i < n; ++i) {
      AimAt(m.transform().position() + glm::vec3(0, 0.5f, 0));
      Steps(1);
    }
  }
  Map* map = nullptr;
};

TEST_F(BattleFeedbackTest, TheCaptureBarShowsTheBeamsProgress) {
  Monster* wild = Spawn("Aqua", -1, {0, 0, -8});
  player->TakeBox("", 1);
  Steps(1);
  player->DealTouch(true);
  Beam(*wild, 70);
  EXPECT_NEAR(gameUI->bar->fillAmount, 70 * kStep / Player::kCaptureTime, 0.02f);
  EXPECT_EQ(gameUI->bar->fillAmount, beamFill) << "the capture bar shows the progress the player told";
  player->DealTouch(false);
  Steps(1);
  EXPECT_EQ(gameUI->bar->fillAmount, 0.0f) << "empty once the beam is off";
}

TEST_F(BattleFeedbackTest, ARefusedCatchPlaysTheGamePanelsRefusalClip) {
  Monster* enemy = Spawn("Grim", -1, {0, 0, -8});
  enemy->SetEnabled(false);
  player->TakeBox("", 0);
  Steps(1);
  player->DealTouch(true);
  Beam(*enemy, 20);
  EXPECT_FALSE(gameUI->errorAni->isPlaying()) << "not before the refusal";
  Beam(*enemy, 56);
  ASSERT_FALSE(player->canRay) << "the beam was refused";
  EXPECT_TRUE(gameUI->errorAni->isPlaying()) << "the game panel heard it";
}

// The game manager opens the game-over panel, once, as the battle tells the level's end.
TEST_F(BattleFeedbackTest, TheGameManagerOpensTheLostPanelAtABlowOnThePlayer) {
  game().canFight = true;
  Spawn("Grim", -1, player->transform().position() + player->transform().forward() * 0.5f);
  ASSERT_TRUE(StepUntil([&] { return !gameOver->shown.empty(); }, 300)) << "the enemy never struck";
  Steps(10);
  EXPECT_EQ(gameOver->shown, std::vector<bool>{false}) << "the game manager opened the lost panel";
  EXPECT_FALSE(game().canFight);
}

TEST_F(BattleFeedbackTest, TheGameManagerOpensTheWonPanelWhenTheLastWavesLastEnemyFalls) {
  Spawn("Grim", -1, {12, 0, 14})->SetEnabled(false);  // far away: the wave goes on
  Steps(1);
  map->levelIndex = static_cast<std::int32_t>(map->allLevelPart.size()) - 1;
  game().canFight = true;
  for (const auto& m : std::vector<engine::Ref<Monster>>(map->allEnemyMonster)) m->HitMe(1 << 30);
  EXPECT_EQ(gameOver->shown, std::vector<bool>{true}) << "the game manager opened the won panel";
}

// The screen's red edges flash when an enemy reaches the player and when its blow lands, then
// fade; an enemy that merely stays in reach does not keep them lit.
TEST_F(BattleFeedbackTest, TheScreensEdgesFlashRedWhenAnEnemyReachesThePlayerOrItsBlowLands) {
  engine::GameObject* edges = engine::GameObject::Create("DangerFlash");
  auto* image = edges->AddComponent<engine::Image>();
  image->color = {0.9f, 0.08f, 0.06f, 0.0f};
  auto* flash = edges->AddComponent<DangerFlash>();
  flash->image = image;
  game().canFight = true;
  const glm::vec3 at = player->transform().position();
  const glm::vec3 ahead = player->transform().forward();

  Monster* far = Spawn("Grim", -1, at + ahead * 6.0f);
  far->SetEnabled(false);  // it stands where it is
  Steps(10);
  EXPECT_EQ(image->color.a, 0.0f) << "an enemy far away is no threat yet";

  struct Trigger {
    const char* name;
    std::function<void()> fire;
  };
  const Trigger triggers[] = {
      {"an enemy reaches the player", [&] { far->transform().SetPosition(at + ahead * 0.6f); }},
      {"an enemy's blow lands", [&] { player->HitMe(); }},
  };
  for (const Trigger& t : triggers) {
    SCOPED_TRACE(t.name);
    t.fire();
    float peak = 0.0f;
    for (int i = 0; i < 5; ++i) {  // 100 ms
      Steps(1);
      peak = std::max(peak, image->color.a);
    }
    EXPECT_GT(peak, 0.5f) << "lit within 100 ms";
    Steps(25);  // 0.6 s in all: past the flash
    EXPECT_EQ(image->color.a, 0.0f) << "gone again, though the enemy still stands there";
    EXPECT_EQ(image->color.r, 0.9f) << "only the alpha moves";
    game().canFight = true;  // the blow ended the level; the next trigger plays on
  }
}

}  // namespace
}  // namespace battletest
