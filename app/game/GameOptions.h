#pragma once
// Command line of the game executable. Parsing never exits the process: it fills GameOptions
// or says what to print and which status to end with (help: standard output, 0; a usage error:
// one line on standard error, 2).
#include <optional>
#include <string>
#include <vector>

/// The highest --start-level: the bot skips there one level at a time through the settings
/// panel, about 80 frames a skip, so 1000 levels are some 80000 frames (well under a minute).
inline constexpr int kMaxStartLevel = 1000;

struct GameOptions {
  bool headless = false;
  bool window = false;
  std::string scene = "game";
  int frames = 0;  // 0: until the window closes; headless, 300; a watched session, until it ends
  std::optional<std::string> dataDir;
  std::optional<std::string> assets;  // the assets folder or packed archive (else ARENA_ASSETS, else found)
  std::optional<std::string> screenshot;
  int autoplayLevels = 0;  // 0: no bot
  unsigned seed = 1;
  int startLevel = 1;  // 1-based, as on screen
  std::string skill = "expert";  // autoplay: "expert" (the learning bot) or "novice" (a first-time player)
  std::optional<std::string> recordPath;
  std::optional<std::string> replayPath;
  std::vector<std::string> javaSettings;  // KEY=VALUE for the reference SDK
  bool noJava = false;
  bool gles = false;    // draw on an OpenGL ES 3.0 context (what phones give)
  bool render = false;  // headless: draw every frame although no pixels are asked for
  bool fps = false;     // show the frame counter (a developer's aid, off for players)
  bool fightSizes = false;  // autoplay: print the on-screen size of the fights per map at the end
};

struct ParseOutcome {
  /// Set when the program should stop now with this status (after printing `text`).
  std::optional<int> exitCode;
  /// Help text (for standard output) or the one-line error (for standard error).
  std::string text;
  bool toStdout = false;
};

/// Parses argv into `options`.
ParseOutcome ParseGameOptions(int argc, const char* const* argv, GameOptions& options);
