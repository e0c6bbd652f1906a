/*
 * Sizes canvases to the screen and flattens their object trees into lists of graphics in drawing
 * order. ScreenCanvases takes the outermost live canvases from a shared registry, which OnEnable
 * and OnDisable maintain, then sorts and refreshes them. CollectElements walks one canvas, passing
 * the group state down and bringing rectangles and layouts up to date before their matrices are
 * read. It does not refresh the canvas itself, so the size it works with is the one from the last
 * Refresh.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Canvas::Awake() {
  RequireRectTransform(gameObject());
  Refresh();
}

void Canvas::Refresh() {
  const glm::vec2 screen{static_cast<float>(Device::screenWidth()), static_cast<float>(Device::screenHeight())};
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  const float scale = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.0f;
  // appliedScreen_ starts at -1, so the first call gets past this test; later calls stop here
  // until the screen or the scale changes.
  if (screen == appliedScreen_ && scale == scale_) return;
  appliedScreen_ = screen;
  scale_ = scale;
  RectTransform& root = RequireRectTransform(gameObject());
  root.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  root.SetPivot({0.5f, 0.5f});
  transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  transform().SetLocalScale(glm::vec3(scale));
  root.SetAnchoredPosition3D({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
  // Dividing by the scale offsets the local scale set above: a 2160 x 3840 screen at scale 2 gets
  // a 1080 x 1920 rectangle centred on pixel (1080, 1920).
  root.SetSizeDelta(screen / scale);
}

namespace {

// The canvases between OnEnable and OnDisable, in the order they were enabled.
class CanvasRegistry final : public EngineSystem {
 public:
  CanvasRegistry() : EngineSystem(FramePhase::None) {}
  void Reset() override { enabled.clear(); }
  void OnObjectDestroyed(Object& object) override { Remove(&object); }
  void Remove(const void* canvas) { std::erase(enabled, canvas); }
  std::vector<Canvas*> enabled;
};

CanvasRegistry& Registry() { return Engine::System<CanvasRegistry>(); }

// Testing activeSelf is enough, because the walk starts at an object active in the hierarchy and
// never descends through an inactive one.
void Collect(const GameObject& object, GroupState inherited, std::vector<Canvas::Element>& out) {
  if (!object.activeSelf() || object.IsDestroyPending()) return;
  const Transform& t = object.transform();
  const LayoutGroup* layout = nullptr;
  for (const auto& component : object.components()) {
    if (const auto* rt = ComponentCast<const RectTransform>(component.get())) {
      if (!rt->IsDestroyPending()) rt->SyncWithParent();
      break;
    }
  }
  // The Transform's cached world matrix: the same product of local matrices, canvas down.
  const glm::mat4& toScreen = t.localToWorldMatrix();
  const GroupState state = ApplyGroups(object, inherited);
  for (const auto& component : object.components()) {
    const Component* c = component.get();
    if (const auto* graphic = ComponentCast<const Graphic>(c)) {
      if (!graphic->enabled() || graphic->IsDestroyPending()) continue;
      out.push_back({graphic, toScreen, state.alpha, state.blocksRaycasts, state.interactable});
    } else if (!layout) {
      if (const auto* group = ComponentCast<const LayoutGroup>(c); group && !group->IsDestroyPending()) layout = group;
    }
  }
  // Runs before the recursion, so the children's matrices are read after they have been placed.
  // Only the first layout group not being destroyed counts; if it is disabled, no layout is
  // applied.
  if (layout && layout->enabled()) layout->ApplyLayout();
  for (int i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i)->gameObject(), state, out);
}

bool InPersistentScene(const Canvas& canvas) {
  return canvas.gameObject().scene() == &SceneManager::PersistentScene();
}

}  // namespace

void Canvas::OnEnable() {
  std::vector<Canvas*>& enabled = Registry().enabled;
  // The search keeps a canvas from being listed, and so drawn, twice.
  if (std::find(enabled.begin(), enabled.end(), this) == enabled.end()) enabled.push_back(this);
}

void Canvas::OnDisable() { Registry().Remove(this); }

// Appends to out without clearing it.
void Canvas::CollectElements(std::vector<Element>& out) const {
  const GameObject& root = gameObject();
  if (!root.activeInHierarchy()) return;
  const Transform* parent = transform().parent();
  // Starts at the parent because Collect applies the root's own groups; counting them here too
  // would turn an alpha of 0.5 into 0.25.
  const GroupState inherited = parent ? GroupStateAt(parent->gameObject()) : GroupState{};
  Collect(root, inherited, out);
}

void Canvas::ScreenCanvases(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* canvas : Registry().enabled) {
    if (!canvas->enabled() || canvas->IsDestroyPending() || !canvas->gameObject().activeInHierarchy()) continue;
    // Searching from the parent keeps the canvas from finding itself.
    const Transform* parent = canvas->transform().parent();
    if (parent && parent->gameObject().GetComponentInParent<Canvas>()) continue;  // drawn by the outer canvas
    out.push_back(canvas);
  }
  // Creation order is instance-id order; std::sort on a total order needs no buffer.
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    const bool pa = InPersistentScene(*a), pb = InPersistentScene(*b);
    // At equal sortingOrder the canvas outside the persistent scene sorts first, so the persistent
    // one is drawn over it.
    if (pa != pb) return pb;
    return a->GetInstanceID() < b->GetInstanceID();
  });
  for (Canvas* canvas : out) canvas->Refresh();
}

std::vector<Canvas*> Canvas::ScreenCanvases() {
  std::vector<Canvas*> canvases;
  ScreenCanvases(canvases);
  return canvases;
}

}  // namespace engine
