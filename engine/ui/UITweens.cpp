/*
 * Builds each canvas tween from a getter, a setter, an end value and a duration passed to
 * DOTween::To. Getter and setter reach the component through a captured pointer, so a tween reads
 * and writes the live field and not a copy.
 */
#include "engine/ui/UITweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The tweens die with their target, so the captured pointers never outlive it.

TweenHandle DOFade(CanvasGroup& group, float endValue, float duration) {
  CanvasGroup* g = &group;
  return DOTween::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, endValue, duration).SetTarget(g);
}

TweenHandle DOFade(Graphic& graphic, float endValue, float duration) {
  Graphic* g = &graphic;
  // Writes alpha alone and leaves red, green and blue as they are; DOColor writes all four
  // channels, so both at once on one graphic compete for alpha.
  return DOTween::To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endValue, duration).SetTarget(g);
}

TweenHandle DOColor(Graphic& graphic, glm::vec4 endValue, float duration) {
  Graphic* g = &graphic;
  return DOTween::To([g] { return g->color; }, [g](glm::vec4 c) { g->color = c; }, endValue, duration).SetTarget(g);
}

TweenHandle DOFillAmount(Image& image, float endValue, float duration) {
  Image* i = &image;
  // The end value is held to 0..1: asking for 1.5 fills to 1.0.
  return DOTween::To([i] { return i->fillAmount; }, [i](float v) { i->fillAmount = v; },
                     std::clamp(endValue, 0.0f, 1.0f), duration)
      .SetTarget(i);
}

TweenHandle DOAnchorPos(RectTransform& rect, glm::vec2 endValue, float duration, bool snapping) {
  RectTransform* r = &rect;
  return DOTween::To([r] { return r->anchoredPosition(); },
                     [r, snapping](glm::vec2 p) {
                       // Snapping rounds each written position, so (10.4, 3.6) is set as (10, 4).
                       r->SetAnchoredPosition(snapping ? glm::vec2(std::round(p.x), std::round(p.y)) : p);
                     },
                     endValue, duration)
      .SetTarget(r);
}

}  // namespace engine
