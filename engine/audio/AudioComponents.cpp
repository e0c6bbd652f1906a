/*
 * Registers the ".wav" loader and the reader that copies authored fields onto an AudioSource.
 * Absent fields leave the source's defaults alone, and volume, mute and enabled go through setters
 * so that their side effects run.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"

namespace engine {

namespace {

void ReadAudioSource(AudioSource& source, const FieldReader& f) {
  if (f.Has("clip")) {
    const std::string path = f.ResourcePath("clip");
    source.clip = path.empty() ? nullptr : Resources::Load<AudioClip>(path);  // missing: empty plus a log line
  }
  if (f.Has("volume")) {
    float volume = 1.0f;
    f.Get("volume", volume);
    // Negating the range catches NaN as well, since NaN fails both comparisons; SetVolume on its
    // own would quietly turn 1.5 into 1.
    if (!(volume >= 0.0f && volume <= 1.0f)) f.Fail("volume", "must be between 0 and 1");
    source.SetVolume(volume);
  }
  f.Get("loop", source.loop);
  f.Get("playOnAwake", source.playOnAwake);
  if (f.Has("mute")) {
    bool mute = false;
    f.Get("mute", mute);
    source.SetMute(mute);
  }
  if (f.Has("enabled")) {
    bool enabled = true;
    f.Get("enabled", enabled);
    source.SetEnabled(enabled);
  }
}

}  // namespace

void RegisterAudioComponents() {
  Resources::RegisterLoader<AudioClip>({".wav"}, LoadAudioClip);
  ComponentRegistry::Register<AudioSource>("AudioSource", ReadAudioSource);
}

}  // namespace engine
