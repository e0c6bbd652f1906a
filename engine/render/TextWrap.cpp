#include "engine/render/TextWrap.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {

// A window is trusted when this many characters past the ones that fit are in it, so that
// the shaping of its last characters cannot change what fits.
constexpr std::size_t kWindowMargin = 8;
constexpr std::size_t kFirstWindow = 64;
// Texts up to this size are measured whole, as SDL_ttf does, so that their pictures match
// its to the pixel; longer ones take their size from their lines.
constexpr std::size_t kMeasureWholeBytes = 64 * 1024;

/// The byte length of the UTF-8 character at `s[i]`, read the way SDL_ttf reads it (a bad
/// sequence ends where its next byte is not a continuation byte), and the character.
std::size_t NextCharacter(std::string_view s, std::size_t i, std::uint32_t& c) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t more = 0;
  c = 0xFFFD;
  if (lead < 0x80) {
    c = lead;
  } else if (lead >= 0xC0 && lead < 0xFE) {
    more = lead >= 0xFC ? 5 : lead >= 0xF8 ? 4 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    c = lead & (0x3Fu >> more);
  }
  std::size_t length = 1;
  for (; more > 0 && i + length < s.size(); --more, ++length) {
    const auto next = static_cast<unsigned char>(s[i + length]);
    if ((next & 0xC0) != 0x80) {
      c = 0xFFFD;
      break;
    }
    c = (c << 6) | (next & 0x3Fu);
  }
  if (more > 0) c = 0xFFFD;
  return length;
}

bool IsByteOrderMark(std::uint32_t c) { return c == 0xFEFF || c == 0xFFFE; }

