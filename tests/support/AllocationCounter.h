#pragma once
// Counts heap allocations made through the global operator new, in the executable that links
// AllocationCounter.cpp (it replaces every form of the global operator new and delete; the
// allocator underneath stays malloc). Counting is off until a window opens:
//
//   AllocationWindow window;   // counts from here
//   RunFrames();
//   EXPECT_EQ(window.count(), 0u);
//
// Only the thread that opened the window is counted, so threads of the SDK's Java side or of
// a test framework do not add to a frame's figure.
#include <cstddef>

class AllocationWindow {
 public:
  AllocationWindow();
  ~AllocationWindow();
  AllocationWindow(const AllocationWindow&) = delete;
  AllocationWindow& operator=(const AllocationWindow&) = delete;

  /// Allocations counted since the window opened.
  std::size_t count() const;
  /// Bytes asked for since the window opened.
  std::size_t bytes() const;

 private:
  std::size_t startCount_;
  std::size_t startBytes_;
};
