#include "bot/AutoplayBot.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <limits>

namespace {

// A person waits for a panel to settle before pressing its buttons.
constexpr float kPanelSettleSeconds = 0.6f;
// The most a hand moves in one frame, in pixels, and how much of the remaining way it covers.
constexpr float kMaxMovePerFrame = 36.0f;
constexpr float kSteerGain = 0.5f;
// Crosshair tolerances, in pixels.
constexpr float kCaptureTolerance = 8.0f;
constexpr float kThrowTolerance = 10.0f;
// How close to the touch area's edge the finger goes.
constexpr float kEdgeMargin = 24.0f;
// Screen pixels below an enemy's feet that throws aim at, at first and at most.
constexpr float kMinThrowShort = 40.0f;
constexpr float kMaxThrowShort = 320.0f;
// How near an enemy may come to an undefended player before catching gives way to fighting.
constexpr float kSafeDistance = 4.5f;
// Give up on an aim after this long and start again.
constexpr int kMaxAimFrames = 60 * 6;

const SeenMonster* Nearest(const BotView& v, bool wildOnly, const std::set<std::string>& skip) {
  const SeenMonster* best = nullptr;
  for (const SeenMonster& m : v.monsters) {
    if (!m.enemySide || m.fallen || m.distance <= 0.0f) continue;
    if (wildOnly && skip.count(m.species)) continue;
    if (!best || m.distance < best->distance) best = &m;
  }
  return best;
}

}  // namespace

AutoplayBot::AutoplayBot(BotFinger finger, int startLevel)
    : finger_(std::move(finger)), startLevel_(startLevel) {
  const char* trace = std::getenv("ARENA_BOT_TRACE");
  trace_ = trace && *trace && *trace != '0';
}

void AutoplayBot::Trace(const std::string& what) {
  if (!trace_ || what == lastTrace_) return;
  lastTrace_ = what;
  std::fprintf(stderr, "bot %d: %s\n", engine::Time::frameCount(), what.c_str());
}

void AutoplayBot::Act() {
  const BotView v = eyes_.Look();
  if (tapPending_) {
    finger_.Release();
    tapPending_ = false;
    waitFrames_ = 6;  // let the press take effect before looking again
    return;
  }
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  if (v.gameOver) {
    OnGameOver(v);
  } else if (v.settings) {
    LetGo();
    if (v.panelAge >= kPanelSettleSeconds && v.nextLevelButton) Tap(v.nextLevelButton->centre());
  } else if (v.playing) {
    OnPlaying(v);
  } else if (v.mainPage) {
    OnMainPage(v);
  } else {
    LetGo();
  }
}

void AutoplayBot::OnMainPage(const BotView& v) {
  LetGo();
  if (v.panelAge < kPanelSettleSeconds) return;
  if (v.levelShown > 0 && v.levelShown < startLevel_ && v.settingsButton) {
    Trace("main page at level " + std::to_string(v.levelShown) + ": to the settings to skip ahead");
    Tap(v.settingsButton->centre());
    return;
  }
  startLevel_ = 0;  // reached: a lost level is played again, not skipped
  Trace("main page at level " + std::to_string(v.levelShown) + ": start");
  if (v.startButton) Tap(v.startButton->centre());
}

void AutoplayBot::OnGameOver(const BotView& v) {
  LetGo();
  Trace(std::string("game over, ") + (v.won ? "won" : "lost") + ": continue");
  if (v.panelAge >= kPanelSettleSeconds && v.continueButton) Tap(v.continueButton->centre());
}

