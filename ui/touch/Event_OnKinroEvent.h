#pragma once
// Event_OnKinroEvent: a relay for the canvas's pointer events. Sitting on a scene object, it
// receives the eight pointer events the event system sends to that object and hands each one
// to the handlers subscribed to its list, in the order they were added. A component that
// wants the events of another object (the touch panel listening on its parent) subscribes
// through the relay instead of sitting on that object itself:
//
//   auto* relay = Event_OnKinroEvent::Add(parentObject);
//   auto id = relay->OnDragEvent.Add([this](engine::PointerEventData& e) { OnDrag(e); });
//   relay->OnDragEvent.Remove(id);
//
// An event whose list is empty is received and dropped. Lists are walked over a copy, so a
// handler that subscribes or unsubscribes changes the next event, not this one.
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

#include <cstdint>
#include <functional>
#include <vector>

/// One list of pointer-event handlers.
class PointerHandlerList {
 public:
  using Handler = std::function<void(engine::PointerEventData&)>;
  using HandlerId = std::uint64_t;

  /// Appends a handler; the id takes it out again.
  HandlerId Add(Handler handler);
  /// Returns whether the handler was in the list.
  bool Remove(HandlerId id);
  bool empty() const { return count() == 0; }
  int count() const;
  /// Calls the handlers that were in the list when the call began, in order, also those a
  /// handler removes meanwhile; handlers added meanwhile wait for the next call. Nothing is
  /// copied, so an event allocates nothing.
  void Invoke(engine::PointerEventData& eventData) const;

 private:
  struct Entry {
    HandlerId id;
    Handler handler;
    bool removed = false;  // taken out during an Invoke; dropped when it ends
  };
  void Settle() const;
  mutable std::vector<Entry> handlers_;
  mutable std::vector<Entry> added_;  // added during an Invoke; joins the list when it ends
  mutable int invoking_ = 0;
  HandlerId nextId_ = 1;
};

class Event_OnKinroEvent : public engine::Behaviour,
                           public engine::IPointerDownHandler,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerUpHandler,
                           public engine::IPointerExitHandler,
                           public engine::IBeginDragHandler,
                           public engine::IPointerClickHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
 public:
  PointerHandlerList OnPointerDownEvent;
  PointerHandlerList OnPointerEventUpEvent;
  PointerHandlerList OnPointerEnterEvent;
  PointerHandlerList OnPointerEventExitEvent;
  PointerHandlerList OnBeginDragEvent;
  PointerHandlerList OnPointerClickEvent;
  PointerHandlerList OnDragEvent;
  PointerHandlerList OnEndDragEvent;

  /// The relay on `object`, added first when the object has none.
  static Event_OnKinroEvent* Add(engine::GameObject& object);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
};
