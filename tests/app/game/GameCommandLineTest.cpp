// The game executable's command line, run for real: what it prints where, and its status
// (help: standard output, 0; a usage error: one line on standard error, 2).
#include "GameOptions.h"
#include "GameRunSupport.h"

#include <functional>

namespace {

int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(GameCommandLineTest, UsageErrorsAreOneLineOnStandardErrorWithStatusTwo) {
  struct Row {
    std::string args;
    std::string says;
  };
  const std::vector<Row> rows = {
      {"--frames abc", "--frames: expected a whole number of frames from 0 to 2147483647, got 'abc'"},
      {"--frames -1", "got '-1'"},
      {"--frames 1.5", "got '1.5'"},
      {"--frames 99999999999", "got '99999999999'"},
      {"--frames --data-dir X", "--frames: expected a value, got the option '--data-dir'"},
      {"--data-dir --frames 3", "--data-dir: expected a value, got the option '--frames'"},
      {"--frames", "--frames"},
      {"--autoplay 0", "--autoplay: expected a number of levels from 1"},
      {"--seed 4294967296", "--seed: expected a seed from 0 to 4294967295"},
      {"--seed -3", "--seed: expected a seed"},
      {"--autoplay 2 --start-level 0", "--start-level: expected a level from 1"},
      {"--start-level 2", "--start-level requires --autoplay"},
      {"--java reward", "--java: expected KEY=VALUE, got 'reward'"},
      {"--java reward=false --no-java", "excludes"},
      {"--replay some.rec --autoplay 2", "excludes"},
      {"--record a.rec --replay b.rec", "excludes"},
      {"--headless --window", "excludes"},
      {"--no-such-option", "--no-such-option"},
  };
  for (const Row& row : rows) {
    const GameRun run = RunGame(row.args);
    EXPECT_EQ(run.status, 2) << row.args;
    EXPECT_EQ(Lines(run.err), 1) << row.args << ":\n" << run.err;
    EXPECT_NE(run.err.find(row.says), std::string::npos) << row.args << ": " << run.err;
    EXPECT_EQ(run.err.find("1.79769"), std::string::npos) << "a range ending in the largest double: " << run.err;
    EXPECT_TRUE(run.out.empty()) << row.args << ": " << run.out;
  }
}

TEST(GameCommandLineTest, HelpGoesToStandardOutputWithStatusZero) {
  for (const char* args : {"--help", "-h", "--frames 3 --help"}) {
    const GameRun run = RunGame(args);
    EXPECT_EQ(run.status, 0) << args;
    EXPECT_TRUE(run.err.empty()) << args << ": " << run.err;
    for (const char* option : {"--autoplay", "--seed", "--start-level", "--record", "--replay", "--java", "--no-java",
                               "--window", "--screenshot", "--data-dir"})
      EXPECT_NE(run.out.find(option), std::string::npos) << args << " does not mention " << option;
  }
}

TEST(GameCommandLineTest, FailuresAreStatusOne) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "game_cli_fail";
  std::filesystem::create_directories(dir);
  {
    std::ofstream(dir / "not-a-recording.rec") << "hello\n";
    std::ofstream(dir / "bad-seed.rec") << "arena-input 1\nfield seed -5\nend 10\n";
  }
  struct Row {
    std::string args;
    std::string says;
  };
  const std::vector<Row> rows = {
      {"--no-java --headless --scene no_such_scene --frames 1", "no_such_scene"},
      {"--replay '" + (dir / "missing.rec").string() + "'", "cannot replay"},
      {"--replay '" + (dir / "not-a-recording.rec").string() + "'", "not an input recording"},
      {"--replay '" + (dir / "bad-seed.rec").string() + "'", "field seed is not a number from 0 to 4294967295"},
  };
  for (const Row& row : rows) {
    const GameRun run = RunGame(row.args);
    EXPECT_EQ(run.status, 1) << row.args << "\n" << run.err;
    EXPECT_NE(run.err.find(row.says), std::string::npos) << row.args << ": " << run.err;
  }
}

// The edges of every number are accepted and land in their option, parsed in the process.
TEST(GameCommandLineTest, NumbersAtTheirEdgesAreTaken) {
  struct Row {
    std::vector<const char*> args;
    std::function<bool(const GameOptions&)> holds;
  };
  const std::vector<Row> rows = {
      {{"--frames", "0"}, [](const GameOptions& o) { return o.frames == 0; }},
      {{"--frames", "2147483647"}, [](const GameOptions& o) { return o.frames == 2147483647; }},
      {{"--seed", "0"}, [](const GameOptions& o) { return o.seed == 0u; }},
      {{"--seed", "4294967295"}, [](const GameOptions& o) { return o.seed == 4294967295u; }},
      {{"--autoplay", "1", "--start-level", "1"}, [](const GameOptions& o) { return o.autoplayLevels == 1 && o.startLevel == 1; }},
      {{"--autoplay", "100000", "--start-level", "100000"},
       [](const GameOptions& o) { return o.autoplayLevels == 100000 && o.startLevel == 100000; }},
      {{"--java", "reward=false", "--java", "delayMs=0"},
       [](const GameOptions& o) { return o.javaSettings == std::vector<std::string>{"reward=false", "delayMs=0"}; }},
  };
  for (const Row& row : rows) {
    std::vector<const char*> argv{"game"};
    argv.insert(argv.end(), row.args.begin(), row.args.end());
    std::string line;
    for (const char* a : row.args) line += std::string(a) + " ";
    GameOptions options;
    const ParseOutcome outcome = ParseGameOptions(static_cast<int>(argv.size()), argv.data(), options);
    EXPECT_FALSE(outcome.exitCode) << line << ": " << outcome.text;
    EXPECT_TRUE(row.holds(options)) << line;
  }
}

}  // namespace
