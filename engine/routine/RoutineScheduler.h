#pragma once
// Runs the root routines of every owner once per frame. The frame loop calls SetClock at the
// start of a frame and Tick after Update; components call Start / StopAll.
#include "engine/routine/Routine.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

/// Identifies one started routine, for StopCoroutine. Not a Ref: it only names the routine to
/// stop (never reused, so a stop after the routine ended does nothing) and never reaches it.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

class RoutineScheduler {
 public:
  /// Runs `routine` to its first suspension now; keeps it if it did not finish.
  static RoutineId Start(Routine routine, const void* owner);
  /// Drops every routine of `owner` without resuming it (safe from inside one of them).
  static void StopAll(const void* owner);
  static void Stop(RoutineId id);

  /// Game time (seconds) and frame number as of this frame.
  static void SetClock(double time, long long frame);
  static double Now();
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
