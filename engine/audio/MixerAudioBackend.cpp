/*
 * Maps voice ids onto SDL_mixer channels. Play decodes the clip if needed, finds a free channel
 * and records the pairing both ways: `voices_` from id to channel and `owners_` from channel to
 * id. The two must change together, because channels are reused while ids are not. Update retires
 * voices whose channel has finished, and Play does so for a channel it takes over before then.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

constexpr int kInitialChannels = 16;

int MixerVolume(float volume) {
  // Non-finite volumes become 0. With MIX_MAX_VOLUME at 128, 0.5 gives 64.
  const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

int NextDevice() {
  // The first tag is 1, so a clip's initial 0 matches no device.
  static int next = 0;
  return ++next;
}

}  // namespace

MixerAudioBackend::MixerAudioBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error(SDL_GetError());
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // Copied before the subsystem shuts down, which could change SDL's error text. The shutdown is
    // done by hand because a throwing constructor never runs its destructor.
    const std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error(why);
  }
  device_ = NextDevice();
  // Sized by the count the mixer reports, so every channel number is a valid index.
  owners_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
}

MixerAudioBackend::~MixerAudioBackend() {
  // Channels stop before the voices release their chunks, so nothing being played is freed.
  Mix_HaltChannel(-1);
  voices_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<void> MixerAudioBackend::ChunkFor(const AudioClip& clip) {
  // Decoded once per clip and device, into the device's format.
  if (clip.mixerChunk_ && clip.mixerDevice_ == device_) return clip.mixerChunk_;
  SDL_RWops* rw = SDL_RWFromConstMem(clip.wav().data(), static_cast<int>(clip.wav().size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) return nullptr;
  // The clip and its playing voices share the chunk, and the last holder frees it. Replacing the
  // clip's copy for another device therefore leaves a voice's own reference intact.
  clip.mixerChunk_ = std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
  clip.mixerDevice_ = device_;
  return clip.mixerChunk_;
}

int MixerAudioBackend::FreeChannel() {
  // -1 searches all channels; a negative result means every one is busy.
  int channel = Mix_GroupAvailable(-1);
  if (channel >= 0) return channel;
  const int now = static_cast<int>(owners_.size());
  // Doubles the channels, 16 to 32, and gives the new ones no owner.
  owners_.resize(static_cast<std::size_t>(Mix_AllocateChannels(now * 2)), 0);
  return Mix_GroupAvailable(-1);
}

VoiceId MixerAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool) {
  if (!clip) return 0;
  std::shared_ptr<void> chunk = ChunkFor(*clip);
  if (!chunk) return 0;
  const int channel = FreeChannel();
  if (channel < 0) return 0;
  // Set the volume first so the sound never starts loud.
  Mix_Volume(channel, MixerVolume(volume));
  if (Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(chunk.get()), loop ? -1 : 0) < 0) return 0;
  // Mix_Playing still counts a paused channel as playing, so Update does not retire a held voice.
  if (paused_) Mix_Pause(channel);
  const VoiceId id = NextVoiceId();
  // The channel's last voice may have ended since the last Update and still be listed. Left there,
  // its old id would seem to be playing, and stopping it would halt the new sound.
  if (const VoiceId previous = owners_[static_cast<std::size_t>(channel)]) voices_.erase(previous);
  owners_[static_cast<std::size_t>(channel)] = id;
  voices_[id] = Voice{channel, std::move(chunk)};
  return id;
}

const MixerAudioBackend::Voice* MixerAudioBackend::Find(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

void MixerAudioBackend::Stop(VoiceId voice) {
  if (const Voice* v = Find(voice)) {
    Mix_HaltChannel(v->channel);
    // Clear the owner while `v` is valid; the erase below destroys what it points to.
    owners_[static_cast<std::size_t>(v->channel)] = 0;
    voices_.erase(voice);
  }
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && Mix_Playing(v->channel) != 0;
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (const Voice* v = Find(voice)) Mix_Volume(v->channel, MixerVolume(volume));
}

void MixerAudioBackend::StopAll() {
  Mix_HaltChannel(-1);
  voices_.clear();
  std::fill(owners_.begin(), owners_.end(), 0);
}

void MixerAudioBackend::SetPaused(bool paused) {
  // Sets the flag that Play reads; the mixer call below reaches only the channels already playing.
  AudioBackend::SetPaused(paused);
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

void MixerAudioBackend::Update(float) {
  // Finished voices let go of their chunks.
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (Mix_Playing(it->second.channel)) {
      ++it;
      continue;
    }
    // Leaves no stale id for the next Play on this channel to erase.
    owners_[static_cast<std::size_t>(it->second.channel)] = 0;
    it = voices_.erase(it);
  }
}

}  // namespace engine
