// A headless run for the signal tests to end: `signal_child MODE HOOK_FILE`.
//   frames   frame after frame until a signal comes
//   stuck    the fifth frame never ends (after saying "ready")
//   nohook   as frames, without a save hook
// After five frames it prints "ready" on stdout. The save hook writes which thread it ran on
// ("main" or "watcher") to HOOK_FILE.
#include "engine/core/Engine.h"
#include "engine/render/RunLoop.h"

#include <poll.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string mode = argv[1];
  const std::string hookFile = argv[2];
  const std::thread::id mainThread = std::this_thread::get_id();
  engine::RunOptions options;
  options.headless = true;
  options.frames = 100'000'000;
  if (mode != "nohook") {
    options.beforeSignalExit = [&] {
      std::ofstream(hookFile) << (std::this_thread::get_id() == mainThread ? "main" : "watcher");
    };
  }
  int frame = 0;
  const int status = engine::RunLoop(options, [&] {
    if (++frame == 5) {
      std::printf("ready\n");
      std::fflush(stdout);
    }
    if (frame >= 5 && mode == "stuck")
      while (true) poll(nullptr, 0, 1000);
    poll(nullptr, 0, 1);  // an idle game, not a busy one
  });
  engine::Engine::Reset();
  return status;
}
