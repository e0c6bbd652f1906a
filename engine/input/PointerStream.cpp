/*
 * Turns pointer input into calls on the event system along two paths that meet in Deliver. Live
 * input goes through Send, which drops it while the stream is closed and otherwise stamps the
 * current frame. Replay does neither, so a recorded event keeps its own frame. The action names
 * and their parser give the same events a text form.
 */
#include "engine/input/PointerStream.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"

namespace engine {

std::string_view PointerActionName(PointerAction action) {
  switch (action) {
    case PointerAction::Down: return "down";
    case PointerAction::Move: return "move";
    case PointerAction::Up: return "up";
    case PointerAction::Cancel: return "cancel";
  }
  return "?";
}

// Matches against PointerActionName, so both directions share one spelling; a new action must also
// join this list. `action` stays untouched when nothing matches.
bool ParsePointerAction(std::string_view name, PointerAction& action) {
  for (PointerAction a : {PointerAction::Down, PointerAction::Move, PointerAction::Up, PointerAction::Cancel}) {
    if (name == PointerActionName(a)) {
      action = a;
      return true;
    }
  }
  return false;
}

namespace {

// The instance's stream, held by an engine system that does nothing per frame but Reset.
class PointerStreamHolder final : public EngineSystem {
 public:
  PointerStreamHolder() : EngineSystem(FramePhase::None) {}
  void Reset() override { stream.Reset(); }
  PointerStream stream;
};

}  // namespace

PointerStream& PointerStream::current() { return Engine::System<PointerStreamHolder>().stream; }

bool PointerStream::Down(int pointerId, glm::vec2 position, int button) {
  // Frame 0 is a placeholder that Send overwrites.
  return Send({0, PointerAction::Down, pointerId, position, button}, EventSystem::current());
}

bool PointerStream::Move(int pointerId, glm::vec2 position) {
  return Send({0, PointerAction::Move, pointerId, position, 0}, EventSystem::current());
}

bool PointerStream::Up(int pointerId, glm::vec2 position) {
  return Send({0, PointerAction::Up, pointerId, position, 0}, EventSystem::current());
}

bool PointerStream::Cancel(int pointerId, glm::vec2 position) {
  return Send({0, PointerAction::Cancel, pointerId, position, 0}, EventSystem::current());
}

bool PointerStream::Send(PointerEvent event, EventSystem& events) {
  if (liveClosed_) return false;
  event.frame = Time::frameCount();
  Deliver(event, events);
  return true;
}

void PointerStream::Replay(const PointerEvent& event) { Deliver(event, EventSystem::current()); }

void PointerStream::Deliver(const PointerEvent& event, EventSystem& events) {
  // Runs before the event system, so the listener has the event before it takes effect.
  if (listener_) listener_(event);
  switch (event.action) {
    case PointerAction::Down: events.PointerDown(event.pointerId, event.position, event.button); break;
    case PointerAction::Move: events.PointerMove(event.pointerId, event.position); break;
    case PointerAction::Up: events.PointerUp(event.pointerId, event.position); break;
    // The position reaches only the listener; the press is ended by pointer id alone.
    case PointerAction::Cancel: events.PointerCancel(event.pointerId); break;
  }
}

// Leaves life_ alone: the stream lives on, so tokens handed out by lifeToken() do not expire here.
void PointerStream::Reset() {
  listener_ = {};
  liveClosed_ = false;
}

}  // namespace engine
