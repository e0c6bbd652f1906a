// The autoplay bot and the level lines, read from a traced session (ARENA_BOT_TRACE=1: the
// bot says on standard error what it does): what the bot learns from its throws, and what the
// level watcher counts, each checked against what the bot itself saw.
#include "GameRunSupport.h"

#include <cstdlib>
#include <regex>

namespace {

class AutoplayBotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("ARENA_BOT_TRACE", "1", 1);
    // Five levels: the later maps have enemies in the way of some throws.
    run_ = new GameRun(RunGame("--autoplay 5 --seed 5 --no-java"));
    ::unsetenv("ARENA_BOT_TRACE");
  }
  static void TearDownTestSuite() { delete run_; }

  static inline GameRun* run_ = nullptr;
};

// Throws aim at the ground short of an enemy: one that came back (it touched a monster on the
// way) makes the next aim shorter, one that landed lets the aim creep back toward the enemy,
// always within 40 to 320 pixels.
TEST_F(AutoplayBotTest, ThrowsThatComeBackMakeTheAimShorterAndLandingsLetItCreepBack) {
  ASSERT_EQ(run_->status, 0) << run_->out << run_->err;
  const std::regex outcome("the box (came back|landed); throwing ([0-9]+) px short");
  int shortBy = 40;  // where the bot starts
  int cameBack = 0, landed = 0;
  std::istringstream err(run_->err);
  for (std::string line; std::getline(err, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, outcome)) continue;
    const int now = std::stoi(m[2]);
    EXPECT_GE(now, 40) << line;
    EXPECT_LE(now, 320) << line;
    if (m[1] == "came back") {
      ++cameBack;
      EXPECT_TRUE(now > shortBy || now == 320) << line << " (was " << shortBy << ")";
    } else {
      ++landed;
      EXPECT_TRUE(now < shortBy || now == 40) << line << " (was " << shortBy << ")";
    }
    shortBy = now;
  }
  // Both outcomes occur in this session, so both directions are seen.
  EXPECT_GT(cameBack, 0) << run_->err;
  EXPECT_GT(landed, 0) << run_->err;
}

// A capture is counted once, however long the finger stays down after it: each level's count
// is at most the beams the bot aimed in that level, and the session catches something.
TEST_F(AutoplayBotTest, EachCaptureInALevelLineTookABeamOfItsOwn) {
  ASSERT_EQ(run_->status, 0) << run_->out << run_->err;
  // Standard output and standard error are separate files: the bot's lines carry their frame,
  // the level lines are matched to them in order through the game-over line that follows each.
  std::vector<int> beamsPerLevel{0};
  std::istringstream err(run_->err);
  for (std::string line; std::getline(err, line);) {
    if (line.find(": beam on ") != std::string::npos) ++beamsPerLevel.back();
    if (line.find(": game over, ") != std::string::npos) beamsPerLevel.push_back(0);
  }
  const auto levels = run_->LinesStartingWith("level ");
  ASSERT_EQ(levels.size(), 5u) << run_->out;
  ASSERT_GE(beamsPerLevel.size(), levels.size()) << run_->err;
  const std::regex counts(", ([0-9]+) captures, ([0-9]+) throws$");
  int captures = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(levels[i], m, counts)) << levels[i];
    const int caught = std::stoi(m[1]);
    EXPECT_LE(caught, beamsPerLevel[i]) << levels[i] << " after " << beamsPerLevel[i] << " beams";
    captures += caught;
  }
  EXPECT_GT(captures, 0) << run_->out;
}

}  // namespace
