#pragma once
// Plays nothing, keeps time, and records every play (unless told not to): used headless, when no audio device opens,
// and by tests, which read the record. A voice lasts its clip's length of frame time (Update),
// or until stopped when it loops.
#include "engine/audio/AudioBackend.h"

#include <string>
#include <vector>

namespace engine {

class SilentAudioBackend final : public AudioBackend {
 public:
  struct PlayRecord {
    std::shared_ptr<const AudioClip> clip;
    std::string clipName;
    float volume = 0.0f;  // as started
    bool loop = false;
    bool oneShot = false;
  };
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    float volume = 0.0f;  // now
    bool loop = false;
    float remaining = 0.0f;  // seconds left; ignored while looping
  };

  /// Room for as many voices as a mixer has channels, made once.
  SilentAudioBackend() { voices_.reserve(32); }

  const char* name() const override { return "silent"; }
  VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool oneShot) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void StopAll() override { voices_.clear(); }
  void Update(float dt) override;

  /// Every play since the last ClearPlays, in order (none while not recording).
  const std::vector<PlayRecord>& Plays() const { return plays_; }
  /// Whether plays are recorded; on when made. Tests read the record; the headless game turns
  /// it off, since over a long session it would grow without end (and allocate in steady frames).
  void SetRecording(bool on) { recording_ = on; }
  void ClearPlays() { plays_.clear(); }
  /// The voices playing now, oldest first.
  std::vector<Voice> Voices() const;

 private:
  std::vector<Voice>::iterator FindVoice(VoiceId voice);
  std::vector<PlayRecord> plays_;
  bool recording_ = true;
  // Oldest first (ids only grow); a plain list, so a play in a steady frame allocates nothing.
  std::vector<Voice> voices_;
};

}  // namespace engine