void AutoplayBot::OnPlaying(const BotView& v) {
  if (v.panelAge < kPanelSettleSeconds * 0.5f) return;
  if (v.BoxInFlight()) {
    LetGo();
    return;
  }
  const int now = engine::Time::frameCount();
  const SeenRosterEntry* hand = v.Hand();
  if (throwPending_) {
    // How the last throw went: the box back in hand means it hit something before the ground.
    throwPending_ = false;
    const bool back = hand && hand->boxShown && hand->boxFilled;
    throwShort_ = back ? std::min(throwShort_ + 40.0f, kMaxThrowShort) : std::max(throwShort_ - 5.0f, kMinThrowShort);
    Trace(std::string(back ? "the box came back" : "the box landed") + "; throwing " +
          std::to_string(static_cast<int>(throwShort_)) + " px short");
  }
  const bool handFilled = hand && hand->boxShown && hand->boxFilled;
  const bool handEmpty = hand && hand->boxShown && !hand->boxFilled;
  const SeenRosterEntry* otherEmpty = nullptr;
  const SeenRosterEntry* otherFilled = nullptr;
  for (const SeenRosterEntry& e : v.roster) {
    if (e.selected || !e.boxShown) continue;
    if (e.boxFilled && !otherFilled) otherFilled = &e;
    if (!e.boxFilled && !e.locked && !otherEmpty) otherEmpty = &e;
  }
  // Something worth the beam: a wild monster of a kind not refused, that the beam reached lately.
  bool catchable = false;
  bool defended = false;  // one of ours stands on the field
  float nearestEnemy = std::numeric_limits<float>::max();
  for (const SeenMonster& m : v.monsters) {
    if (m.fallen || m.distance <= 0.0f) continue;
    if (!m.enemySide) {
      defended = true;
      continue;
    }
    nearestEnemy = std::min(nearestEnemy, m.distance);
    auto b = blockedUntil_.find(m.id);
    if (!refused_.count(m.species) && (b == blockedUntil_.end() || b->second <= now)) catchable = true;
  }
  // Enemies walk to an undefended player: catching takes time, so it is done while they are far.
  const bool safe = defended || nearestEnemy > kSafeDistance;

  if (handFilled) {
    if (catchable && safe && otherEmpty && aim_ != Aim::Throw) {
      Trace("keep the filled box for later, catch first");
      Tap(otherEmpty->button.centre());
      return;
    }
    Throw(v);
  } else if (handEmpty) {
    if ((!catchable || !safe) && otherFilled && aim_ != Aim::Capture) {
      Trace("take a filled box to fight");
      Tap(otherFilled->button.centre());
      return;
    }
    Capture(v);
  } else {
    TakeABox(v);
  }
}

void AutoplayBot::TakeABox(const BotView& v) {
  LetGo();
  // A monster waiting in its box first (it can fight at once), then an empty box to catch one.
  const SeenRosterEntry* pick = nullptr;
  for (const SeenRosterEntry& e : v.roster)
    if (!pick && e.boxShown && e.boxFilled && !e.selected) pick = &e;
  for (const SeenRosterEntry& e : v.roster)
    if (!pick && e.boxShown && !e.boxFilled && !e.locked && !e.selected) pick = &e;
  if (pick) {
    Trace(std::string("take the ") + (pick->boxFilled ? "filled" : "empty") + " box of entry " +
          std::to_string(pick - v.roster.data()));
    Tap(pick->button.centre());
    return;
  }
  // Nothing to take: a fallen monster comes back into its box by watching an advertisement.
  for (const SeenRosterEntry& e : v.roster) {
    if (e.revive) {
      Trace("revive the monster of entry " + std::to_string(&e - v.roster.data()));
      Tap(e.revive->centre());
      waitFrames_ = 90;  // the advertisement takes its time
      return;
    }
  }
}

void AutoplayBot::Capture(const BotView& v) {
  if (aim_ != Aim::Capture) LetGo();
  const int now = engine::Time::frameCount();
  if (finger_.down() && targetId_ != 0) {
    // A bar that filled and emptied while the box stayed empty, or the red cross: refused.
    // (The cross counts when it appears during this beam, not when it is still there from the last.)
    const bool crossAppeared = v.captureRefused && !crossShown_;
    crossShown_ = v.captureRefused;
    if (crossAppeared || (barSeenEmpty_ && bestFill_ >= 0.8f && v.captureFill < 0.05f)) {
      refused_.insert(targetSpecies_);
      Trace(targetSpecies_ + " cannot be caught");
      LetGo();
      waitFrames_ = 10;
      return;
    }
  }
  const SeenMonster* target = nullptr;
  const SeenMonster* current = nullptr;
  for (const SeenMonster& m : v.monsters) {
    if (!m.enemySide || m.fallen || m.distance <= 0.0f || refused_.count(m.species)) continue;
    if (auto b = blockedUntil_.find(m.id); b != blockedUntil_.end() && b->second > now) continue;
    if (m.id == targetId_) current = &m;
    // The monster a thrown one went for is busy fighting, with ours in the way: others first.
    const bool busy = m.id == throwTargetId_;
    const bool targetBusy = target && target->id == throwTargetId_;
    if (!target || (targetBusy && !busy) || (busy == targetBusy && m.distance < target->distance)) target = &m;
  }
  // Stay on the monster being aimed at while the beam works on it.
  if (current && finger_.down()) target = current;
  if (!target) {
    Trace("empty box, nothing to catch");
    LetGo();
    return;
  }
  if (!finger_.down() || target->id != targetId_) {
    LetGo();
    finger_.Press(AimStart(v, target->screen));
    aim_ = Aim::Capture;
    aimFrames_ = 0;
    stillFrames_ = 0;
    bestFill_ = 0.0f;
    barSeenEmpty_ = false;
    crossShown_ = v.captureRefused;
    targetId_ = target->id;
    targetSpecies_ = target->species;
    Trace("beam on " + target->species);
    return;
  }
  if (trace_ && aimFrames_ % 30 == 0)
    std::fprintf(stderr, "bot %d:   crosshair (%.0f, %.0f) target (%.0f, %.0f) at %.1f m, finger (%.0f, %.0f), bar %.2f\n",
                 now, v.crosshair.x, v.crosshair.y, target->screen.x, target->screen.y, target->distance,
                 finger_.position().x, finger_.position().y, v.captureFill);
  // The bar still shows the last beam's progress until the next physics step after a press.
  if (v.captureFill < 0.05f) barSeenEmpty_ = true;
  if (barSeenEmpty_) bestFill_ = std::max(bestFill_, v.captureFill);
  const bool onTarget = Steer(v, target->screen, kCaptureTolerance);
  // On target and the bar does not move: something stands in the beam's way. Try another.
  stillFrames_ = onTarget && v.captureFill <= lastFill_ ? stillFrames_ + 1 : 0;
  lastFill_ = v.captureFill;
  if (stillFrames_ > 20 || ++aimFrames_ > kMaxAimFrames) {
    Trace("the beam does not reach " + target->species);
    blockedUntil_[target->id] = now + 90;
    LetGo();
  }
}

