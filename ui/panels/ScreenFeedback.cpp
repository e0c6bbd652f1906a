/*
 * Drives small visual effects on the play and game-over screens from game events and polled state.
 * Event handlers just record what happened, and the per-frame update turns that into alpha or
 * scale. The timed effects keep an elapsed time in since_, where a negative value means idle, and
 * pass it to AlphaAt or ScaleAt, which depend on nothing but that time and the settings.
 */
#include "ui/panels/ScreenFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/Box.h"
#include "game/battle/Map.h"
#include "ui/panels/ShownGame.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"

#include <algorithm>
#include <cmath>

void ButtonPressFeedback::OnPointerDown(engine::PointerEventData&) {
  engine::Transform& t = transform();
  // Ends the release animation if it is still running, so two tweens do not drive the same scale.
  engine::DOTween::Kill(&t);
  engine::DOScale(t, 0.93f, 0.05f);
}

// Springs back in two steps, to 1.05 and then to 1.0, taking 0.12 s in all.
void ButtonPressFeedback::OnPointerUp(engine::PointerEventData&) {
  engine::Transform& t = transform();
  engine::DOTween::Kill(&t);
  // The button may be destroyed before the first step completes, so the callback holds a checked
  // reference and not the transform itself.
  const engine::Ref<engine::Transform> target(&t);
  engine::DOScale(t, 1.05f, 0.06f).OnComplete([target] {
    if (target) engine::DOScale(*target, 1.0f, 0.06f);
  });
}

void CrosshairFeedback::Awake() {
  GameEvents& events = GameSet::instance().events;
  events.beamStarted.Subscribe(*this, [this] { beamOn_ = true; });
  events.beamStopped.Subscribe(*this, [this] { beamOn_ = false; });
}

void CrosshairFeedback::OnEnable() {
  // Zero scale keeps the mark invisible until something scales it up.
  if (errorMark) errorMark->SetLocalScale(glm::vec3(0.0f));
}

void CrosshairFeedback::Update() {
  const float goal = beamOn_ ? beamScale : 1.0f;
  const float now = transform().localScale().x;
  // Exponential easing that does not depend on the frame rate: after `response` seconds about 95%
  // of the gap is closed (1 - e^-3). A response of zero or less jumps to the goal.
  const float k = response > 0.0f ? 1.0f - std::exp(-engine::Time::deltaTime() * 3.0f / response) : 1.0f;
  const float next = now + (goal - now) * k;
  transform().SetLocalScale({next, next, 1.0f});
  // Nothing to aim while the hand is empty or its box is in flight: the crosshair gives way.
  if (auto* group = GetComponent<engine::CanvasGroup>()) {
    const Player* player = ShownPlayer();
    const Box* box = player ? player->usingBox.get() : nullptr;
    const float seen = box && !box->isThrowing ? 1.0f : noBoxAlpha;
    group->alpha += (seen - group->alpha) * k;
  }
}

namespace {

// Hides by alpha and leaves the object active, so LateUpdate can show the bar again once it fills.
void ShowWhenFilled(engine::GameObject& bar, const engine::Image* fill) {
  if (auto* group = bar.GetComponent<engine::CanvasGroup>()) group->alpha = fill && fill->fillAmount > 0.0f ? 1.0f : 0.0f;
}

}  // namespace

void CaptureBarFeedback::OnEnable() { ShowWhenFilled(gameObject(), fill.get()); }

void CaptureBarFeedback::LateUpdate() { ShowWhenFilled(gameObject(), fill.get()); }

namespace {

// The enemies whose next blow ends the level, on the game manager's current map.
int EnemiesAtThePlayer() {
  const GameManager* manager = GameSet::instance().gameManager.get();
  const Map* map = manager ? manager->nowMap.get() : nullptr;
  return map ? map->EnemiesAtThePlayer() : 0;
}

}  // namespace

// Rises linearly, then falls along a squared curve. With time 1 and peakAlpha 0.5 the peak comes
// at 0.15 s, and at 0.575 s, halfway down, alpha is 0.125.
float DangerFlash::AlphaAt(float t) const {
  if (t < 0.0f || t >= time || time <= 0.0f) return 0.0f;
  const float rise = time * 0.15f;
  if (t < rise) return peakAlpha * t / rise;
  const float k = (t - rise) / (time - rise);
  return peakAlpha * (1.0f - k) * (1.0f - k);
}

