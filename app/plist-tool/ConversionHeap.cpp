#include "app/plist-tool/ConversionHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace plist_tool {

namespace {

// Memory a conversion touches per byte of input (XML to binary of settings-like records
// measures about 7).
constexpr std::size_t kBytesPerInputByte = 8;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr int kLargestHeapBlock = 32 << 20;
constexpr std::size_t kLargestGrowth = std::size_t{1} << 30;
constexpr int kDefaultTopPad = 128 << 10;

std::uintptr_t RoundUp(std::uintptr_t value, std::size_t unit) { return (value + unit - 1) / unit * unit; }

}  // namespace

void PrepareHeap(std::size_t inputBytes) {
  const std::size_t wanted = inputBytes * kBytesPerInputByte;
  if (wanted < 2 * kHugePage) return;  // too small to matter
  // One heap for the blocks (glibc maps blocks above 32 MiB on their own whatever it is
  // told), grown once by the whole amount and never shrunk.
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, -1);
  mallopt(M_TOP_PAD, static_cast<int>(wanted < kLargestGrowth ? wanted : kLargestGrowth));
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  void* volatile block = std::malloc(kHugePage);  // volatile: a malloc freed unused is optimised away
  std::free(block);
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  mallopt(M_TOP_PAD, kDefaultTopPad);
  const std::uintptr_t start = RoundUp(before, kHugePage);
  if (after <= start + kHugePage) return;  // the heap did not grow (another allocator)
  madvise(reinterpret_cast<void*>(start), (after - start) / kHugePage * kHugePage, MADV_HUGEPAGE);
}

}  // namespace plist_tool
