/*
 * Checks the triangle lists that engine::AppendFilled and engine::AppendSliced append for a
 * rectangle, with no canvas or scene involved. Two helpers reduce a list to facts that do not
 * depend on how the shape was cut up: its total area and whether a given point is covered. The
 * fill table runs both over one call per row, so a shape of the right size in the wrong place
 * still fails. The remaining tests look at texture coordinates and at the patches of a sliced
 * image.
 */
#include "engine/ui/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using engine::Image;
using engine::Rect;
using engine::UIVertex;

namespace {

// Takes the absolute value per triangle, so winding does not matter, and triangles that overlap
// are counted twice, which shows up as too much area. One or two leftover vertices are ignored
// here; the fill test checks for them separately.
float Area(const std::vector<UIVertex>& tris) {
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const glm::vec2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

// A point is inside a triangle when the three cross products do not have mixed signs. That works
// for either winding, and a zero belongs to neither sign, so points on an edge count as covered.
// Probe points for empty places must therefore stay off the edges.
bool Covers(const std::vector<UIVertex>& tris, glm::vec2 p) {
  auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const float d1 = cross(tris[i].position, tris[i + 1].position, p);
    const float d2 = cross(tris[i + 1].position, tris[i + 2].position, p);
    const float d3 = cross(tris[i + 2].position, tris[i].position, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

// A 200 x 100 image with its lower-left corner at the origin.
const Rect kArea{0, 0, 200, 100};

struct FillCase {
  const char* name;
  Image::FillMethod method;
  float amount;
  // Read according to the method: Left or Right for Horizontal, Top or Bottom for Vertical, an
  // Origin360 value for Radial360.
  int origin;
  bool clockwise;
  float expectedArea;  // of 20000
  // Probes sit close to the edge of the fill where possible: 0.25 of 200 units ends at x = 50, so
  // x = 49 must be filled and x = 51 empty.
  std::vector<glm::vec2> inside, outside;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillGeometry : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillGeometry, CoversExactlyTheFilledPart) {
  const FillCase& c = GetParam();
  std::vector<UIVertex> tris;
  engine::AppendFilled(tris, kArea, c.method, c.amount, c.origin, c.clockwise, glm::vec4(1));
  EXPECT_EQ(tris.size() % 3, 0u);
  EXPECT_NEAR(Area(tris), c.expectedArea, 0.5f);
  for (glm::vec2 p : c.inside) EXPECT_TRUE(Covers(tris, p)) << "(" << p.x << ", " << p.y << ") should be filled";
  for (glm::vec2 p : c.outside) EXPECT_FALSE(Covers(tris, p)) << "(" << p.x << ", " << p.y << ") should be empty";
}

// A radial sweep turns about the centre (100, 50) but follows the proportions of the rectangle.
// From the top, an eighth ends at the corner (200, 100) and not at 45 degrees: the triangle is 100
// x 50 / 2 = 2500, where 45 degrees would give 1250.
INSTANTIATE_TEST_SUITE_P(
    Fill, FillGeometry,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", Image::FillMethod::Horizontal, 0.25f, Image::Left, true, 5000, {{10, 50}, {49, 90}}, {{51, 50}, {190, 50}}},
        FillCase{"HorizontalFromRight", Image::FillMethod::Horizontal, 0.25f, Image::Right, true, 5000, {{190, 50}}, {{10, 50}, {149, 50}}},
        FillCase{"VerticalFromTop", Image::FillMethod::Vertical, 0.6f, Image::Top, true, 12000, {{100, 95}, {100, 41}}, {{100, 39}}},
        FillCase{"Empty", Image::FillMethod::Horizontal, 0.0f, Image::Left, true, 0, {}, {{1, 1}}},
        FillCase{"AboveOneIsFull", Image::FillMethod::Vertical, 1.5f, Image::Bottom, true, 20000, {{1, 1}, {199, 99}}, {}},
        // Radial from the bottom, clockwise: a quarter turn sweeps the lower-left quarter.
        FillCase{"RadialQuarterClockwise", Image::FillMethod::Radial360, 0.25f, engine::Image::Origin360Bottom, true, 5000, {{20, 20}, {90, 10}}, {{110, 10}, {20, 80}}},
        FillCase{"RadialQuarterCounterClockwise", Image::FillMethod::Radial360, 0.25f, engine::Image::Origin360Bottom, false, 5000, {{180, 20}}, {{20, 20}, {180, 80}}},
        FillCase{"RadialEighthFromTop", Image::FillMethod::Radial360, 0.125f, engine::Image::Origin360Top, true, 2500, {{120, 95}}, {{80, 95}, {190, 60}}},
        FillCase{"RadialThreeQuarters", Image::FillMethod::Radial360, 0.75f, engine::Image::Origin360Bottom, true, 15000, {{20, 20}, {20, 80}, {180, 80}}, {{180, 20}}},
        FillCase{"RadialFull", Image::FillMethod::Radial360, 1.0f, engine::Image::Origin360Right, true, 20000, {{1, 1}, {199, 1}, {199, 99}, {1, 99}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A partial fill crops the picture instead of squeezing it: the cut at x = 100 has u = 0.5, not 1.
TEST(FillGeometry, TextureCoordinatesFollowThePosition) {
  std::vector<UIVertex> tris;
  engine::AppendFilled(tris, kArea, Image::FillMethod::Horizontal, 0.5f, Image::Left, true, glm::vec4(1));
  for (const UIVertex& v : tris) {
    EXPECT_FLOAT_EQ(v.uv.x, v.position.x / 200.0f);
    EXPECT_FLOAT_EQ(v.uv.y, 1.0f - v.position.y / 100.0f);  // images are stored top row first
  }
}

}  // namespace

namespace {

TEST(SlicedGeometry, CornersKeepTheirSizeAndTheMiddleStretches) {
  std::vector<UIVertex> tris;
  engine::AppendSliced(tris, kArea, {64, 64}, {14, 10, 14, 20}, glm::vec4(1));
  // Three columns by three rows of patches, each two triangles of three vertices.
  ASSERT_EQ(tris.size(), 9u * 6u);
  EXPECT_NEAR(Area(tris), 20000.0f, 0.5f);
  // The first patch is the bottom-left corner: its border size on screen, its corner of the sprite.
  glm::vec2 lo(1e9f), hi(-1e9f), uvLo(1e9f), uvHi(-1e9f);
  // Minimum and maximum over the six vertices give the patch's box whatever order its corners come
  // in.
  for (int i = 0; i < 6; ++i) {
    lo = glm::min(lo, tris[static_cast<std::size_t>(i)].position);
    hi = glm::max(hi, tris[static_cast<std::size_t>(i)].position);
    uvLo = glm::min(uvLo, tris[static_cast<std::size_t>(i)].uv);
    uvHi = glm::max(uvHi, tris[static_cast<std::size_t>(i)].uv);
  }
  EXPECT_EQ(lo, glm::vec2(0, 0));
  EXPECT_EQ(hi, glm::vec2(14, 10));
  EXPECT_FLOAT_EQ(uvLo.x, 0.0f);
  EXPECT_FLOAT_EQ(uvHi.x, 14.0f / 64.0f);
  EXPECT_FLOAT_EQ(uvLo.y, 1.0f - 10.0f / 64.0f);  // the bottom rows of the image
  EXPECT_FLOAT_EQ(uvHi.y, 1.0f);
}

// Two borders of 14 need 28 units, more than the 20 x 10 area has either way. The corners shrink
// to 10 x 5 and the strips between them vanish. The two probes lie on either side of the meeting
// point (10, 5).
TEST(SlicedGeometry, BordersTooWideForTheAreaShrinkTogether) {
  std::vector<UIVertex> tris;
  engine::AppendSliced(tris, {0, 0, 20, 10}, {64, 64}, {14, 14, 14, 14}, glm::vec4(1));
  EXPECT_EQ(tris.size(), 4u * 6u);  // only the corners are left
  EXPECT_NEAR(Area(tris), 200.0f, 1e-3f);
  EXPECT_TRUE(Covers(tris, {9.9f, 4.9f}));
  EXPECT_TRUE(Covers(tris, {10.1f, 5.1f}));
}

}  // namespace