/// How many characters fit from `start`, asking `fit` about a window of the text rather than
/// the whole rest of it. `window` (in characters) is the first try and grows when it was all
/// taken.
int FitFrom(std::string_view text, std::size_t start, std::size_t window, const FitCount& fit) {
  while (true) {
    std::size_t end = start, characters = 0;
    std::uint32_t c = 0;
    while (end < text.size() && characters < window) {
      end += NextCharacter(text, end, c);
      ++characters;
    }
    const int count = fit(text.substr(start, end - start));
    if (end == text.size() || static_cast<std::size_t>(std::max(count, 0)) + kWindowMargin <= characters) return count;
    window *= 2;
  }
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

std::vector<LineSpan> BreakLines(std::string_view text, const FitCount& fit, std::size_t maxLines, bool* cut) {
  std::vector<LineSpan> lines;
  if (cut) *cut = false;
  std::size_t pos = 0;
  std::size_t window = kFirstWindow;
  while (pos < text.size()) {
    if (lines.size() >= maxLines) {
      if (cut) *cut = true;
      break;
    }
    const std::size_t start = pos;
    int maxCount = 0;  // without wrapping nothing counts, and only line feeds break
    if (fit) {
      maxCount = std::max(FitFrom(text, start, window, fit), 1);
      window = std::max(kFirstWindow, 2 * static_cast<std::size_t>(maxCount) + kWindowMargin);
    }
    std::size_t afterDelimiter = std::string_view::npos;
    std::size_t lineEnd = std::string_view::npos;
    int count = 0;
    while (pos < text.size()) {
      std::uint32_t c = 0;
      const std::size_t length = NextCharacter(text, pos, c);
      pos += length;
      if (IsByteOrderMark(c)) continue;
      ++count;
      const bool delimiter = fit ? (c == ' ' || c == '\t' || c == '\r' || c == '\n') : c == '\n';
      if (delimiter) {
        afterDelimiter = pos;
        if (c == '\n' || c == '\r') {
          lineEnd = pos - length;
          break;
        }
      }
      if (count == maxCount) break;
    }
    // More text follows: end the line after its last delimiter (mid-word when it has none).
    if (afterDelimiter != std::string_view::npos && pos < text.size()) pos = afterDelimiter;
    lines.push_back({start, lineEnd != std::string_view::npos ? lineEnd : pos});
  }
  return lines;
}

bool RenderWrappedText(TTF_Font* font, const std::string& text, int wrapPixels, TextBitmap& out, float lineAlign) {
  out = TextBitmap{};
  if (!font || text.empty() || wrapPixels < 0) return false;
  int wholeWidth = 0, wholeHeight = 0;
  const bool measureWhole = text.size() <= kMeasureWholeBytes;
  if (measureWhole && (TTF_SizeUTF8(font, text.c_str(), &wholeWidth, &wholeHeight) < 0 || wholeWidth == 0))
    return false;

  const int lineSkip = std::max(TTF_FontLineSkip(font), 1);
  const int firstRow = std::max(TTF_FontHeight(font), lineSkip);
  const std::size_t maxLines = static_cast<std::size_t>(std::max(1, (kMaxTextPixels - firstRow) / lineSkip + 1));
  FitCount fit;
  std::string window;
  if (wrapPixels > 0) {
    fit = [&](std::string_view part) {
      window.assign(part);
      int extent = 0, count = 0;
      if (TTF_MeasureUTF8(font, window.c_str(), wrapPixels, &extent, &count) < 0) return 0;
      return count;
    };
  }
  bool cut = false;
  const std::vector<LineSpan> lines = BreakLines(text, fit, maxLines, &cut);
  if (lines.empty()) return false;

  // Each line on its own, then together in one picture as SDL_ttf lays them out.
  const SDL_Color white{255, 255, 255, 255};
  std::vector<SurfacePtr> rendered;
  rendered.reserve(lines.size());
  int widest = 0, tallest = 0;
  std::string line;
  for (const LineSpan& span : lines) {
    line.assign(text, span.begin, span.end - span.begin);
    if (lineAlign > 0.0f)  // an aligned line is placed by its ink, not by the space that ended it
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    SurfacePtr surface(line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), white));
    if (surface) {
      widest = std::max(widest, surface->w);
      tallest = std::max(tallest, surface->h);
    }
    rendered.push_back(std::move(surface));
  }
  if (widest == 0) return false;
  const bool oneLine = lines.size() == 1 && !cut;
  int width = 0;
  if (wrapPixels == 0) {
    width = oneLine && measureWhole ? wholeWidth : widest;
  } else {
    width = oneLine ? std::min(wrapPixels, measureWhole ? wholeWidth : widest) : wrapPixels;
  }
  const int rowHeight = std::max(measureWhole ? wholeHeight : tallest, lineSkip);
  int height = rowHeight + lineSkip * (static_cast<int>(lines.size()) - 1);
  out.truncated = cut || width > kMaxTextPixels || height > kMaxTextPixels;
  width = std::min(width, kMaxTextPixels);
  height = std::min(height, kMaxTextPixels);

  out.width = width;
  out.height = height;
  out.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 0;
  // Glyph coverage combines as SDL_ttf combines it where lines overlap: bitwise or.
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    const SDL_Surface* s = rendered[i].get();
    if (!s || s->format->BytesPerPixel != 4) continue;
    const int top = static_cast<int>(i) * lineSkip;
    const int left = std::max(0, static_cast<int>(std::lround(static_cast<float>(width - s->w) * std::clamp(lineAlign, 0.0f, 1.0f))));
    const int columns = std::min(s->w, width - left);
    const Uint32 alphaMask = s->format->Amask;
    const int alphaShift = s->format->Ashift;
    for (int r = 0; r < s->h && top + r < height; ++r) {
      const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(r) * s->pitch;
      const auto* src = reinterpret_cast<const Uint32*>(row);
      std::uint8_t* dst =
          out.rgba.data() + (static_cast<std::size_t>(top + r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(left)) * 4 + 3;
      for (int x = 0; x < columns; ++x, dst += 4) *dst |= static_cast<std::uint8_t>((src[x] & alphaMask) >> alphaShift);
    }
  }
  return true;
}

}  // namespace engine
