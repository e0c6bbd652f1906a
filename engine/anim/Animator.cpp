/*
 * Runs one animation state machine per object. Evaluate does a frame: it picks a transition from
 * last frame's times, advances the clip times, fires the events passed, writes the pose and ends
 * with the root motion. Event handlers and OnAnimatorMove run game code in the middle of that, so
 * Evaluate works from local copies and compares them with the members after firing events.
 * EnterState is the one way to jump to a state at once, and next_ being -1 is what marks that no
 * cross-fade runs. Parameter values sit in the same order as the controller's parameters, so one
 * index serves both, and they must be rebuilt whenever the controller changes.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimSystem.h"
#include "engine/anim/AnimatorPose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <exception>

namespace engine {

namespace {

using ParamType = AnimatorControllerParameterType;

// A frame that spans more loops than this (a tiny clip, a huge dt) fires only this many.
constexpr long kMaxLoopsPerFrame = 1000;
// Entering a state at normalised time n counts as having been just before n.
constexpr float kEntryEpsilon = 1e-6f;

const char* TypeName(ParamType type) {
  switch (type) {
    case ParamType::Float: return "Float";
    case ParamType::Int: return "Int";
    case ParamType::Bool: return "Bool";
    case ParamType::Trigger: return "Trigger";
  }
  return "?";
}

// The name is null when the caller passed a bare hash, so the warning then shows the number
// instead.
std::string Describe(int id, const std::string* name) {
  return name ? "'" + *name + "'" : "with hash " + std::to_string(id);
}

}  // namespace

Animator::Animator() : pose_(std::make_unique<anim::PoseWriter>()) {}

// The system's list holds plain pointers, so the animator has to leave it before its memory goes
// away.
Animator::~Animator() { anim::AnimSystem::Instance().Remove(this); }

// Old parameter and state indices mean nothing in another controller, so everything starts over. A
// null controller leaves no values behind and makes Evaluate return at once. Registered event
// handlers are kept.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  ResetToDefaults();
}

// The reset left pending by OnDisable happens here, before the animator joins the list, so the
// first frame already starts from the default state. Until then the old state and parameters can
// still be read.
void Animator::OnEnable() {
  if (needsReset_) ResetToDefaults();
  needsReset_ = false;
  anim::AnimSystem::Instance().Add(this);
}

void Animator::OnDisable() {
  anim::AnimSystem::Instance().Remove(this);
  needsReset_ = !keepAnimatorStateOnDisable;
}

void Animator::ResetToDefaults() {
  // The fade and the motion are cleared before the controller check, so an animator left without a
  // controller doesn't report stale ones.
  next_ = -1;
  values_.clear();
  deltaPosition_ = velocity_ = angularVelocity_ = glm::vec3(0.0f);
  deltaRotation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (!controller_) return;
  for (const AnimatorControllerParameter& p : controller_->parameters())
    values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  EnterState(controller_->defaultState(), 0.0f);
}

void Animator::EnterState(int state, float normalizedTime) {
  next_ = -1;
  state_ = state;
  const float length = controller_->clips()[static_cast<std::size_t>(controller_->states()[static_cast<std::size_t>(state)].clip)].duration;
  stateTime_ = normalizedTime * length;
  // Starting a hair earlier lets an exit time equal to the entry point count as passed. With both
  // at 0, floor(0) is 0 and floor(-0.000001) is -1, so ExitTimeReached sees a crossing.
  previousNormalized_ = normalizedTime - kEntryEpsilon;
}

// ---- parameters -------------------------------------------------------------------------------

int Animator::Lookup(int id, const std::string* name, std::initializer_list<ParamType> types,
                     const char* typeName) const {
  if (!controller_) {
    // exchange returns the old flag while setting it, so only the first call logs. The flag is
    // mutable because the getters are const.
    if (!std::exchange(warnedNoController_, true)) Log::Warning("Animator is not playing an AnimatorController");
    return -1;
  }
  const int index = controller_->FindParameter(id);
  if (index < 0) {
    Log::Warning("Parameter " + Describe(id, name) + " does not exist.");
    return -1;
  }
  const ParamType type = controller_->parameters()[static_cast<std::size_t>(index)].type;
  // GetBool accepts two types, hence a list; the message names just the one in typeName.
  if (std::find(types.begin(), types.end(), type) == types.end()) {
    Log::Warning("Parameter " + Describe(id, name) + " is a " + TypeName(type) + ", not a " + typeName + ".");
    return -1;
  }
  return index;
}

void Animator::SetFloat(int id, float value, const std::string* name) {
  if (int i = Lookup(id, name, {ParamType::Float}, "Float"); i >= 0) values_[static_cast<std::size_t>(i)].f = value;
}
float Animator::GetFloat(int id, const std::string* name) const {
  const int i = Lookup(id, name, {ParamType::Float}, "Float");
  return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
void Animator::SetInteger(int id, int value, const std::string* name) {
  if (int i = Lookup(id, name, {ParamType::Int}, "Int"); i >= 0) values_[static_cast<std::size_t>(i)].i = value;
}
int Animator::GetInteger(int id, const std::string* name) const {
  const int i = Lookup(id, name, {ParamType::Int}, "Int");
  return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
void Animator::SetBool(int id, bool value, const std::string* name) {
  if (int i = Lookup(id, name, {ParamType::Bool}, "Bool"); i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}
bool Animator::GetBool(int id, const std::string* name) const {
  const int i = Lookup(id, name, {ParamType::Bool, ParamType::Trigger}, "Bool");
  return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
void Animator::SetTriggerValue(int id, bool value, const std::string* name) {
  if (int i = Lookup(id, name, {ParamType::Trigger}, "Trigger"); i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}

// ---- state ------------------------------------------------------------------------------------

AnimatorStateInfo Animator::StateInfo(int stateIndex, float time) const {
  AnimatorStateInfo info;
  const AnimatorStateDef& state = controller_->states()[static_cast<std::size_t>(stateIndex)];
  const MotionClip& clip = controller_->clips()[static_cast<std::size_t>(state.clip)];
  info.fullPathHash = state.fullPathHash;
  info.shortNameHash = state.nameHash;
  info.length = clip.duration;
  // Not wrapped: 2.5 seconds into a looping 1 second clip reads 2.5, that is two full loops and a
  // half.
  info.normalizedTime = time / clip.duration;
  info.loop = clip.loop;
  info.speed = state.speed;
  info.speedMultiplier = state.speedParameter >= 0 ? values_[static_cast<std::size_t>(state.speedParameter)].f : 1.0f;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
  if (layerIndex != 0) {
    Log::Error("Invalid Layer Index '" + std::to_string(layerIndex) + "'");
    return {};
  }
  return controller_ ? StateInfo(state_, stateTime_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layerIndex) const {
  if (layerIndex != 0) {
    Log::Error("Invalid Layer Index '" + std::to_string(layerIndex) + "'");
    return false;
  }
  return controller_ && next_ >= 0;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
  // IsInTransition also rejects a bad layer and a missing controller, so next_ is a usable index
  // below.
  if (!IsInTransition(layerIndex)) return {};
  return StateInfo(next_, nextTime_);
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  // -1, the default, and 0 both mean the single layer.
  if (layer != -1 && layer != 0) {
    Log::Error("Invalid Layer Index '" + std::to_string(layer) + "'");
    return;
  }
  if (!controller_) {
    Log::Warning("Animator is not playing an AnimatorController");
    return;
  }
  const int state = controller_->FindState(StringToHash(stateName));
  if (state < 0) {
    Log::Warning("Animator.Play: state '" + stateName + "' could not be found");
    return;
  }
  EnterState(state, normalizedTime);
}

glm::vec3 Animator::rootPosition() const { return transform().position() + deltaPosition_; }
// The turn is multiplied on the left, so it is about the world's up axis; normalising removes
// rounding drift from the product.
glm::quat Animator::rootRotation() const { return glm::normalize(deltaRotation_ * transform().rotation()); }

// ---- evaluation -------------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  // All conditions must hold, so the first failure decides, and an empty list holds.
  for (const AnimatorCondition& c : t.conditions) {
    const ParameterValue& v = values_[static_cast<std::size_t>(c.parameter)];
    const bool isInt = controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == ParamType::Int;
    const float number = isInt ? static_cast<float>(v.i) : v.f;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: holds = v.b; break;
      case AnimatorConditionMode::IfNot: holds = !v.b; break;
      case AnimatorConditionMode::Greater: holds = number > c.threshold; break;
      case AnimatorConditionMode::Less: holds = number < c.threshold; break;
      // The threshold is cut to a whole number before comparing: 2.7 compares as 2.
      case AnimatorConditionMode::Equals: holds = v.i == static_cast<int>(c.threshold); break;
      case AnimatorConditionMode::NotEqual: holds = v.i != static_cast<int>(c.threshold); break;
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
  if (!t.hasExitTime) return true;
  const AnimatorStateDef& state = controller_->states()[static_cast<std::size_t>(state_)];
  const MotionClip& clip = controller_->clips()[static_cast<std::size_t>(state.clip)];
  const float now = stateTime_ / clip.duration;
  // These cases stay open once reached, so a transition whose conditions come true later can still
  // leave. For the once-per-loop case below, take an exit time of 0.75: going from 1.7 to 1.8
  // gives floor(1.05) = 1 over floor(0.95) = 0 and passes, while 1.8 to 1.9 gives 1 and 1 and does
  // not.
  if (!clip.loop || t.exitTime >= 1.0f) return now >= t.exitTime;
  // A looping state offers an exit below 1 once per loop, in the frame its time passes it.
  return std::floor(now - t.exitTime) > std::floor(previousNormalized_ - t.exitTime);
}

bool Animator::TakeTransition() {
  const auto& transitions = controller_->transitions();
  const AnimatorTransition* chosen = nullptr;
  for (const AnimatorTransition& t : transitions)
    if (t.from == AnimatorTransition::kAnyState && (t.to != state_ || t.canTransitionToSelf) && ConditionsHold(t) &&
        ExitTimeReached(t)) {
      chosen = &t;
      break;
    }
  if (!chosen)
    for (const AnimatorTransition& t : transitions)
      if (t.from == state_ && ConditionsHold(t) && ExitTimeReached(t)) {
        chosen = &t;
        break;
      }
  if (!chosen) return false;
  // Just the triggers tested by the chosen transition are used up; others stay set for a later
  // frame.
  for (const AnimatorCondition& c : chosen->conditions)
    if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == ParamType::Trigger)
      values_[static_cast<std::size_t>(c.parameter)].b = false;
  if (chosen->duration <= 0.0f) {
    EnterState(chosen->to, 0.0f);
    return true;
  }
  // state_ stays on the state being left until Evaluate completes the fade. The duration stored
  // here is above zero, which the division in Evaluate relies on.
  next_ = chosen->to;
  nextTime_ = 0.0f;
  nextPreviousNormalized_ = -kEntryEpsilon;
  fadeElapsed_ = 0.0f;
  fadeDuration_ = chosen->duration;
  return true;
}

void Animator::Dispatch(const MotionClip& clip, const AnimationEvent& event) {
  // Handlers whose owner is gone are dropped first, so they neither get called nor hide the
  // missing receiver error.
  std::erase_if(handlers_, [](const Handler& h) { return !h.owner; });
  // The receivers as they are now (a handler may register or drop others); the first few on
  // the stack, so an event allocates nothing.
  constexpr std::size_t kInline = 4;
  // Sharing ownership keeps each function alive while it runs, even if it unregisters itself and
  // its entry in handlers_ is erased.
  std::shared_ptr<const EventHandler> inlineReceivers[kInline];
  std::vector<std::shared_ptr<const EventHandler>> moreReceivers;
  std::size_t count = 0;
  for (const Handler& h : handlers_)
    if (h.functionName == event.functionName) {
      if (count < kInline) inlineReceivers[count] = h.fn;
      else moreReceivers.push_back(h.fn);
      ++count;
    }
  if (count == 0) {
    Log::Error("AnimationEvent '" + event.functionName + "' on animation '" + clip.name +
               "' has no receiver! Are you missing a component?");
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const EventHandler& fn = *(i < kInline ? inlineReceivers[i] : moreReceivers[i - kInline]);
    // One throwing handler must not keep the others from getting the event or cut the frame short.
    try {
      fn(event);
    } catch (const std::exception& e) {
      Log::Error("AnimationEvent '" + event.functionName + "' of '" + gameObject().name + "' threw: " + e.what());
    }
  }
}

void Animator::FireEvents(const MotionClip& clip, float from, float to) {
  // Time that stands still or runs backwards fires nothing.
  if (clip.events.empty() || !(to > from)) return;
  if (!clip.loop) {
    // The span includes its start and excludes its end, so an event exactly at the end waits for
    // the next frame and isn't fired twice.
    for (const AnimationEvent& e : clip.events)
      if (e.time >= from && e.time < to) Dispatch(clip, e);
    return;
  }
  const double length = clip.duration;
  const long first = static_cast<long>(std::floor(from / length));
  const long last = std::min(static_cast<long>(std::floor(to / length)), first + kMaxLoopsPerFrame);
  // Each loop touched by the span is tried, with event times shifted by whole loops. For a 1
  // second clip going from 0.9 to 2.1, loops 0 to 2 are tried, and an event at 0.5 falls at 0.5,
  // 1.5 and 2.5, so it fires once, at 1.5.
  for (long loop = first; loop <= last; ++loop)
    for (const AnimationEvent& e : clip.events) {
      const double at = static_cast<double>(loop) * length + e.time;
      if (at >= from && at < to) Dispatch(clip, e);
    }
}

// Scales the clip's constant velocity and turn rate by the seconds played. A 1 second clip that
// doesn't loop, going from 0.9 to 1.2, counts 0.1 seconds, so a velocity of 1.5 moves 0.15. The
// turn rate is in degrees and the result in radians.
Animator::RootStep Animator::RootStepOf(const MotionClip& clip, float from, float to) {
  // A clip that does not loop holds its last pose (and stops moving) once it has ended.
  const float played = clip.loop ? to - from
                                 : std::clamp(to, 0.0f, clip.duration) - std::clamp(from, 0.0f, clip.duration);
  return {clip.rootVelocity * played, glm::radians(clip.rootTurnRate * played)};
}

void Animator::ApplyRootMotion(const RootStep& step, float dt) {
  const float yaw = step.yaw;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  // The move is made along the heading halfway through the turn, which approximates the arc:
  // during a 90 degree turn the object moves at 45 degrees to its old heading.
  const glm::quat midway = glm::angleAxis(yaw * 0.5f, up) * transform().rotation();
  deltaPosition_ = midway * step.move;
  deltaRotation_ = glm::angleAxis(yaw, up);
  // A frame with no time would divide by zero, so it reports no speed.
  velocity_ = dt > 0.0f ? deltaPosition_ / dt : glm::vec3(0.0f);
  angularVelocity_ = dt > 0.0f ? glm::vec3(0.0f, yaw / dt, 0.0f) : glm::vec3(0.0f);

  // The takers are gathered before any is called, because OnAnimatorMove may add or destroy
  // components and upset a walk over the live list.
  std::vector<Ref<Component>> takers;
  for (const auto& c : gameObject().components())
    if (c.get() != this && c->HandlesAnimatorMove() && c->isActiveAndEnabled() && !c->IsDestroyPending())
      takers.emplace_back(c.get());
  if (takers.empty()) {
    if (applyRootMotion) {
      transform().SetPosition(transform().position() + deltaPosition_);
      transform().SetRotation(deltaRotation_ * transform().rotation());
    }
    return;
  }
  for (const Ref<Component>& taker : takers) {
    // An earlier taker may have destroyed this one.
    if (!taker) continue;
    try {
      taker->OnAnimatorMove();
    } catch (const std::exception& e) {
      Log::Error("OnAnimatorMove of '" + gameObject().name + "' threw: " + e.what());
    }
  }
}

// Moves the caller's time forward through the reference. With dt 0.1, animator speed 1, state
// speed 2 and a parameter of 0.5 it moves by 0.1. It looks the state up in controller_, so the
// index must belong to the controller set now.
std::pair<float, float> Animator::Advance(int stateIndex, float& time, float dt) const {
  const AnimatorStateDef& state = controller_->states()[static_cast<std::size_t>(stateIndex)];
  const float multiplier = state.speedParameter >= 0 ? values_[static_cast<std::size_t>(state.speedParameter)].f : 1.0f;
  const float from = time;
  time = from + dt * speed * state.speed * multiplier;
  return {from, time};
}

void Animator::Evaluate(float dt) {
  // The local pointer also keeps the clips referenced below alive if a handler replaces the
  // controller.
  const std::shared_ptr<const AnimatorController> controller = controller_;  // handlers may swap it
  if (!controller) return;
  if (next_ < 0) TakeTransition();  // a cross-fade is not interrupted
  const int current = state_, next = next_;
  const MotionClip& clip = controller->clips()[static_cast<std::size_t>(controller->states()[static_cast<std::size_t>(current)].clip)];
  const auto [from, to] = Advance(current, stateTime_, dt);
  // Stored before the events fire, so that a handler calling Play has the value set by EnterState
  // left intact.
  previousNormalized_ = from / clip.duration;
  FireEvents(clip, from, to);
  RootStep root = RootStepOf(clip, from, to);
  // An event handler may have jumped elsewhere (Play, a new controller): that ends the fade.
  if (next < 0 || next_ != next || state_ != current || controller_ != controller) {
    // After a jump the old clip's pose is not written, but the root motion for the time already
    // played still counts.
    if (state_ == current && controller_ == controller) pose_->Write(transform(), anim::SamplePose(clip, to));
    ApplyRootMotion(root, dt);
    return;
  }
  const MotionClip& nextClip = controller->clips()[static_cast<std::size_t>(controller->states()[static_cast<std::size_t>(next)].clip)];
  const auto [nextFrom, nextTo] = Advance(next, nextTime_, dt);
  nextPreviousNormalized_ = nextFrom / nextClip.duration;
  FireEvents(nextClip, nextFrom, nextTo);
  // The fade follows the animator's speed and not the speeds of the two states: at speed 2 a 0.5
  // second fade takes 0.25 seconds.
  fadeElapsed_ += dt * speed;
  const float w = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
  const RootStep incoming = RootStepOf(nextClip, nextFrom, nextTo);
  root.move = glm::mix(root.move, incoming.move, w);
  // Yaw is blended as a plain number: 0.2 and 0.6 at a weight of 0.25 give 0.3.
  root.yaw += (incoming.yaw - root.yaw) * w;
  pose_->WriteBlend(transform(), anim::SamplePose(clip, to), anim::SamplePose(nextClip, nextTo), w);
  // The next clip's handlers may have called Play, which clears next_; the fade must then not
  // overwrite the state they chose.
  if (w >= 1.0f && next_ == next) {  // faded in: the next state is the current one now
    state_ = next;
    // The entered state carries on from the time it reached while fading. Its previous time moves
    // along too, or the next exit time test would compare against the state just left.
    stateTime_ = nextTime_;
    previousNormalized_ = nextPreviousNormalized_;
    next_ = -1;
  }
  // Comes last because it can call game code, which then sees a finished fade and can call Play
  // without this frame overwriting the result.
  ApplyRootMotion(root, dt);
}

// ---- event handlers ---------------------------------------------------------------------------

void Animator::RegisterEventHandler(Component* owner, const std::string& functionName, EventHandler handler) {
  // An empty function would throw when called, and a handler without an owner would be dropped as
  // dead, so neither is stored.
  if (!owner || !handler) return;
  // Duplicates are not filtered: registering the same handler twice calls it twice per event.
  handlers_.push_back({Ref<Component>(owner), functionName, std::make_shared<const EventHandler>(std::move(handler))});
}

void Animator::UnregisterEventHandlers(Component* owner) {
  // Entries of owners already destroyed are cleared out on the same pass.
  std::erase_if(handlers_, [owner](const Handler& h) { return !h.owner || h.owner.get() == owner; });
}

}  // namespace engine
