/*
 * Places the bar's live children by computing one cell size and row length for the whole block,
 * then writing anchors, size and position into each child. The size search runs first because the
 * row count, the block's height and so the first row's top edge follow from it. Nothing is
 * remembered between calls except the list's storage, so calling it again simply lays out the
 * current children afresh.
 */
#include "ui/roster/RosterGrid.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

void RosterGrid::Apply() const {
  const engine::RectTransform* self = gameObject().GetComponent<engine::RectTransform>();
  if (!self) return;
  std::vector<engine::RectTransform*>& cells = cells_;
  cells.clear();
  const engine::Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) {
    engine::GameObject& child = t.GetChild(i)->gameObject();
    if (!child.activeSelf() || child.IsDestroyPending()) continue;
    if (auto* rt = child.GetComponent<engine::RectTransform>()) cells.push_back(rt);
  }
  if (cells.empty()) return;
  const int count = static_cast<int>(cells.size());
  const engine::Rect area = self->rect();
  // The largest scale (1, 0.95, ... minScale) whose rows fit under maxHeight.
  float scale = 1.0f;
  int perRow = std::max(1, columns);
  int rows = 0;
  glm::vec2 cell = cellSize;
  const glm::vec2 gap = spacing;  // the gaps keep their size: neighbours stay apart for a finger
  // With 12 cells, an area 900 wide and the sample settings in the header, five fit a row
  // throughout; the height goes 564, 538.8, 513.6, 488.4, and the search stops at scale 0.85,
  // under the limit of 500.
  for (;;) {
    cell = cellSize * scale;
    if (scale < 1.0f)
      perRow = std::max(perRow, static_cast<int>((area.width + gap.x) / std::max(1.0f, cell.x + gap.x)));
    rows = (count + perRow - 1) / perRow;
    const float height = paddingBottom + static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * gap.y;
    // The small tolerance absorbs the rounding of repeated subtraction, so that minScale itself
    // can still be reached.
    if (maxHeight <= 0.0f || height <= maxHeight || scale - 0.05f < minScale - 1e-4f) break;
    scale -= 0.05f;
  }
  const float blockHeight = static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * gap.y;
  // Top edge of the first row, measured up from the element's bottom edge.
  const float top = paddingBottom + blockHeight;
  for (int i = 0; i < count; ++i) {
    const int row = i / perRow;
    // The last row may be short and is centred by its own width: 12 cells at 5 per row give 5, 5
    // and 2.
    const int inRow = std::min(perRow, count - row * perRow);
    const int col = i % perRow;
    const float rowWidth = static_cast<float>(inRow) * cell.x + static_cast<float>(inRow - 1) * gap.x;
    const float left = (area.width - rowWidth) * 0.5f + static_cast<float>(col) * (cell.x + gap.x);
    const float bottom = top - static_cast<float>(row) * (cell.y + gap.y) - cell.y;
    engine::RectTransform* c = cells[static_cast<std::size_t>(i)];
    c->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    // With both anchors on one point the size delta is the cell's full size.
    c->SetSizeDelta(cell);
    const glm::vec2 pivot = c->pivot();
    // The anchored position places the pivot, not the corner, so the pivot's share of the cell is
    // added.
    c->SetAnchoredPosition({left + cell.x * pivot.x, bottom + cell.y * pivot.y});
  }
}
