/*
 * Supplies what graphics share: a layout rectangle on the same object, a tint, and a default mesh
 * of one quad over that rectangle in local space. AppendQuad only adds to the list it is given, so
 * a mesh can be built from several calls.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const { return RequireRectTransform(gameObject()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

void Graphic::CrossFadeColor(glm::vec4 target, float, bool, bool useAlpha) {
  // Without useAlpha the old tint alpha stays: (1, 0, 0, 0) over a tint with alpha 0.5 gives (1,
  // 0, 0, 0.5).
  tint_ = useAlpha ? target : glm::vec4(glm::vec3(target), tint_.a);
}

void Graphic::PopulateMesh(std::vector<UIVertex>& out) const {
  AppendQuad(out, rectTransform().rect(), Rect{0.0f, 0.0f, 1.0f, 1.0f}, drawColor());
}

void Graphic::Awake() { RequireRectTransform(gameObject()); }

void AppendQuad(std::vector<UIVertex>& out, const Rect& area, const Rect& uv, glm::vec4 color) {
  // uv.y is the top of the image (v grows downwards in texture space).
  const UIVertex bl{{area.xMin(), area.yMin()}, {uv.xMin(), uv.yMax()}, color};
  const UIVertex tl{{area.xMin(), area.yMax()}, {uv.xMin(), uv.yMin()}, color};
  const UIVertex tr{{area.xMax(), area.yMax()}, {uv.xMax(), uv.yMin()}, color};
  const UIVertex br{{area.xMax(), area.yMin()}, {uv.xMax(), uv.yMax()}, color};
  // The triangles share the bl-tr diagonal, whose vertices are repeated because there is no index
  // list.
  out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

}  // namespace engine
