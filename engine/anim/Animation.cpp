/*
 * Plays one named clip at a time on its game object. Play selects the clip, and the system's tick
 * calls Advance, which moves the clock and samples the pose according to the clip's wrap mode. An
 * empty playing_ means stopped; time_ belongs to that clip and restarts at zero.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animation::Animation() = default;

// The system holds a raw pointer, which must not outlive this object.
Animation::~Animation() { anim::AnimSystem::Instance().Remove(this); }

void Animation::AddClip(std::shared_ptr<const AnimationClip> animationClip, const std::string& name) {
  if (!animationClip) return;
  const std::string key = name.empty() ? animationClip->name : name;
  // A duplicate name replaces the clip in place; if it is playing, the new clip continues from the
  // current time.
  for (auto& entry : clips_)
    if (entry.first == key) {
      entry.second = std::move(animationClip);
      return;
    }
  clips_.emplace_back(key, std::move(animationClip));
}

void Animation::RemoveClip(const std::string& name) {
  if (playing_ == name) Stop();
  std::erase_if(clips_, [&](const auto& entry) { return entry.first == name; });
}

const AnimationClip* Animation::GetClip(const std::string& name) const {
  for (const auto& entry : clips_)
    if (entry.first == name) return entry.second.get();
  return nullptr;
}

bool Animation::Play() {
  if (clip.empty()) return false;
  return Play(clip);
}

bool Animation::Play(const std::string& name) {
  if (!GetClip(name)) {
    Log::Warning("The animation state " + name + " could not be played because it couldn't be found!");
    return false;
  }
  // Playing the current clip again does not rewind it; call Stop first to restart.
  if (playing_ != name) {
    playing_ = name;
    time_ = 0.0f;
  }
  return true;
}

void Animation::Stop() {
  playing_.clear();
  time_ = 0.0f;
}

void Animation::Stop(const std::string& name) {
  if (playing_ == name) Stop();
}

void Animation::OnEnable() {
  anim::AnimSystem::Instance().Add(this);
  // Checking GetClip first avoids Play's warning when the default clip is absent.
  if (playAutomatically && !clip.empty() && GetClip(clip)) Play(clip);
}

void Animation::OnDisable() {
  anim::AnimSystem::Instance().Remove(this);
  Stop();
}

void Animation::Advance(float dt) {
  const AnimationClip* playing = GetClip(playing_);
  if (!playing) return;
  time_ += dt;
  const float length = playing->length;
  float sampleAt = time_;
  bool finished = false;
  switch (playing->wrapMode) {
    case WrapMode::Once:
      // A step past the end still samples the final pose: with length 1 and time 1.05 it samples
      // 1, then stops below.
      finished = time_ >= length;
      sampleAt = std::min(time_, length);
      break;
    case WrapMode::ClampForever: sampleAt = std::min(time_, length); break;
    // The length test keeps fmod from dividing by zero and yielding NaN.
    case WrapMode::Loop: sampleAt = length > 0.0f ? std::fmod(time_, length) : 0.0f; break;
    case WrapMode::PingPong: {
      if (length <= 0.0f) {
        sampleAt = 0.0f;
        break;
      }
      // One cycle runs forward and back: with length 2 and time 3, phase is 3 and the sample is 4
      // - 3 = 1.
      const float phase = std::fmod(time_, 2.0f * length);
      sampleAt = phase <= length ? phase : 2.0f * length - phase;
      break;
    }
  }
  playing->SampleAnimation(gameObject(), sampleAt);
  if (finished) Stop();
}

}  // namespace engine
