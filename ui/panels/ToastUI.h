#pragma once
// ToastUI: a short message on the top layer that removes itself 3 s after it was shown. The
// game manager spawns one from Matter::toastUI (templates/ui/Toast) per message, so several
// can be on screen at once, each with its own 3 s.
//
//   { "type": "ToastUI", "allUI": {...}, "bg": {...}, "msg": {"ref": "Panel/Msg"} }
//
// ShowUI(data): the toast sound, the open animation, the text; after 3 s of game time the
// toast's object is destroyed (no close animation).
#include "ui/panels/UI.h"

namespace engine {
class Text;
}

class ToastUI : public UI {
 public:
  engine::Ref<engine::Text> msg;

  using UI::ShowUI;
  void ShowUI(const std::string& data) override;
};