void DangerFlash::Awake() {
  GameSet::instance().events.playerHit.Subscribe(*this, [this] { playerHit_ = true; });
}

void DangerFlash::LateUpdate() {
  const int reached = EnemiesAtThePlayer();
  // A rise in the count or a hit restarts the flash, even midway. Going from 1 enemy to 2 flashes
  // again; staying at 2 does not, and a drop lowers the count the next rise is measured against.
  if (reached > reached_ || playerHit_) since_ = 0.0f;
  else if (since_ >= 0.0f) since_ += engine::Time::deltaTime();
  reached_ = reached;
  playerHit_ = false;
  if (since_ >= time) since_ = -1.0f;
  if (engine::Image* img = image.get()) img->color.a = AlphaAt(since_);
}

float LossVignette::AlphaAt(float t) const {
  if (t < 0.0f) return 0.0f;
  const float k = fadeIn > 0.0f ? std::min(1.0f, t / fadeIn) : 1.0f;
  // Smoothstep: slow at both ends, half of peakAlpha at half of fadeIn, then held at the peak.
  return peakAlpha * k * k * (3.0f - 2.0f * k);
}

void LossVignette::OnEnable() {
  since_ = -1.0f;
  if (engine::Image* img = image.get()) img->color.a = 0.0f;
}

void LossVignette::LateUpdate() {
  const engine::GameObject* lost = loseNode.get();
  // Hiding the loss node resets the timer, so the next loss fades in from zero.
  if (!lost || !lost->activeInHierarchy()) since_ = -1.0f;
  else if (since_ < 0.0f) since_ = 0.0f;
  else since_ += engine::Time::deltaTime();
  if (engine::Image* img = image.get()) img->color.a = AlphaAt(since_);
}

namespace {
constexpr float kBannerIn = 0.08f;
// Measured from the start of the banner, not from the end of kBannerIn, so the settling phase
// lasts 0.10 s.
constexpr float kBannerPop = 0.18f;
}  // namespace

float WaveBanner::AlphaAt(float t) const {
  if (t < 0.0f || t >= holdTime + fadeTime) return 0.0f;
  if (t < kBannerIn) return t / kBannerIn;
  if (t < holdTime) return 1.0f;
  // A fadeTime of zero never reaches this division, because the first check has already returned.
  return 1.0f - (t - holdTime) / fadeTime;
}

float WaveBanner::ScaleAt(float t) const {
  if (t < 0.0f) return 1.0f;
  if (t < kBannerIn) return 0.6f + (1.1f - 0.6f) * t / kBannerIn;
  if (t < kBannerPop) return 1.1f - 0.1f * (t - kBannerIn) / (kBannerPop - kBannerIn);
  return 1.0f;
}

void WaveBanner::Show(float t) {
  if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = AlphaAt(t);
  const float s = ScaleAt(t);
  transform().SetLocalScale({s, s, 1.0f});
}

void WaveBanner::Awake() {
  GameEvents& events = GameSet::instance().events;
  // Both events write the same variable, so the later one in a frame wins: a map built after a
  // cleared wave hides the banner.
  events.waveCleared.Subscribe(*this, [this](Map&, std::int32_t) { pending_ = Pending::Show; });
  events.mapBuilt.Subscribe(*this, [this](Map&) { pending_ = Pending::Hide; });
}

void WaveBanner::OnEnable() {
  pending_ = Pending::None;
  since_ = -1.0f;
  Show(since_);
}

void WaveBanner::LateUpdate() {
  // What happened since the last frame is shown from this frame on.
  if (pending_ == Pending::Hide) {
    since_ = -1.0f;
  } else if (pending_ == Pending::Show) {
    // Starts at zero without adding this frame's time, so a long frame cannot skip the pop-in.
    since_ = 0.0f;
  } else if (since_ >= 0.0f) {
    since_ += engine::Time::deltaTime();
    if (since_ >= holdTime + fadeTime) since_ = -1.0f;
  }
  pending_ = Pending::None;
  Show(since_);
}
