/*
 * Declares the command line with CLI11 and turns the result of parsing into a ParseOutcome. Each
 * option is bound to a field of GameOptions, so one that is left out keeps that field's default.
 * The validators above judge single values, while the excludes and needs rules near the end judge
 * combinations. Exceptions from the parser are caught here and become an exit code with text; an
 * outcome without an exit code tells the caller to go on.
 */
#include "GameOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

namespace {

// A whole number within [low, high], in decimal, nothing around it. The message names the
// bounds in words where the upper one is just "as large as it gets".
CLI::Validator WholeNumber(std::int64_t low, std::int64_t high, std::string what) {
  // A CLI11 validator returns an empty string to accept the text and a message to refuse it; the
  // others here work the same way.
  return CLI::Validator(
      [low, high, what](std::string& text) -> std::string {
        std::int64_t value = 0;
        // from_chars takes no leading blank or plus sign and stops at the first character that
        // doesn't fit, so "12x" leaves `ptr` at the x and fails the end test below.
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        const bool whole = !text.empty() && result.ec != std::errc::invalid_argument &&
                           result.ptr == text.data() + text.size();
        // An overflowing number such as 99999999999999999999 is read to its end but leaves `value`
        // at 0, which could lie within the bounds. The error code has to be tested as well as the
        // range.
        if (!whole || result.ec == std::errc::result_out_of_range || value < low || value > high)
          return "expected " + what + ", got '" + text + "'";
        return {};
      },
      what);
}

CLI::Validator KeyValue() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // Only the key must be non-empty: "reward=" passes, "=false" and "reward" do not. Further
        // equals signs belong to the value.
        const auto equals = text.find('=');
        return equals == std::string::npos || equals == 0 ? "expected KEY=VALUE, got '" + text + "'" : std::string();
      },
      "KEY=VALUE");
}

// An option's value never starts with "--": "--frames --data-dir X" is a missing value, not a
// frame count of "--data-dir".
CLI::Validator NotAnOption() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // Only a double dash at the very start counts; a value with "--" further in passes.
        return text.rfind("--", 0) == 0 ? "expected a value, got the option '" + text + "'" : std::string();
      },
      "");
}

// An empty path names no file: "--data-dir ''" must not fall back to the default folder.
CLI::Validator NotEmpty() {
  return CLI::Validator(
      [](std::string& text) -> std::string { return text.empty() ? "expected a path, got an empty one" : std::string(); },
      "");
}

}  // namespace

