#pragma once
// RosterGrid: lays the roster bar's entries out in rows of at most `columns` cells, in child
// order, each row centred, the block of rows standing on the bottom edge of the element (more
// rows grow it upwards). A single row of seven or more entries cannot keep phone-size touch
// targets with gaps between them, so the bar wraps instead.
//
// With maxHeight set, the block never rises above maxHeight from the bottom edge (where the
// panels' buttons begin): when the rows would, the cells (not the gaps between them) shrink in
// steps of 5% down to minScale, and as many more cells as fit the width go in a row. Beyond minScale the
// rows would rise again; the roster's length is bounded so that they never have to.
//
//   { "type": "RosterGrid", "cellSize": [168, 168], "spacing": [24, 24], "columns": 5,
//     "paddingBottom": 12, "maxHeight": 500, "minScale": 0.6 }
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
  float maxHeight = 0.0f;  // 0: no limit
  float minScale = 0.6f;

  void Apply() const;
  void LateUpdate() override { Apply(); }

 private:
  mutable std::vector<engine::RectTransform*> cells_;  // Apply's list, kept so a frame allocates nothing
};
