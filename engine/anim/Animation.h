#pragma once
// Animation: the legacy clip player for simple property animations (a panel popping open, a
// button pulsing). It holds named clips and plays one at a time; each frame the playing clip is
// sampled onto the object according to its wrap mode. A Once clip ends on its last frame and
// stops; ClampForever holds its last frame and keeps playing.
#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace anim {
class AnimSystem;
}

class Animation : public Behaviour {
 public:
  Animation();
  ~Animation() override;

  /// The clip Play() starts; also played when the component is enabled, with playAutomatically.
  std::string clip;
  bool playAutomatically = true;

  /// Adds (or replaces) a clip under `name` (the clip's own name when empty).
  void AddClip(std::shared_ptr<const AnimationClip> animationClip, const std::string& name = "");
  void RemoveClip(const std::string& name);
  int GetClipCount() const { return static_cast<int>(clips_.size()); }
  const AnimationClip* GetClip(const std::string& name) const;

  /// Plays the default clip. False when there is none.
  bool Play();
  /// Plays the named clip from its start, stopping any other; a clip that is already playing
  /// carries on without rewinding. False (and nothing changes) for an unknown name.
  bool Play(const std::string& name);
  void Stop();
  void Stop(const std::string& name);
  bool isPlaying() const { return !playing_.empty(); }
  bool IsPlaying(const std::string& name) const { return playing_ == name; }
  /// Seconds since the playing clip started (0 when none plays).
  float time() const { return time_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class anim::AnimSystem;
  void Advance(float dt);

  std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> clips_;
  std::string playing_;
  float time_ = 0.0f;
};

}  // namespace engine
