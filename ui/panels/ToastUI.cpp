/*
 * Shows one message through the common open animation and later destroys the whole object instead
 * of hiding it, so a toast is not reused.
 */
#include "ui/panels/ToastUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/ExtendFun.h"
#include "game/core/GameSet.h"

void ToastUI::ShowUI(const std::string& data) {
  if (const auto& matter = GameSet::instance().matter) PlayGameAudio(matter->ToastAudio);
  UIAni();
  if (msg) msg->text = data;
  ExtendFun::DelayDoSecond(this, 3.0f, [this] { engine::Destroy(&gameObject()); });
}
