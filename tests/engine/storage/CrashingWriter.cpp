// A child process for the crash tests. Modes:
//   loop DIR         saves ever newer generations of a large record and of two
//                    preferences until killed; prints each generation on stdout when its
//                    record is built and the saving begins
//   exit-unsaved DIR sets a preference without saving it, saves a record, and returns
//                    from main
//   set-on-cue DIR KEY VALUE
//                    reads the preferences, prints "1" on stdout, waits for a line on
//                    stdin, then sets KEY to VALUE, saves and returns from main (a second
//                    process on the same data folder, with a view of it that has gone stale)
//   set-and-exit DIR KEY VALUE
//                    sets KEY to VALUE without saving and returns from main
//   print-int DIR KEY
//                    prints the preference KEY (-1 when absent), its first call, and returns
#include "CrashRecord.h"

#include "engine/core/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveStore.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

int SetOnCue(const char* key, const char* value) {
  PlayerPrefs::HasKey(key);  // the first call reads the database
  if (write(STDOUT_FILENO, "1\n", 2) != 2) return 1;
  char c = 0;
  while (read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
  }
  PlayerPrefs::SetInt(key, std::atoi(value));
  return PlayerPrefs::Save() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s loop|exit-unsaved|set-on-cue|set-and-exit|print-int DIR [KEY [VALUE]]\n", argv[0]);
    return 2;
  }
  engine::Application::SetPersistentDataPath(argv[2]);
  if (std::strcmp(argv[1], "loop") == 0) return RunLoop();
  if (std::strcmp(argv[1], "exit-unsaved") == 0) {
    PlayerPrefs::SetInt(crash_test::kGenerationPref, 42);
    return SaveStore::Save(crash_test::kExitRecordKey, crash_test::MakeRecord(42)) ? 0 : 1;
  }
  if (std::strcmp(argv[1], "set-on-cue") == 0 && argc == 5) return SetOnCue(argv[3], argv[4]);
  if (std::strcmp(argv[1], "set-and-exit") == 0 && argc == 5) {
    PlayerPrefs::SetInt(argv[3], std::atoi(argv[4]));
    return 0;
  }
  if (std::strcmp(argv[1], "print-int") == 0 && argc == 4) {
    const std::string line = std::to_string(PlayerPrefs::GetInt(argv[3], -1)) + "\n";
    return write(STDOUT_FILENO, line.data(), line.size()) < 0 ? 1 : 0;
  }
  return 2;
}
