// The whole game from one archive of its assets, as on a phone: an autoplay of eight levels
// prints the same lines from the packed archive as from the folder, and a broken archive stops
// the start with one line naming it.
#include "GameRunSupport.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

std::vector<std::string> Outcome(const GameRun& run) {
  std::vector<std::string> lines = run.LinesStartingWith("level ");
  for (const std::string& line : run.LinesStartingWith("autoplay:")) lines.push_back(line);
  return lines;
}

TEST(ArchiveAssetsTest, EightLevelsOfAutoplayPrintTheSameLinesFromTheArchiveAsFromTheFolder) {
  const GameRun folder = RunGame("--autoplay 8 --seed 3 --no-java");
  const GameRun archive = RunGame(std::string("--autoplay 8 --seed 3 --no-java --assets '") + ASSETS_ARCHIVE + "'");
  // The bot may lose a level; what matters is that both runs play the same game.
  ASSERT_EQ(folder.LinesStartingWith("level ").size(), 8u) << folder.out << folder.err;
  EXPECT_EQ(archive.status, folder.status) << archive.err;
  EXPECT_EQ(Outcome(archive), Outcome(folder));
  EXPECT_THAT(archive.err, ::testing::Not(HasSubstr("[error]"))) << "nothing is missing from the archive";
}

TEST(ArchiveAssetsTest, ABrokenArchiveStopsTheStartWithOneLineNamingIt) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("broken_archive_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string whole = SlurpFile(ASSETS_ARCHIVE);
  const auto truncated = dir / "truncated.zip";
  std::ofstream(truncated, std::ios::binary) << whole.substr(0, whole.size() / 2);
  const GameRun run = RunGame("--autoplay 1 --no-java --assets '" + truncated.string() + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "game: " + truncated.string() + ": not a readable zip archive (Not a zip archive)\n");
  std::filesystem::remove_all(dir);
}

}  // namespace