ParseOutcome ParseGameOptions(int argc, const char* const* argv, GameOptions& o) {
  CLI::App app{"Capture Arena: the game, in a window or headless; --autoplay lets a bot play it."};
  app.set_help_flag("--help,-h", "Print this help and exit");

  auto* headless = app.add_flag("--headless", o.headless, "Run without a window");
  auto* window = app.add_flag("--window", o.window, "Autoplay and replays: show the game in a window");
  // CLI11 applies an exclusion in both directions, so stating it on one of the two options is
  // enough.
  headless->excludes(window);
  app.add_option("--scene", o.scene, "Scene to load from assets/scenes/ (default: game; startup: the test arena)")
      ->check(NotAnOption())
      ->check(NotEmpty());
  // The upper bound is that of the int the value is stored in, so an accepted count always fits.
  // NotAnOption comes first in the chain so that a forgotten value is reported as such and not as
  // a bad number.
  app.add_option("--frames", o.frames, "Frames to run before exiting (0: until the window closes; headless, 300; with --autoplay, --record or --replay, until the session ends)")
      ->check(NotAnOption())
      ->check(WholeNumber(0, std::numeric_limits<int>::max(), "a whole number of frames from 0 to " + std::to_string(std::numeric_limits<int>::max())));
  app.add_option("--data-dir", o.dataDir, "Where preferences and saves live")->check(NotAnOption())->check(NotEmpty());
  app.add_option("--assets", o.assets, "The assets folder, or an archive made by scripts/package.sh (default: ARENA_ASSETS)")
      ->check(NotAnOption())
      ->check(NotEmpty());
  app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame")->check(NotAnOption())->check(NotEmpty());
  auto* autoplay =
      app.add_option("--autoplay", o.autoplayLevels, "Let the bot play N levels from the main page")
          ->check(NotAnOption())
          ->check(WholeNumber(1, 100000, "a number of levels from 1 to 100000"));
  // The largest seed doesn't fit a signed 32-bit integer, which is why WholeNumber compares in 64
  // bits.
  auto* seed = app.add_option("--seed", o.seed, "Random seed (0 to 4294967295)")
                   ->check(NotAnOption())
                   ->check(WholeNumber(0, std::numeric_limits<std::uint32_t>::max(), "a seed from 0 to 4294967295"));
  // The same constant sets the bound and the message, so changing kMaxStartLevel keeps the two in
  // step.
  auto* startLevel = app.add_option("--start-level", o.startLevel, "Autoplay: the level to start at (1 and up)")
                         ->check(NotAnOption())
                         ->check(WholeNumber(1, kMaxStartLevel, "a level from 1 to " + std::to_string(kMaxStartLevel)));
  // The match is exact, including case: "Expert" is refused.
  auto* skill = app.add_option("--skill", o.skill, "Autoplay: expert (default) or novice, a first-time player's pace")
                    ->check(NotAnOption())
                    ->check(CLI::IsMember({"expert", "novice"}));
  auto* record = app.add_option("--record", o.recordPath, "Write the seed and every input event to FILE")
                     ->check(NotAnOption())
                     ->check(NotEmpty());
  auto* replay =
      app.add_option("--replay", o.replayPath, "Play the input recorded in FILE again and check it ends the same")
          ->check(NotAnOption())
          ->check(NotEmpty());
  // Every repeat adds to the list, and KeyValue checks each setting by itself.
  auto* java = app.add_option("--java", o.javaSettings, "KEY=VALUE answer script for the reference SDK (repeatable)")
                   ->check(NotAnOption())
                   ->check(KeyValue());
  auto* noJava = app.add_flag("--no-java", o.noJava, "Run the SDK on the stand-alone bridge, without a Java VM");
  app.add_flag("--gles", o.gles, "Draw on an OpenGL ES 3.0 context, as on a phone");
  app.add_flag("--render", o.render, "Headless: draw every frame even when no screenshot is asked for");
  app.add_flag("--fps", o.fps, "Show the frame rate in the top-right corner");
  auto* fightSizes =
      app.add_flag("--fight-sizes", o.fightSizes, "Autoplay: print how large the fights were on screen, per map");
  java->excludes(noJava);
  // A need runs one way: --start-level without --autoplay is an error, while --autoplay alone is
  // fine. The same holds for the two options below.
  startLevel->needs(autoplay);
  skill->needs(autoplay);
  fightSizes->needs(autoplay);
  record->excludes(replay);
  // A replay brings its own seed, levels and SDK script.
  for (CLI::Option* own : {autoplay, seed, startLevel, skill, java, noJava}) replay->excludes(own);

  ParseOutcome outcome;
  try {
    // CallForHelp is itself a kind of ParseError, so its handler must stand first; otherwise
    // asking for help would end with status 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    outcome.exitCode = 0;
    outcome.text = app.help();
    outcome.toStdout = true;
    return outcome;
  } catch (const CLI::ParseError& e) {
    outcome.exitCode = 2;
    std::string line = e.what();
    // Messages from the parser may span lines, and the caller is promised a single one.
    for (char& c : line)
      if (c == '\n') c = ' ';
    outcome.text = "game: " + line + " (see --help)";
    return outcome;
  }
  // `exitCode` is still unset here, which means the options are valid and the game should start.
  return outcome;
}
