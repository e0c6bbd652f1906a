// One level of the real game scene with its real content, played from the start button to the
// game-over panel and back to the main page, through pointer events on the canvas only.
#include "tests/ui/support/FingerBot.h"
#include "tests/ui/support/GameSession.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "sdk/manager/PLVSDKManager.h"
#include "tests/sdk/facade/MockSDK.h"
#include "ui/panels/GameUI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

using ::testing::_;
using ::testing::NiceMock;

// A path that finds nothing counts as hidden. ASSERT_TRUE(Shown(...)) therefore also proves that
// the object exists, while EXPECT_FALSE holds for a missing object as well.
bool Shown(const char* path) {
  engine::GameObject* go = GameSession::Find(path);
  return go && go->activeInHierarchy();
}

/// The nearest living wild monster in front of the camera, or nullptr.
Monster* NearestWildMonster() {
  Map* map = GameSession::CurrentMap();
  if (!map) return nullptr;
  Monster* best = nullptr;
  float bestDistance = 1e9f;
  const glm::vec3 from = GameSession::Manager().player->transform().position();
  for (const auto& ref : map->allEnemyMonster) {
    Monster* m = ref.get();
    // Dead monsters can still be in the map's list, so they are passed over here along with empty
    // references and inactive objects. If nothing is left, the caller gets nullptr and lifts the
    // finger.
    if (!m || m->isDie || !m->gameObject().activeInHierarchy()) continue;
    const float d = glm::distance(m->transform().position(), from);
    // The comparison is strict, so of two monsters at the same distance the earlier one in the
    // list is kept.
    if (d < bestDistance) {
      best = m;
      bestDistance = d;
    }
  }
  return best;
}

TEST(OneLevel, FromTheStartButtonToTheGameOverPanelAndBackThroughPointerEvents) {
  auto mock = std::make_unique<NiceMock<Palvo::testing::MockSDK>>();
  // The session takes the mock over below, so a plain pointer is kept to set its behaviour.
  auto* sdk = mock.get();
  // Both lists are declared outside the session's block because the mock's lambdas hold references
  // to them. They must outlive the session, including its teardown.
  std::vector<std::string> starts;
  std::vector<std::pair<std::string, Palvo::StageResult>> ends;
  // The typed matcher picks the string overload of the call; a bare wildcard would not say which
  // one is meant.
  ON_CALL(*sdk, LevelStart(::testing::A<const std::string&>()))
      .WillByDefault([&](const std::string& level) { starts.push_back(level); });
  ON_CALL(*sdk, LevelEnd(::testing::A<const std::string&>(), _))
      .WillByDefault([&](const std::string& level, Palvo::StageResult result) {
        ends.emplace_back(level, result);
        return true;
      });
  {
    GameSession session("English", std::move(mock));
    GameSession::Frames(30);
    ASSERT_TRUE(Shown("Canvas/MainPage"));
    ASSERT_NE(GameSession::CurrentMap(), nullptr);

    ASSERT_TRUE(GameSession::Tap("Canvas/MainPage/Content/Start"));
    EXPECT_TRUE(Shown("Canvas/GamePanel"));
    EXPECT_FALSE(Shown("Canvas/MainPage"));
    // The stored level counts from 0 and the SDK is told a number counting from 1, so level 0 is
    // reported as "1".
    EXPECT_EQ(starts, (std::vector<std::string>{"1"}));
    GameSession::Frames(20);  // the panel opens

    // Aim the beam at a monster and keep it there: the capture bar fills.
    FingerBot finger;
    const engine::Image& bar = *GameSession::Manager().gameUI->bar;
    float bestFill = 0.0f;
    int frames = 0;
    // The loop gives up after 7200 frames, 120 s at 60 frames a second. The beam is aimed only
    // during the first 1200 frames (20 s). After that the finger stays up and the level runs on
    // until the panel appears.
    for (; frames < 60 * 120 && !Shown("Canvas/GameOverPanel"); ++frames) {
      // The target is chosen anew each frame, so the finger moves on when a monster is captured or
      // another comes nearer.
      if (Monster* target = NearestWildMonster(); target && frames < 60 * 20) {
        finger.AimAt(target->transform().position() + glm::vec3(0.0f, 0.5f, 0.0f));
      } else {
        finger.Up();
      }
      GameSession::Frames(1);
      // The peak is kept because the fill left when the loop ends says nothing about how far a
      // capture got earlier.
      bestFill = std::max(bestFill, bar.fillAmount);
    }
    finger.Up();
    EXPECT_GT(bestFill, 0.3f) << "the beam never rested on a monster";
    ASSERT_TRUE(Shown("Canvas/GameOverPanel")) << "no game over after " << frames << " frames";
    EXPECT_FALSE(GameSet::instance().canFight);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].first, "1");
    // Either outcome is accepted. The panel's half, the button to tap and the level expected
    // afterwards all follow from this flag.
    const bool won = ends[0].second == Palvo::StageResult::StageSucc;
    std::printf("level %s after %d frames (%.1f s)\n", won ? "won" : "lost", frames, frames / 60.0f);
    EXPECT_EQ(Shown("Canvas/GameOverPanel/Content/Win"), won);
    EXPECT_EQ(Shown("Canvas/GameOverPanel/Content/Lose"), !won);

    GameSession::Frames(30);
    ASSERT_TRUE(GameSession::Tap(won ? "Canvas/GameOverPanel/Content/Win/Body/Continue"
                                     : "Canvas/GameOverPanel/Content/Lose/Body/Continue"));
    GameSession::Frames(2);
    EXPECT_TRUE(Shown("Canvas/MainPage"));
    EXPECT_FALSE(Shown("Canvas/GameOverPanel"));
    const auto* label = GameSession::Find("Canvas/MainPage/Content/LevelLab")->GetComponent<engine::Text>();
    // A win moves the stored level from 0 to 1, shown as "Level 2"; a loss leaves it at 0, shown
    // as "Level 1".
    EXPECT_EQ(label->text, won ? "Level 2" : "Level 1");
    EXPECT_EQ(GameSet::instance().userData.Level, won ? 1 : 0);
    EXPECT_NE(GameSession::CurrentMap(), nullptr);
  }
}

}  // namespace
