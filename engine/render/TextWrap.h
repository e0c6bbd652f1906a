#pragma once
// Wrapped labels, in time linear in the text's length. SDL_ttf's own wrapped rendering
// measures the whole rest of the text for every line it makes, so a long text takes time that
// grows with the square of its length (minutes for two million characters). Here the lines
// break by the same rule, measured a window at a time, and the picture is the same pixel for
// pixel: white glyphs with coverage in alpha, lines `TTF_FontLineSkip` apart, left aligned.
//
// The rule (SDL_ttf 2.20's): from the start of a line, take as many characters as fit in the
// wrap width (at least one); a space, tab, carriage return or line feed among them is a place
// to break, and a line feed or carriage return ends the line there (it is not drawn). When the
// text goes on past the characters that fit, the line ends after its last such delimiter, or
// in the middle of the word when it has none. Without a wrap width, lines end at line feeds only.
//
// A picture is at most `kMaxTextPixels` on a side: lines below that are not drawn, and the
// result says so (`truncated`). Internal to engine/render.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

inline constexpr int kMaxTextPixels = 4096;

/// One line: bytes [begin, end) of the text (without the line feed that ended it).
struct LineSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const LineSpan&) const = default;
};

/// How many characters at the start of `text` fit in the wrap width; every character when the
/// whole of it fits (what TTF_MeasureUTF8 answers).
using FitCount = std::function<int(std::string_view text)>;

/// The lines of `text`: wrapped by `fit` when it is set, at line feeds only when it is empty.
/// Stops after `maxLines` lines and sets `*cut` when text was left over.
std::vector<LineSpan> BreakLines(std::string_view text, const FitCount& fit, std::size_t maxLines = SIZE_MAX,
                                 bool* cut = nullptr);

struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // top row first
  bool truncated = false;          // lines (or columns) past kMaxTextPixels were left out
};

/// Renders `text` with `font`, broken at `wrapPixels` (0: at line feeds only). False when
/// nothing can be drawn (no width, or the font fails), with the reason from SDL_ttf.
/// `lineAlign` places each line across the picture: 0 at its left (SDL_ttf's layout, pixel for
/// pixel), 0.5 centred, 1 at its right; a line's trailing spaces and tabs do not count then.
bool RenderWrappedText(TTF_Font* font, const std::string& text, int wrapPixels, TextBitmap& out,
                       float lineAlign = 0.0f);

}  // namespace engine
