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
    area = Element("Area", canvas, {0, 0}, {0, 0}, false);
    area->AddComponent<engine::Image>();
    relay = Event_OnKinroEvent::Add(*area);
    auto note = [this](const char* what) {
      return [this, what](engine::PointerEventData&) { journal.push_back(what); };
    };
    relay->OnPointerDownEvent.Add(note("Down"));
    relay->OnPointerEventUpEvent.Add(note("Up"));
    relay->OnPointerEnterEvent.Add(note("Enter"));
    relay->OnPointerEventExitEvent.Add(note("Exit"));
    relay->OnBeginDragEvent.Add(note("BeginDrag"));
    relay->OnPointerClickEvent.Add(note("Click"));
    relay->OnDragEvent.Add(note("Drag"));
    relay->OnEndDragEvent.Add(note("EndDrag"));
  }
};

TEST_F(RelayTest, AddReturnsTheRelayTheObjectAlreadyHas) {
  EXPECT_EQ(Event_OnKinroEvent::Add(*area), relay);
  EXPECT_EQ(area->GetComponents<Event_OnKinroEvent>().size(), 1u);
}

TEST_F(RelayTest, EveryPointerEventReachesItsList) {
  events.PointerDown(0, {100, 100});
  events.PointerMove(0, {140, 100});
  events.PointerUp(0, {140, 100});
  // The drag stayed on the object that took the press, so the release still clicks.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"Enter", "Down", "BeginDrag", "Drag", "Up", "Click", "EndDrag", "Exit"}));
  journal.clear();
  events.PointerDown(0, {100, 100});
  events.PointerUp(0, {100, 100});
  EXPECT_EQ(journal, (std::vector<std::string>{"Enter", "Down", "Up", "Click", "Exit"}));
}

TEST_F(RelayTest, HandlersRunInOrderAndARemovedOneNoLongerRuns) {
  std::vector<int> order;
  const auto first = relay->OnPointerDownEvent.Add([&](engine::PointerEventData&) { order.push_back(1); });
  relay->OnPointerDownEvent.Add([&](engine::PointerEventData&) { order.push_back(2); });
  events.PointerDown(0, {100, 100});
  events.PointerUp(0, {100, 100});
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(relay->OnPointerDownEvent.Remove(first));
  EXPECT_FALSE(relay->OnPointerDownEvent.Remove(first));
  order.clear();
  events.PointerDown(0, {100, 100});
  EXPECT_EQ(order, (std::vector<int>{2}));
}

TEST_F(RelayTest, AHandlerThatUnsubscribesItselfStillLetsTheOthersRunThisTime) {
  PointerHandlerList list;
  int calls = 0;
  PointerHandlerList::HandlerId self = 0;
  self = list.Add([&](engine::PointerEventData&) { list.Remove(self); ++calls; });
  list.Add([&](engine::PointerEventData&) { ++calls; });
  engine::PointerEventData e;
  list.Invoke(e);
  EXPECT_EQ(calls, 2);
  list.Invoke(e);
  EXPECT_EQ(calls, 3);
}

TEST_F(RelayTest, ListChangesDuringACallTakeEffectForTheNextCall) {
  // A handler that removes a later one and adds a new one: the later one still runs this time
  // (it was listed when the call began), the new one only from the next call; the count
  // reflects both changes at once.
  PointerHandlerList list;
  std::vector<std::string> calls;
  PointerHandlerList::HandlerId later = 0;
  bool changed = false;
  list.Add([&](engine::PointerEventData&) {
    calls.push_back("first");
    if (changed) return;
    changed = true;
    EXPECT_TRUE(list.Remove(later));
    const auto added = list.Add([&](engine::PointerEventData&) { calls.push_back("added"); });
    EXPECT_EQ(list.count(), 2);
    EXPECT_NE(added, later);
  });
  later = list.Add([&](engine::PointerEventData&) { calls.push_back("later"); });
  engine::PointerEventData e;
  list.Invoke(e);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "later"}));
  calls.clear();
  list.Invoke(e);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
  EXPECT_FALSE(list.Remove(later));
}

}  // namespace
