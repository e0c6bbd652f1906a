// Recorded sessions: a bot's session written with --record replays to the same level lines,
// frame for frame; a recording whose input or checkpoints were changed says in one line that
// the replay diverged, and fails.
#include "GameRunSupport.h"
#include "SessionFields.h"

#include <unistd.h>

#include <functional>
#include <regex>

namespace {

// Moves the first checkpoint by `frames`.
std::string MoveCheckpoint(const std::string& t, int frames) {
  // The newline ties the match to the start of a line and the trailing space ends the number. A
  // text without a checkpoint leaves m[1] empty, and std::stoi then throws.
  std::smatch m;
  std::regex_search(t, m, std::regex("\ncp ([0-9]+) "));
  // With frames = -1, a first checkpoint at 500 becomes 499. Later checkpoints stay as they are
  // because only the first match is replaced.
  return std::regex_replace(t, std::regex("\ncp [0-9]+ "), "\ncp " + std::to_string(std::stoi(m[1]) + frames) + " ",
                            std::regex_constants::format_first_only);
}

// All tests of the suite share one recorded session, since recording means playing a whole level.
// They treat recording_ and recorded_ as read-only and put changed copies beside the original
// under names of their own.
class GameReplayTest : public ::testing::Test {
 protected:
  // Runs once, before the first test. The folder must exist before the game is told to record into
  // it. The run's status is not checked here, so tests that depend on it assert recorded_->status
  // first.
  static void SetUpTestSuite() {
    dir_ = std::filesystem::path(::testing::TempDir()) / ("game_replay_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    recording_ = dir_ / "one.rec";
    recorded_ = new GameRun(RunGame("--autoplay 1 --seed 11 --record '" + recording_.string() + "'"));
  }
  static void TearDownTestSuite() {
    delete recorded_;
    std::filesystem::remove_all(dir_);
  }
  // A copy of the recording with `edit` applied to its text.
  static std::filesystem::path Tampered(const std::string& name, const std::function<std::string(std::string)>& edit) {
    const auto path = dir_ / name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path reaches a game process.
    std::ofstream(path) << edit(SlurpFile(recording_));
    return path;
  }

  static inline std::filesystem::path dir_;
  static inline std::filesystem::path recording_;
  static inline GameRun* recorded_ = nullptr;
};

TEST_F(GameReplayTest, ARecordedSessionReplaysToTheSameLevelLines) {
  ASSERT_EQ(recorded_->status, 0) << recorded_->out << recorded_->err;
  const auto levels = recorded_->LinesStartingWith("level ");
  ASSERT_EQ(levels.size(), 1u) << recorded_->out;
  EXPECT_TRUE(std::filesystem::exists(recording_));
  // Recording may leave nothing but the .rec file in the folder. This has to run before the
  // interrupted session's test, whose Background puts its _out.txt and _err.txt captures in the
  // same folder.
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(entry.path().extension(), ".rec") << "left behind: " << entry.path();

  const GameRun replay = RunGame("--replay '" + recording_.string() + "'");
  EXPECT_EQ(replay.status, 0) << replay.out << replay.err;
  // Whole vectors are compared, so the text, number and order of the level lines must all agree.
  EXPECT_EQ(replay.LinesStartingWith("level "), levels);
  EXPECT_EQ(replay.LinesStartingWith("autoplay: "), recorded_->LinesStartingWith("autoplay: "));
  EXPECT_EQ(replay.LinesStartingWith("replay: matches the recording").size(), 1u) << replay.out;
}

// A recorded session ended by SIGTERM part-way: the recording says it was interrupted, and
// its replay matches what was recorded and says exactly that.
TEST_F(GameReplayTest, AnInterruptedRecordingSaysSoAndItsReplayMatchesWhatWasRecorded) {
  const auto path = dir_ / "interrupted.rec";
  // A thousand levels keep the bot busy far beyond the second one, so the signal finds the session
  // still playing.
  Background session(dir_, "interrupted",
                     {"--autoplay", "1000", "--seed", "11", "--no-java", "--record", path.string()});
  // A level line appears when its level is over, so at least two levels are finished once this one
  // is seen.
  ASSERT_TRUE(session.WaitFor("level 2 (map", false, 120)) << session.Out() << session.Err();
  session.Signal(SIGTERM);
  const int raw = session.Wait();
  // A normal exit with 143, which is 128 + 15 for SIGTERM, shows that the game handled the signal
  // and ended by itself. A process killed by the signal would not satisfy WIFEXITED.
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 143);
  std::smatch said;
  const std::string out = session.Out();
  ASSERT_TRUE(std::regex_search(out, said, std::regex("recording: interrupted \\(SIGTERM\\) after ([0-9]+) of 1000 levels; "
                                                      "the recording ends there")))
      << out;
  // More levels may finish between the sighting of the second line and the signal, so the count is
  // read from the game's own message and the replay is held to that number.
  const std::string levels = said[1];
  EXPECT_GE(std::stoi(levels), 2);
  EXPECT_NE(SlurpFile(path).find("field interrupted SIGTERM"), std::string::npos);

