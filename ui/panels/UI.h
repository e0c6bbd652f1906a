#pragma once
// UI: the base of every panel on the canvas. A panel is a component on the panel's root
// object, with a content root `allUI` whose uniform scale is animated and a background group
// `bg` whose opacity is animated.
//
//   { "type": "MainPageUI", "allUI": {"ref": "Canvas/MainPage/Content"},
//     "bg": {"ref": "Canvas/MainPage/Dim"}, ... }
//
// Opening (every ShowUI overload of the base): activate the panel's object, start from
// opacity 0 and scale 0, fade the background in over 0.2 s while the content scales to 1.1
// over 0.2 s and then settles at 1 over 0.1 s (the tweening library's default ease). A panel
// opened again while shown starts from nothing again.
// Closing (CloseMe, bound to a close button): the close sound, the background fades from 1 to
// 0 over 0.2 s while the content scales to 0, then HideUI (through the virtual slot).
// HideUI deactivates the panel's object at once, without animation. Both animations run on
// unscaled time, so they play over a held game (time scale 0) too.
//
// Panels override the overloads they use; the others keep opening the panel and ignore their
// arguments. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/AudioManager.h"  // PlayGameAudio, which every panel uses

#include <functional>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class CanvasGroup;
class Transform;
}  // namespace engine

class UI : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> allUI;
  engine::Ref<engine::CanvasGroup> bg;

  virtual void ShowUI();
  virtual void ShowUI(bool isWin);
  virtual void ShowUI(std::function<void()> YesCall, std::function<void()> NoCall);
  virtual void ShowUI(const std::string& msg);
  virtual void HideUI();
  /// Close button: plays the close sound and animates the panel out, then hides it.
  virtual void CloseMe();

  /// The open animation that every ShowUI runs.
  void UIAni();
};

