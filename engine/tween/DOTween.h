#pragma once
// The entry points of the tweening library, named as in the familiar one:
//
//   float volume = 0;
//   DOTween::To([&] { return volume; }, [&](float v) { volume = v; }, 1.0f, 0.5f)
//       .SetTarget(&source);
//   DOTween::Kill(&source);  // returns how many tweens it completed plus killed
//
// Defaults: ease OutQuad, auto-kill on completion, Restart loops, safe mode on (see
// TweenSettings). Tweens advance in the Tweens phase of Engine::Step. Shortcuts for
// transforms are in TransformTweens.h.
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSettings.h"

#include <glm/glm.hpp>

#include <functional>

namespace engine {

class Object;

class DOTween : public TweenSettings {
 public:
  static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                        float duration);
  static TweenHandle To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                        glm::vec2 endValue, float duration);
  static TweenHandle To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                        glm::vec3 endValue, float duration);
  static TweenHandle To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                        glm::vec4 endValue, float duration);

  /// An empty sequence; fill it with Append/Join/Insert before its first update.
  static SequenceHandle Sequence();

  /// Kills every tween whose target is `target` (with `complete`, completes them first).
  /// Returns the number of tweens completed plus the number killed.
  static int Kill(const Object* target, bool complete = false);
  static int Kill(const void* key, bool complete = false);
  static int KillAll(bool complete = false);

  static bool IsTweening(const Object* target);
  static bool IsTweening(const void* key);
  static int TotalActiveTweens();

  /// `from` + (`to` - `from`) * ease(`fraction`).
  static float EasedValue(float from, float to, float fraction, Ease ease);
};

/// A float property of `target` through its getter and setter member functions, targeting
/// `target` (so a scene object's tweens end with it). Opacity fades and camera zooms:
///   DOFloat(group, &CanvasGroup::alpha, &CanvasGroup::SetAlpha, 0.0f, 0.2f);
template <class T>
TweenHandle DOFloat(T& target, float (T::*getter)() const, void (T::*setter)(float), float endValue, float duration) {
  return DOTween::To([&target, getter] { return (target.*getter)(); },
                     [&target, setter](float v) { (target.*setter)(v); }, endValue, duration)
      .SetTarget(&target);
}

/// The same for a public float field: DOFloat(camera, &Camera::fieldOfView, 55.0f, 0.3f).
template <class T>
TweenHandle DOFloat(T& target, float T::*field, float endValue, float duration) {
  return DOTween::To([&target, field] { return target.*field; }, [&target, field](float v) { target.*field = v; },
                     endValue, duration)
      .SetTarget(&target);
}

}  // namespace engine
