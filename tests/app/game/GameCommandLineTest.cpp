// The game executable's command line, run for real: what it prints where, and its status
// (help: standard output, 0; a usage error: one line on standard error, 2).
#include "GameOptions.h"
#include "GameRunSupport.h"

#include <functional>

namespace {

// Counts newline characters, not pieces of text: "a\nb" gives 1 and "a" gives 0, so a message has
// to end in a newline to count as a line.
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
      // An empty path would fall back to the person's own folder, or name no file at all.
      {"--autoplay 1 --data-dir ''", "--data-dir: expected a path, got an empty one"},
      {"--data-dir '' --frames 3", "--data-dir: expected a path"},
      {"--autoplay 1 --record ''", "--record: expected a path"},
      {"--replay ''", "--replay: expected a path"},
      {"--screenshot '' --frames 1", "--screenshot: expected a path"},
      {"--autoplay 0", "--autoplay: expected a number of levels from 1"},
      {"--seed 4294967296", "--seed: expected a seed from 0 to 4294967295"},
      {"--seed -3", "--seed: expected a seed"},
      {"--autoplay 2 --start-level 0", "--start-level: expected a level from 1"},
      {"--autoplay 2 --start-level 1001", "--start-level: expected a level from 1 to 1000"},
      {"--start-level 2", "--start-level requires --autoplay"},
      {"--autoplay 1 --skill master", "--skill: master not in {expert,novice}"},
      {"--skill novice", "--skill requires --autoplay"},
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
                               "--window", "--screenshot", "--data-dir", "--skill"})
      EXPECT_NE(run.out.find(option), std::string::npos) << args << " does not mention " << option;
    // What --frames 0 does headless, as the run does it (300 frames), not only with a window.
    EXPECT_NE(run.out.find("headless, 300"), std::string::npos) << run.out;
  }
}

// Skipping ahead takes the bot about 80 frames a level, before the first level starts: 470
// skips are more than one level's own budget, and must not count against it.
TEST(GameCommandLineTest, AStartLevelBeyondOneLevelsBudgetIsReachedAndPlayed) {
  const GameRun run = RunGame("--autoplay 1 --start-level 470 --seed 3 --no-java");
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.LinesStartingWith("level 470 (map ").size(), 1u) << run.out;
}

// A font setting that names no font (here the project's README) is one error line, and the
// frame is drawn with the built-in font.
TEST(GameCommandLineTest, AFontThatIsNotAFontIsOneLineAndTheBuiltInFont) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("game_cli_font_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto readme = std::filesystem::path(PROJECT_SOURCE) / "README.md";
  const auto shot = dir / "shot.png";
  const GameRun run = RunGame("--no-java --frames 3 --screenshot '" + shot.string() + "' --data-dir '" +
                                  (dir / "data").string() + "'",
                              "SDL_VIDEODRIVER=offscreen ARENA_FONT='" + readme.string() + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  int fontLines = 0;
  std::istringstream err(run.err);
  for (std::string line; std::getline(err, line);) fontLines += line.find("ARENA_FONT") != std::string::npos;
  EXPECT_EQ(fontLines, 1) << run.err;
  EXPECT_NE(run.err.find("not a font; the built-in font is used"), std::string::npos) << run.err;
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
  std::filesystem::remove_all(dir);
}

// Under an address-space limit the Java VM's default reservations do not fit, and HotSpot
// would end the process itself. The game sizes the VM to the limit, or below what a VM needs
// runs on the stand-alone bridge; either way with one line, and the level is played.
TEST(GameCommandLineTest, UnderAnAddressSpaceLimitTheGameStillPlaysWithOneWarning) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve far more address space than any of these limits";
#else
  // Emulated, the limit also holds the emulator's own memory (its translated code, its
  // allocations), which then runs out first and hangs the process.
  if (std::getenv("ARENA_EMULATOR"))
    GTEST_SKIP() << "under " << std::getenv("ARENA_EMULATOR") << " the limit measures the emulator too";
  const struct {
    const char* kib;
    const char* says;
  } cases[] = {
      {"3145728", "game: the address-space limit of 3072 MiB is too small for the Java VM's defaults"},
      {"1048576", "game: the address-space limit of 1024 MiB is too small for the Java VM's defaults"},
      {"700000", "game: no Java side (the address-space limit of 683 MiB leaves no room for a Java VM"},
  };
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("game_cli_limit_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kib);
    const auto out = dir / "out.txt", err = dir / "err.txt";
    const std::string command = std::string("ulimit -v ") + c.kib + " && '" + GAME_EXE +
                                "' --autoplay 1 --seed 3 >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    const std::string said = SlurpFile(err);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw << "\n" << said;
    int gameLines = 0;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) gameLines += line.rfind("game: ", 0) == 0;
    EXPECT_EQ(gameLines, 1) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_NE(SlurpFile(out).find("autoplay: 1 levels, 1 won, 0 lost"), std::string::npos);
  }
  std::filesystem::remove_all(dir);
#endif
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
      {"--no-java --headless --scene no_such_scene --frames 1 --data-dir '" + (dir / "data").string() + "'",
       "no_such_scene"},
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
      {{"--autoplay", "100000", "--start-level", "1000"},
       [](const GameOptions& o) { return o.autoplayLevels == 100000 && o.startLevel == kMaxStartLevel; }},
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

// The frame counter is a developer's aid: a player's game has none; --fps adds one (one more
// object in the loaded scene, with its transform and the counter).
TEST(GameCommandLineTest, OnlyFpsShowsTheFrameCounter) {
  auto loaded = [](const std::string& args) {
    const auto data = std::filesystem::path(::testing::TempDir()) / "game_cli_fps";
    const GameRun run = RunGame("--no-java --headless --frames 2 --data-dir '" + data.string() + "' " + args);
    EXPECT_EQ(run.status, 0) << args << "\n" << run.err;
    int objects = -1, components = -1;
    const auto at = run.out.find("Loaded scene 'game': ");
    if (at != std::string::npos) std::sscanf(run.out.c_str() + at, "Loaded scene 'game': %d objects, %d components", &objects, &components);
    return std::pair{objects, components};
  };
  const auto plain = loaded("");
  const auto counted = loaded("--fps");
  ASSERT_GT(plain.first, 0);
  EXPECT_EQ(counted.first, plain.first + 1);
  EXPECT_EQ(counted.second, plain.second + 2);  // its transform and the counter
}

}  // namespace
