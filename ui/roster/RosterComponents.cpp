/*
 * Ties the type names used in scene and template data to the roster components and copies each
 * component's fields from that data. Two of the types need only a field reader, while the grid
 * also brings its own factory because it depends on another component being present.
 */
#include "ui/roster/RosterComponents.h"

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/roster/BoxItemUI.h"
#include "ui/roster/MonsterBarUI.h"
#include "ui/roster/RosterGrid.h"

using engine::FieldReader;

void RegisterRosterComponents() {
  engine::ComponentRegistry::Register<MonsterBarUI>("MonsterBarUI", [](MonsterBarUI& bar, const FieldReader& f) {
    // Without a barNode in the data the Ref stays empty, and SetUIState then returns before doing
    // anything.
    if (f.Has("barNode")) bar.barNode = f.Node("barNode");
    bar.addBoxItemUI = f.Resource<engine::Template>("addBoxItemUI");
    bar.boxItemUI = f.Resource<engine::Template>("boxItemUI");
  });
  engine::ComponentRegistry::Register<BoxItemUI>("BoxItemUI", [](BoxItemUI& item, const FieldReader& f) {
    item.isSelectNode = f.Object("isSelectNode");
    item.boxIconNode = f.Object("boxIconNode");
    // Component references are looked up only when the data names them, so an omitted one stays an
    // empty Ref; the object references are requested unconditionally.
    if (f.Has("boxColorIma")) item.boxColorIma = f.Component<engine::Image>("boxColorIma");
    item.headImaNode = f.Object("headImaNode");
    if (f.Has("headIma")) item.headIma = f.Component<engine::Image>("headIma");
    item.isDieNode = f.Object("isDieNode");
    if (f.Has("relifeBtn")) item.relifeBtn = f.Component<engine::Button>("relifeBtn");
    item.isLockNode = f.Object("isLockNode");
    if (f.Has("lockTipsLab")) item.lockTipsLab = f.Component<engine::Text>("lockTipsLab");
    item.removeNode = f.Object("removeNode");
    if (f.Has("removeBtn")) item.removeBtn = f.Component<engine::Button>("removeBtn");
    if (f.Has("ClickBtn")) item.ClickBtn = f.Component<engine::Button>("ClickBtn");
    item.HideNode = f.Object("HideNode");
  });

  engine::ComponentRegistry::Register(
      "RosterGrid",
      [](engine::GameObject& g) -> engine::Component* {
        // The rectangle must be on the object before the grid can lay anything out: Apply returns
        // at once when it finds none.
        engine::RequireRectTransform(g);
        return g.AddComponent<RosterGrid>();
      },
      [](engine::Component& c, const FieldReader& f) {
        // The cast holds because this reader is registered together with the factory above, which
        // creates a RosterGrid.
        auto& g = static_cast<RosterGrid&>(c);
        f.Get("cellSize", g.cellSize);
        f.Get("spacing", g.spacing);
        f.Get("columns", g.columns);
        f.Get("paddingBottom", g.paddingBottom);
        f.Get("maxHeight", g.maxHeight);
        f.Get("minScale", g.minScale);
      });
}
