/*
 * Turns the process's address-space limit into VM options: AddressSpaceLimit reads the soft
 * RLIMIT_AS, and ReservationsFor answers with no options for no limit, a refusal below
 * kMinLimitForVm, or a reduced set with a note.
 */
#include "engine/java/VmReservations.h"

#include <sys/resource.h>

#include <algorithm>

namespace engine {

namespace {
constexpr std::uint64_t kMiB = 1ull << 20;
std::string MiB(std::uint64_t bytes) { return std::to_string(bytes / kMiB) + " MiB"; }
}  // namespace

std::optional<std::uint64_t> AddressSpaceLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<std::uint64_t>(limit.rlim_cur);
}

VmReservations ReservationsFor(std::optional<std::uint64_t> limit) {
  VmReservations r;
  if (!limit) return r;
  if (*limit < kMinLimitForVm) {
    r.fits = false;
    r.note = "the address-space limit of " + MiB(*limit) + " leaves no room for a Java VM, which needs " + MiB(kMinLimitForVm);
    return r;
  }
  // A sixteenth of the limit for the heap, within what the SDK's side could ever use.
  const std::uint64_t heap = std::clamp(*limit / 16, 32 * kMiB, 256 * kMiB) / kMiB * kMiB;
  // The heap is rounded down to whole MiB for -Xmx: a 2 GiB limit gives 128m, and from 4 GiB up it
  // stays at 256m.
  r.options = {"-Xmx" + std::to_string(heap / kMiB) + "m", "-XX:CompressedClassSpaceSize=32m",
               "-XX:MaxMetaspaceSize=96m", "-XX:ReservedCodeCacheSize=32m", "-XX:+UseSerialGC", "-Xss512k"};
  r.note = "the address-space limit of " + MiB(*limit) + " is too small for the Java VM's defaults; it starts with a " +
           MiB(heap) + " heap";
  return r;
}

}  // namespace engine
