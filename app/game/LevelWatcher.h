#pragma once
// Watches the game from outside, frame by frame, for the session's report: when a level
// starts (the game panel opens), how it ends (the game-over panel opens on its won or lost
// variant), and what happened in between (captures and throws, heard through the game's
// events, and game time). It changes nothing; the bot never sees it.
#include "engine/core/Event.h"

#include <optional>
#include <string>

struct LevelResult {
  int level = 0;        // 1-based, as on screen
  std::string map;      // the map's ID
  bool won = false;
  float gameSeconds = 0.0f;
  int captures = 0;
  int throws = 0;

  /// "level 3 (map Meadow): won, 41.2 s game time, 3 captures, 4 throws"
  std::string Line() const;
  /// "level 3 (map Meadow) won": the checkpoint label.
  std::string Label() const;
};

class LevelWatcher {
 public:
  LevelWatcher();
  LevelWatcher(const LevelWatcher&) = delete;  // its subscriptions hold it where it is
  LevelWatcher& operator=(const LevelWatcher&) = delete;

  /// Looks at the game after a frame; returns the result when a level ended in that frame.
  std::optional<LevelResult> Poll();
  /// The main page is on screen.
  static bool MainPageShown();

 private:
  bool playing_ = false;
  bool overShown_ = false;
  // As authored the scene may show the game panel before the game manager hides every panel
  // in its first frame: only a panel that appears later starts a level.
  bool gameShown_ = true;
  LevelResult current_;
  float startTime_ = 0.0f;
  engine::Subscription captures_;
  engine::Subscription throws_;
};
