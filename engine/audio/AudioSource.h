#pragma once
// AudioSource: plays a clip from an object. Play restarts `clip` (looping when `loop`);
// PlayOneShot layers any number of extra sounds on top; Stop silences them all. `volume` and
// `mute` apply at once to everything playing; `loop` and `clip` take effect at the next Play.
// A disabled source, or one on an inactive object, is silent and cannot start sounds.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  /// Starts `clip` when the source is enabled (also on creation).
  bool playOnAwake = true;

  float volume() const { return volume_; }
  /// Clamped to 0..1.
  void SetVolume(float value);
  bool mute() const { return mute_; }
  void SetMute(bool value);

  void Play();
  void Stop();
  /// Plays `oneShot` once at volume * volumeScale, overlapping whatever plays already.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  /// True while the clip started by Play is playing (one-shots do not count).
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Layer {
    VoiceId voice;
    float scale;
  };
  float Effective(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
  /// Whether this source has voices to touch; forgets them when the backend was closed.
  bool HasVoices();
  void ApplyVolume();
  void DropFinishedOneShots();

  float volume_ = 1.0f;
  bool mute_ = false;
  VoiceId main_ = 0;
  std::vector<Layer> oneShots_;
};

}  // namespace engine
