/*
 * Places the children that take part along one axis: it measures them all, adds sizes and gaps
 * into one run, aligns that run inside the padding, then walks along it. Each child is pinned to
 * the parent's top-left corner at its measured size.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

void LayoutGroup::ApplyLayout() const {
  const RectTransform* self = gameObject().GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> children;
  const Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    if (!child.activeSelf() || child.IsDestroyPending()) continue;
    if (RectTransform* rt = child.GetComponent<RectTransform>()) children.push_back(rt);
  }
  // From here there is at least one child, so size() - 1 below cannot wrap around.
  if (children.empty()) return;

  const Rect area = self->rect();
  const float innerWidth = area.width - padding.left - padding.right;
  const float innerHeight = area.height - padding.top - padding.bottom;
  // Three children have two gaps. A run longer than the inner space is not shrunk; it overflows,
  // at both ends when centred.
  float run = spacing * static_cast<float>(children.size() - 1);
  std::vector<glm::vec2> sizes;
  for (const RectTransform* c : children) {
    sizes.push_back(c->rect().size());
    run += horizontal_ ? sizes.back().x : sizes.back().y;
  }
  // The value is read as a cell of a 3 by 3 grid: 5 gives column factor 1 and row factor 0.5.
  const int index = static_cast<int>(childAlignment);
  const float column = static_cast<float>(index % 3) * 0.5f;  // 0 left, .5 centre, 1 right
  const float row = static_cast<float>(index / 3) * 0.5f;     // 0 top, .5 middle, 1 bottom

  // Each child's top-left corner, measured from the element's left and top edges.
  float along = horizontal_ ? padding.left + (innerWidth - run) * column : padding.top + (innerHeight - run) * row;
  for (std::size_t i = 0; i < children.size(); ++i) {
    RectTransform* c = children[i];
    const glm::vec2 size = sizes[i];
    float left, top;
    if (horizontal_) {
      left = along;
      top = padding.top + (innerHeight - size.y) * row;
      along += size.x + spacing;
    } else {
      top = along;
      left = padding.left + (innerWidth - size.x) * column;
      along += size.y + spacing;
    }
    // Anchored at the top-left corner, at the size it had.
    c->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    c->SetSizeDelta(size);
    const glm::vec2 pivot = c->pivot();
    // The position is that of the pivot, and y grows upwards: left 20, top 10, size 100x40 and a
    // centred pivot give (70, -30).
    c->SetAnchoredPosition({left + size.x * pivot.x, -top - size.y * (1.0f - pivot.y)});
  }
}

}  // namespace engine
