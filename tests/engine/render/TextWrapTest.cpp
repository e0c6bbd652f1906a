// Wrapped labels: the same lines and the same pixels as SDL_ttf's own wrapped rendering on
// ordinary texts, and work that grows with the length of the text, not its square.
#include "engine/render/TextRasterizer.h"
#include "engine/render/TextWrap.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using engine::BreakLines;
using engine::LineSpan;

// A monospace measurer: every character is 10 pixels wide. It answers as TTF_MeasureUTF8
// does, with every character when all of them fit. `measured` adds up what it was shown.
struct Monospace {
  int wrap = 0;
  std::size_t* measured = nullptr;
  int operator()(std::string_view text) const {
    if (measured) *measured += text.size();
    const int all = static_cast<int>(text.size());
    const int fits = wrap / 10;
    return all <= fits ? all : fits;
  }
};

// SDL_ttf's rule as it applies it: measuring the whole rest of the text for every line.
std::vector<LineSpan> WholeRestLines(const std::string& text, int wrap) {
  std::vector<LineSpan> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const int maxCount = std::max(Monospace{wrap}(std::string_view(text).substr(start)), 1);
    std::size_t after = std::string::npos, end = std::string::npos;
    int count = 0;
    while (pos < text.size()) {
      const char c = text[pos++];
      ++count;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        after = pos;
        if (c == '\n' || c == '\r') {
          end = pos - 1;
          break;
        }
      }
      if (count == maxCount) break;
    }
    if (after != std::string::npos && pos < text.size()) pos = after;
    lines.push_back({start, end != std::string::npos ? end : pos});
  }
  return lines;
}

std::string RandomText(unsigned seed, std::size_t length) {
  std::mt19937 random(seed);
  const char* pieces[] = {"a", "bb", "word", "longerword", "extraordinarilylongword", " ", " ", " ", "  ", "\n", "\t"};
  std::string text;
  while (text.size() < length) text += pieces[random() % std::size(pieces)];
  return text;
}

TEST(BreakLinesTest, BreaksWhereMeasuringTheWholeRestBreaks) {
  struct Case {
    const char* text;
    int wrap;
  };
  const Case cases[] = {
      {"The quick brown fox jumps over the lazy dog", 100},
      {"The quick brown fox jumps over the lazy dog", 95},  // 9 characters a line
      {"Supercalifragilisticexpialidocious and more", 80},  // a word longer than a line
      {"one\ntwo\n\nfour\n", 200},
      {"ends exactly at the limit", 40},
      {"x", 5},  // narrower than one character: one character a line all the same
      {"tab\tseparated\tcolumns", 70},
      {"carriage\r\nreturn", 300},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BreakLines(c.text, Monospace{c.wrap}), WholeRestLines(c.text, c.wrap)) << c.text << " at " << c.wrap;
  }
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const std::string text = RandomText(seed, 3000);
    for (int wrap : {30, 150, 600, 5000}) {
      EXPECT_EQ(BreakLines(text, Monospace{wrap}), WholeRestLines(text, wrap)) << "seed " << seed << " at " << wrap;
    }
  }
}

TEST(BreakLinesTest, WithoutWrappingOnlyLineFeedsBreak) {
  const std::string text = "first line\tstill first\r\nsecond";
  const std::vector<LineSpan> lines = BreakLines(text, {});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(text.substr(lines[0].begin, lines[0].end - lines[0].begin), "first line\tstill first\r");
  EXPECT_EQ(text.substr(lines[1].begin, lines[1].end - lines[1].begin), "second");
}

TEST(BreakLinesTest, MeasuringWorkGrowsWithTheLengthNotItsSquare) {
  // 5 words of 5 characters a line; the measurer is shown a bounded window per line.
  std::string text;
  while (text.size() < 2'000'000) text += "word ";
  std::size_t measured = 0;
  const std::vector<LineSpan> lines = BreakLines(text, Monospace{250, &measured});
  ASSERT_EQ(lines.size(), text.size() / 25);
  for (const LineSpan& line : {lines.front(), lines[lines.size() / 2], lines.back()})
    EXPECT_EQ(text.substr(line.begin, line.end - line.begin), "word word word word word ");
  EXPECT_LE(measured, 4 * text.size());  // the whole rest per line would be ~40,000 times the text
}

TEST(BreakLinesTest, StopsAtTheLineLimitAndSaysTextWasLeft) {
  bool cut = false;
  EXPECT_EQ(BreakLines("a b c d e f", Monospace{20}, 2, &cut).size(), 2u);
  EXPECT_TRUE(cut);
  EXPECT_EQ(BreakLines("a b", Monospace{20}, 2, &cut).size(), 2u);  // "a " and "b": nothing left
  EXPECT_FALSE(cut);
}

class WrappedTextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!TTF_WasInit()) {
      ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    }
  }
  void SetUp() override {
    font_ = TTF_OpenFont(engine::TextRasterizer::DefaultFontPath().string().c_str(), 28);
    if (!font_) GTEST_SKIP() << "no default font: " << TTF_GetError();
  }
  void TearDown() override {
    if (font_) TTF_CloseFont(font_);
  }
  // SDL_ttf's own wrapped picture, as RGBA bytes.
  engine::TextBitmap SdlWrapped(const std::string& text, int wrap) const {
    engine::TextBitmap out;
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
    if (!rendered) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    out.width = rgba->w;
    out.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
      out.rgba.insert(out.rgba.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return out;
  }
  TTF_Font* font_ = nullptr;
};

