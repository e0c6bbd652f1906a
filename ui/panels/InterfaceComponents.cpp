/*
 * Ties the type names used in scene and template data to C++ components, and handler names to
 * member functions. A registration pairs a name with a reader, and the reader later copies fields
 * from a FieldReader into a freshly made component. Panels go through RegisterPanel, which reads
 * the fields shared by the UI base class before the panel's own; the other components register
 * directly. Readers run when data is loaded, so the order of registrations does not affect
 * references between components, but registration must come before loading data that uses these
 * names.
 */
#include "ui/panels/InterfaceComponents.h"

#include "engine/anim/Animation.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIActions.h"
#include "ui/panels/BackKey.h"
#include "ui/panels/GameOverUI.h"
#include "ui/panels/GameUI.h"
#include "ui/panels/MainPageUI.h"
#include "ui/panels/ScreenFeedback.h"
#include "ui/panels/SettingUI.h"
#include "ui/panels/TermText.h"
#include "ui/panels/ToastUI.h"
#include "ui/roster/BoxItemUI.h"
#include "ui/roster/MonsterBarUI.h"
#include "ui/roster/RosterGrid.h"
#include "ui/touch/Event_OnKinroEvent.h"
#include "ui/touch/JoysticksPanel.h"

#include "engine/core/Resources.h"

namespace {

using engine::FieldReader;

// Steps from the object a field names to its transform. A null object is passed on as null, so the
// caller's member ends up empty and nothing is dereferenced.
engine::Transform* Node(const FieldReader& f, const char* field) {
  engine::GameObject* go = f.Object(field);
  return go ? &go->transform() : nullptr;
}

// Loads the template whose resource path is in the field. An empty path gives null without
// complaint, so such a template may be left out; a path that yields no template is reported with
// the field name and the path, which separates a wrong path from an omitted one.
std::shared_ptr<engine::Template> TemplateField(const FieldReader& f, const char* field) {
  const std::string path = f.ResourcePath(field);
  if (path.empty()) return nullptr;
  auto loaded = engine::Resources::Load<engine::Template>(path);
  if (!loaded) f.Fail(field, "no template at '" + path + "'");
  return loaded;
}

// Fills the members that panels inherit from UI. The Has checks leave a member as constructed when
// its key is absent.
void ReadPanel(UI& ui, const FieldReader& f) {
  if (f.Has("allUI")) ui.allUI = Node(f, "allUI");
  if (f.Has("bg")) ui.bg = f.Component<engine::CanvasGroup>("bg");
}

// Registers a panel type whose reader starts with the shared UI fields, so T must derive from UI.
// The parameter is a plain function pointer: a lambda passed here must capture nothing, and
// callers have to spell out T because it cannot be deduced from a lambda.
template <class T>
void RegisterPanel(const char* type, void (*read)(T&, const FieldReader&)) {
  // The pointer is captured by value because the registered reader is called after this function
  // has returned, when the parameter no longer exists.
  engine::ComponentRegistry::Register<T>(type, [read](T& panel, const FieldReader& f) {
    ReadPanel(panel, f);
    // A panel with no fields beyond the shared ones can pass a null reader.
    if (read) read(panel, f);
  });
}

}  // namespace

