/*
 * Replaces the global operator new and delete with malloc-backed ones that tally allocations per
 * thread while an AllocationWindow is open there. Each new goes through Allocate or
 * AllocateAligned, which call Note before asking for memory. A window remembers the running totals
 * when it opens and reports the difference, so it has to be opened, read and destroyed on one
 * thread.
 */
#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace {

// Per thread: a window counts its own thread only. Plain counters, so counting itself never
// allocates.
thread_local int t_openWindows = 0;
thread_local std::size_t t_count = 0;
thread_local std::size_t t_bytes = 0;

// ARENA_ALLOCATION_TRACE=N prints the call stacks of the first N counted allocations to
// standard error, to find where a frame allocates.
int TraceBudget() {
  // The environment is read once, on the first call; an unset variable gives 0, which keeps
  // tracing off.
  static const int budget = [] {
    const char* value = std::getenv("ARENA_ALLOCATION_TRACE");
    return value ? std::atoi(value) : 0;
  }();
  return budget;
}
thread_local int t_traced = 0;
thread_local bool t_tracing = false;

void Trace() {
  if (t_tracing || t_traced >= TraceBudget()) return;
  t_tracing = true;  // backtrace may allocate on its first call
  ++t_traced;
  void* frames[24];
  const int depth = ::backtrace(frames, 24);
  ::write(2, "-- allocation\n", 14);
  ::backtrace_symbols_fd(frames, depth, 2);
  t_tracing = false;
}

void Note(std::size_t size) {
  // Allocations made by the tracing itself stay out of the totals, so switching it on does not
  // change the counts.
  if (t_openWindows > 0 && !t_tracing) {
    ++t_count;
    t_bytes += size;
    Trace();
  }
}

void* Allocate(std::size_t size) {
  Note(size);
  // malloc(0) may return null, which the loop would take for exhausted memory.
  if (size == 0) size = 1;
  for (;;) {
    if (void* p = std::malloc(size)) return p;
    // Fetched anew each round, because a handler may install another one, free memory for the
    // retry, or throw to end the loop.
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  Note(size);
  const auto align = static_cast<std::size_t>(alignment);
  // Rounds up to a multiple of the alignment for aligned_alloc: 100 bytes at 64 become 163 / 64 *
  // 64 = 128. Note has already counted the 100.
  const std::size_t rounded = (size + align - 1) / align * align;
  for (;;) {
    if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

// Totals are never reset, so windows nest: an inner one opened after 3 allocations and followed by
// 2 more reports 2, the outer one 5.
AllocationWindow::AllocationWindow() : startCount_(t_count), startBytes_(t_bytes) { ++t_openWindows; }
AllocationWindow::~AllocationWindow() { --t_openWindows; }
std::size_t AllocationWindow::count() const { return t_count - startCount_; }
std::size_t AllocationWindow::bytes() const { return t_bytes - startBytes_; }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    // The handler's own exceptions are caught too; one escaping this noexcept function would
    // terminate the program.
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, a);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, a);
  } catch (...) {
    return nullptr;
  }
}

// free takes memory from both malloc and aligned_alloc, so the forms below ignore size and
// alignment. Releasing memory leaves the totals unchanged.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
