#include "GameOptions.h"

#include <CLI/CLI.hpp>

std::optional<int> ParseGameOptions(int argc, char** argv, GameOptions& options) {
  CLI::App app{"Capture arena"};
  app.add_flag("--headless", options.headless, "Run without a window");
  app.add_option("--scene", options.scene, "Scene to load from assets/scenes/");
  app.add_option("--frames", options.frames, "Frames to run before exiting")->check(CLI::NonNegativeNumber);
  app.add_option("--data-dir", options.dataDir, "Where preferences and saves live");
  app.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame");
  app.add_option("--autoplay", options.autoplayLevels, "Let the bot play N levels")->check(CLI::NonNegativeNumber);
  app.add_option("--seed", options.seed, "Random seed");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return std::nullopt;
}
