// The screen feedback that follows the battle, on the real battle content: the danger flash.
#include "tests/game/battle/BattleWorld.h"

#include "engine/ui/Image.h"
#include "ui/panels/ScreenFeedback.h"

#include <algorithm>
#include <functional>

namespace battletest {
namespace {

class BattleFeedbackTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    BuildEmptyMap("Meadow");
    Steps(1);
  }
};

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
