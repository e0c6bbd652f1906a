/*
 * Each late update compares the animator's current state on layer 0 with the last one shown, and
 * on a change plays the matching sound and clip.
 */
#include "game/battle/StatePose.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StringHash.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/core/AudioManager.h"
#include "game/core/GameSet.h"

void StatePose::LateUpdate() {
  engine::Animation* clips = poses.get();
  engine::Animator* animator = GetComponent<engine::Animator>();
  if (!clips || !animator) return;
  const int state = animator->GetCurrentAnimatorStateInfo(0).shortNameHash;
  if (state == shownState_) return;
  // Stored before the search, so a state without a clip is also handled once; it leaves the
  // previous clip as it was.
  shownState_ = state;
  if (sound && !soundState.empty() && engine::StringToHash(soundState) == state)
    PlayGameAudio(sound);
  for (const std::string& name : states)
    if (engine::StringToHash(name) == state) {
      // Stopping first makes the clip begin from its start.
      clips->Stop();
      clips->Play(name);
      return;
    }
}

void RegisterStatePose() {
  engine::ComponentRegistry::Register<StatePose>("StatePose", [](StatePose& p, const engine::FieldReader& f) {
    p.poses = f.Component<engine::Animation>("poses");
    f.Get("states", p.states);
    f.Get("soundState", p.soundState);
    p.sound = f.Resource<engine::AudioClip>("sound");
  });
}
