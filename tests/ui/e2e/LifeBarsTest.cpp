// The real game scene keeps crowded life bars readable: the bars of fighters standing together
// do not cover each other and each stays over its own monster; a monster at point-blank keeps
// its bar next to its head.
#include "tests/ui/support/GameSession.h"

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/MainCamera.h"
#include "game/battle/Monster.h"
#include "game/battle/MonsterPose.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/widgets/LifeBarUI.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Corners = std::array<glm::vec3, 4>;  // bottom-left, top-left, top-right, bottom-right

Corners BarCorners(const Monster& m) { return engine::RequireRectTransform(m.lifeBar->allUI->gameObject()).GetWorldCorners(); }

bool Overlap(const Corners& a, const Corners& b) {
  return a[0].x < b[2].x && b[0].x < a[2].x && a[0].y < b[2].y && b[0].y < a[2].y;
}

glm::vec3 Screen(const glm::vec3& world) { return battle::MainCamera()->WorldToScreenPoint(world); }

class LifeBars : public ::testing::Test {
 protected:
  void SetUp() override {
    GameSession::Frames(30);
    ASSERT_TRUE(GameSession::Tap("Canvas/MainPage/Content/Start"));
    GameSession::Frames(20);
    GameSet::instance().canFight = false;  // they stand where they are put
  }
  GameSession session_;
};

TEST_F(LifeBars, FightersStandingTogetherKeepTheirOwnBarsApart) {
  struct Row {
    const char* name;
    std::vector<glm::vec2> places;  // (ahead, side) metres from the player
  };
  for (const Row& row : {Row{"two, one just behind the other", {{4.5f, 0.0f}, {5.3f, 0.3f}}},
                         Row{"three in a knot", {{4.0f, -0.2f}, {4.6f, 0.2f}, {5.2f, 0.0f}}}}) {
    SCOPED_TRACE(row.name);
    std::vector<Monster*> fighters;
    for (std::size_t i = 0; i < row.places.size(); ++i) {
      const char* kind = i % 2 ? "Grim" : "Sprout";
      fighters.push_back(GameSession::Spawn(kind, i % 2 ? -1 : 0, GameSession::AroundPlayer(row.places[i].x, row.places[i].y)));
      ASSERT_NE(fighters.back(), nullptr);
    }
    GameSession::Frames(3);
    for (std::size_t a = 0; a < fighters.size(); ++a) {
      ASSERT_TRUE(fighters[a]->lifeBar);
      // Over its own monster: the bar's middle is above the monster's anchor on screen.
      const Corners c = BarCorners(*fighters[a]);
      EXPECT_NEAR((c[0].x + c[2].x) * 0.5f, Screen(fighters[a]->UINode->position()).x, 1.5f) << "bar " << a;
      for (std::size_t b = a + 1; b < fighters.size(); ++b)
        EXPECT_FALSE(Overlap(c, BarCorners(*fighters[b]))) << "bars " << a << " and " << b;
    }
    for (Monster* m : fighters) {
      m->DeleBar();
      engine::Destroy(&m->gameObject());
    }
    GameSession::Frames(2);
  }
}

// The top of the head as drawn: the head ball's edge along the camera's up.
float HeadTop(const Monster& m) {
  const engine::Transform* head = m.transform().Find("Body/Head");
  const float radius = m.UINode->localPosition().y - 0.35f - head->localPosition().y;
  return Screen(head->position() + battle::MainCamera()->transform().up() * radius).y;
}

void ExpectBarNextToHead(const Monster& m) {
  const float headTop = HeadTop(m);
  const Corners c = BarCorners(m);
  EXPECT_GT(c[0].y, headTop - 1.0f) << "over its head";
  EXPECT_LT(c[0].y, headTop + 40.0f) << "and next to it";
  EXPECT_LE(c[2].y, 960.0f) << "on screen";
}

TEST_F(LifeBars, AMonsterAtPointBlankKeepsItsBarNextToItsHead) {
  Monster* near = GameSession::Spawn("Grim", -1, GameSession::AroundPlayer(1.2f, 0.0f));
  ASSERT_NE(near, nullptr);
  GameSession::Frames(3);
  ASSERT_TRUE(near->lifeBar);
  ASSERT_GT(Screen(near->UINode->position()).y - HeadTop(*near), 60.0f)
      << "close enough that its anchor stands far over its head";
  ExpectBarNextToHead(*near);
}

// Rearing back before its blow moves its head on screen; the bar follows the head as drawn.
TEST_F(LifeBars, AMonsterWindingUpKeepsItsBarNextToItsHead) {
  GameSet::instance().canFight = true;  // it walks up to the player
  Monster* enemy = GameSession::Spawn("Grim", -1, GameSession::AroundPlayer(3.0f, 0.0f));
  ASSERT_NE(enemy, nullptr);
  const MonsterPose* pose = enemy->GetComponent<MonsterPose>();
  ASSERT_NE(pose, nullptr);
  for (int frame = 0; frame < 600 && pose->WindUp() < 1.0f; ++frame) GameSession::Frames(1);
  ASSERT_EQ(pose->WindUp(), 1.0f) << "it never wound up";
  ExpectBarNextToHead(*enemy);
}

// A monster behind the player projects to a mirrored point in front; its bar must not show
// there, over the field, as if it belonged to something in view.
TEST_F(LifeBars, AMonsterBehindThePlayerShowsNoBarOnScreen) {
  Monster* behind = GameSession::Spawn("Grim", -1, GameSession::AroundPlayer(-4.0f, 0.5f));
  ASSERT_NE(behind, nullptr);
  GameSession::Frames(3);
  ASSERT_TRUE(behind->lifeBar);
  ASSERT_LT(Screen(behind->UINode->position()).z, 0.0f) << "behind the camera";
  const Corners c = BarCorners(*behind);
  const bool onScreen = c[2].x > 0.0f && c[0].x < 540.0f && c[2].y > 0.0f && c[0].y < 960.0f;
  EXPECT_FALSE(behind->lifeBar->allUI->gameObject().activeInHierarchy() && onScreen);
  // Back in front of the camera, it shows again.
  behind->transform().SetPosition(GameSession::AroundPlayer(4.0f, 0.0f));
  GameSession::Frames(2);
  EXPECT_TRUE(behind->lifeBar->allUI->gameObject().activeInHierarchy());
}

}  // namespace
