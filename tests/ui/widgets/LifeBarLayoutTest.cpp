// Where crowded life bars are shown: near their monster's head, over their own monster, never
// on top of each other, inside the screen.
#include "ui/widgets/LifeBarLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kScreenHeight = 960.0f;
constexpr float kMaxGap = 36.0f;
constexpr float kMargin = 8.0f;

// A bar 70 x 12 px with a pointer 15 px down, as the shipped bar at 540 px width.
LifeBarSpot Spot(float x, float y, float headTop, float depth) {
  LifeBarSpot s;
  s.anchor = {x, y};
  s.headTop = headTop;
  s.depth = depth;
  s.halfWidth = 35.0f;
  s.below = 15.0f;
  s.above = 6.0f;
  return s;
}

bool Overlap(const LifeBarSpot& a, glm::vec2 at, const LifeBarSpot& b, glm::vec2 bt) {
  return std::abs(at.x - bt.x) < a.halfWidth + b.halfWidth && at.y - a.below < bt.y + b.above &&
         at.y + a.above > bt.y - b.below;
}

struct Case {
  const char* name;
  std::vector<LifeBarSpot> spots;
  std::vector<glm::vec2> expected;  // exact, where a case pins one
  bool apart = true;                // no two bars overlap (the screen's top comes first)
};

TEST(LifeBarLayout, BarsStayNearTheirHeadApartAndOnScreen) {
  const std::vector<Case> cases = {
      {"one far away stays at its anchor", {Spot(270, 400, 380, 8)}, {{270, 400}}},
      {"one at point-blank comes down to its head", {Spot(270, 700, 420, 1)}, {{270, 420 + kMaxGap}}},
      {"two side by side keep their places", {Spot(150, 400, 380, 6), Spot(300, 400, 380, 7)}, {{150, 400}, {300, 400}}},
      // The nearer keeps its place whatever the order; the farther stands just over it.
      {"the farther rises over the nearer", {Spot(280, 402, 380, 7), Spot(250, 400, 380, 5)}, {{280, 400 + 6 + 15 + 2}, {250, 400}}},
      {"a pile of three", {Spot(260, 400, 380, 9), Spot(270, 398, 380, 5), Spot(250, 405, 380, 7)}, {}},
      {"a head above the screen keeps its bar inside it", {Spot(270, 1100, 1000, 2)}, {{270, kScreenHeight - kMargin - 6}}},
      {"a rise past the top stays inside", {Spot(270, 940, 930, 5), Spot(275, 945, 935, 6)}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<glm::vec2> shown{{-1, -1}};  // resized to the spots
    LayOutLifeBars(c.spots, kScreenHeight, kMaxGap, kMargin, shown);
    ASSERT_EQ(shown.size(), c.spots.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_FLOAT_EQ(shown[i].x, c.expected[i].x) << "bar " << i;
      EXPECT_FLOAT_EQ(shown[i].y, c.expected[i].y) << "bar " << i;
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const LifeBarSpot& s = c.spots[i];
      EXPECT_FLOAT_EQ(shown[i].x, s.anchor.x) << "bar " << i << " stays over its own monster";
      EXPECT_LE(shown[i].y + s.above, kScreenHeight - kMargin + 1e-3f) << "bar " << i << " inside the screen";
      for (std::size_t j = i + 1; j < shown.size() && c.apart; ++j)
        EXPECT_FALSE(Overlap(s, shown[i], c.spots[j], shown[j])) << "bars " << i << " and " << j;
    }
  }
}

// A shown warning mark takes room over the bar: the bar behind rises over the mark too.
TEST(LifeBarLayout, AShownMarkKeepsTheBarBehindClearOfIt) {
  LifeBarSpot marked = Spot(270, 400, 380, 4);
  marked.above = 32.0f;
  std::vector<LifeBarSpot> spots = {Spot(270, 410, 390, 6), marked};
  std::vector<glm::vec2> shown;
  LayOutLifeBars(spots, kScreenHeight, kMaxGap, kMargin, shown);
  EXPECT_FLOAT_EQ(shown[1].y, 400.0f);
  EXPECT_GE(shown[0].y - spots[0].below, 400.0f + 32.0f);
}

}  // namespace