TEST_F(WrappedTextTest, OrdinaryTextsComeOutAsSdlTtfDrawsThem) {
  const char* texts[] = {
      "Capture Arena",
      "The quick brown fox jumps over the lazy dog",
      "Line one\nLine two\n\nLine four",
      "Supercalifragilisticexpialidocious words",
      "trailing space ",
      "   leading spaces",
      "tabs\tand\tspaces",
      "Ünïcödé wörds ünd ümlauts, Ελληνικά και Кириллица",
      "Level 3  —  Score: 12,450",
      "a\r\nb",
  };
  for (const char* text : texts) {
    for (int wrap : {0, 1, 60, 150, 400}) {
      const engine::TextBitmap expected = SdlWrapped(text, wrap);
      engine::TextBitmap actual;
      const bool drawn = engine::RenderWrappedText(font_, text, wrap, actual);
      ASSERT_EQ(drawn, !expected.rgba.empty()) << text << " at " << wrap;
      EXPECT_EQ(actual.width, expected.width) << text << " at " << wrap;
      EXPECT_EQ(actual.height, expected.height) << text << " at " << wrap;
      EXPECT_TRUE(actual.rgba == expected.rgba) << "pixels differ: " << text << " at " << wrap;
      EXPECT_FALSE(actual.truncated);
    }
  }
}

TEST_F(WrappedTextTest, TwoMillionCharactersDrawTheirFirstLinesAsAShortTextWould) {
  std::string text;
  while (text.size() < 2'000'000) text += "Capture the wild monsters before the wave ends. ";
  engine::TextBitmap longText;
  ASSERT_TRUE(engine::RenderWrappedText(font_, text, 400, longText));
  EXPECT_TRUE(longText.truncated);
  EXPECT_EQ(longText.width, 400);
  EXPECT_LE(longText.height, engine::kMaxTextPixels);
  EXPECT_GT(longText.height, engine::kMaxTextPixels - 2 * TTF_FontLineSkip(font_));

  // The first lines of a short prefix, drawn by SDL_ttf, are the first rows of the long one
  // (all but the prefix's last two lines: the last may be cut short, and the glyphs of a line
  // may reach a row into the one above).
  const engine::TextBitmap prefix = SdlWrapped(text.substr(0, 2000), 400);
  const int lines = (prefix.height - TTF_FontHeight(font_)) / TTF_FontLineSkip(font_) + 1;
  ASSERT_GT(lines, 4);
  const std::size_t rows = static_cast<std::size_t>((lines - 2) * TTF_FontLineSkip(font_));
  const std::size_t bytes = rows * 400 * 4;
  ASSERT_EQ(prefix.width, 400);
  EXPECT_TRUE(std::equal(prefix.rgba.begin(), prefix.rgba.begin() + static_cast<std::ptrdiff_t>(bytes),
                         longText.rgba.begin()));
}

// The columns that hold ink in the rows of line `line` (by the font's line skip).
std::pair<int, int> InkColumns(const engine::TextBitmap& b, int line, int lineSkip) {
  int first = b.width, last = -1;
  for (int y = line * lineSkip; y < std::min(b.height, (line + 1) * lineSkip); ++y)
    for (int x = 0; x < b.width; ++x)
      if (b.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) + static_cast<std::size_t>(x)) * 4 + 3] > 64) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return {first, last};
}

// A wrapped label's lines each stand where the label's alignment says: a short last line sits
// in the middle (or at the right), not at the left under a long first one.
TEST_F(WrappedTextTest, EachLineIsPlacedByTheAlignment) {
  const std::string text = "Tip: hold the crosshair on a wild monster to catch it";
  const int skip = TTF_FontLineSkip(font_);
  struct Row {
    float align;
    const char* name;
  };
  for (const Row& row : {Row{0.0f, "left"}, Row{0.5f, "centre"}, Row{1.0f, "right"}}) {
    SCOPED_TRACE(row.name);
    engine::TextBitmap b;
    ASSERT_TRUE(engine::RenderWrappedText(font_, text, 400, b, row.align));
    ASSERT_EQ(b.width, 400);
    ASSERT_GE(b.height, 2 * skip) << "two lines at least";
    const int lines = (b.height - TTF_FontHeight(font_)) / skip + 1;
    for (int line = 0; line < lines; ++line) {
      const auto [first, last] = InkColumns(b, line, skip);
      ASSERT_LE(first, last) << "line " << line << " has ink";
      const float leftRoom = static_cast<float>(first), rightRoom = static_cast<float>(b.width - 1 - last);
      // The room left beside the ink splits as the alignment says, to a glyph's side bearing.
      EXPECT_NEAR(leftRoom, (leftRoom + rightRoom) * row.align, 4.0f) << "line " << line;
    }
  }
  // Left is SDL_ttf's own layout.
  engine::TextBitmap left;
  ASSERT_TRUE(engine::RenderWrappedText(font_, text, 400, left, 0.0f));
  EXPECT_TRUE(left.rgba == SdlWrapped(text, 400).rgba);
}

}  // namespace
