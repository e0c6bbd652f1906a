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
  const int perRow = std::max(1, columns);
  const int count = static_cast<int>(cells.size());
  const int rows = (count + perRow - 1) / perRow;
  const engine::Rect area = self->rect();
  const float blockHeight = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
  // Top edge of the first row, measured up from the element's bottom edge.
  const float top = paddingBottom + blockHeight;
  for (int i = 0; i < count; ++i) {
    const int row = i / perRow;
    const int inRow = std::min(perRow, count - row * perRow);
    const int col = i % perRow;
    const float rowWidth = static_cast<float>(inRow) * cellSize.x + static_cast<float>(inRow - 1) * spacing.x;
    const float left = (area.width - rowWidth) * 0.5f + static_cast<float>(col) * (cellSize.x + spacing.x);
    const float bottom = top - static_cast<float>(row) * (cellSize.y + spacing.y) - cellSize.y;
    engine::RectTransform* c = cells[static_cast<std::size_t>(i)];
    c->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    c->SetSizeDelta(cellSize);
    const glm::vec2 pivot = c->pivot();
    c->SetAnchoredPosition({left + cellSize.x * pivot.x, bottom + cellSize.y * pivot.y});
  }
}
