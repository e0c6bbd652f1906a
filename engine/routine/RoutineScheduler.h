#pragma once
// Runs the root routines of every owner once per frame. The frame loop calls SetClock at the
// start of a frame and Tick after Update; components call Start / StopAll.
//
// The routines belong to the engine instance: it owns a RoutineSchedulerState and binds it
// while it lives (Bind), so Engine::Shutdown frees every routine frame with the instance. A
// static call made while no state is bound asks the source the engine installed
// (SetStateSource), which makes the instance on first use.
#include "engine/routine/Routine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// Identifies one started routine, for StopCoroutine. Not a Ref: it only names the routine to
/// stop (never reused, so a stop after the routine ended does nothing) and never reaches it.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

class RoutineSchedulerState;

class RoutineScheduler {
 public:
  /// A fresh, empty set of routines (the engine instance holds one).
  static std::unique_ptr<RoutineSchedulerState, void (*)(RoutineSchedulerState*)> NewState();
  /// The state the static calls use from now on; nullptr unbinds it (the owner is going away).
  static void Bind(RoutineSchedulerState* state);
  /// What the static calls ask for a state while none is bound; it must bind one.
  using StateSource = void (*)();
  static void SetStateSource(StateSource source);

  /// Runs `routine` to its first suspension now; keeps it if it did not finish.
  static RoutineId Start(Routine routine, const void* owner);
  /// Drops every routine of `owner` without resuming it (safe from inside one of them).
  static void StopAll(const void* owner);
  static void Stop(RoutineId id);

  /// Game time (seconds) and frame number as of this frame.
  static void SetClock(double time, long long frame);
  static double Now();
  /// Whether a wait of `seconds` begun at game time `since` is over by this frame, exactly as
  /// a WaitForSeconds decides it (a frame a hair short of the time counts: float frame times
  /// drift, and a frame must not be lost to it).
  static bool SecondsPassed(double since, float seconds);
  static long long Frame();
  /// Resumes every routine whose wait is over, in start order.
  static void Tick();

  static std::size_t RunningCount();
  static std::size_t RunningCount(const void* owner);
  /// Drops every routine (tests, scene teardown).
  static void Reset();

  /// Where the message goes when a routine (or a WaitUntil predicate) throws: the routine
  /// and the routines awaiting it end there. The engine points this at its error log.
  using ErrorReporter = void (*)(const std::string& message);
  static void SetErrorReporter(ErrorReporter reporter);
  static void ReportError(const std::string& message);
};

}  // namespace engine
