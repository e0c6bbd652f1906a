/*
 * Connects names in scene and template data to panels, screen effects and button handlers. Each
 * component name gets a reader, or none if it has nothing to configure, that moves fields from a
 * FieldReader into the component. Types derived from UI are registered through RegisterPanel,
 * which adds the shared fields; effects and helpers go straight to the ComponentRegistry. The
 * handler names at the end let button data call panel methods without the engine knowing the panel
 * classes.
 */
#include "ui/panels/PanelComponents.h"

#include "engine/anim/Animation.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIActions.h"
#include "ui/panels/BackKey.h"
#include "ui/panels/GameOverUI.h"
#include "ui/panels/GameUI.h"
#include "ui/panels/HintCoach.h"
#include "ui/panels/LevelReport.h"
#include "ui/panels/MainPageUI.h"
#include "ui/panels/ScreenFeedback.h"
#include "ui/panels/SettingUI.h"
#include "ui/panels/TermText.h"
#include "ui/panels/ThreatDisplay.h"
#include "ui/panels/ToastUI.h"
#include "ui/touch/JoysticksPanel.h"

#include "engine/core/Resources.h"

namespace {

using engine::FieldReader;

// Reads the two members declared by the UI base. An absent key leaves the member untouched, so a
// panel may lack either one.
void ReadPanel(UI& ui, const FieldReader& f) {
  if (f.Has("allUI")) ui.allUI = f.Node("allUI");
  if (f.Has("bg")) ui.bg = f.Component<engine::CanvasGroup>("bg");
}

// Wraps a panel's own reader so that the shared fields come first. T has to derive from UI and
// must be named by the caller, and the reader has to be a function or a lambda without captures,
// because it is stored as a function pointer.
template <class T>
void RegisterPanel(const char* type, void (*read)(T&, const FieldReader&)) {
  // Captures the pointer by copy: the registry calls this lambda long after the parameter has
  // gone.
  engine::ComponentRegistry::Register<T>(type, [read](T& panel, const FieldReader& f) {
    ReadPanel(panel, f);
    if (read) read(panel, f);
  });
}

}  // namespace

void RegisterPanelComponents() {
  RegisterBackKey();
  RegisterPanel<MainPageUI>("MainPageUI", [](MainPageUI& p, const FieldReader& f) {
    if (f.Has("levelLab")) p.levelLab = f.Component<engine::Text>("levelLab");
  });
  RegisterPanel<GameUI>("GameUI", [](GameUI& p, const FieldReader& f) {
    // The field refers to a JoysticksPanel, a type registered by RegisterInterfaceComponents and
    // not here.
    if (f.Has("touch")) p.touch = f.Component<JoysticksPanel>("touch");
    if (f.Has("starUI")) p.starUI = f.Node("starUI");
    if (f.Has("bar")) p.bar = f.Component<engine::Image>("bar");
    if (f.Has("errorAni")) p.errorAni = f.Component<engine::Animation>("errorAni");
  });
  RegisterPanel<GameOverUI>("GameOverUI", [](GameOverUI& p, const FieldReader& f) {
    // No Has check here: a game-over panel is expected to name both variants, and GameOverUI's
    // loss node is also a natural target for the vignette's loseNode below.
    p.winNode = f.Object("winNode");
    p.loseNode = f.Object("loseNode");
  });
  engine::ComponentRegistry::Register<LevelReport>("LevelReport", [](LevelReport& r, const FieldReader& f) {
    // LevelReport is a plain Behaviour and not a UI, so it registers directly and gets no allUI or
    // bg. Its seven widgets are looked up unconditionally, although LevelReport::Show copes with
    // empty references.
    r.levelLab = f.Component<engine::Text>("levelLab");
    r.statsLab = f.Component<engine::Text>("statsLab");
    r.winPortrait = f.Component<engine::Image>("winPortrait");
    r.heroLab = f.Component<engine::Text>("heroLab");
    r.reasonLab = f.Component<engine::Text>("reasonLab");
    r.losePortrait = f.Component<engine::Image>("losePortrait");
    r.tipLab = f.Component<engine::Text>("tipLab");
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

  engine::ComponentRegistry::Register<ButtonPressFeedback>("ButtonPressFeedback");
  engine::ComponentRegistry::Register<CrosshairFeedback>("CrosshairFeedback", [](CrosshairFeedback& c, const FieldReader& f) {
    if (f.Has("errorMark")) c.errorMark = f.Node("errorMark");
    f.Get("beamScale", c.beamScale);
    // Alpha the crosshair fades toward while the player holds no box or the box is in flight; with
    // a box ready it returns to 1.
    f.Get("noBoxAlpha", c.noBoxAlpha);
    f.Get("response", c.response);
  });
  engine::ComponentRegistry::Register<DangerFlash>("DangerFlash", [](DangerFlash& c, const FieldReader& f) {
    c.image = f.Component<engine::Image>("image");
    // Length of one flash in seconds. The first 15% is the rise, so 0.4 gives 0.06 s up and 0.34 s
    // down.
    f.Get("time", c.time);
    f.Get("peakAlpha", c.peakAlpha);
  });
  engine::ComponentRegistry::Register<WaveBanner>("WaveBanner", [](WaveBanner& c, const FieldReader& f) {
    f.Get("holdTime", c.holdTime);
    f.Get("fadeTime", c.fadeTime);
  });
  engine::ComponentRegistry::Register<LossVignette>("LossVignette", [](LossVignette& c, const FieldReader& f) {
    c.image = f.Component<engine::Image>("image");
    // The effect polls this object's active state each frame, so it needs no call from the
    // game-over panel.
    c.loseNode = f.Object("loseNode");
    f.Get("fadeIn", c.fadeIn);
    f.Get("peakAlpha", c.peakAlpha);
  });
  engine::ComponentRegistry::Register<CaptureBarFeedback>("CaptureBarFeedback", [](CaptureBarFeedback& c, const FieldReader& f) {
    if (f.Has("fill")) c.fill = f.Component<engine::Image>("fill");
  });
  engine::ComponentRegistry::Register<HintCoach>("HintCoach", [](HintCoach& c, const FieldReader& f) {
    // Of the four references only the crosshair is guarded by Has; label, hand and touchArea are
    // looked up whether or not the key is there.
    c.label = f.Component<engine::Text>("label");
    c.hand = f.Node("hand");
    c.touchArea = f.Object("touchArea");
    if (f.Has("crosshair")) c.crosshair = f.Node("crosshair");
    // Both values are in seconds and overwrite the defaults declared in HintCoach.h, 0.9 for
    // idleBeam and 0.25 for fadeTime.
    f.Get("idleBeam", c.idleBeam);
    f.Get("fadeTime", c.fadeTime);
  });
  engine::ComponentRegistry::Register<StrikeWarning>("StrikeWarning",
                                                     [](StrikeWarning& c, const FieldReader& f) { f.Get("lead", c.lead); });
  engine::ComponentRegistry::Register<EdgeArrows>("EdgeArrows",
                                                  [](EdgeArrows& c, const FieldReader& f) { f.Get("margin", c.margin); });
  engine::ComponentRegistry::Register<TermText>("TermText", [](TermText& t, const FieldReader& f) { f.Get("term", t.term); });

  using engine::UIActions;
  // Handlers are found by these strings, so they must stay in step with the button data when a
  // method is renamed. The first one is taken from the base class because CloseMe is addressed
  // through UI.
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
