/*
 * Lets scene and template data create and configure canvas components by type name.
 * RegisterUIComponents pairs a factory with a reader for each name: the factory puts the component
 * on an object, and the reader then copies fields from a FieldReader into it. Absent fields leave
 * the component's own defaults, so data lists only what differs. Unknown enum names, lists of the
 * wrong length and click bindings that cannot be resolved are reported through Fail while loading,
 * not when the component is used.
 */
#include "engine/ui/UIComponents.h"

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIActions.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Matches the field's text exactly, case included, against the table. An absent field leaves `out`
// untouched; an unknown text goes to Fail together with the accepted names.
template <class E, std::size_t N>
void GetEnum(const FieldReader& f, const std::string& field, const std::array<std::pair<std::string_view, E>, N>& names,
             E& out) {
  if (!f.Has(field)) return;
  std::string text;
  f.Get(field, text);
  for (const auto& [name, value] : names)
    if (name == text) {
      out = value;
      return;
    }
  // The separator goes before every name but the first, so None and ColorTint are listed as "None,
  // ColorTint".
  std::string known;
  for (const auto& [name, value] : names) known += (known.empty() ? "" : ", ") + std::string(name);
  f.Fail(field, "unknown value '" + text + "' (one of " + known + ")");
}

// Shared by a Text's alignment and a layout group's childAlignment, so both accept the same nine
// names.
constexpr std::array<std::pair<std::string_view, TextAnchor>, 9> kAnchors{{
    {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
}};

// The order decides which field wins: stretch comes first as a preset that the explicit fields
// below can override, and the offsets come last. `v` is reused from field to field, so each setter
// runs only when its own field is present; otherwise it would receive the previous field's value.
void ReadRectTransform(RectTransform& rt, const FieldReader& f) {
  glm::vec2 v{0.0f};
  bool stretch = false;
  f.Get("stretch", stretch);
  if (stretch) {
    rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt.SetSizeDelta({0.0f, 0.0f});
  }
  // Starts from the current anchors, so data may give just one of the two. With stretch and an
  // anchorMin of [0, 0.5], the anchors become (0, 0.5) and (1, 1).
  glm::vec2 lo = rt.anchorMin(), hi = rt.anchorMax();
  f.Get("anchorMin", lo);
  f.Get("anchorMax", hi);
  rt.SetAnchors(lo, hi);
  if (f.Has("pivot")) { f.Get("pivot", v); rt.SetPivot(v); }
  if (f.Has("sizeDelta")) { f.Get("sizeDelta", v); rt.SetSizeDelta(v); }
  if (f.Has("anchoredPosition")) { f.Get("anchoredPosition", v); rt.SetAnchoredPosition(v); }
  if (f.Has("offsetMin")) { f.Get("offsetMin", v); rt.SetOffsetMin(v); }
  if (f.Has("offsetMax")) { f.Get("offsetMax", v); rt.SetOffsetMax(v); }
}

void ReadGraphic(Graphic& g, const FieldReader& f) {
  f.Get("color", g.color);
  f.Get("raycastTarget", g.raycastTarget);
}

void ReadImage(Image& image, const FieldReader& f) {
  ReadGraphic(image, f);
  // Without a path the image keeps the sprite it already has.
  if (const std::string path = f.ResourcePath("sprite"); !path.empty()) image.sprite = Resources::Load<Sprite>(path);
  GetEnum(f, "imageType",
          std::array{std::pair{std::string_view("Simple"), Image::Type::Simple},
                     std::pair{std::string_view("Sliced"), Image::Type::Sliced},
                     std::pair{std::string_view("Filled"), Image::Type::Filled}},
          image.type);
  if (f.Has("sliceBorder")) {
    std::vector<float> b;
    f.Get("sliceBorder", b);
    // Fail must not return here, as the next line indexes four elements. The order (left, bottom,
    // right, top) differs from a layout group's padding (left, right, top, bottom).
    if (b.size() != 4) f.Fail("sliceBorder", "expected four numbers: left, bottom, right, top");
    image.sliceBorder = {b[0], b[1], b[2], b[3]};
  }
  GetEnum(f, "fillMethod",
          std::array{std::pair{std::string_view("Horizontal"), Image::FillMethod::Horizontal},
                     std::pair{std::string_view("Vertical"), Image::FillMethod::Vertical},
                     std::pair{std::string_view("Radial360"), Image::FillMethod::Radial360}},
          image.fillMethod);
  f.Get("fillAmount", image.fillAmount);
  f.Get("fillOrigin", image.fillOrigin);
  f.Get("fillClockwise", image.fillClockwise);
  f.Get("preserveAspect", image.preserveAspect);
  bool nativeSize = false;
  f.Get("nativeSize", nativeSize);
  // Kept after the sprite is assigned, because the native size comes from the sprite.
  if (nativeSize) image.SetNativeSize();
}

void ReadText(Text& text, const FieldReader& f) {
  ReadGraphic(text, f);
  f.Get("text", text.text);
  f.GetInRange("fontSize", text.fontSize, 1, kMaxFontSize);
  f.Get("wrap", text.wrap);
  // Only the path is stored; unlike an image's sprite, no font is loaded while reading.
  f.Get("font", text.font);
  GetEnum(f, "alignment", kAnchors, text.alignment);
}

void ReadLayoutGroup(LayoutGroup& g, const FieldReader& f) {
  f.Get("spacing", g.spacing);
  if (f.Has("padding")) {
    std::vector<float> p;
    f.Get("padding", p);
    if (p.size() != 4) f.Fail("padding", "expected four numbers: left, right, top, bottom");
    g.padding = {p[0], p[1], p[2], p[3]};
  }
  GetEnum(f, "childAlignment", kAnchors, g.childAlignment);
}

void ReadButton(Button& button, const FieldReader& f) {
  f.Get("interactable", button.interactable);
  GetEnum(f, "transition",
          std::array{std::pair{std::string_view("None"), Selectable::Transition::None},
                     std::pair{std::string_view("ColorTint"), Selectable::Transition::ColorTint}},
          button.transition);
  f.Get("normalColor", button.colors.normalColor);
  f.Get("highlightedColor", button.colors.highlightedColor);
  f.Get("pressedColor", button.colors.pressedColor);
  f.Get("disabledColor", button.colors.disabledColor);
  // The guard keeps the button's current target when the data names none.
  if (f.Has("targetGraphic")) button.targetGraphic = f.Component<Graphic>("targetGraphic");
  if (GameObject* target = f.Object("onClick")) {
    const auto& binding = f.Raw().at("onClick");
    // The key is tested before it is indexed, so the look-up by "method" only happens when it
    // exists.
    if (!binding.contains("method") || !binding["method"].is_string())
      f.Fail("onClick", "a click binding needs a \"method\" text (\"Type.Method\")");
    const std::string method = binding["method"].get<std::string>();
    // The name is resolved now, so the action must be registered, and the receiving component
    // already be on the target object, when the button is read. A misspelt name then fails at load
    // instead of at the first click.
    const UIActions::Action* action = UIActions::Find(method);
    if (!action) f.Fail("onClick", "no action registered as '" + method + "'");
    Component* receiver = action->find(*target);
    if (!receiver) f.Fail("onClick", "object '" + target->name + "' has no component for '" + method + "'");
    // The button can outlive the receiver, so the listener holds a Ref and checks it on each
    // click; once the receiver is gone, the click does nothing. The call is copied, which frees
    // the listener from the registry's Action.
    Ref<Component> ref(receiver);
    auto call = action->call;
    button.onClick.AddPersistentListener([ref, call] {
      if (Component* c = ref.get()) call(*c);
    });
  }
}

template <class T>
ComponentRegistry::Factory UIFactory() {
  // Every canvas element has a layout rectangle; add it first, as the element needs it.
  return [](GameObject& g) -> Component* {
    RequireRectTransform(g);
    return g.AddComponent<T>();
  };
}

// Adapts a typed read function to the registry's untyped signature. The cast is unchecked: T must
// be the type, or a base of the type, that the factory registered under the same name creates.
template <class T>
ComponentRegistry::Reader Reader(void (*read)(T&, const FieldReader&)) {
  return [read](Component& c, const FieldReader& f) { read(static_cast<T&>(c), f); };
}

}  // namespace

