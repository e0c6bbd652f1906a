#pragma once
// Graphic: the base of everything a canvas draws (images, text). It owns the colour, the
// raycast-target switch the event system looks at, and the tint a button gives its target.
// A graphic describes itself as triangles in its element's local space; the renderer places
// them on screen.
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class Canvas;
class RectTransform;
class Sprite;

struct UIVertex {
  glm::vec2 position;  // local space of the element
  glm::vec2 uv;        // texture space, v = 0 at the top row of the image
  glm::vec4 color;
};

class Graphic : public Behaviour {
 public:
  glm::vec4 color{1.0f};
  /// Whether the event system can hit this graphic (false: the pointer passes through).
  bool raycastTarget = true;

  /// The element's layout rectangle (added when the object has none).
  RectTransform& rectTransform() const;
  /// The nearest canvas above (or on) this object.
  Canvas* canvas() const;

  /// Extra colour multiplied in when drawn; selectables tint their target graphic with it.
  glm::vec4 tintColor() const { return tint_; }
  /// Sets the tint at once (the duration is accepted for familiarity; there is no fade).
  void CrossFadeColor(glm::vec4 target, float duration, bool ignoreTimeScale, bool useAlpha);

  /// The colour its vertices carry: color times the tint.
  glm::vec4 drawColor() const { return color * tint_; }

  /// Appends triangles (three vertices each) in local space.
  virtual void PopulateMesh(std::vector<UIVertex>& out) const;
  /// The sprite the triangles sample, or nullptr for plain colour.
  virtual std::shared_ptr<Sprite> mainTexture() const { return nullptr; }

  void Awake() override;

 private:
  glm::vec4 tint_{1.0f};
};

/// Two triangles covering `area` with the texture part `uv` (min/max in texture space).
void AppendQuad(std::vector<UIVertex>& out, const Rect& area, const Rect& uv, glm::vec4 color);

}  // namespace engine
