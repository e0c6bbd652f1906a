#pragma once
// What the demo screen waits for after a press: the answers of the Java side that the press
// asks for, whatever SDK implementation gives them. The screen's callbacks report each answer
// here (on the main thread or, for the direct answers, on a Java thread); the session waits
// until what a press expects has arrived or its time is up, and marks what did not arrive as
// late, so that when it does arrive its line says which request it answers.
//
//   auto ticket = DemoAnswers::Expect("OnButton_ShowRewardAd", {DemoAnswer::Reward});
//   ... step frames until DemoAnswers::Arrived(ticket) or the deadline ...
//   DemoAnswers::GiveUp(ticket);                 // what is still missing is now late
//   Line(DemoAnswers::Answer(DemoAnswer::Reward) + "...");   // in the callback
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Palvo {

/// The kinds of answer a press may wait for.
enum class DemoAnswer : std::uint8_t {
  Init,            // the init callback (successful or not)
  UserSource,      // the user-source callback
  FunctionSwitch,  // a function-switch answer
  Reward,          // reward result or failure to show
  Banner,          // a banner shown, failed to load or show, or closed
};

const char* DemoAnswerName(DemoAnswer kind);

class DemoAnswers {
 public:
  struct Ticket {
    std::string request;
    std::vector<DemoAnswer> kinds;
    std::vector<std::uint64_t> countsAtRequest;
  };

  /// Notes that `request` waits for one answer of each of `kinds` from now on.
  static Ticket Expect(std::string request, std::vector<DemoAnswer> kinds);
  /// True once every kind of the ticket has been answered since it was made.
  static bool Arrived(const Ticket& ticket);
  /// The kinds of the ticket that have not been answered yet.
  static std::vector<DemoAnswer> Missing(const Ticket& ticket);
  /// Stops waiting: each missing kind is marked late for the ticket's request.
  static void GiveUp(const Ticket& ticket);

  /// Counts one answer of `kind` and returns the prefix for its log line: empty, or
  /// "late answer to <request>: " when a press stopped waiting for it.
  static std::string Answer(DemoAnswer kind);

  /// Forgets every count and mark (tests).
  static void Reset();
};

/// What each press of the screen waits for (empty: nothing asynchronous), and what opening the
/// screen waits for under the name "start-up".
std::vector<DemoAnswer> ExpectedAnswers(std::string_view handler);

}  // namespace Palvo
