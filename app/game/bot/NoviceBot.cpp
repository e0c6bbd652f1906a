#include "bot/NoviceBot.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A person waits for a panel to settle before pressing its buttons.
constexpr float kPanelSettleSeconds = 0.6f;
// Reaction time to anything new on screen, in seconds.
constexpr float kMinReaction = 0.3f;
constexpr float kMaxReaction = 0.5f;
// Part of the remaining way the finger covers in one frame.
constexpr float kDragGain = 0.15f;
// The aim's wobble: amplitude in pixels and its two rates in Hz; each aim's own error.
constexpr float kWobblePixels = 6.0f;
constexpr float kWobbleHzX = 0.8f;
constexpr float kWobbleHzY = 1.3f;
constexpr float kAimErrorPixels = 5.0f;
// A throw aims this far below the enemy's feet (fixed: a newcomer does not adapt it), and
// lets go once the crosshair has stayed this near its point for a few frames.
constexpr float kThrowShort = 60.0f;
constexpr float kThrowTolerance = 14.0f;
constexpr int kThrowSteadyFrames = 8;
constexpr float kEdgeMargin = 24.0f;
constexpr float kTwoPi = 6.2831853f;

bool Alive(const SeenMonster& m) { return m.enemySide && !m.fallen && m.distance > 0.0f; }

const SeenMonster* Find(const BotView& v, int id) {
  for (const SeenMonster& m : v.monsters)
    if (m.id == id) return &m;
  return nullptr;
}

// The nearest living monster on the other side that `fits`; the one already chosen keeps its
// place while it still fits (a person does not switch targets at every step).
template <typename Fits>
const SeenMonster* Choose(const BotView& v, int current, Fits fits) {
  if (const SeenMonster* m = Find(v, current); m && Alive(*m) && fits(*m)) return m;
  const SeenMonster* best = nullptr;
  for (const SeenMonster& m : v.monsters)
    if (Alive(m) && fits(m) && (!best || m.distance < best->distance)) best = &m;
  return best;
}

}  // namespace

NoviceBot::NoviceBot(BotFinger finger, int startLevel, unsigned seed)
    : finger_(std::move(finger)), random_(seed), startLevel_(startLevel) {
  const char* trace = std::getenv("ARENA_BOT_TRACE");
  trace_ = trace && *trace && *trace != '0';
  wobblePhase_ = {Uniform(0.0f, kTwoPi), Uniform(0.0f, kTwoPi)};
}

float NoviceBot::Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }

void NoviceBot::Act() {
  const BotView v = eyes_.Look();
  const float dt = engine::Time::unscaledDeltaTime();
  time_ += dt;
  const Plan want = Want(v);
  if (want == plan_) {
    next_ = want;
  } else if (!(want == next_)) {
    next_ = want;  // something new: it takes a moment to react
    reactLeft_ = Uniform(kMinReaction, kMaxReaction);
  } else if ((reactLeft_ -= dt) <= 0.0f) {
    plan_ = next_;
    Trace(v);
    aimPressed_ = false;
    steadyFrames_ = 0;
    aimBias_ = {Uniform(-kAimErrorPixels, kAimErrorPixels), Uniform(-kAimErrorPixels, kAimErrorPixels)};
  }
  Do(v);
}

NoviceBot::Plan NoviceBot::Want(const BotView& v) const {
  auto tap = [](const std::optional<ScreenRect>& r) { return r ? Plan{Intent::Tap, 0, r->centre()} : Plan{}; };
  if (v.gameOver) return v.panelAge >= kPanelSettleSeconds ? tap(v.continueButton) : Plan{};
  if (v.settings) return v.panelAge >= kPanelSettleSeconds ? tap(v.nextLevelButton) : Plan{};
  if (v.playing) return WantWhilePlaying(v);
  if (v.mainPage && v.panelAge >= kPanelSettleSeconds) {
    if (v.levelShown > 0 && v.levelShown < startLevel_ && v.settingsButton) return tap(v.settingsButton);
    return tap(v.startButton);
  }
  return {};
}

