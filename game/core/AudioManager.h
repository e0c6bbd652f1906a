#pragma once
// AudioManager: plays every short sound of the game on one audio source, and fires the button
// haptic for the button and close sounds.
//
//   { "type": "AudioManager", "source": {"ref": "Audio/Sfx"} }
//
// Awake keeps its object across scene loads and registers it as GameSet::instance().audioManager.
// PlayAudio does nothing at all while the music setting is off (no sound, no haptic); with it
// on the clip plays once, overlapping other sounds, and BtnAudio or CloseBtnAudio also fire
// GameSet::Shake(btn), which itself needs the shake setting.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class AudioManager : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioSource> source;

  void Awake() override;
  void PlayAudio(const std::shared_ptr<engine::AudioClip>& clip);
};

/// Plays a clip through the game's audio manager (AudioManager::PlayAudio): the one way a
/// short sound of the game is played. Does nothing before the audio manager has registered.
void PlayGameAudio(const std::shared_ptr<engine::AudioClip>& clip);

void RegisterAudioManager();
