// The Java VM's reservations under an address-space limit: sized to fit it, or no VM at all.
#include "engine/java/VmReservations.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr std::uint64_t kMiB = 1ull << 20;

bool Has(const engine::VmReservations& r, const std::string& option) {
  return std::find(r.options.begin(), r.options.end(), option) != r.options.end();
}

TEST(VmReservations, AreSizedToTheLimitOrRefusedBelowWhatAVmNeeds) {
  struct Case {
    const char* name;
    std::optional<std::uint64_t> limit;
    bool fits;
    const char* heap;  // the -Xmx option, "" when none is given
  };
  const Case cases[] = {
      {"no limit: the VM's own defaults", std::nullopt, true, ""},
      {"the least limit a VM may start under", 768 * kMiB, true, "-Xmx48m"},
      {"three gibibytes", 3072 * kMiB, true, "-Xmx192m"},
      {"a large limit still keeps the heap small", 64 * 1024 * kMiB, true, "-Xmx256m"},
      {"just below the least", 768 * kMiB - 1, false, ""},
      {"half a gibibyte", 512 * kMiB, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::VmReservations r = engine::ReservationsFor(c.limit);
    EXPECT_EQ(r.fits, c.fits);
    EXPECT_EQ(r.note.empty(), !c.limit) << r.note;
    if (*c.heap) {
      EXPECT_TRUE(Has(r, c.heap)) << r.note;
      // The 1 GiB class space and the collector's reservations are what fail under a limit.
      EXPECT_TRUE(Has(r, "-XX:CompressedClassSpaceSize=32m"));
      EXPECT_TRUE(Has(r, "-XX:+UseSerialGC"));
    } else {
      EXPECT_TRUE(r.options.empty());
    }
  }
}

}  // namespace