NoviceBot::Plan NoviceBot::WantWhilePlaying(const BotView& v) const {
  if (v.panelAge < kPanelSettleSeconds * 0.5f || v.BoxInFlight()) return {};
  const SeenRosterEntry* hand = v.Hand();
  const SeenRosterEntry* filled = nullptr;
  const SeenRosterEntry* empty = nullptr;
  for (const SeenRosterEntry& e : v.roster) {
    if (e.selected || !e.boxShown) continue;
    if (e.boxFilled && !filled) filled = &e;
    if (!e.boxFilled && !e.locked && !empty) empty = &e;
  }
  const int current = plan_.intent == next_.intent ? plan_.targetId : next_.targetId;
  if (hand && hand->boxShown && hand->boxFilled) {
    const SeenMonster* enemy = Choose(v, current, [](const SeenMonster& m) { return !m.wild; });
    if (!enemy) enemy = Choose(v, current, [](const SeenMonster&) { return true; });
    return enemy ? Plan{Intent::Throw, enemy->id, {}} : Plan{};
  }
  if (hand && hand->boxShown) {
    if (const SeenMonster* wild = Choose(v, current, [](const SeenMonster& m) { return m.wild; }))
      return {Intent::Catch, wild->id, {}};
    return filled ? Plan{Intent::Tap, 0, filled->button.centre()} : Plan{};
  }
  if (const SeenRosterEntry* pick = filled ? filled : empty) return {Intent::Tap, 0, pick->button.centre()};
  return {};
}

void NoviceBot::Do(const BotView& v) {
  switch (plan_.intent) {
    case Intent::Idle:
      finger_.Release();
      return;
    case Intent::Tap:
      if (!tapDown_) {
        finger_.Press(plan_.tapAt);
        tapDown_ = true;
      } else {
        finger_.Release();
        tapDown_ = false;
        plan_ = next_ = Plan{};  // done; anything further is a new decision
      }
      return;
    case Intent::Catch:
    case Intent::Throw: {
      const SeenMonster* target = Find(v, plan_.targetId);
      if (!target || !Alive(*target)) {
        finger_.Release();  // it is gone: let go (after a catch this lift throws nothing)
        return;
      }
      DoAim(v, *target);
      return;
    }
  }
}

void NoviceBot::DoAim(const BotView& v, const SeenMonster& target) {
  const bool throwing = plan_.intent == Intent::Throw;
  glm::vec2 point = target.screen;
  if (throwing) point = {target.feet.x, std::max(target.feet.y - kThrowShort, v.screenSize.y * 0.08f)};
  point += aimBias_ + Wobble();
  if (!aimPressed_) {
    // A finger still down from before (the catch's) comes up first; the next frame presses.
    if (finger_.down()) {
      finger_.Release();
      return;
    }
    // Down where there is room to drag the crosshair over.
    const ScreenRect area = v.touchArea.value_or(ScreenRect{{0.0f, 0.0f}, v.screenSize});
    const glm::vec2 start = area.centre() - (point - v.crosshair) * 0.9f;
    finger_.Press(glm::clamp(start, area.min + kEdgeMargin, area.max - kEdgeMargin));
    aimPressed_ = true;
    return;
  }
  const bool there = Drag(v, point, kThrowTolerance);
  if (!throwing) return;  // the capture bar does the rest
  steadyFrames_ = there ? steadyFrames_ + 1 : 0;
  if (steadyFrames_ >= kThrowSteadyFrames) {
    finger_.Release();  // the throw
    plan_ = next_ = Plan{};
  }
}

bool NoviceBot::Drag(const BotView& v, glm::vec2 point, float tolerance) {
  const glm::vec2 error = point - v.crosshair;
  if (std::abs(error.x) <= tolerance && std::abs(error.y) <= tolerance) return true;
  const glm::vec2 step = glm::clamp(error * kDragGain, glm::vec2(-kMaxDragPerFrame), glm::vec2(kMaxDragPerFrame));
  glm::vec2 next = finger_.position() + step;
  if (v.touchArea) next = glm::clamp(next, v.touchArea->min + 4.0f, v.touchArea->max - 4.0f);
  if (next == finger_.position() && plan_.intent == Intent::Catch) {
    // At the edge: lift and take a new grip (the beam starts again).
    finger_.Release();
    aimPressed_ = false;
    return false;
  }
  if (next != finger_.position()) finger_.MoveTo(next);
  return false;
}

void NoviceBot::Trace(const BotView& v) const {
  if (!trace_) return;
  static const char* const kNames[] = {"idle", "tap", "catch", "throw at"};
  std::string what = kNames[static_cast<int>(plan_.intent)];
  if (const SeenMonster* m = Find(v, plan_.targetId))
    what += " " + m->species + " at " + std::to_string(static_cast<int>(m->distance)) + " m";
  if (plan_.intent == Intent::Tap)
    what += " (" + std::to_string(static_cast<int>(plan_.tapAt.x)) + ", " + std::to_string(static_cast<int>(plan_.tapAt.y)) + ")";
  std::fprintf(stderr, "novice %d: %s\n", engine::Time::frameCount(), what.c_str());
}

glm::vec2 NoviceBot::Wobble() const {
  return kWobblePixels * glm::vec2(std::sin(kTwoPi * kWobbleHzX * time_ + wobblePhase_.x),
                                   std::sin(kTwoPi * kWobbleHzY * time_ + wobblePhase_.y));
}
