#include "ui/panels/UI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"
#include "game/core/AudioManager.h"
#include "game/core/GameSet.h"

void UI::ShowUI() { UIAni(); }
void UI::ShowUI(bool) { UIAni(); }
void UI::ShowUI(std::function<void()>, std::function<void()>) { UIAni(); }
void UI::ShowUI(const std::string&) { UIAni(); }

void UI::HideUI() { gameObject().SetActive(false); }

// Panels animate on unscaled time: a panel opened over a held game (time scale 0: the back
// key's settings during a level) opens and closes all the same.
void UI::UIAni() {
  gameObject().SetActive(true);
  if (bg) bg->alpha = 0.0f;
  if (allUI) allUI->SetLocalScale(glm::vec3(0.0f));
  if (bg) engine::DOFade(*bg, 1.0f, 0.2f).SetUpdate(true);
  if (allUI) {
    engine::Ref<engine::Transform> content = allUI;
    engine::DOScale(*allUI, 1.1f, 0.2f).SetUpdate(true).OnComplete([content] {
      if (content) engine::DOScale(*content, 1.0f, 0.1f).SetUpdate(true);
    });
  }
}

void UI::CloseMe() {
  if (const auto& matter = GameSet::instance().matter) PlayGameAudio(matter->CloseBtnAudio);
  if (bg) {
    bg->alpha = 1.0f;
    engine::DOFade(*bg, 0.0f, 0.2f).SetUpdate(true);
  }
  engine::Ref<UI> self(this);
  auto hide = [self] {
    if (self) self->HideUI();
  };
  if (allUI) {
    engine::DOScale(*allUI, 0.0f, 0.2f).SetUpdate(true).OnComplete(hide);
  } else {
    hide();
  }
}
