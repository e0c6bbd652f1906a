#pragma once
// Components that only show things, so every press, the capture beam and a threat to the player
// answer within a frame; none changes what the game computes.
//
// ButtonPressFeedback (on a button): the button shrinks to 0.93 while pressed and springs back
// through 1.05 to 1 in about 120 ms when released.
//
//   { "type": "ButtonPressFeedback" }
//
// CrosshairFeedback (on the crosshair): the crosshair grows to 1.2 while the player's capture
// beam is on (from beamStarted to beamStopped) and eases back when it goes off. With a
// CanvasGroup beside it, it fades to `noBoxAlpha` while the player has no box to aim (none in
// hand, or the box is in flight) and comes back when a box is in hand. Whenever the crosshair
// is shown again it puts the
// refused-capture mark `errorMark` back at rest (scale 0): a refusal cut short by the end of a
// level would otherwise leave the mark standing over the next one.
//
//   { "type": "CrosshairFeedback", "errorMark": {"ref": ".../Crosshair/Error"} }
//
// CaptureBarFeedback (on the capture bar, next to a CanvasGroup): the bar is seen only while its
// `fill` has something in it, so an empty bar's back does not lie across the monsters under the
// crosshair between captures.
//
//   { "type": "CaptureBarFeedback", "fill": {"ref": ".../CaptureBar/Fill"} }
// DangerFlash (on a full-screen image of red edges, drawn over everything): the screen's edges
// flash red for `time` seconds when an enemy reaches the player (a living enemy without a
// monster to fight comes within its reach of the player during play) and when an enemy's blow
// lands on the player (playerHit). The image's alpha rises to `peakAlpha` within the first 15%
// of the flash and fades out over the rest; it stays at 0 otherwise.
//
//   { "type": "DangerFlash", "image": {"ref": "Canvas/DangerFlash"} }
//
// LossVignette (on a full-screen image of red edges behind the game-over panel's body): while
// the panel shows its lost variant `loseNode` the image's alpha eases from 0 to `peakAlpha`
// over `fadeIn` seconds and stays there; it is 0 whenever the lost variant is not shown (a won
// level) and starts from 0 each time the panel opens.
//
//   { "type": "LossVignette", "image": {"ref": "Canvas/GameOverPanel/LossVignette"},
//     "loseNode": {"ref": "Canvas/GameOverPanel/Content/Lose"} }
//
// WaveBanner (on a banner next to a CanvasGroup, high on the play screen, clear of the
// crosshair): when the current map moves on to its next wave (waveCleared: the last enemy of a
// wave fell and more waves follow) the banner pops in (scale 0.6 -> 1.1 -> 1, alpha up within 80 ms), stays
// for `holdTime` seconds and fades out over `fadeTime`. A new map (mapBuilt) puts it away; the
// end of the last wave (the game-over panel speaks then) shows nothing.
//
//   { "type": "WaveBanner" }
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"

class Map;

class ButtonPressFeedback : public engine::Behaviour,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler {
 public:
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
};

class CrosshairFeedback : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> errorMark;
  float beamScale = 1.2f;
  float noBoxAlpha = 0.3f;
  /// Seconds to cover most of the way to the new size.
  float response = 0.08f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  bool beamOn_ = false;  // between beamStarted and beamStopped
};

class CaptureBarFeedback : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> fill;

  void OnEnable() override;
  void LateUpdate() override;
};

class DangerFlash : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> image;
  float time = 0.45f;
  float peakAlpha = 0.85f;

  void Awake() override;
  void LateUpdate() override;

  /// The alpha `t` seconds into a flash of `time` seconds.
  float AlphaAt(float t) const;

 private:
  int reached_ = 0;         // enemies within reach at the last frame
  bool playerHit_ = false;  // a blow reached the player since the last frame (playerHit)
  float since_ = -1.0f;     // seconds into the flash, < 0 when none
};

class LossVignette : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::GameObject> loseNode;
  float fadeIn = 0.5f;
  float peakAlpha = 0.9f;

  void OnEnable() override;
  void LateUpdate() override;

  /// The alpha `t` seconds after the lost variant showed (0 before it).
  float AlphaAt(float t) const;

 private:
  float since_ = -1.0f;  // seconds the lost variant has been shown, < 0 when it is not
};

class WaveBanner : public engine::Behaviour {
 public:
  float holdTime = 1.2f;
  float fadeTime = 0.3f;

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  /// The banner's alpha and scale `t` seconds into its showing (hidden for t < 0).
  float AlphaAt(float t) const;
  float ScaleAt(float t) const;

 private:
  void Show(float t);

  // What the events since the last frame ask for: waveCleared shows, mapBuilt hides.
  enum class Pending { None, Show, Hide };
  Pending pending_ = Pending::None;
  float since_ = -1.0f;
};
