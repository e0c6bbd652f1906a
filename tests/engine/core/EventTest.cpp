/*
 * Checks how long an event's subscriptions last and in what order handlers run, for plain
 * handlers, handlers tied to an engine object and handles returned by Listen. Each test counts or
 * journals calls around successive emissions, so a subscription that ends too early or too late
 * shows up as a wrong count or sequence.
 */
#include "EngineFixture.h"

#include "engine/core/Event.h"

#include <memory>

using ::testing::ElementsAre;
using engine::GameObject;

namespace {

TEST_F(EngineTest, EventRunsHandlersInSubscriptionOrderWithTheArguments) {
  engine::Event<int, const std::string&> event;
  std::vector<std::string> calls;
  event.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
  GameObject* owner = GameObject::Create("Owner");
  event.Subscribe(*owner, [&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
  event.Emit(7, "x");
  EXPECT_THAT(calls, ElementsAre("a7x", "b7x"));
}

TEST_F(EngineTest, ASubscriptionEndsWhenItsSubscriberIsFreed) {
  engine::Event<> event;
  int calls = 0;
  GameObject* owner = GameObject::Create("Owner");
  auto* component = owner->AddComponent<Recorder>(&log);
  event.Subscribe(*component, [&] { ++calls; });
  engine::Destroy(owner);
  event.Emit();  // destroyed but not yet freed: still there for the rest of the frame, as a Ref
  EXPECT_EQ(calls, 1);
  Frames(1);
  // Read before the next Emit, so the entry has to leave the count without an emission to clear it
  // out.
  EXPECT_EQ(event.count(), 0);
  event.Emit();
  EXPECT_EQ(calls, 1);
}

TEST_F(EngineTest, AHandlerThatChangesTheListChangesTheNextEmission) {
  engine::Event<> event;
  std::vector<std::string> calls;
  // Declared ahead of the first handler, which captures it by reference and reads the real id only
  // once Emit runs.
  engine::SubscriptionId second = 0;
  event.Subscribe([&] {
    calls.push_back("first");
    event.Unsubscribe(second);
    event.Subscribe([&] { calls.push_back("added"); });
  });
  second = event.Subscribe([&] { calls.push_back("second"); });
  event.Emit();
  EXPECT_THAT(calls, ElementsAre("first", "second"));
  calls.clear();
  // False because the first handler already removed it mid-emission, even though that emission
  // still called it.
  EXPECT_FALSE(event.Unsubscribe(second));
  event.Emit();
  EXPECT_THAT(calls, ElementsAre("first", "added"));  // the one added now waits
}

TEST_F(EngineTest, AListenSubscriptionEndsWithItsHandleAndMayOutliveTheEvent) {
  auto event = std::make_unique<engine::Event<bool>>();
  int calls = 0;
  {
    engine::Subscription scoped = event->Listen([&](bool) { ++calls; });
    event->Emit(true);
    // The move carries the subscription along, so the second emission still counts; leaving the
    // block then ends it.
    engine::Subscription moved = std::move(scoped);
    event->Emit(false);
  }
  event->Emit(true);
  EXPECT_EQ(calls, 2);
  engine::Subscription late = event->Listen([&](bool) { ++calls; });
  event.reset();
  late.reset();  // the event is gone: nothing to take back, nothing touched
  EXPECT_EQ(calls, 2);
}

}  // namespace
