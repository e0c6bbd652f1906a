/*
 * Tells whether a request was answered by comparing counters, not by matching answers to requests.
 * Expect copies the current count of each awaited kind into a ticket, Answer raises the count, and
 * Missing reports the kinds whose count still equals the copy. Call Expect before issuing the
 * request, or a quick answer is already in the copy and seems missing. One mutex guards the shared
 * counts and late marks.
 */
#include "sdk/demo/DemoAnswers.h"

#include <array>
#include <mutex>

namespace Palvo {

namespace {

// Must cover every DemoAnswer enumerator, because IndexOf's result indexes both arrays unchecked.
constexpr std::size_t kKinds = 5;

struct State {
  std::mutex mutex;
  std::array<std::uint64_t, kKinds> counts{};
  std::array<std::string, kKinds> lateFor{};  // request a missing answer is late for
};

// Leaked on purpose: Java threads may still answer while the process exits.
State& TheState() {
  static auto* state = new State();
  return *state;
}

std::size_t IndexOf(DemoAnswer kind) { return static_cast<std::size_t>(kind); }

}  // namespace

const char* DemoAnswerName(DemoAnswer kind) {
  switch (kind) {
    case DemoAnswer::Init: return "init";
    case DemoAnswer::UserSource: return "user source";
    case DemoAnswer::FunctionSwitch: return "function switch";
    case DemoAnswer::Reward: return "reward";
    case DemoAnswer::Banner: return "banner";
  }
  return "answer";
}

DemoAnswers::Ticket DemoAnswers::Expect(std::string request, std::vector<DemoAnswer> kinds) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  Ticket ticket{std::move(request), std::move(kinds), {}};
  for (DemoAnswer kind : ticket.kinds) {
    ticket.countsAtRequest.push_back(state.counts[IndexOf(kind)]);
    state.lateFor[IndexOf(kind)].clear();  // a new request of this kind: answers are its own
  }
  return ticket;
}

std::vector<DemoAnswer> DemoAnswers::Missing(const Ticket& ticket) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  std::vector<DemoAnswer> missing;
  // With 3 copied at the request, a count of 3 means missing and 4 means arrived, whichever
  // request caused the answer.
  for (std::size_t i = 0; i < ticket.kinds.size(); ++i)
    if (state.counts[IndexOf(ticket.kinds[i])] == ticket.countsAtRequest[i])
      missing.push_back(ticket.kinds[i]);
  return missing;
}

bool DemoAnswers::Arrived(const Ticket& ticket) { return Missing(ticket).empty(); }

void DemoAnswers::GiveUp(const Ticket& ticket) {
  // Missing locks the same non-recursive mutex, so it has to return before the lock below is
  // taken; calling it afterwards would deadlock.
  const std::vector<DemoAnswer> missing = Missing(ticket);
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  for (DemoAnswer kind : missing) state.lateFor[IndexOf(kind)] = ticket.request;
}

std::string DemoAnswers::Answer(DemoAnswer kind) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  ++state.counts[IndexOf(kind)];
  // Reading the mark does not clear it: further answers of this kind keep a prefix until the next
  // Expect for it or Reset.
  const std::string& late = state.lateFor[IndexOf(kind)];
  return late.empty() ? std::string() : "late answer to " + late + ": ";
}

void DemoAnswers::Reset() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.counts = {};
  for (std::string& late : state.lateFor) late.clear();
}

std::vector<DemoAnswer> ExpectedAnswers(std::string_view handler) {
  if (handler == "start-up")
    return {DemoAnswer::Init, DemoAnswer::UserSource, DemoAnswer::FunctionSwitch};
  if (handler == "OnButton_UserSource") return {DemoAnswer::UserSource};
  if (handler == "OnButton_ShowRewardAd") return {DemoAnswer::Reward};
  if (handler == "OnButton_ShowBanner" || handler == "OnButton_HideBanner") return {DemoAnswer::Banner};
  return {};
}

}  // namespace Palvo
