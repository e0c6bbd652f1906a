#pragma once
// What makes a canvas element something a finger can hit, at the 540 x 960 screen the tests
// use: at least 72 pixels each way, inside the screen's width, and 12 pixels clear of its
// neighbours; and where a tap on it lands (its centre).
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace uitest {

inline constexpr float kMinTouchSize = 72.0f;
inline constexpr float kMinTouchGap = 12.0f;
inline constexpr float kScreenWidth = 540.0f;

/// The screen pixel at the centre of a canvas element.
inline glm::vec2 CentreOf(engine::GameObject& element) {
  const auto c = engine::RequireRectTransform(element).GetWorldCorners();
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

/// The element is at least kMinTouchSize each way and inside the screen's width.
inline void ExpectTouchTarget(engine::GameObject& element) {
  const auto c = engine::RequireRectTransform(element).GetWorldCorners();
  EXPECT_GE(c[2].x - c[0].x, kMinTouchSize) << element.name;
  EXPECT_GE(c[2].y - c[0].y, kMinTouchSize) << element.name;
  EXPECT_GE(c[0].x, 0.0f) << element.name;
  EXPECT_LE(c[2].x, kScreenWidth) << element.name;
}

/// Each element is a touch target (ExpectTouchTarget), and every two are kMinTouchGap apart,
/// across or down.
inline void ExpectTouchTargets(const std::vector<engine::GameObject*>& elements) {
  std::vector<std::array<glm::vec3, 4>> boxes;
  for (engine::GameObject* element : elements) {
    ExpectTouchTarget(*element);
    boxes.push_back(engine::RequireRectTransform(*element).GetWorldCorners());
  }
  for (std::size_t a = 0; a < boxes.size(); ++a)
    for (std::size_t b = a + 1; b < boxes.size(); ++b) {
      const float gapX = std::max(boxes[b][0].x - boxes[a][2].x, boxes[a][0].x - boxes[b][2].x);
      const float gapY = std::max(boxes[b][0].y - boxes[a][2].y, boxes[a][0].y - boxes[b][2].y);
      // A layout that places them exactly kMinTouchGap apart may land a rounding error short.
      EXPECT_GE(std::max(gapX, gapY), kMinTouchGap - 1e-3f) << elements[a]->name << " and " << elements[b]->name;
    }
}

}  // namespace uitest
