// The autoplay bot on the game scene, its finger recorded instead of sent: what it aims at.
#include "bot/AutoplayBot.h"

#include "tests/ui/support/GameSceneFixture.h"

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "game/battle/Monster.h"
#include "game/core/GameSet.h"

#include <utility>
#include <vector>

namespace {

class AutoplayBotSceneTest : public GameSceneFixture {
 protected:
  // Every unlocked slot holds a monster in its box: with a filled box in hand and no empty one
  // to take, the bot fights.
  void BeforeSceneLoads() override {
    for (int slot : {0, 1, 2, 3}) GameSet::instance().userData.allMonster[static_cast<std::size_t>(slot)].id = "Sprout";
  }

  // Puts `monster` in front of the camera, `across` metres to its right (left when negative).
  static void PlaceInView(Monster& monster, float ahead, float across) {
    const engine::Transform& camera = engine::Camera::main()->transform();
    monster.transform().SetPosition(camera.position() + camera.forward() * ahead + camera.right() * across);
  }

  std::vector<std::pair<engine::PointerAction, glm::vec2>> moves;
};

// Our own monsters and fallen enemies are never a throw's target, however near: the hand goes
// down away from the standing enemy and drags toward it.
TEST_F(AutoplayBotSceneTest, AThrowAimsAtTheNearestStandingEnemy) {
  LoadGameScene();
  AutoplayBot bot(BotFinger([this](engine::PointerAction a, glm::vec2 at) { moves.emplace_back(a, at); }), 1);
  Tap("Canvas/MainPage/Content/Start");
  Frames(1);
  Monster* enemy = SpawnOnMap("Grim", -1);
  Monster* fallen = SpawnOnMap("Grim", -1);
  Monster* ours = SpawnOnMap("Flamo", 1);
  ASSERT_TRUE(enemy && fallen && ours);
  fallen->isDie = true;
  for (int frame = 0; frame < 60 && moves.size() < 3; ++frame) {
    // Held in place: the standing enemy far on the right, the others nearer on the left.
    PlaceInView(*enemy, 12.0f, 2.0f);
    PlaceInView(*fallen, 6.0f, -1.5f);
    PlaceInView(*ours, 7.0f, -1.0f);
    bot.Act();
    Frames(1);
  }
  std::size_t down = 0;
  while (down < moves.size() && moves[down].first != engine::PointerAction::Down) ++down;
  ASSERT_LT(down + 1, moves.size()) << "the bot never pressed and dragged";
  const float enemyX = engine::Camera::main()->WorldToScreenPoint(enemy->transform().position()).x;
  ASSERT_GT(enemyX, 270.0f) << "the enemy stands right of the middle";
  EXPECT_LT(moves[down].second.x, 270.0f) << "pressed on the side away from the enemy";
  EXPECT_GT(moves[down + 1].second.x, moves[down].second.x) << "dragged toward the enemy at x " << enemyX;
}

}  // namespace
