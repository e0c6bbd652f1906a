/*
 * Get answers from a cache of finished pictures; on a miss it picks a font file that covers the
 * text, opens it at the wanted size, renders the wrapped text and stores the pixels. Init must run
 * first, because it fixes the default font and the fallbacks that every later choice draws on.
 * Fonts and their file bytes are cached separately from the pictures and stay until Shutdown,
 * while EndFrame drops pictures that have gone unused. Problems are reported once per distinct
 * message, since the same label may be asked for every frame.
 */
#include "engine/render/TextRasterizer.h"

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/FontFile.h"
#include "engine/render/TextWrap.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <set>
#include <string>

namespace engine {

namespace {

// At 60 frames a second this is five seconds. A picture last used at frame 100 survives
// EndFrame(400) and goes at EndFrame(401).
constexpr int kKeepFrames = 300;

void WarnOnce(const std::string& message) {
  static std::set<std::string> said;
  if (said.insert(message).second) Log::Warning(message);
}

// The characters of UTF-8 text that need a glyph (line breaks and tabs need none). A broken
// sequence stands for one U+FFFD.
std::vector<Uint32> CodePoints(const std::string& text) {
  std::vector<Uint32> out;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    // The lead byte gives the sequence length and the top bits of the character; each following
    // byte adds six more. For E2 82 AC the length is 3 and cp goes from 0x2 to 0x82 to 0x20AC, the
    // euro sign.
    const unsigned char lead = s[i];
    int length = 1;
    Uint32 cp = lead;
    if (lead >= 0xF5) {
      length = 0;  // no character starts with these
    } else if (lead >= 0xF0) {
      length = 4;
      cp = lead & 0x07u;
    } else if (lead >= 0xE0) {
      length = 3;
      cp = lead & 0x0Fu;
    } else if (lead >= 0xC2) {
      length = 2;
      cp = lead & 0x1Fu;
    } else if (lead >= 0x80) {
      length = 0;  // a stray continuation byte or an overlong lead
    }
    // The length is checked first, so a sequence cut off by the end of the text is rejected
    // without reading past it.
    bool ok = length > 0 && i + static_cast<std::size_t>(length) <= n;
    for (int k = 1; ok && k < length; ++k) {
      if ((s[i + static_cast<std::size_t>(k)] & 0xC0u) != 0x80u) ok = false;
      cp = (cp << 6) | (s[i + static_cast<std::size_t>(k)] & 0x3Fu);
    }
    if (!ok) {
      out.push_back(0xFFFDu);
      // Decoding resumes at the very next byte, so a valid character right after a bad byte is
      // still found.
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(length);
    if (cp != '\n' && cp != '\r' && cp != '\t') out.push_back(cp);
  }
  return out;
}

// A repeated character counts each time, which keeps the result comparable with codePoints.size().
int GlyphsProvided(TTF_Font* font, const std::vector<Uint32>& codePoints) {
  int count = 0;
  for (Uint32 cp : codePoints) count += TTF_GlyphIsProvided32(font, cp) ? 1 : 0;
  return count;
}

}  // namespace

std::filesystem::path TextRasterizer::DefaultFontPath() {
  if (const char* setting = std::getenv("ARENA_FONT"); setting && *setting) {
    const std::string problem = FontFileProblem(setting);
    if (problem.empty()) return setting;
    // One line for the run, however often the path is asked for.
    static const bool warned = [&] {
      Log::Error(std::string("ARENA_FONT ") + setting + ": " + problem + "; the built-in font is used");
      return true;
    }();
    (void)warned;
  }
  const std::filesystem::path bundled = Application::dataPath() / "fonts" / "DejaVuSans.ttf";
  // An asset error here counts as the bundled font being absent, and the system path is returned
  // without a check; Font reports it if it cannot be read.
  try {
    if (AssetExists(bundled)) return bundled;
  } catch (const AssetError&) {
  }
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // Debian's fonts-dejavu-core
}

std::vector<std::filesystem::path> TextRasterizer::FallbackFontPaths() {
  std::vector<std::filesystem::path> candidates;
  if (const char* setting = std::getenv("ARENA_FALLBACK_FONT"); setting && *setting) candidates.emplace_back(setting);
  candidates.emplace_back("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");          // fonts-wqy-microhei
  candidates.emplace_back("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");  // fonts-noto-cjk
  std::vector<std::filesystem::path> present;
  std::error_code ec;
  // The error_code overload makes an unreadable path count as missing instead of throwing.
  for (const auto& path : candidates)
    if (std::filesystem::is_regular_file(path, ec)) present.push_back(path);
  return present;
}

bool TextRasterizer::Init() {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    WarnOnce(std::string("Text disabled: ") + TTF_GetError());
    return false;
  }
  defaultFont_ = DefaultFontPath();
  fallbacks_ = FallbackFontPaths();
  ready_ = true;
  return true;
}

