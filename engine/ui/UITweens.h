#pragma once
// Tween shortcuts for canvas elements, as in the familiar tweening library. Each one targets
// the component it animates, so DOTween::Kill(&group) stops it and destroying the object ends
// it silently.
//
//   DOFade(*bg, 1.0f, 0.2f);                       // fade a panel's background in
//   DOFillAmount(*bar, 0.5f, 0.3f).SetEase(Ease::Linear);
#include "engine/tween/DOTween.h"

#include <glm/glm.hpp>

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

TweenHandle DOFade(CanvasGroup& group, float endValue, float duration);
/// Fades the graphic's colour alpha.
TweenHandle DOFade(Graphic& graphic, float endValue, float duration);
TweenHandle DOColor(Graphic& graphic, glm::vec4 endValue, float duration);
TweenHandle DOFillAmount(Image& image, float endValue, float duration);
TweenHandle DOAnchorPos(RectTransform& rect, glm::vec2 endValue, float duration, bool snapping = false);

}  // namespace engine
