/*
 * Fits a canvas's root rectangle to the screen and flattens the tree below it into a back-to-front
 * list of graphics, each with its screen matrix and group state. ScreenCanvases refreshes the
 * outermost canvases before returning them; CollectElements does not resize its canvas, so it
 * relies on an earlier Refresh.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Device.h"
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
  // appliedScreen_ starts at -1, so the first call gets past this test. Later edits to the root
  // rectangle stay until the screen or the scale changes.
  if (screen == appliedScreen_ && scale == scale_) return;
  appliedScreen_ = screen;
  scale_ = scale;
  RectTransform& root = RequireRectTransform(gameObject());
  root.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  root.SetPivot({0.5f, 0.5f});
  transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  transform().SetLocalScale(glm::vec3(scale));
  root.SetAnchoredPosition3D({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
  // The size is in canvas units: a 540 x 960 screen at scale 0.5 gives 1080 x 1920 units, centred
  // at pixel (270, 480).
  root.SetSizeDelta(screen / scale);
}

namespace {

glm::mat4 LocalMatrix(const Transform& t) {
  // The rightmost factor acts first: scale, then rotation, then translation.
  return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(glm::mat4(1.0f), t.localScale());
}

void Collect(const GameObject& object, const glm::mat4& parentToScreen, GroupState inherited,
             std::vector<Canvas::Element>& out) {
  if (!object.activeSelf() || object.IsDestroyPending()) return;
  // Has to come before LocalMatrix, which reads the position that a change in the parent's
  // rectangle may have made stale.
  if (const RectTransform* rt = object.GetComponent<RectTransform>()) rt->SyncWithParent();
  const glm::mat4 toScreen = parentToScreen * LocalMatrix(object.transform());
  const GroupState state = ApplyGroups(object, inherited);
  for (const auto& component : object.components()) {
    const auto* graphic = dynamic_cast<const Graphic*>(component.get());
    if (!graphic || !graphic->enabled() || graphic->IsDestroyPending()) continue;
    out.push_back({graphic, toScreen, state.alpha, state.blocksRaycasts, state.interactable});
  }
  // The layout runs before the descent so that the children's matrices are built from the
  // positions it gives them.
  if (const LayoutGroup* layout = object.GetComponent<LayoutGroup>(); layout && layout->enabled()) layout->ApplyLayout();
  const Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i)->gameObject(), toScreen, state, out);
}

}  // namespace

void Canvas::CollectElements(std::vector<Element>& out) const {
  const GameObject& root = gameObject();
  // Collect tests activeSelf from this object downwards, so inactive ancestors have to be caught
  // here. Their transform and groups are likewise folded in before the walk. Results are appended
  // to `out`, which is not cleared.
  if (!root.activeInHierarchy()) return;
  const Transform* parent = transform().parent();
  const glm::mat4 parentToScreen = parent ? parent->localToWorldMatrix() : glm::mat4(1.0f);
  const GroupState inherited = parent ? GroupStateAt(parent->gameObject()) : GroupState{};
  Collect(root, parentToScreen, inherited, out);
}

std::vector<Canvas*> Canvas::ScreenCanvases() {
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : FindObjectsOfType<Canvas>()) {
    if (!canvas->enabled()) continue;
    const Transform* parent = canvas->transform().parent();
    if (parent && parent->gameObject().GetComponentInParent<Canvas>()) continue;  // drawn by the outer canvas
    canvas->Refresh();
    canvases.push_back(canvas);
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

}  // namespace engine
