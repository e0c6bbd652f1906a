// Font files are checked before the overlay hands them to Dear ImGui, which stops the process
// on one it cannot read: text, an empty or cut file, a collection header pointing nowhere.
#include "engine/render/FontFile.h"
#include "engine/render/TextRasterizer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Reads the file unformatted, so whitespace and zero bytes survive; a file that cannot be opened
// gives an empty string.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontFile, OnlyAReadableFontPasses) {
  const fs::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // The first case and the cut one are both built from this font's bytes, so without it the whole
  // test is skipped.
  if (!fs::is_regular_file(font)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const std::string real = Bytes(font);
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;  // "" for a font
  };
  // The two binary headers pass their lengths, 12 and 16, because a plain literal would end at its
  // first zero byte.
  const Case cases[] = {
      {"DejaVu Sans", real, ""},
      {"a text file", "# Capture Arena\n\nA casual 3D arena game for phones.\n", "not a font"},
      {"an empty file", "", "not a font"},
      {"a font cut after its table directory", real.substr(0, 4096), "not a font (cut short)"},
      {"a font header with no tables", std::string("\0\1\0\0\0\0\0\0\0\0\0\0", 12), "not a font"},
      {"a collection pointing past its end", std::string("ttcf\0\1\0\0\0\0\0\1\x7f\xff\xff\xff", 16), "not a font"},
  };
  // The process id keeps test processes running at the same time out of each other's files.
  const fs::path dir = fs::path(::testing::TempDir()) / ("font_file_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "font.ttf";
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the check below opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(engine::FontFileProblem(file), c.problem);
  }
  EXPECT_EQ(engine::FontFileProblem(dir / "absent.ttf"), "not found");
  fs::remove_all(dir);
}

TEST(FontFile, ASettingThatIsNotAFontFallsBackToTheBuiltInFont) {
  const fs::path notAFont = fs::path(::testing::TempDir()) / ("not_a_font_" + std::to_string(::getpid()) + ".md");
  std::ofstream(notAFont) << "# not a font\n";
  ::setenv("ARENA_FONT", notAFont.c_str(), 1);
  // Must run while ARENA_FONT is still set, or the fallback would not be exercised.
  const fs::path chosen = engine::TextRasterizer::DefaultFontPath();
  ::unsetenv("ARENA_FONT");
  fs::remove(notAFont);
  EXPECT_NE(chosen, notAFont);
  // Differing from the bad file is not enough: a missing path would differ too, so the chosen one
  // must pass the check itself.
  EXPECT_EQ(engine::FontFileProblem(chosen), "") << chosen;
}

}  // namespace
