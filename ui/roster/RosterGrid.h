#pragma once
// RosterGrid: lays the roster bar's entries out in rows of at most `columns` cells, in child
// order, each row centred, the block of rows standing on the bottom edge of the element (more
// rows grow it upwards). A single row of seven or more entries cannot keep phone-size touch
// targets with gaps between them, so the bar wraps instead.
//
//   { "type": "RosterGrid", "cellSize": [168, 168], "spacing": [24, 24], "columns": 5,
//     "paddingBottom": 12 }
//
// Inactive children and children about to be destroyed take no place. The layout is applied
// every LateUpdate and whenever Apply is called (the bar calls it after a rebuild, so a press
// in the same frame finds every entry where it is drawn).
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <vector>

class RosterGrid : public engine::Behaviour {
 public:
  glm::vec2 cellSize{168.0f, 168.0f};
  glm::vec2 spacing{24.0f, 24.0f};
  int columns = 5;
  float paddingBottom = 0.0f;

  void Apply() const;
  void LateUpdate() override { Apply(); }

 private:
  mutable std::vector<engine::RectTransform*> cells_;  // Apply's list, kept so a frame allocates nothing
};