  const GameRun replay = RunGame("--replay '" + path.string() + "'");
  EXPECT_EQ(replay.status, 0) << replay.out << replay.err;
  const auto matched = replay.LinesStartingWith("replay: matches the recording up to its interruption (SIGTERM): " +
                                                levels + " levels, ");
  EXPECT_EQ(matched.size(), 1u) << replay.out;
  EXPECT_EQ(replay.LinesStartingWith("level ").size(), static_cast<std::size_t>(std::stoi(levels)));
}

TEST_F(GameReplayTest, ChangedCheckpointsOrInputSayTheReplayDiverged) {
  struct Row {
    const char* what;
    std::function<std::string(std::string)> edit;
    const char* says;
  };
  // The digest edits keep the frame number through $1 and change only the state. The two moved
  // checkpoints want different messages: one frame early still names the level reached, while a
  // hundred frames early reports it as not reached by then.
  const std::vector<Row> rows = {
      {"another state digest",
       [](std::string t) { return std::regex_replace(t, std::regex("\ncp ([0-9]+) [0-9a-f]+ "), "\ncp $1 0123456789abcdef "); },
       "replay diverged: recorded \"level 1"},
      {"the level end recorded a frame earlier",
       [](std::string t) { return MoveCheckpoint(t, -1); },
       "reached \"level 1 (map Meadow)"},
      {"the level end recorded 100 frames earlier",
       [](std::string t) { return MoveCheckpoint(t, -100); },
       "not reached by then"},
      {"input after the start tap dropped",
       [](std::string t) {
         // Keep the events up to the first release (the start button's tap), drop the rest.
         const std::size_t firstUp = t.find(" up ");
         // The cut falls just behind the line holding the first release, so that tap stays whole.
         // Without any release both searches give npos, the sum wraps to 0 and every event line is
         // dropped.
         const std::size_t cut = t.find('\n', firstUp) + 1;
         std::string kept = t.substr(0, cut);
         std::istringstream rest(t.substr(cut));
         // Only lines starting with "ev " go. Fields and checkpoints stay, so the replay still has
         // a recorded level end to miss.
         for (std::string line; std::getline(rest, line);)
           if (line.rfind("ev ", 0) != 0) kept += line + "\n";
         return kept;
       },
       "replay diverged"},
      {"other content",
       [](std::string t) {
         // The content field is changed together with the digests: the false digests make the
         // replay diverge, and the field gives the message its explanation.
         t = std::regex_replace(t, std::regex("\nfield content [0-9a-f]+"), "\nfield content 00000000deadbeef");
         return std::regex_replace(t, std::regex("\ncp ([0-9]+) [0-9a-f]+ "), "\ncp $1 0123456789abcdef ");
       },
       "recorded with other content"},
  };
  ASSERT_EQ(recorded_->status, 0) << recorded_->out << recorded_->err;
  int n = 0;
  for (const Row& row : rows) {
    const auto path = Tampered("tampered" + std::to_string(n++) + ".rec", row.edit);
    // An edit whose pattern matches nothing would yield an exact copy, and the row would then test
    // an unchanged recording. This stops it with a clear message instead.
    ASSERT_NE(SlurpFile(path), SlurpFile(recording_)) << row.what << ": the edit changed nothing";
    const GameRun replay = RunGame("--replay '" + path.string() + "'");
    EXPECT_EQ(replay.status, 1) << row.what << "\n" << replay.out << replay.err;
    const auto diverged = replay.LinesStartingWith("replay diverged");
    // One divergence ends the matter: a second such line fails too, and diverged[0] below needs
    // the one.
    ASSERT_EQ(diverged.size(), 1u) << row.what << "\n" << replay.out;
    EXPECT_NE(diverged[0].find(row.says), std::string::npos) << row.what << ": " << diverged[0];
    EXPECT_TRUE(replay.LinesStartingWith("replay: matches").empty()) << row.what;
  }
}

// A level that never ends (nobody presses start) is given up after ten minutes of game time:
// the session fails and does not claim to match its recording.
TEST_F(GameReplayTest, AReplayWhoseLevelNeverEndsGivesUpAfterTenMinutesOfGameTime) {
  // The recorded text is ignored and a minimal recording written in its place. It has no event
  // lines, so nothing taps the start button, and no checkpoints, so the replay cannot diverge
  // first.
  const auto idle = Tampered("idle.rec", [](const std::string&) {
    return std::string("arena-input 1\nfield seed 1\nfield levels 1\nfield no-java true\nend 100000\n");
  });
  const GameRun replay = RunGame("--replay '" + idle.string() + "'");
  EXPECT_EQ(replay.status, 1) << replay.out << replay.err;
  // Comparing the full list also proves that no result line for a finished level was printed.
  EXPECT_EQ(replay.LinesStartingWith("level "),
            std::vector<std::string>{"level 1: not over after 600 s of game time; giving up"})
      << replay.out;
  EXPECT_TRUE(replay.LinesStartingWith("replay: matches").empty()) << replay.out;
}

// A session that ends before the levels it was asked for fails, whether the bot plays it (cut
// short by --frames) or a replay whose recording asks for a level more than it holds.
TEST_F(GameReplayTest, ASessionThatEndsBeforeItsLevelsFails) {
  ASSERT_EQ(recorded_->status, 0) << recorded_->out << recorded_->err;
  const GameRun cut = RunGame("--autoplay 3 --frames 600 --no-java");
  EXPECT_EQ(cut.status, 1) << cut.out << cut.err;
  // The summary is still printed when the session is cut short, and it counts finished levels
  // only, so the unfinished first level is neither won nor lost.
  EXPECT_EQ(cut.LinesStartingWith("autoplay: "), std::vector<std::string>{"autoplay: 0 levels, 0 won, 0 lost"});

  // Only the number of levels asked for changes; the input still covers one. The pattern needs the
  // exact line "field levels 1", and the check below catches a recording that writes it
  // differently.
  const auto twoLevels = Tampered("two-levels.rec", [](std::string t) {
    return std::regex_replace(t, std::regex("\nfield levels 1\n"), "\nfield levels 2\n");
  });
  ASSERT_NE(SlurpFile(twoLevels), SlurpFile(recording_)) << "the edit changed nothing";
  const GameRun replay = RunGame("--replay '" + twoLevels.string() + "'");
  EXPECT_EQ(replay.status, 1) << replay.out << replay.err;
  // The one recorded level does play to its end, so the failure comes from the level that is
  // lacking.
  EXPECT_EQ(replay.LinesStartingWith("level ").size(), 1u) << replay.out;
}

// The options travel in the recording's fields: a replay takes every one of them, the SDK
// script in the order it was given, and nothing of its own command line's script.
TEST(RecordedOptions, AReplayTakesTheOptionsItWasRecordedWith) {
  struct Row {
    const char* what;
    std::vector<std::string> javaSettings;
    bool noJava;
  };
  const std::vector<Row> rows = {
      {"three settings in order", {"reward=false", "delayMs=0", "ready.banner=true"}, false},
      {"one setting", {"init=fail"}, false},
      {"no settings, no Java side", {}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    GameOptions recorded;
    // The largest 32-bit unsigned value shows that the seed passes through the recording's text
    // without being narrowed or turned negative. The numbers below differ from each other, so
    // fields that were swapped would show.
    recorded.seed = 4294967295u;
    recorded.scene = "startup";
    recorded.autoplayLevels = 3;
    recorded.startLevel = 2;
    recorded.javaSettings = row.javaSettings;
    recorded.noJava = row.noJava;
    engine::InputRecording recording;
    WriteSessionFields(recording, recorded);

    GameOptions replay;
    // A setting planted as if from the replay's own command line. It must be gone afterwards even
    // in the row that recorded no settings, where an implementation that only appended or skipped
    // empty lists would keep it.
    replay.javaSettings = {"left=over"};
    std::string error;
    ASSERT_TRUE(TakeRecordedOptions(recording, replay, error)) << error;
    EXPECT_EQ(replay.seed, recorded.seed);
    EXPECT_EQ(replay.scene, recorded.scene);
    EXPECT_EQ(replay.autoplayLevels, recorded.autoplayLevels);
    EXPECT_EQ(replay.startLevel, recorded.startLevel);
    EXPECT_EQ(replay.javaSettings, recorded.javaSettings);
    EXPECT_EQ(replay.noJava, recorded.noJava);
    EXPECT_EQ(Mismatch(recording), "");
  }
}

TEST(RecordedOptions, NumbersOutsideTheCommandLinesRangesAreRefused) {
  struct Row {
    const char* field;
    const char* value;
    const char* says;
  };
  // The seeds -1 and 4294967296 lie just outside the range on either side; wrapped to 32 bits they
  // would pass as 4294967295 and 0. "12x" starts with a number, so it catches a parser that stops
  // at the first bad character.
  const Row rows[] = {
      {"seed", "-1", "field seed is not a number from 0 to 4294967295"},
      {"seed", "4294967296", "field seed is not a number from 0 to 4294967295"},
      {"seed", "12x", "field seed is not a number"},
      {"levels", "100001", "field levels is not a number from 0 to 100000"},
      {"start-level", "0", "field start-level is not a number from 1 to 1000"},
      {"start-level", "1001", "field start-level is not a number from 1 to 1000"},
      {"start-level", "", "field start-level is not a number"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.field) + " " + row.value);
    engine::InputRecording recording;
    // Each row sets a single field, so the refusal can only be about that one.
    recording.SetField(row.field, row.value);
    GameOptions options;
    std::string error;
    EXPECT_FALSE(TakeRecordedOptions(recording, options, error));
    // Some rows give just the start of the message, so it is searched for rather than compared
    // whole.
    EXPECT_NE(error.find(row.says), std::string::npos) << error;
  }
  // The edges themselves are numbers (0 levels: a person's session, not the bot's).
  struct Edges {
    const char *seed, *levels, *startLevel;
    unsigned seedValue;
    int levelsValue, startLevelValue;
  };
  // Lower and upper edges are mixed within each row. The text "1000" is paired with
  // kMaxStartLevel, so changing that constant fails here until the texts in both tables follow it.
  for (const Edges& e : {Edges{"0", "100000", "1", 0u, 100000, 1}, Edges{"4294967295", "0", "1000", 4294967295u, 0, kMaxStartLevel}}) {
    SCOPED_TRACE(std::string("levels ") + e.levels);
    engine::InputRecording edges;
    edges.SetField("seed", e.seed);
    edges.SetField("levels", e.levels);
    edges.SetField("start-level", e.startLevel);
    GameOptions options;
    std::string error;
    ASSERT_TRUE(TakeRecordedOptions(edges, options, error)) << error;
    EXPECT_EQ(options.seed, e.seedValue);
    EXPECT_EQ(options.autoplayLevels, e.levelsValue);
    EXPECT_EQ(options.startLevel, e.startLevelValue);
  }
}

}  // namespace
