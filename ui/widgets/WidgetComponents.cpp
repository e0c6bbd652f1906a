/*
 * Ties each widget's type name to its class, so that a template's "type" string can create it.
 * Widgets with configurable fields also pass a reader that copies those fields from the template
 * into the new component; the others are registered by name alone.
 */
#include "ui/widgets/WidgetComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/widgets/GameFps.h"
#include "ui/widgets/LangIma.h"
#include "ui/widgets/LifeBarLayout.h"
#include "ui/widgets/LifeBarUI.h"
#include "ui/widgets/TextShadow.h"
#include "ui/widgets/UI_anim_Bt.h"
#include "ui/widgets/XAdaptor.h"

namespace {

void ReadLifeBar(LifeBarUI& bar, const engine::FieldReader& f) {
  bar.allUI = f.Node("allUI");
  bar.bar_write = f.Component<engine::Image>("bar_write");
  bar.bar_slow = f.Component<engine::Image>("bar_slow");
  // These three parts may be left out of a template. Their references then stay empty, which
  // LifeBarUI tests before each use, and LifeBarLayout skips a bar that has no stack.
  if (f.Has("pointer")) bar.pointer = f.Component<engine::Image>("pointer");
  if (f.Has("threat")) bar.threat = f.Object("threat");
  if (f.Has("stack")) bar.stack = f.Node("stack");
}

}  // namespace

void RegisterWidgetComponents() {
  engine::ComponentRegistry::Register<LifeBarUI>("LifeBarUI", ReadLifeBar);
  engine::ComponentRegistry::Register<LifeBarLayout>("LifeBarLayout", [](LifeBarLayout& l, const engine::FieldReader& f) {
    f.Get("maxGap", l.maxGap);
    f.Get("margin", l.margin);
  });
  // Needs no reader: its one field, the animator, is taken when the scene starts.
  engine::ComponentRegistry::Register<UI_anim_Bt>("UI_anim_Bt");
  engine::ComponentRegistry::Register<XAdaptor>("XAdaptor",
                                                [](XAdaptor& x, const engine::FieldReader& f) { f.Get("OffsetY", x.OffsetY); });
  engine::ComponentRegistry::Register<LangIma>("LangIma", [](LangIma& l, const engine::FieldReader& f) {
    l.CNIma = f.Resource<engine::Sprite>("CNIma");
    l.ENIma = f.Resource<engine::Sprite>("ENIma");
  });
  engine::ComponentRegistry::Register<GameFps>("GameFps");
  engine::ComponentRegistry::Register<TextShadow>(
      "TextShadow", [](TextShadow& s, const engine::FieldReader& f) { s.source = f.Component<engine::Text>("source"); });
}
