#pragma once
// Plays clips through SDL_mixer, one mixer channel per voice (more channels are allocated
// when all are busy). Opening it opens the audio device.
#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class MixerAudioBackend final : public AudioBackend {
 public:
  /// Opens SDL's audio and the mixer at 44.1 kHz stereo; throws std::runtime_error with
  /// SDL's reason when there is no device.
  MixerAudioBackend();
  /// Halts every voice and closes the device.
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  const char* name() const override { return "SDL_mixer"; }
  VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool oneShot) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void StopAll() override;
  void Update(float dt) override;
  void SetPaused(bool paused) override;

  int channelCount() const { return static_cast<int>(owners_.size()); }

 private:
  struct Voice {
    int channel = -1;
    std::shared_ptr<void> chunk;  // kept until the channel is done with it
  };
  std::shared_ptr<void> ChunkFor(const AudioClip& clip);
  int FreeChannel();
  const Voice* Find(VoiceId voice) const;

  int device_ = 0;                // tags the chunks decoded for this opening of the device
  std::map<VoiceId, Voice> voices_;
  std::vector<VoiceId> owners_;   // the voice each channel last played
};

}  // namespace engine
