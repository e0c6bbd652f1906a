/*
 * Keeps the ids of the voices a source has started, one for the main clip and a list for
 * one-shots, and turns volume and mute into backend calls on them. An id of 0 means no voice. A
 * change of volume or mute is stored first and then pushed out by ApplyVolume, so it also holds
 * for sounds started later.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::SetVolume(float value) {
  // The finite check comes first because clamp would let NaN through; infinity becomes 0 here, not
  // 1.
  volume_ = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
  ApplyVolume();
}

void AudioSource::SetMute(bool value) {
  mute_ = value;
  ApplyVolume();
}

bool AudioSource::HasVoices() {
  // Voices die with the backend that played them; a closed one is not reopened to touch them.
  if (!AudioSystem::IsOpen()) {
    main_ = 0;
    oneShots_.clear();
  }
  return main_ || !oneShots_.empty();
}

void AudioSource::ApplyVolume() {
  if (!HasVoices()) return;  // nothing to touch: do not open a device for it
  AudioBackend& backend = AudioSystem::Backend();
  if (main_) backend.SetVolume(main_, Effective(1.0f));
  for (const Layer& layer : oneShots_) backend.SetVolume(layer.voice, Effective(layer.scale));
}

void AudioSource::DropFinishedOneShots() {
  AudioBackend& backend = AudioSystem::Backend();
  std::erase_if(oneShots_, [&](const Layer& layer) { return !backend.IsPlaying(layer.voice); });
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + gameObject().name + "': cannot play while disabled");
    return;
  }
  AudioBackend& backend = AudioSystem::Backend();
  // An id left from a closed backend does no harm: ids come from one process-wide counter, so the
  // new backend does not find it.
  if (main_) backend.Stop(main_);
  main_ = clip ? backend.Play(clip, Effective(1.0f), loop, false) : 0;
}

void AudioSource::Stop() {
  if (!HasVoices()) return;
  AudioBackend& backend = AudioSystem::Backend();
  if (main_) backend.Stop(main_);
  main_ = 0;
  for (const Layer& layer : oneShots_) backend.Stop(layer.voice);
  oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("AudioSource on '" + gameObject().name + "': PlayOneShot without a clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + gameObject().name + "': cannot play while disabled");
    return;
  }
  // Without this sweep the list would keep growing, because a one-shot that ends by itself does
  // not remove its own entry.
  DropFinishedOneShots();
  // The scale is stored unmultiplied so ApplyVolume can recompute: at scale 0.5, lowering volume
  // from 0.8 to 0.4 moves the layer from 0.4 to 0.2.
  const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  if (const VoiceId voice = AudioSystem::Backend().Play(oneShot, Effective(scale), false, true))
    oneShots_.push_back({voice, scale});
}

bool AudioSource::isPlaying() const {
  // IsOpen is tested before Backend(), which would otherwise open a device just to answer the
  // question.
  return main_ && AudioSystem::IsOpen() && AudioSystem::Backend().IsPlaying(main_);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
