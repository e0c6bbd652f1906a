#pragma once
// Easing curves with the familiar tweening library's names and equations (Penner's).
// EaseEvaluate returns the eased fraction for `time` out of `duration`: 0 at the start,
// 1 at the end, possibly outside [0, 1] in between (Back, Elastic).
namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

/// The overshoot of the Back eases and the amplitude of the Elastic ones.
inline constexpr float kDefaultEaseOvershoot = 1.70158f;

/// `period` applies to the Elastic eases only; 0 picks the library's default.
float EaseEvaluate(Ease ease, float time, float duration, float overshootOrAmplitude = kDefaultEaseOvershoot,
                   float period = 0.0f);

}  // namespace engine
