// A child process for the crash tests. Modes:
//   loop DIR         saves ever newer generations of a large record and of two
//                    preferences until killed; prints each generation on stdout when its
//                    record is built and the saving begins
//   exit-unsaved DIR sets a preference without saving it and returns from main
#include "CrashRecord.h"

#include "engine/core/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveStore.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

using engine::PlayerPrefs;
using engine::SaveStore;

namespace {

int RunLoop() {
  int generation = SaveStore::Exists(crash_test::kRecordKey)
                       ? SaveStore::Load<crash_test::BigRecord>(crash_test::kRecordKey).generation
                       : 0;
  for (;;) {
    ++generation;
    const crash_test::BigRecord record = crash_test::MakeRecord(generation);
    const std::string line = std::to_string(generation) + "\n";
    if (write(STDOUT_FILENO, line.data(), line.size()) < 0) return 1;
    SaveStore::Save(crash_test::kRecordKey, record);
    PlayerPrefs::SetInt(crash_test::kGenerationPref, generation);
    PlayerPrefs::SetString(crash_test::kPayloadPref, crash_test::MakePrefPayload(generation));
    PlayerPrefs::Save();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s loop|exit-unsaved DIR\n", argv[0]);
    return 2;
  }
  engine::Application::SetPersistentDataPath(argv[2]);
  if (std::strcmp(argv[1], "loop") == 0) return RunLoop();
  if (std::strcmp(argv[1], "exit-unsaved") == 0) {
    PlayerPrefs::SetInt(crash_test::kGenerationPref, 42);
    return 0;
  }
  return 2;
}
