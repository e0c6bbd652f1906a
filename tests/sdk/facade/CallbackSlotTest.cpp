// The callback registry: replacement, one-shot taking, and exchanges that hold under threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "sdk/callback/PLVSDKCallback.h"

namespace Palvo {
namespace {

// The slots are static and outlive a test, while the callbacks stored here capture local variables
// by reference. Clearing on both sides keeps a later test from running one whose variables are
// gone.
class CallbackRegistry : public ::testing::Test {
 protected:
  void SetUp() override { PLVSDKCallback::ClearAll(); }
  void TearDown() override { PLVSDKCallback::ClearAll(); }
};

// Only the latest callback may answer, so the first counter has to stay at 0 after the slot is
// taken and run.
TEST_F(CallbackRegistry, StoringReplacesAndTheReplacedCallbackNeverRuns) {
  int first = 0, second = 0;
  PLVSDKCallback::SetPLVUserSourceCallback([&](bool, const std::string&) { ++first; });
  PLVSDKCallback::SetPLVUserSourceCallback([&](bool organic, const std::string& source) {
    EXPECT_TRUE(organic);
    EXPECT_EQ(source, "store");
    ++second;
  });
  // Take empties the slot and hands over the callback, which stays callable through the returned
  // handle.
  auto taken = PLVSDKCallback::mPLVUserSourceCallback.Take();
  ASSERT_TRUE(taken);
  (*taken)(true, "store");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(CallbackRegistry, OneShotSlotServesOneAnswer) {
  int calls = 0;
  PLVSDKCallback::mRewardCallback.Store([&](bool) { ++calls; });
  if (auto f = PLVSDKCallback::mRewardCallback.Take()) (*f)(true);
  // The first Take already emptied the slot, so this one gets null and the body is skipped; calls
  // stays at 1.
  if (auto f = PLVSDKCallback::mRewardCallback.Take()) (*f)(true);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(PLVSDKCallback::mRewardCallback.IsEmpty());
}

// Load leaves the callback in place, unlike Take, so three answers reach the same callback in
// order and the slot is still filled afterwards.
TEST_F(CallbackRegistry, PersistentSlotServesEveryAnswer) {
  std::vector<bool> seen;
  PLVSDKCallback::SetGameFocusCallback([&](bool focus) { seen.push_back(focus); });
  for (bool focus : {false, true, false})
    if (auto f = PLVSDKCallback::mGameFocusCallback.Load()) (*f)(focus);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(PLVSDKCallback::mGameFocusCallback.IsEmpty());
}

TEST_F(CallbackRegistry, StoringAnEmptyCallbackEmptiesTheSlot) {
  // Filled first, so that the emptiness checked below comes from storing null and not from
  // ClearAll.
  PLVSDKCallback::mInterAdCallback.Store([] {});
  PLVSDKCallback::mInterAdCallback.Store(nullptr);
  EXPECT_TRUE(PLVSDKCallback::mInterAdCallback.IsEmpty());
  // An empty slot gives a null handle, not a handle to an empty function, so callers need only one
  // check before calling.
  EXPECT_EQ(PLVSDKCallback::mInterAdCallback.Take(), nullptr);
}

// Each callback adds its own power of ten, so the total shows which ones ran: 11111 means all five
// ran once, while 11011 would mean the campaign callback was missed.
TEST_F(CallbackRegistry, SettersFillTheSlotOfTheSameMeaning) {
  int hits = 0;
  PLVSDKCallback::SetInitCallback([&] { hits += 1; });
  PLVSDKCallback::SetRewardClickCallback([&] { hits += 10; });
  // The setter is overloaded on the callback's parameters: three arguments select the campaign
  // slot, and two would select the plain one.
  PLVSDKCallback::SetPLVUserSourceCallback(
      [&](bool, const std::string&, const std::string& campaign) {
        EXPECT_EQ(campaign, "spring");
        hits += 100;
      });
  PLVSDKCallback::SetFunctionSwitchCalllback([&](FunctionType type, bool on) {
    EXPECT_EQ(type, FunctionType::Function_IP);
    EXPECT_TRUE(on);
    hits += 1000;
  });
  PLVSDKCallback::SetPLVCommonCallback([&](CommonCallbackCode code, const std::string& msg) {
    EXPECT_EQ(code, CommonCallbackCode::FirebaseOnlineParamGet_Succ);
    EXPECT_EQ(msg, "ok");
    hits += 10000;
  });
  (*PLVSDKCallback::mInitCallback.Take())();
  (*PLVSDKCallback::mRewardClickCallback.Load())();
  (*PLVSDKCallback::mPLVUserSourceCallbackWithCampaignName.Take())(false, "ads", "spring");
  (*PLVSDKCallback::mFunctionSwitchCalllback.Load())(FunctionType::Function_IP, true);
  (*PLVSDKCallback::mPLVCommonCallback.Take())(CommonCallbackCode::FirebaseOnlineParamGet_Succ,
                                               "ok");
  EXPECT_EQ(hits, 11111);
  EXPECT_TRUE(PLVSDKCallback::mPLVUserSourceCallback.IsEmpty());  // the 2-argument slot
}

// The first call adds 2 to outer and swaps the slot midway; the second call loads the replacement
// and adds 1 to inner. Destroying the running callback on replacement would leave its second
// increment using freed captures.
TEST_F(CallbackRegistry, CallbackMayReplaceItsOwnSlotWhileRunning) {
  int outer = 0, inner = 0;
  PLVSDKCallback::SetGameFocusCallback([&](bool) {
    ++outer;
    PLVSDKCallback::SetGameFocusCallback([&](bool) { ++inner; });
    ++outer;  // still alive: the handle held by the caller keeps this callback
  });
  (*PLVSDKCallback::mGameFocusCallback.Load())(true);
  (*PLVSDKCallback::mGameFocusCallback.Load())(true);
  EXPECT_EQ(outer, 2);
  EXPECT_EQ(inner, 1);
}

// Two answers racing for a one-shot slot (a double-fired reward) run the callback once.
TEST_F(CallbackRegistry, RacingTakesRunTheCallbackOnce) {
  constexpr int kRounds = 2000;
  std::atomic<int> runs{0};
  for (int round = 0; round < kRounds; ++round) {
    PLVSDKCallback::mRewardCallback.Store([&](bool) { runs.fetch_add(1); });
    // Each thread announces itself and spins until both have arrived, so the two Takes happen as
    // close together as possible. Without this, one thread could often finish before the other
    // starts.
    std::atomic<int> ready{0};
    auto deliver = [&] {
      ready.fetch_add(1);
      while (ready.load() < 2) {
      }
      if (auto f = PLVSDKCallback::mRewardCallback.Take()) (*f)(true);
    };
    std::thread a(deliver), b(deliver);
    // Both threads must end before the round does, because they use its local counter and the next
    // round refills the slot.
    a.join();
    b.join();
  }
  // A lower total means an answer was lost; a higher one means both threads got the same callback.
  EXPECT_EQ(runs.load(), kRounds);
}

// A Java thread reading a persistent slot while the main thread keeps replacing it always
// gets a whole callback: either an old one or the new one, never a torn or destroyed one.
TEST_F(CallbackRegistry, LoadsDuringReplacementSeeWholeCallbacks) {
  std::atomic<bool> stop{false};
  std::atomic<long> sum{0};
  PLVSDKCallback::SetGameFocusCallback([&](bool) { sum.fetch_add(1); });
  // The main thread replaces the callback without emptying the slot, so the reader keeps finding
  // one to run until stop is set.
  std::thread reader([&] {
    while (!stop.load())
      if (auto f = PLVSDKCallback::mGameFocusCallback.Load()) (*f)(true);
  });
  for (int i = 0; i < 5000; ++i) {
    const long weight = 1 + i % 3;
    // weight, which cycles through 1, 2 and 3, is captured by value because the reader may still
    // run this callback after the iteration has ended. sum may be captured by reference, since the
    // reader is joined before it goes away.
    PLVSDKCallback::SetGameFocusCallback([&sum, weight](bool) { sum.fetch_add(weight); });
  }
  PLVSDKCallback::SetGameFocusCallback([&sum](bool) { sum.fetch_add(1000000); });
  stop.store(true);
  // The reader must have finished before sum is sampled; otherwise its own additions could fall
  // between the two readings and spoil the difference of exactly 1000000.
  reader.join();
  // The last one stored is the one in place (ASan/TSan builds also check the reads above).
  const long before = sum.load();
  (*PLVSDKCallback::mGameFocusCallback.Load())(true);
  EXPECT_EQ(sum.load() - before, 1000000);
}

}  // namespace
}  // namespace Palvo
