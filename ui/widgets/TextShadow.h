#pragma once
// TextShadow: the dark copy under a label whose text is set at run time (the main page's level
// label). Every frame, before drawing, it takes the text of `source`, so the shadow never shows
// a text the label no longer has.
//
//   { "type": "TextShadow", "source": {"ref": "Canvas/MainPage/Content/LevelLab"} }  // after its Text
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

class TextShadow : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> source;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Follow();
};
