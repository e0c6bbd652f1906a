#pragma once
// Makes AudioSource available to templates and scenes, and lets Resources::Load<AudioClip>
// read ".wav" files. Call once at start-up.
//
//   { "type": "AudioSource", "clip": {"resource": "sounds/btn"}, "volume": 1, "loop": false,
//     "mute": false, "playOnAwake": true, "enabled": true }
namespace engine {

void RegisterAudioComponents();

}  // namespace engine
