#pragma once
// The one stream of pointer input. Every source (the window's mouse and fingers, the autoplay
// bot, a replay, a test) sends its events here; the stream stamps each with the current frame
// (Time::frameCount()), shows it to its listener (the recorder) and hands it to the event
// system, which turns it into canvas pointer events:
//
//   auto& stream = engine::PointerStream::current();
//   stream.Down(0, {270, 480});          // a finger goes down in the middle of the screen
//   stream.Move(0, {300, 480});
//   stream.Up(0, {300, 480});
//
// While a replay plays, the stream is closed to live input: events sent through Down, Move, Up
// and Send are dropped (and not recorded), and only Replay() reaches the event system, so a
// stray mouse movement over the window cannot change a replayed game.
//
// Main thread only. Engine::Reset clears the listener and reopens the stream.
#include "engine/input/PointerEvent.h"

#include <functional>
#include <memory>

namespace engine {

class EventSystem;

class PointerStream {
 public:
  /// The engine instance's stream (freed by Engine::Shutdown).
  static PointerStream& current();

  using Listener = std::function<void(const PointerEvent&)>;

  /// Live input: stamps the frame, then as Deliver. Returns false when dropped (a replay plays).
  bool Down(int pointerId, glm::vec2 position, int button = 0);
  bool Move(int pointerId, glm::vec2 position);
  bool Up(int pointerId, glm::vec2 position);
  /// The system took the press away (see PointerEvent): ends it without a click.
  bool Cancel(int pointerId, glm::vec2 position);
  /// Live input to a given event system (the window hands over the one it was pumped with).
  bool Send(PointerEvent event, EventSystem& events);
  /// Replayed input: the event keeps its recorded frame and reaches the event system even
  /// while live input is closed.
  void Replay(const PointerEvent& event);

  /// Called with every event that reaches the event system, before it does. One listener at a
  /// time; an empty function removes it.
  void SetListener(Listener listener) { listener_ = std::move(listener); }
  /// Closes (true) or reopens (false) the stream to live input.
  void SetLiveInputClosed(bool closed) { liveClosed_ = closed; }
  bool liveInputClosed() const { return liveClosed_; }

  /// Forgets the listener and reopens the stream.
  void Reset();

  /// Expires when the stream is freed (with the engine instance): what attached itself to the
  /// stream checks it before it lets go.
  std::weak_ptr<const void> lifeToken() const { return life_; }

 private:
  void Deliver(const PointerEvent& event, EventSystem& events);

  Listener listener_;
  bool liveClosed_ = false;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace engine
