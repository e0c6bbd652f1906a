#pragma once
// What plays sounds: voices started from clips, stopped, re-volumed and polled. Two backends
// implement it: SDL_mixer (MixerAudioBackend) and a silent one that records every play
// (SilentAudioBackend). AudioSystem owns the one in use.
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

/// One playing sound. Ids are unique for the whole process; 0 is "none".
using VoiceId = std::uint64_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  /// Starts `clip` at `volume` (0..1), from its beginning. Returns 0 when it cannot play.
  /// `oneShot` marks fire-and-forget sounds (it only matters to the silent backend's record).
  virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool oneShot) = 0;
  virtual void Stop(VoiceId voice) = 0;
  /// False once the voice has ended or been stopped, and for unknown ids.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void StopAll() = 0;
  /// Once per frame with the frame's duration.
  virtual void Update(float dt) { (void)dt; }
  /// Holds every voice where it is (the application went to the background), or lets them go
  /// on. Voices started while paused start held. Stopping and polling work as usual.
  virtual void SetPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }

 protected:
  static VoiceId NextVoiceId();
  bool paused_ = false;
};

}  // namespace engine
