/*
 * Answers questions about the pointer from what the current EventSystem has recorded, and stores
 * nothing itself. The press and release queries compare frame numbers, so asking does not use them
 * up: they stay true until the frame count changes.
 */
#include "engine/ui/Input.h"

#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"

namespace engine {

glm::vec3 Input::mousePosition() { return glm::vec3(EventSystem::current().lastPointerPosition(), 0.0f); }

bool Input::GetMouseButton(int button) { return EventSystem::current().IsButtonHeld(button); }

bool Input::GetMouseButtonDown(int button) { return EventSystem::current().buttonDownFrame(button) == Time::frameCount(); }

bool Input::GetMouseButtonUp(int button) { return EventSystem::current().buttonUpFrame(button) == Time::frameCount(); }

int Input::touchCount() { return static_cast<int>(EventSystem::current().PressedFingers().size()); }

Touch Input::GetTouch(int index) {
  const auto fingers = EventSystem::current().PressedFingers();
  // A bad index gives a default Touch, whose fingerId 0 can also belong to a real finger.
  if (index < 0 || index >= static_cast<int>(fingers.size())) return {};
  const PointerEventData& d = *fingers[static_cast<std::size_t>(index)];
  return {d.pointerId, d.position, d.delta};
}

}  // namespace engine