void AutoplayBot::Throw(const BotView& v) {
  if (aim_ != Aim::Throw) LetGo();
  // Kinds that cannot be caught must be fought; the others may still be caught, and a monster
  // fighting one of them stands in the beam's way.
  const SeenMonster* target = nullptr;
  const SeenMonster* current = nullptr;
  for (const SeenMonster& m : v.monsters) {
    if (!m.enemySide || m.fallen || m.distance <= 0.0f) continue;
    if (m.id == throwTargetId_) current = &m;
    if (!refused_.count(m.species)) continue;
    if (!target || m.distance < target->distance) target = &m;
  }
  if (!target) target = Nearest(v, false, {});
  if (current && finger_.down()) target = current;  // keep the aim once it is taken
  if (target) throwTargetId_ = target->id;
  if (!target) {
    Trace("filled box, no enemy in sight");
    LetGo();
    return;
  }
  Trace("aim the throw at " + target->species);
  if (!finger_.down()) {
    finger_.Press(AimStart(v, target->feet - glm::vec2(0.0f, throwShort_)));
    aim_ = Aim::Throw;
    aimFrames_ = 0;
    return;
  }
  // The box falls below the line it is thrown along, and one that touches a monster before the
  // ground comes back: aimed at the ground short of the enemy it lands in front of the fight,
  // and the monster inside walks the rest. How short is learnt from the throws that came back.
  const glm::vec2 aimAt{target->feet.x, std::max(target->feet.y - throwShort_, v.screenSize.y * 0.08f)};
  if (Steer(v, aimAt, kThrowTolerance) || ++aimFrames_ > kMaxAimFrames) {
    Trace("throw");
    throwPending_ = true;
    finger_.Release();  // the throw
    aim_ = Aim::None;
    waitFrames_ = 10;
  }
}

void AutoplayBot::Tap(glm::vec2 where) {
  finger_.Press(where);
  tapPending_ = true;
}

bool AutoplayBot::Steer(const BotView& v, glm::vec2 target, float tolerance) {
  const glm::vec2 error = target - v.crosshair;
  if (std::abs(error.x) <= tolerance && std::abs(error.y) <= tolerance) return true;
  glm::vec2 step = glm::clamp(error * kSteerGain, glm::vec2(-kMaxMovePerFrame), glm::vec2(kMaxMovePerFrame));
  glm::vec2 next = finger_.position() + step;
  if (v.touchArea) next = glm::clamp(next, v.touchArea->min + 4.0f, v.touchArea->max - 4.0f);
  if (next == finger_.position() && aim_ == Aim::Capture) {
    // At the edge: lift and start again from a better place (the beam restarts).
    LetGo();
    return false;
  }
  if (next != finger_.position()) finger_.MoveTo(next);
  return false;
}

void AutoplayBot::LetGo() {
  if (finger_.down()) finger_.Release();
  aim_ = Aim::None;
}

glm::vec2 AutoplayBot::AimStart(const BotView& v, glm::vec2 target) const {
  const ScreenRect area = v.touchArea.value_or(ScreenRect{{0.0f, 0.0f}, v.screenSize});
  const glm::vec2 start = area.centre() - (target - v.crosshair) * 0.7f;
  return glm::clamp(start, area.min + kEdgeMargin, area.max - kEdgeMargin);
}