// The strings are keys that data refers to, so renaming a C++ class or member does not require
// changing them, while changing a string does require changing the data. Several of these types
// also have readers in PanelComponents.cpp; a field added to one reader does not appear in the
// other.
void RegisterInterfaceComponents() {
  RegisterBackKey();
  RegisterPanel<MainPageUI>("MainPageUI", [](MainPageUI& p, const FieldReader& f) {
    if (f.Has("levelLab")) p.levelLab = f.Component<engine::Text>("levelLab");
  });
  RegisterPanel<GameUI>("GameUI", [](GameUI& p, const FieldReader& f) {
    if (f.Has("touch")) p.touch = f.Component<JoysticksPanel>("touch");
    if (f.Has("starUI")) p.starUI = Node(f, "starUI");
    if (f.Has("bar")) p.bar = f.Component<engine::Image>("bar");
    if (f.Has("errorAni")) p.errorAni = f.Component<engine::Animation>("errorAni");
  });
  RegisterPanel<GameOverUI>("GameOverUI", [](GameOverUI& p, const FieldReader& f) {
    // Both variants are looked up without a Has check, unlike levelLab or msg, so an absent key is
    // left to FieldReader::Object to handle.
    p.winNode = f.Object("winNode");
    p.loseNode = f.Object("loseNode");
  });
  RegisterPanel<SettingUI>("SettingUI", [](SettingUI& p, const FieldReader& f) {
    p.audioOnNode = f.Object("audioOnNode");
    p.audioOffNode = f.Object("audioOffNode");
    p.shakeOnNode = f.Object("shakeOnNode");
    p.shakeOffNode = f.Object("shakeOffNode");
  });
  RegisterPanel<ToastUI>("ToastUI", [](ToastUI& p, const FieldReader& f) {
    if (f.Has("msg")) p.msg = f.Component<engine::Text>("msg");
  });

  engine::ComponentRegistry::Register<MonsterBarUI>("MonsterBarUI", [](MonsterBarUI& bar, const FieldReader& f) {
    if (f.Has("barNode")) bar.barNode = Node(f, "barNode");
    // The bar itself is optional, and so are both templates, since TemplateField accepts an empty
    // path.
    bar.addBoxItemUI = TemplateField(f, "addBoxItemUI");
    bar.boxItemUI = TemplateField(f, "boxItemUI");
  });
  engine::ComponentRegistry::Register<BoxItemUI>("BoxItemUI", [](BoxItemUI& item, const FieldReader& f) {
    // The object fields of an item are looked up unconditionally, while its images, labels and
    // buttons are guarded by Has and stay unset when the key is absent.
    item.isSelectNode = f.Object("isSelectNode");
    item.boxIconNode = f.Object("boxIconNode");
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
        // This type needs the registration form with its own factory because the RectTransform has
        // to be on the object before RosterGrid is added.
        engine::RequireRectTransform(g);
        return g.AddComponent<RosterGrid>();
      },
      [](engine::Component& c, const FieldReader& f) {
        // The cast is valid because this reader is registered together with the factory above,
        // which creates a RosterGrid.
        auto& g = static_cast<RosterGrid&>(c);
        f.Get("cellSize", g.cellSize);
        f.Get("spacing", g.spacing);
        f.Get("columns", g.columns);
        f.Get("paddingBottom", g.paddingBottom);
        f.Get("maxHeight", g.maxHeight);
        f.Get("minScale", g.minScale);
      });
  engine::ComponentRegistry::Register<Event_OnKinroEvent>("Event_OnKinroEvent");
  engine::ComponentRegistry::Register<JoysticksPanel>("JoysticksPanel", [](JoysticksPanel& s, const FieldReader& f) {
    f.Get("isMove", s.isMove);
    if (f.Has("handlerbarRect")) s.handlerbarRect = f.Component<engine::RectTransform>("handlerbarRect");
    if (f.Has("barRect")) s.barRect = f.Component<engine::RectTransform>("barRect");
    if (f.Has("rectTransform")) s.rectTransform = f.Component<engine::RectTransform>("rectTransform");
    if (f.Has("mainCanvas")) s.mainCanvas = f.Component<engine::RectTransform>("mainCanvas");
  });
  engine::ComponentRegistry::Register<ButtonPressFeedback>("ButtonPressFeedback");
  engine::ComponentRegistry::Register<CrosshairFeedback>("CrosshairFeedback", [](CrosshairFeedback& c, const FieldReader& f) {
    if (f.Has("errorMark")) c.errorMark = Node(f, "errorMark");
    f.Get("beamScale", c.beamScale);
    f.Get("response", c.response);
  });
  engine::ComponentRegistry::Register<DangerFlash>("DangerFlash", [](DangerFlash& c, const FieldReader& f) {
    c.image = f.Component<engine::Image>("image");
    f.Get("time", c.time);
    f.Get("peakAlpha", c.peakAlpha);
  });
  engine::ComponentRegistry::Register<WaveBanner>("WaveBanner", [](WaveBanner& c, const FieldReader& f) {
    // Both times are in seconds. holdTime counts from the start of the banner and includes its
    // pop-in, so the banner lasts holdTime plus fadeTime: 1.0 and 0.5 give 1.5 s.
    f.Get("holdTime", c.holdTime);
    f.Get("fadeTime", c.fadeTime);
  });
  engine::ComponentRegistry::Register<LossVignette>("LossVignette", [](LossVignette& c, const FieldReader& f) {
    c.image = f.Component<engine::Image>("image");
    // The vignette watches this object and starts when it becomes active in the hierarchy.
    c.loseNode = f.Object("loseNode");
    f.Get("fadeIn", c.fadeIn);
    f.Get("peakAlpha", c.peakAlpha);
  });
  engine::ComponentRegistry::Register<CaptureBarFeedback>("CaptureBarFeedback", [](CaptureBarFeedback& c, const FieldReader& f) {
    // With no fill image the bar stays hidden, because CaptureBarFeedback treats a missing image
    // as an empty one.
    if (f.Has("fill")) c.fill = f.Component<engine::Image>("fill");
  });
  engine::ComponentRegistry::Register<TermText>("TermText", [](TermText& t, const FieldReader& f) { f.Get("term", t.term); });

  using engine::UIActions;
  // CloseMe is registered on the UI base class, the others on concrete panels. Each string has to
  // match the handler name in the button's data exactly, including unusual capitals such as those
  // in InFoClick.
  UIActions::Register<UI>("UI.CloseMe", &UI::CloseMe);
  UIActions::Register<MainPageUI>("MainPageUI.OpenSettingClick", &MainPageUI::OpenSettingClick);
  UIActions::Register<MainPageUI>("MainPageUI.StartGameClick", &MainPageUI::StartGameClick);
  UIActions::Register<SettingUI>("SettingUI.ChangeAudioClick", &SettingUI::ChangeAudioClick);
  UIActions::Register<SettingUI>("SettingUI.ChangeShakeClick", &SettingUI::ChangeShakeClick);
  UIActions::Register<SettingUI>("SettingUI.InFoClick", &SettingUI::InFoClick);
  UIActions::Register<SettingUI>("SettingUI.NextLevel", &SettingUI::NextLevel);
  UIActions::Register<SettingUI>("SettingUI.LastLevel", &SettingUI::LastLevel);
  UIActions::Register<GameOverUI>("GameOverUI.WinBackToMainClick", &GameOverUI::WinBackToMainClick);
  UIActions::Register<GameOverUI>("GameOverUI.LoseBackToMainClick", &GameOverUI::LoseBackToMainClick);
}