void RegisterUIComponents() {
  // ReadImage loads sprites through Resources, so the loader has to be in place before an Image is
  // read.
  RegisterSpriteLoader();
  // Uses the same RequireRectTransform as UIFactory and returns its result, so this entry
  // configures the rectangle the other canvas elements rely on.
  ComponentRegistry::Register(
      "RectTransform", [](GameObject& g) -> Component* { return &RequireRectTransform(g); },
      Reader<RectTransform>(ReadRectTransform));
  ComponentRegistry::Register("Canvas", UIFactory<Canvas>(), [](Component& c, const FieldReader& f) {
    f.Get("sortingOrder", static_cast<Canvas&>(c).sortingOrder);
  });
  ComponentRegistry::Register("CanvasScaler", UIFactory<CanvasScaler>(), [](Component& c, const FieldReader& f) {
    auto& s = static_cast<CanvasScaler&>(c);
    GetEnum(f, "uiScaleMode",
            std::array{std::pair{std::string_view("ConstantPixelSize"), CanvasScaler::ScaleMode::ConstantPixelSize},
                       std::pair{std::string_view("ScaleWithScreenSize"), CanvasScaler::ScaleMode::ScaleWithScreenSize}},
            s.uiScaleMode);
    GetEnum(f, "screenMatchMode",
            std::array{std::pair{std::string_view("MatchWidthOrHeight"), CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
                       std::pair{std::string_view("Expand"), CanvasScaler::ScreenMatchMode::Expand}},
            s.screenMatchMode);
    f.Get("referenceResolution", s.referenceResolution);
    f.Get("matchWidthOrHeight", s.matchWidthOrHeight);
    f.Get("scaleFactor", s.scaleFactor);
  });
  ComponentRegistry::Register("CanvasGroup", UIFactory<CanvasGroup>(), [](Component& c, const FieldReader& f) {
    auto& g = static_cast<CanvasGroup&>(c);
    f.Get("alpha", g.alpha);
    f.Get("interactable", g.interactable);
    f.Get("blocksRaycasts", g.blocksRaycasts);
    f.Get("ignoreParentGroups", g.ignoreParentGroups);
  });
  ComponentRegistry::Register("Image", UIFactory<Image>(), Reader<Image>(ReadImage));
  ComponentRegistry::Register("Text", UIFactory<Text>(), Reader<Text>(ReadText));
  ComponentRegistry::Register("Button", UIFactory<Button>(), Reader<Button>(ReadButton));
  // Both directions go through the common base class, so they share one reader.
  ComponentRegistry::Register("HorizontalLayoutGroup", UIFactory<HorizontalLayoutGroup>(),
                              [](Component& c, const FieldReader& f) { ReadLayoutGroup(static_cast<LayoutGroup&>(c), f); });
  ComponentRegistry::Register("VerticalLayoutGroup", UIFactory<VerticalLayoutGroup>(),
                              [](Component& c, const FieldReader& f) { ReadLayoutGroup(static_cast<LayoutGroup&>(c), f); });
}

}  // namespace engine
