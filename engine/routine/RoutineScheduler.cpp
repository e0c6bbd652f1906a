#include "engine/routine/RoutineScheduler.h"

#include "engine/base/DeferredList.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

constexpr double kTimeEpsilon = 1e-6;  // float frame times drift; don't lose a frame to it

}  // namespace

class RoutineSchedulerState {
 public:
  struct Root {
    RoutineId id;
    const void* owner;
    Routine::Handle handle;
    bool stopped = false;
  };

  ~RoutineSchedulerState() {
    // Whatever is still held (an owner that never stopped its routines) goes with the state.
    for (Root& r : roots)
      if (r.handle) r.handle.destroy();
  }
  // Walked while a routine's code is on the stack (Tick, Start, a stop from inside routine
  // code): nothing is freed then. Ended roots are freed by the Flush after the outermost walk.
  DeferredList<Root> roots;
  std::uint64_t nextId = 1;
  double now = 0.0;
  long long frame = 0;
  RoutineScheduler::ErrorReporter reportError = nullptr;
};

namespace {

using SchedulerState = RoutineSchedulerState;
using Root = RoutineSchedulerState::Root;

SchedulerState* g_bound = nullptr;
RoutineScheduler::StateSource g_source = nullptr;

SchedulerState& State() {
  if (!g_bound && g_source) g_source();
  if (!g_bound) throw std::logic_error("RoutineScheduler: no engine instance holds the routines");
  return *g_bound;
}

// Ends `h` and every routine awaiting it: none of them is resumed again.
void CancelChain(Routine::Handle h) {
  for (; h; h = h.promise().parent) h.promise().cancelled = true;
}

Routine::Handle Leaf(Routine::Handle h) {
  while (h.promise().child) h = h.promise().child;
  return h;
}

bool Ready(Routine::promise_type& p, const SchedulerState& s) {
  switch (p.wait) {
    case Routine::WaitKind::None: return true;
    case Routine::WaitKind::Seconds: return s.now + kTimeEpsilon >= p.resumeAt;
    case Routine::WaitKind::Frames: return s.frame >= p.resumeFrame;
    case Routine::WaitKind::Predicate:
      try {
        return !p.predicate || p.predicate();
      } catch (const std::exception& e) {
        RoutineScheduler::ReportError(std::string("A routine's wait condition threw and the routine was stopped: ") +
                                      e.what());
      } catch (...) {
        RoutineScheduler::ReportError("A routine's wait condition threw and the routine was stopped");
      }
      CancelChain(Routine::Handle::from_promise(p));
      return false;
    case Routine::WaitKind::Child: return false;
  }
  return true;
}

void Resume(Routine::Handle leaf) {
  SchedulerState& s = State();
  leaf.promise().wait = Routine::WaitKind::None;
  auto walk = s.roots.Walk();
  leaf.resume();
}

// A routine of the chain threw: the chain is cancelled from there up to the root.
bool Failed(const Root& r) { return r.handle.promise().cancelled; }

// Marks a root stopped, and every routine in its chain, so that none of them resumes
// another: a stop from inside a nested routine ends the whole chain at its next suspension.
void MarkStopped(Root& r) {
  r.stopped = true;
  for (Routine::Handle h = r.handle; h; h = h.promise().child) h.promise().cancelled = true;
}

bool Ended(const Root& r) { return r.stopped || r.handle.done() || Failed(r); }

// Frees the roots that ended, stopped or failed (unless routine code is running: then the
// Flush after it does). A routine that finished is a removal of its own, so every sweep defers.
void Sweep() {
  SchedulerState& s = State();
  s.roots.Defer();
  s.roots.Flush([](Root& r) {
    if (!Ended(r)) return false;
    r.handle.destroy();
    return true;
  });
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends there, with the routines awaiting it (they must not go on as
  // if it had finished); the error is reported, never unwound into the frame loop.
  try {
    throw;
  } catch (const std::exception& e) {
    RoutineScheduler::ReportError(std::string("A routine threw and was stopped: ") + e.what());
  } catch (...) {
    RoutineScheduler::ReportError("A routine threw and was stopped");
  }
  CancelChain(Handle::from_promise(*this));
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = WaitKind::Seconds;
  resumeAt = State().now + w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForFrames w) {
  wait = WaitKind::Frames;
  resumeFrame = State().frame + std::max(1, w.frames);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = WaitKind::Predicate;
  predicate = std::move(w.predicate);
  resumeFrame = State().frame + 1;
  return {};
}

std::unique_ptr<RoutineSchedulerState, void (*)(RoutineSchedulerState*)> RoutineScheduler::NewState() {
  return {new RoutineSchedulerState(), [](RoutineSchedulerState* s) { delete s; }};
}

void RoutineScheduler::Bind(RoutineSchedulerState* state) { g_bound = state; }

void RoutineScheduler::SetStateSource(StateSource source) { g_source = source; }

RoutineId RoutineScheduler::Start(Routine routine, const void* owner) {
  SchedulerState& s = State();
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  RoutineId id{s.nextId++};
  s.roots.Add({id, owner, handle, false});
  Resume(handle);
  Sweep();
  return id;
}

void RoutineScheduler::StopAll(const void* owner) {
  for (Root& r : State().roots)
    if (r.owner == owner) MarkStopped(r);
  Sweep();
}

void RoutineScheduler::Stop(RoutineId id) {
  for (Root& r : State().roots)
    if (r.id.value == id.value) MarkStopped(r);
  Sweep();
}

void RoutineScheduler::SetClock(double time, long long frame) {
  State().now = time;
  State().frame = frame;
}

double RoutineScheduler::Now() { return State().now; }

bool RoutineScheduler::SecondsPassed(double since, float seconds) {
  return State().now + kTimeEpsilon >= since + seconds;
}
long long RoutineScheduler::Frame() { return State().frame; }

void RoutineScheduler::Tick() {
  SchedulerState& s = State();
  // Routines started during this tick wait for the next one: walk a snapshot count.
  // A WaitUntil predicate is routine code too: while the walk runs nothing is freed, so a
  // predicate may stop routines (or deactivate their object) safely.
  {
    auto walk = s.roots.Walk();
    const std::size_t count = s.roots.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (Ended(s.roots[i])) continue;
      Routine::Handle leaf = Leaf(s.roots[i].handle);
      Routine::promise_type& p = leaf.promise();
      if (p.wait == Routine::WaitKind::Predicate && s.frame < p.resumeFrame) continue;
      if (!Ready(p, s) || s.roots[i].stopped) continue;
      Resume(leaf);
    }
  }
  Sweep();
}

// The counts make no instance: without one, nothing runs.
std::size_t RoutineScheduler::RunningCount() {
  if (!g_bound) return 0;
  std::size_t n = 0;
  for (const Root& r : g_bound->roots)
    if (!Ended(r)) ++n;
  return n;
}

std::size_t RoutineScheduler::RunningCount(const void* owner) {
  if (!g_bound) return 0;
  std::size_t n = 0;
  for (const Root& r : g_bound->roots)
    if (r.owner == owner && !Ended(r)) ++n;
  return n;
}

void RoutineScheduler::SetErrorReporter(ErrorReporter reporter) { State().reportError = reporter; }

void RoutineScheduler::ReportError(const std::string& message) {
  if (ErrorReporter report = State().reportError) report(message);
}

void RoutineScheduler::Reset() {
  SchedulerState& s = State();
  for (Root& r : s.roots) MarkStopped(r);
  Sweep();
  s.now = 0.0;
  s.frame = 0;
}

}  // namespace engine
