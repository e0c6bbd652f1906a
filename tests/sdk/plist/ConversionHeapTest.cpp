// plist-tool's heap preparation, seen in the process's own mappings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/plist-tool/ConversionHeap.h"

namespace {

// Sanitizers bring allocators of their own, which take none of glibc's settings.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kGlibcMalloc = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kGlibcMalloc = false;
#else
constexpr bool kGlibcMalloc = true;
#endif
#else
constexpr bool kGlibcMalloc = true;
#endif

std::uintptr_t Break() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

// The VmFlags of the mapping holding `address` ("" when none does).
std::string MappingFlags(std::uintptr_t address) {
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(maps, line)) {
    std::uintptr_t start = 0, end = 0;
    char dash = 0;
    std::istringstream header(line);
    if (header >> std::hex >> start >> dash >> end && dash == '-') {
      inside = start <= address && address < end;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return "";
}

TEST(ConversionHeap, LargeInputGrowsTheHeapOnceMarkedForHugePages) {
  if (!kGlibcMalloc) GTEST_SKIP() << "a sanitizer's allocator";
  const std::size_t input = std::size_t{8} << 20;
  const std::uintptr_t before = Break();
  plist_tool::PrepareHeap(input);
  const std::uintptr_t after = Break();
  EXPECT_GE(after - before, 7 * input);
  EXPECT_NE(MappingFlags(before + (after - before) / 2).find(" hg"), std::string::npos)
      << MappingFlags(before + (after - before) / 2);
  // A block larger than glibc's usual mapping threshold now comes from that heap.
  const std::size_t size = std::size_t{16} << 20;
  void* const block = std::malloc(size);
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  EXPECT_LE(at + size, after);
  EXPECT_NE(MappingFlags(at + size - 1).find(" hg"), std::string::npos);
  std::free(block);
  EXPECT_EQ(Break(), after);  // freeing it gives nothing back
}

TEST(ConversionHeap, SmallInputLeavesTheHeapAlone) {
  if (!kGlibcMalloc) GTEST_SKIP() << "a sanitizer's allocator";
  const std::uintptr_t before = Break();
  plist_tool::PrepareHeap(std::size_t{64} << 10);
  EXPECT_EQ(Break(), before);
}

}  // namespace
