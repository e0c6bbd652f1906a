/*
 * Keeps one Pointer per id and turns each fed position into hover, press, drag and click calls on
 * scene objects. A new position goes through Move first, which sets the delta, the current raycast
 * and the hover chain that Press, Drag and Release then rely on. Hit tests read a list of screen
 * quads that Targets rebuilds from the canvases when its stamp no longer matches. Handlers run in
 * the middle of these steps and may destroy objects or feed more input, so objects are held
 * through Ref and Release looks its pointer up again.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Device.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/SceneRevision.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {

using namespace ExecuteEvents;

// The instance's event system. Engine::Reset drops every pointer with the scene it pointed into.
class EventSystemHolder final : public EngineSystem {
 public:
  EventSystemHolder() : EngineSystem(FramePhase::None) {}
  void Reset() override { events.Clear(); }
  EventSystem events;
};

GameObject* ParentOf(GameObject* g) {
  Transform* parent = g->transform().parent();
  return parent ? &parent->gameObject() : nullptr;
}

bool IsAncestorOrSelf(GameObject* ancestor, GameObject* g) {
  for (; g; g = ParentOf(g))
    if (g == ancestor) return true;
  return false;
}

// Climbs from a and returns the first object that also contains b, which is the deepest one they
// share. It is a itself when b lies below a, and nullptr when the two are in separate trees.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (GameObject* g = a; g; g = ParentOf(g))
    if (IsAncestorOrSelf(g, b)) return g;
  return nullptr;
}

bool ShouldStartDrag(const PointerEventData& d, int threshold) {
  if (!d.useDragThreshold) return true;
  const glm::vec2 moved = d.pressPosition - d.position;
  // Compares squares to avoid a root. The distance is measured from the press, not from the last
  // move: with a threshold of 10, an offset of (6, 8) gives 36 + 64 = 100 and starts the drag.
  return glm::dot(moved, moved) >= static_cast<float>(threshold) * static_cast<float>(threshold);
}

int ButtonIndex(PointerEventData::InputButton b) { return static_cast<int>(b); }

}  // namespace

EventSystem& EventSystem::current() { return Engine::System<EventSystemHolder>().events; }

void EventSystem::Clear() {
  pointers_.clear();
  lastPosition_ = glm::vec2(0.0f);
  // Frame -1 stands for a button that has not been pressed or released yet. pixelDragThreshold is
  // a setting and keeps its value.
  std::fill(std::begin(downFrame_), std::end(downFrame_), -1);
  std::fill(std::begin(upFrame_), std::end(upFrame_), -1);
}

// Holds everything the gathered corners depend on. The frame count is part of it, so a list is not
// reused in a later frame even if no revision moved.
EventSystem::Stamp EventSystem::Now() {
  return {revision::hierarchy, revision::poses, revision::layout, Time::frameCount(), Device::screenWidth(),
          Device::screenHeight()};
}

const std::vector<EventSystem::Target>& EventSystem::Targets() const {
  if (gathered_ == Now()) return targets_;
  targets_.clear();
  Canvas::ScreenCanvases(canvases_);
  // Canvases and their elements both come back to front, so both are walked in reverse; the first
  // quad that contains a point is then the topmost.
  for (auto canvas = canvases_.rbegin(); canvas != canvases_.rend(); ++canvas) {
    elements_.clear();
    (*canvas)->CollectElements(elements_);
    for (auto e = elements_.rbegin(); e != elements_.rend(); ++e) {
      if (!e->graphic->raycastTarget || !e->blocksRaycasts) continue;
      std::array<glm::vec3, 4> corners = e->graphic->rectTransform().GetLocalCorners();
      for (glm::vec3& c : corners) c = glm::vec3(e->localToScreen * glm::vec4(c, 1.0f));
      targets_.push_back({&e->graphic->gameObject(), corners});
    }
  }
  elements_.clear();
  canvases_.clear();
  // Stamped after gathering: bringing layouts up to date on the way moves the revisions.
  gathered_ = Now();
  return targets_;
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPosition) const {
  std::vector<RaycastResult> hits;
  for (const Target& target : Targets())
    if (PointInQuad(target.corners, screenPosition)) hits.push_back({Ref<GameObject>(target.object), screenPosition});
  return hits;
}

GameObject* EventSystem::TopmostAt(glm::vec2 screenPosition) const {
  for (const Target& target : Targets())
    if (PointInQuad(target.corners, screenPosition)) return target.object;
  return nullptr;
}

GameObject* EventSystem::RaycastTopmost(glm::vec2 screenPosition) const { return TopmostAt(screenPosition); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  return it != pointers_.end() && static_cast<bool>(it->second.data.pointerEnter);
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

bool EventSystem::IsButtonHeld(int button) const {
  for (const auto& [id, p] : pointers_)
    if (p.pressed && ButtonIndex(p.data.button) == button) return true;
  return false;
}

// A button outside 0 to 2 gives -1, the same answer as one never pressed.
int EventSystem::buttonDownFrame(int button) const { return button >= 0 && button < 3 ? downFrame_[button] : -1; }
int EventSystem::buttonUpFrame(int button) const { return button >= 0 && button < 3 ? upFrame_[button] : -1; }

// The map is ordered by id, so the fingers come out in ascending order. The pointers refer into
// the map and end with the finger's entry, which Release erases.
std::vector<const PointerEventData*> EventSystem::PressedFingers() const {
  std::vector<const PointerEventData*> fingers;
  for (const auto& [id, p] : pointers_)
    if (id >= 0 && p.pressed) fingers.push_back(&p.data);
  return fingers;
}

// References into a std::map survive insertions, so the result stays valid until this pointer's
// own entry is erased.
EventSystem::Pointer& EventSystem::Acquire(int pointerId, glm::vec2 position) {
  auto [it, inserted] = pointers_.try_emplace(pointerId);
  if (inserted) {
    it->second.data.pointerId = pointerId;
    it->second.data.position = position;  // a new pointer has not moved yet
  }
  return it->second;
}

void EventSystem::PointerDown(int pointerId, glm::vec2 screenPosition, int button) {
  Pointer* p = &Acquire(pointerId, screenPosition);
  if (p->pressed) {
    // The release of an earlier press never came: finish it where the pointer was.
    Release(*p);
    // Release erases a finger's entry, which leaves p dangling, so it is fetched or created again.
    p = &Acquire(pointerId, screenPosition);
  }
  Move(*p, screenPosition);
  // The clamp keeps the button a valid index into downFrame_ and upFrame_; a button of 5 counts as
  // 2.
  Press(*p, std::clamp(button, 0, 2));
}

void EventSystem::PointerMove(int pointerId, glm::vec2 screenPosition) {
  Pointer& p = Acquire(pointerId, screenPosition);
  Move(p, screenPosition);
  if (p.pressed) Drag(p);
}

void EventSystem::PointerUp(int pointerId, glm::vec2 screenPosition) {
  const auto it = pointers_.find(pointerId);
  // A release without a press is ignored, so a finger already ended by PointerCancel gets no
  // second up event.
  if (it == pointers_.end() || !it->second.pressed) return;
  Pointer& p = it->second;
  // A release at a new place counts as a last move, so the drag and the raycast reach the final
  // position before the click is decided.
  if (screenPosition != p.data.position) {
    Move(p, screenPosition);
    Drag(p);
  } else {
    p.data.delta = glm::vec2(0.0f);
  }
  Release(p);
}

void EventSystem::PointerCancel(int pointerId) {
  const auto it = pointers_.find(pointerId);
  if (it == pointers_.end() || !it->second.pressed) return;
  Pointer& p = it->second;
  p.data.delta = glm::vec2(0.0f);
  // Both flags must be set before Release, which sends the up and end-drag events and decides on
  // the click.
  p.data.eligibleForClick = false;
  p.data.canceled = true;
  Release(p);
  // A mouse pointer stays known (it keeps hovering): its next press is an ordinary one.
  if (const auto again = pointers_.find(pointerId); again != pointers_.end()) again->second.data.canceled = false;
}

void EventSystem::Move(Pointer& pointer, glm::vec2 position) {
  PointerEventData& d = pointer.data;
  // Taken before the old position is overwritten.
  d.delta = position - d.position;
  d.position = position;
  lastPosition_ = position;
  GameObject* hit = TopmostAt(position);
  d.pointerCurrentRaycast = hit ? RaycastResult{Ref<GameObject>(hit), position} : RaycastResult{};
  UpdateHover(d, d.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::Press(Pointer& pointer, int button) {
  PointerEventData& d = pointer.data;
  // Handlers may free objects (DestroyImmediate): hold everything through Refs.
  const Ref<GameObject> over = d.pointerCurrentRaycast.gameObject;
  pointer.pressed = true;
  d.button = static_cast<PointerEventData::InputButton>(button);
  d.delta = glm::vec2(0.0f);
  d.dragging = false;
  d.eligibleForClick = true;
  // Set before the down handler runs, so a handler that clears it makes the drag begin with the
  // first movement.
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  downFrame_[button] = Time::frameCount();

  Ref<GameObject> pressed = GetEventHandler<IPointerDownHandler>(over.get());
  if (pressed) {
    Execute<IPointerDownHandler>(pressed.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  } else {
    // Without a down handler the click handler takes the press, so that Release can still match it
    // and send the click.
    pressed = GetEventHandler<IPointerClickHandler>(over.get());
  }
  const float now = Time::time();
  // Times run from press to press. Presses on one object at 1.0 s and 1.2 s count 1 and 2; another
  // at 1.6 s comes 0.4 s later and starts again at 1.
  if (pressed && pressed.get() == pointer.lastPress.get() && now - d.clickTime < 0.3f) {
    ++d.clickCount;
  } else {
    d.clickCount = 1;
  }
  d.clickTime = now;
  d.pointerPress = pressed;
  d.rawPointerPress = over;
  d.pointerDrag = GetEventHandler<IDragHandler>(over.get());
}

void EventSystem::Drag(Pointer& pointer) {
  PointerEventData& d = pointer.data;
  if (!d.IsPointerMoving() || !d.pointerDrag) return;
  if (!d.dragging && ShouldStartDrag(d, pixelDragThreshold)) {
    Execute<IBeginDragHandler>(d.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
  }
  if (!d.dragging) return;
  // When one object takes both the press and the drag, it keeps the press, and a release over it
  // still clicks after the drag.
  if (d.pointerPress.get() != d.pointerDrag.get()) {
    // The drag takes the press away from the object it went down on.
    Execute<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(Pointer& pointer) {
  PointerEventData& d = pointer.data;
  const int id = d.pointerId;
  upFrame_[ButtonIndex(d.button)] = Time::frameCount();
  Execute<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // Looked up from what is under the pointer now. Pressing a button's label and releasing on its
  // background still clicks, since both lead up to the same handler.
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject.get());
  if (d.pointerPress && d.pointerPress.get() == clickHandler && d.eligibleForClick)
    Execute<IPointerClickHandler>(d.pointerPress.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  if (d.pointerDrag && d.dragging)
    Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });

  // Handlers may have fed this event system; look the pointer up again.
  const auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  p.pressed = false;
  // Saved before pointerPress is cleared, for the next press to compare with. If a drag took the
  // press away this is null, and the count starts again at 1.
  p.lastPress = p.data.pointerPress;
  p.data.eligibleForClick = false;
  p.data.pointerPress = nullptr;
  p.data.rawPointerPress = nullptr;
  p.data.pointerDrag = nullptr;
  p.data.dragging = false;
  if (id >= 0) {
    // A lifted finger is no longer anywhere.
    UpdateHover(p.data, nullptr);
    // Erased by id, because an exit handler run just above may already have removed the entry.
    pointers_.erase(id);
  }
}

namespace {

// The objects from `from` up to, but not including, `stop`.
std::vector<Ref<GameObject>> ChainBelow(GameObject* from, GameObject* stop) {
  std::vector<Ref<GameObject>> chain;
  // A null stop lets the chain run up to the root. The order is innermost first.
  for (GameObject* g = from; g && g != stop; g = ParentOf(g)) chain.emplace_back(g);
  return chain;
}

}  // namespace

// Moves the hover from the old object to newEnter, sending exits before enters. Going from one
// button to another in the same panel exits the first and enters the second, while the panel,
// their common ancestor, hears nothing.
void EventSystem::UpdateHover(PointerEventData& d, GameObject* newEnter) {
  const Ref<GameObject> entering = newEnter;
  if (!newEnter || !d.pointerEnter) {
    // Works on a copy, with the list already emptied, so handlers that change the hover state do
    // not disturb the loop.
    const auto hovered = d.hovered;
    d.hovered.clear();
    for (const Ref<GameObject>& h : hovered)
      Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
    if (!entering) {
      d.pointerEnter = nullptr;
      return;
    }
  }
  if (d.pointerEnter.get() == entering.get()) return;
  GameObject* common = CommonRoot(d.pointerEnter.get(), entering.get());
  // Both chains are fixed before any handler runs, since a handler may reparent or free objects on
  // the way.
  const auto leaving = ChainBelow(d.pointerEnter.get(), common);
  const auto arriving = ChainBelow(entering.get(), common);
  for (const Ref<GameObject>& g : leaving) {
    std::erase_if(d.hovered, [&](const Ref<GameObject>& h) { return h.get() == g.get() || !h; });
    Execute<IPointerExitHandler>(g.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
  }
  // Changed between the two loops: exit handlers still see the old object in pointerEnter, enter
  // handlers the new one.
  d.pointerEnter = entering;
  for (const Ref<GameObject>& g : arriving) {
    // An earlier handler may have freed this object.
    if (!g) continue;
    d.hovered.push_back(g);
    Execute<IPointerEnterHandler>(g.get(), [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
  }
}

}  // namespace engine