void TextRasterizer::Shutdown() {
  textures_.clear();
  // Fonts close before fontBytes_ is cleared because an open font still reads from those bytes.
  // Fonts that failed to open are stored as null, hence the check.
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  fonts_.clear();
  fontBytes_.clear();
  ready_ = false;
}

std::filesystem::path TextRasterizer::PathOf(const std::string& fontFile) const {
  // An absolute fontFile replaces the data path, as the path operator / does.
  return fontFile.empty() ? defaultFont_ : Application::dataPath() / fontFile;
}

std::filesystem::path TextRasterizer::Covering(const std::filesystem::path& primary, const std::string& text,
                                               int pixelSize) {
  TTF_Font* font = Font(primary, pixelSize);
  const std::vector<Uint32> codePoints = CodePoints(text);
  const int needed = static_cast<int>(codePoints.size());
  // Starting at -1 when the primary does not open lets a fallback with none of the glyphs still
  // win over having no font.
  int best = font ? GlyphsProvided(font, codePoints) : -1;
  if (best == needed) return primary;
  std::filesystem::path chosen = font ? primary : std::filesystem::path();
  for (const auto& path : fallbacks_) {
    TTF_Font* fallback = Font(path, pixelSize);
    if (!fallback) continue;
    const int provided = GlyphsProvided(fallback, codePoints);
    // Strictly more glyphs are needed to win, so ties go to the primary, then to the earlier
    // fallback. With 5 needed, a primary with 3 and fallbacks with 3 and 4, the last is chosen.
    if (provided > best) {
      best = provided;
      chosen = path;
    }
    if (provided == needed) break;
  }
  return chosen;
}

std::filesystem::path TextRasterizer::FontFileFor(const std::string& fontFile, const std::string& text,
                                                  int pixelSize) {
  if (!ready_ || pixelSize <= 0) return {};
  return Covering(PathOf(fontFile), text, pixelSize);
}

TTF_Font* TextRasterizer::Font(const std::filesystem::path& path, int pixelSize) {
  const auto key = std::make_pair(path.string(), pixelSize);
  // A null entry is a remembered failure, so a bad font is not opened again at that size until
  // Shutdown clears the map.
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  // The bytes are keyed by path alone, so all sizes of a font share one copy.
  std::shared_ptr<const std::string>& bytes = fontBytes_[path.string()];
  try {
    if (!bytes) bytes = std::make_shared<const std::string>(ReadAsset(path));
    // The 1 has SDL_ttf close the stream along with the font; the bytes themselves remain owned by
    // fontBytes_.
    font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, pixelSize);
    if (!font) WarnOnce("Text disabled for font " + path.string() + ": " + TTF_GetError());
  } catch (const AssetError& e) {
    WarnOnce(std::string("Text disabled for font ") + e.what());
  }
  fonts_[key] = font;
  return font;
}

const TextRasterizer::Texture* TextRasterizer::Get(const std::string& fontFile, const std::string& text, int pixelSize,
                                                   int wrapPixels, float lineAlign) {
  if (!ready_ || text.empty() || pixelSize <= 0) return nullptr;
  // The chosen font file need not be in the key, since it follows from the font, text and size
  // while the fallbacks stay fixed.
  if (auto it = textures_.find(std::tie(fontFile, text, pixelSize, wrapPixels, lineAlign)); it != textures_.end()) {
    it->second.lastUsedFrame = frame_;
    return &it->second;
  }
  const std::filesystem::path path = Covering(PathOf(fontFile), text, pixelSize);
  TTF_Font* font = path.empty() ? nullptr : Font(path, pixelSize);
  // Failures are not cached as pictures, so the next Get for the same text tries again.
  if (!font) return nullptr;
  // A wrap width of 0 breaks lines at newlines only.
  TextBitmap bitmap;
  if (!RenderWrappedText(font, text, wrapPixels > 0 ? wrapPixels : 0, bitmap, lineAlign)) return nullptr;
  if (bitmap.truncated)
    WarnOnce("Text too long to draw whole (" + std::to_string(text.size()) + " bytes): the part that fits " +
             std::to_string(kMaxTextPixels) + " pixels is drawn");
  // The counter is never reset, not even by Shutdown, and the first id handed out is 1.
  static std::uint64_t nextId = 0;
  Texture texture;
  texture.id = ++nextId;
  texture.width = bitmap.width;
  texture.height = bitmap.height;
  texture.rgba = std::move(bitmap.rgba);
  texture.lastUsedFrame = frame_;
  // Map entries do not move when others are added or erased, so the returned pointer holds until
  // EndFrame drops this picture or Shutdown clears them all.
  return &textures_.emplace(std::make_tuple(fontFile, text, pixelSize, wrapPixels, lineAlign), std::move(texture)).first->second;
}

void TextRasterizer::EndFrame(int frame) {
  // Pictures fetched from now until the next EndFrame are stamped with this number.
  frame_ = frame;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame - it->second.lastUsedFrame > kKeepFrames) {
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
