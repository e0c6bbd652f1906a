/*
 * Gives the game one entry for short sounds: PlayGameAudio finds the manager that Awake registered
 * in GameSet, and PlayAudio checks the setting before it plays.
 */
#include "game/core/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/core/GameSet.h"

void AudioManager::Awake() {
  engine::DontDestroyOnLoad(&gameObject());
  GameSet::instance().audioManager = this;
}

void AudioManager::PlayAudio(const std::shared_ptr<engine::AudioClip>& clip) {
  GameSet& game = GameSet::instance();
  if (!game.userData.setData.music) return;  // no sound, and no haptic either
  if (!clip) return;
  if (engine::AudioSource* player = source.get()) player->PlayOneShot(clip);
  const Matter* matter = game.matter.get();
  // Clips are compared by pointer, so only the very objects held by Matter fire the haptic, and
  // they do so even without a source.
  if (matter && (clip == matter->BtnAudio || clip == matter->CloseBtnAudio)) game.Shake(AllShake::btn);
}

void PlayGameAudio(const std::shared_ptr<engine::AudioClip>& clip) {
  if (AudioManager* audio = GameSet::instance().audioManager.get()) audio->PlayAudio(clip);
}

void RegisterAudioManager() {
  engine::ComponentRegistry::Register<AudioManager>("AudioManager", [](AudioManager& a, const engine::FieldReader& f) {
    a.source = f.Component<engine::AudioSource>("source");
  });
}
