/*
 * Drives a relay component through the engine's event system and checks which handler lists fire,
 * and in what order. The fixture subscribes one journal entry per event kind on a full-screen
 * area. The last two tests call Emit on a bare PointerHandlerList instead, to pin down what
 * happens when handlers change the list while it is being called.
 */
#include "TouchTestSupport.h"

#include <string>
#include <vector>

namespace {

class RelayTest : public StickTest {
 protected:
  Event_OnKinroEvent* relay = nullptr;
  std::vector<std::string> journal;

  void SetUp() override {
    StickTest::SetUp();
    // Anchors stretched over the canvas with zero extra size make the area cover the whole screen,
    // so the coordinates used below hit it. The Image gives the pointer something to hit.
    area = Element("Area", canvas, {0, 0}, {0, 0}, false);
    area->AddComponent<engine::Image>();
    relay = Event_OnKinroEvent::Add(*area);
    // The inner lambda copies `what`, a pointer to a string literal, so it stays valid after SetUp
    // returns. The subscription order here differs from the firing order, so the journal's order
    // comes from the events themselves.
    auto note = [this](const char* what) {
      return [this, what](engine::PointerEventData&) { journal.push_back(what); };
    };
    relay->OnPointerDownEvent.Subscribe(note("Down"));
    relay->OnPointerEventUpEvent.Subscribe(note("Up"));
    relay->OnPointerEnterEvent.Subscribe(note("Enter"));
    relay->OnPointerEventExitEvent.Subscribe(note("Exit"));
    relay->OnBeginDragEvent.Subscribe(note("BeginDrag"));
    relay->OnPointerClickEvent.Subscribe(note("Click"));
    relay->OnDragEvent.Subscribe(note("Drag"));
    relay->OnEndDragEvent.Subscribe(note("EndDrag"));
  }
};

TEST_F(RelayTest, AddReturnsTheRelayTheObjectAlreadyHas) {
  EXPECT_EQ(Event_OnKinroEvent::Add(*area), relay);
  EXPECT_EQ(area->GetComponents<Event_OnKinroEvent>().size(), 1u);
}

TEST_F(RelayTest, EveryPointerEventReachesItsList) {
  events.PointerDown(0, {100, 100});
  // One move of 40 pixels is enough to begin the drag and also delivers the first Drag event.
  events.PointerMove(0, {140, 100});
  events.PointerUp(0, {140, 100});
  // The drag stayed on the object that took the press, so the release still clicks.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"Enter", "Down", "BeginDrag", "Drag", "Up", "Click", "EndDrag", "Exit"}));
  journal.clear();
  events.PointerDown(0, {100, 100});
  events.PointerUp(0, {100, 100});
  // With no movement the drag events are absent, while the click and the exit still follow the
  // release.
  EXPECT_EQ(journal, (std::vector<std::string>{"Enter", "Down", "Up", "Click", "Exit"}));
}

TEST_F(RelayTest, HandlersRunInOrderAndARemovedOneNoLongerRuns) {
  std::vector<int> order;
  const auto first = relay->OnPointerDownEvent.Subscribe([&](engine::PointerEventData&) { order.push_back(1); });
  relay->OnPointerDownEvent.Subscribe([&](engine::PointerEventData&) { order.push_back(2); });
  events.PointerDown(0, {100, 100});
  events.PointerUp(0, {100, 100});
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(relay->OnPointerDownEvent.Unsubscribe(first));
  // Unsubscribe reports whether it removed something, so the same id succeeds only once.
  EXPECT_FALSE(relay->OnPointerDownEvent.Unsubscribe(first));
  order.clear();
  events.PointerDown(0, {100, 100});
  EXPECT_EQ(order, (std::vector<int>{2}));
}

TEST_F(RelayTest, AHandlerThatUnsubscribesItselfStillLetsTheOthersRunThisTime) {
  PointerHandlerList list;
  int calls = 0;
  engine::SubscriptionId self = 0;
  // `self` is captured by reference because the id exists only once Subscribe has returned. The
  // handler goes on using its captures after removing itself, so the list must keep the callable
  // alive until it returns. The first Emit adds 2 calls, the second only 1, giving 3.
  self = list.Subscribe([&](engine::PointerEventData&) { list.Unsubscribe(self); ++calls; });
  list.Subscribe([&](engine::PointerEventData&) { ++calls; });
  engine::PointerEventData e;
  list.Emit(e);
  EXPECT_EQ(calls, 2);
  list.Emit(e);
  EXPECT_EQ(calls, 3);
}

TEST_F(RelayTest, ListChangesDuringACallTakeEffectForTheNextCall) {
  // A handler that removes a later one and adds a new one: the later one still runs this time
  // (it was listed when the call began), the new one only from the next call; the count
  // reflects both changes at once.
  PointerHandlerList list;
  std::vector<std::string> calls;
  engine::SubscriptionId later = 0;
  bool changed = false;
  list.Subscribe([&](engine::PointerEventData&) {
    calls.push_back("first");
    // Without this guard the second Emit would try to remove `later` again, fail the expectation
    // and add yet another handler.
    if (changed) return;
    changed = true;
    EXPECT_TRUE(list.Unsubscribe(later));
    const auto added = list.Subscribe([&](engine::PointerEventData&) { calls.push_back("added"); });
    // Two were listed, one was removed and one added, so the count is 2 again even though the call
    // is still running.
    EXPECT_EQ(list.count(), 2);
    EXPECT_NE(added, later);
  });
  later = list.Subscribe([&](engine::PointerEventData&) { calls.push_back("later"); });
  engine::PointerEventData e;
  list.Emit(e);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "later"}));
  calls.clear();
  list.Emit(e);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
  // The handler added since then must not have revived the removed id.
  EXPECT_FALSE(list.Unsubscribe(later));
}

}  // namespace
