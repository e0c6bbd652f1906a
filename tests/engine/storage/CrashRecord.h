#pragma once
// The record the crash writer saves: large enough that a kill lands inside a save, and
// self-checking, so a torn or mixed write shows up as a mismatch with its generation.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace crash_test {

inline constexpr const char* kRecordKey = "GameData";
inline constexpr const char* kExitRecordKey = "ExitData";
inline constexpr const char* kGenerationPref = "generation";
inline constexpr const char* kPayloadPref = "payload";

struct BigRecord {
  int generation = 0;
  std::vector<std::string> chunks;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(BigRecord, generation, chunks)

inline std::string MakePayload(int generation, std::size_t size = 64 * 1024) {
  const std::string tag = "<" + std::to_string(generation) + ">";
  std::string payload;
  while (payload.size() < size) payload += tag;
  return payload;
}

/// The preference text saved next to the record: big enough that kills land in it too.
inline std::string MakePrefPayload(int generation) { return MakePayload(generation, 2 * 1024 * 1024); }

inline BigRecord MakeRecord(int generation) {
  // About 2 MB of JSON: each save spans many database pages and WAL frames.
  BigRecord record{generation, {}};
  const std::string chunk = MakePayload(generation);
  record.chunks.assign(32, chunk);
  return record;
}

/// True when every part of the record carries its own generation.
inline bool IsConsistent(const BigRecord& record) {
  const std::string expected = MakePayload(record.generation);
  if (record.chunks.size() != 32) return false;
  for (const std::string& chunk : record.chunks)
    if (chunk != expected) return false;
  return true;
}

}  // namespace crash_test
