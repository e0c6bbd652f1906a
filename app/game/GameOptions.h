#pragma once
// Command line of the game executable.
#include <optional>
#include <string>

struct GameOptions {
  bool headless = false;
  std::string scene = "startup";
  int frames = 0;  // 0: run until the window closes (headless: 300 frames)
  std::optional<std::string> dataDir;
  std::optional<std::string> screenshot;
  int autoplayLevels = 0;
  unsigned seed = 1;
};

/// Parses argv; returns an exit code when the program should stop (help, bad arguments).
std::optional<int> ParseGameOptions(int argc, char** argv, GameOptions& options);
