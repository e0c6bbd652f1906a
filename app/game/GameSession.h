#pragma once
// A session of the game that is watched level by level: the autoplay bot playing N levels, a
// recorded session, or the replay of one. Each frame, before the engine steps, the session
//   1. looks at what the previous frame did (a level that ended prints its line, becomes a
//      checkpoint when recording, and is checked against the recording when replaying);
//   2. waits until the SDK's Java side has answered everything asked so far, so its answers
//      land in frames that depend only on the input;
//   3. lets the bot act, or feeds the recorded input of this frame.
// It stops when the levels are done, a replay diverges or the frame budget runs out.
//
// Output (standard output), exactly:
//   level 3 (map Meadow): won, 41.2 s game time, 3 captures, 4 throws
//   autoplay: 8 levels, 8 won, 0 lost
//
// A recorded session that ends before its levels are played (a signal, a closed window, a
// level that never ends) is still written, with the field "interrupted" saying how it ended
// and after how many levels, and says so when written:
//   recording: interrupted (SIGTERM) after 6 of 1000 levels; the recording ends there
// Its replay checks what was recorded and says so:
//   replay: matches the recording up to its interruption (SIGTERM): 6 levels, 5120 frames
#include "FightGauge.h"
#include "LevelWatcher.h"

#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

class BotPlayer;

struct GameSessionSetup {
  /// Levels to play (autoplay), or to watch for (replay; 0: as recorded).
  int levels = 0;
  /// The autoplay bot plays (else a person, or the replay).
  bool bot = false;
  /// 1-based level the bot starts at (it skips there through the settings panel).
  int startLevel = 1;
  /// The novice bot (a first-time player) instead of the expert one; `seed` seeds its hand.
  bool novice = false;
  unsigned seed = 1;
  /// Stop after this many frames (0: no limit but the per-level budget).
  int maxFrames = 0;
  /// Frames to go on stepping, with no input, after the last level ended (so a screenshot of
  /// the last frame shows the game-over panel opened and settled).
  int framesAfterEnd = 0;
  /// Measure the fights' size on screen and print the table (FightGauge) at the end.
  bool fightSizes = false;
  std::optional<std::string> recordPath;
  /// Present when replaying.
  std::shared_ptr<engine::InputReplayer> replay;
  /// Where the recording was made differently (build/content), for the divergence line.
  std::string replayMismatch;
  /// How the recorded session was interrupted (its "interrupted" field), when it was.
  std::optional<std::string> replayInterrupted;
};

class GameSession {
 public:
  explicit GameSession(GameSessionSetup setup, std::FILE* out);
  ~GameSession();

  /// Called before each engine step; false when the session is over (nothing more to do).
  bool BeginFrame();
  /// The session is ending before its end: `why` ("SIGTERM", "the window was closed").
  void NoteInterrupted(std::string why) { interrupted_ = std::move(why); }
  /// Ends the session: writes the recording, prints the summary. Returns the exit status:
  /// 0 when every level played was won (and a replay matched), 1 otherwise.
  int Finish();

  engine::InputRecorder* recorder() { return recorder_.get(); }

 private:
  void Report(const LevelResult& result);
  void Diverged(const engine::ReplayDivergence& d);

  GameSessionSetup setup_;
  std::FILE* out_;
  LevelWatcher watcher_;
  std::optional<FightGauge> gauge_;
  std::unique_ptr<BotPlayer> bot_;
  std::unique_ptr<engine::InputRecorder> recorder_;
  int levelsDone_ = 0;
  int won_ = 0;
  int lost_ = 0;
  int levelStartFrame_ = 0;
  bool diverged_ = false;
  bool timedOut_ = false;
  bool over_ = false;
  int lingerLeft_ = -1;  // frames still to step after the last level ended; -1 before that
  int frames_ = 0;
  std::string interrupted_;
};
