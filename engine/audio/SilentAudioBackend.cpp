#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioClip.h"

#include <atomic>

namespace engine {

VoiceId AudioBackend::NextVoiceId() {
  static std::atomic<VoiceId> next{1};
  return next++;
}

VoiceId SilentAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool oneShot) {
  if (!clip) return 0;
  plays_.push_back({clip, clip->name(), volume, loop, oneShot});
  const VoiceId id = NextVoiceId();
  voices_[id] = Voice{id, clip, volume, loop, clip->length()};
  return id;
}

void SilentAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

bool SilentAudioBackend::IsPlaying(VoiceId voice) const { return voices_.count(voice) > 0; }

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void SilentAudioBackend::Update(float dt) {
  if (paused_) return;  // held voices keep their time left
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (!v.loop) v.remaining -= dt;
    if (!v.loop && v.remaining <= 0.0f) {
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<SilentAudioBackend::Voice> SilentAudioBackend::Voices() const {
  std::vector<Voice> out;
  for (const auto& [id, v] : voices_) out.push_back(v);
  return out;
}

}  // namespace engine
