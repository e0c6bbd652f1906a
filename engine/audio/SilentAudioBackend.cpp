/*
 * Imitates playback with a list of voices and a countdown. Play adds a voice and, while recording,
 * an entry in the play record; Update takes frame time off the voices and drops the finished ones.
 * The id counter shared by all backends is also defined here.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

#include <atomic>

namespace engine {

VoiceId AudioBackend::NextVoiceId() {
  // One counter for the whole process, so an id kept from a closed backend cannot match a voice of
  // its successor. Starting at 1 keeps 0 free for "none".
  static std::atomic<VoiceId> next{1};
  return next++;
}

VoiceId SilentAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool oneShot) {
  if (!clip) return 0;
  if (recording_) plays_.push_back({clip, clip->name(), volume, loop, oneShot});
  const VoiceId id = NextVoiceId();
  voices_.push_back(Voice{id, clip, volume, loop, clip->length()});
  return id;
}

std::vector<SilentAudioBackend::Voice>::iterator SilentAudioBackend::FindVoice(VoiceId voice) {
  return std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void SilentAudioBackend::Stop(VoiceId voice) {
  if (auto it = FindVoice(voice); it != voices_.end()) voices_.erase(it);
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
  return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = FindVoice(voice); it != voices_.end()) it->volume = volume;
}

void SilentAudioBackend::Update(float dt) {
  if (paused_) return;  // held voices keep their time left
  for (Voice& v : voices_)
    if (!v.loop) v.remaining -= dt;
  // A 0.5 s clip at 0.2 s per frame has 0.3, 0.1, then -0.1 left and goes on the third update.
  // erase_if keeps the others in order, oldest first.
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.remaining <= 0.0f; });
}

std::vector<SilentAudioBackend::Voice> SilentAudioBackend::Voices() const { return voices_; }

}  // namespace engine
