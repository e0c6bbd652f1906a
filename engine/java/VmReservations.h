#pragma once
// How much address space the Java VM may reserve. At start HotSpot reserves, by default, a
// heap of a quarter of the machine's memory, 1 GiB of compressed class space and 240 MiB of
// code cache. Under an address-space limit (RLIMIT_AS, `ulimit -v`) those reservations fail,
// and HotSpot then ends the whole process itself ("Could not allocate compressed class
// space") instead of answering JNI_CreateJavaVM with an error. So under a limit the VM is
// sized to fit: a small heap, class space, metaspace and code cache, the serial collector
// (no remembered-set reservations) and half-megabyte thread stacks. Below kMinLimitForVm no
// VM is tried at all. Options given by the caller or ARENA_JVM_OPTIONS come later and win.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

inline constexpr std::uint64_t kMinLimitForVm = 768ull << 20;

struct VmReservations {
  std::vector<std::string> options;  // VM options that keep it inside the limit
  bool fits = true;                  // false: no VM may be started under this limit
  std::string note;                  // one line on what was done, "" when nothing was
};

/// The process's address-space limit in bytes, nullopt when there is none.
std::optional<std::uint64_t> AddressSpaceLimit();
/// The reservations for a process limited to `limit` bytes (nullopt: unlimited).
VmReservations ReservationsFor(std::optional<std::uint64_t> limit);

}  // namespace engine
