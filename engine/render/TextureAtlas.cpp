/*
 * Places RGBA images on shelves inside shared GL textures and hands out the coordinates to sample
 * them. Insert looks for a spot with Place, resetting, adding or emptying a page when there is
 * none; Upload then copies the pixels, and an entry in `items_` remembers the region that Find
 * returns. A page's `liveItems` must match the entries that name it, because a page at zero is
 * wiped without looking at them. The caller's frame number decides what may be dropped. Init comes
 * first, with the GL context current.
 */
#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Added on each side, so a 100 x 20 image occupies a 102 x 22 cell.
constexpr int kBorder = 1;
constexpr int kWhiteSize = 4;  // the white block, at the page's top-left corner

}  // namespace

// Shutdown goes first so that a second Init does not leak the old textures. If GL gives no
// texture, `pages_` stays empty and Insert refuses every image.
void TextureAtlas::Init() {
  Shutdown();
  AddPage();
}

void TextureAtlas::Shutdown() {
  for (Page& page : pages_)
    if (page.texture) glDeleteTextures(1, &page.texture);
  pages_.clear();
  items_.clear();
}

bool TextureAtlas::AddPage() {
  Page page;
  glGenTextures(1, &page.texture);
  if (!page.texture) return false;
  glBindTexture(GL_TEXTURE_2D, page.texture);
  // Null pixels reserve storage with undefined contents; ResetPage and Upload write the parts that
  // get sampled.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter wants mipmaps; a page has none and would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  pages_.push_back(std::move(page));
  ResetPage(static_cast<int>(pages_.size()) - 1);
  return true;
}

// Forgets the shelves but not the entries in `items_`, so none may still name this page: EvictPage
// erases them first, the other callers pass a page without live items.
void TextureAtlas::ResetPage(int index) {
  Page& page = pages_[static_cast<std::size_t>(index)];
  page.shelves.clear();
  page.usedHeight = 0;
  page.liveItems = 0;
  glm::ivec2 at{};
  // The first placement on an empty page lands at (0, 0), where White samples.
  Place(page, kWhiteSize, kWhiteSize, at);
  const std::vector<std::uint8_t> white(kWhiteSize * kWhiteSize * 4, 255);
  glBindTexture(GL_TEXTURE_2D, page.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, kWhiteSize, kWhiteSize, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
}

void TextureAtlas::EvictPage(int index) {
  for (auto it = items_.begin(); it != items_.end();) {
    it = it->second.page == index ? items_.erase(it) : std::next(it);
  }
  ResetPage(index);
}

// Shelves fill from left to right, and a single cell is never given back: only ResetPage frees
// space. `at` is the cell's top-left corner, left untouched on failure.
bool TextureAtlas::Place(Page& page, int w, int h, glm::ivec2& at) {
  // The shelf that wastes the least height, among those tall enough and not much taller.
  Shelf* best = nullptr;
  for (Shelf& shelf : page.shelves) {
    // For h = 22, shelves 22 to 37 high qualify.
    if (shelf.height < h || shelf.height > h + h / 2 + 4 || shelf.usedWidth + w > kPageSize) continue;
    if (!best || shelf.height < best->height) best = &shelf;
  }
  if (!best) {
    if (page.usedHeight + h > kPageSize || w > kPageSize) return false;
    page.shelves.push_back({page.usedHeight, h, 0});
    page.usedHeight += h;
    best = &page.shelves.back();
  }
  at = {best->usedWidth, best->y};
  best->usedWidth += w;
  return true;
}

void TextureAtlas::Upload(Page& page, glm::ivec2 at, int width, int height, const std::uint8_t* rgba) {
  // The image inside a border that repeats its edge pixels.
  const int w = width + 2 * kBorder, h = height + 2 * kBorder;
  scratch_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    // Needs a height of at least 1. With height 3, cell rows 0 to 4 read image rows 0, 0, 1, 2, 2.
    const int sy = std::clamp(y - kBorder, 0, height - 1);
    const std::uint8_t* src = rgba + static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) * 4;
    std::uint8_t* dst = scratch_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
    std::memcpy(dst, src, 4);
    std::memcpy(dst + 4, src, static_cast<std::size_t>(width) * 4);
    std::memcpy(dst + (static_cast<std::size_t>(w) - 1) * 4, src + (static_cast<std::size_t>(width) - 1) * 4, 4);
  }
  glBindTexture(GL_TEXTURE_2D, page.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
}

const TextureAtlas::Region* TextureAtlas::Find(std::uint64_t key, int frame) {
  auto it = items_.find(key);
  if (it == items_.end()) return nullptr;
  it->second.lastUsedFrame = frame;
  // The page's mark keeps Insert from evicting it during this frame; the item's own mark is what
  // EndFrame ages.
  pages_[static_cast<std::size_t>(it->second.page)].lastUsedFrame = frame;
  return &it->second.region;
}

const TextureAtlas::Region* TextureAtlas::Insert(std::uint64_t key, int width, int height, const std::uint8_t* rgba,
                                                 int frame) {
  if (pages_.empty() || width <= 0 || height <= 0 || width > kMaxItem || height > kMaxItem) return nullptr;
  // The old copy goes even if the new one is refused further down, and its cell stays occupied
  // until the page is reset.
  if (auto old = items_.find(key); old != items_.end()) {
    --pages_[static_cast<std::size_t>(old->second.page)].liveItems;
    items_.erase(old);
  }
  const int w = width + 2 * kBorder, h = height + 2 * kBorder;
  glm::ivec2 at{};
  int index = -1;
  for (std::size_t i = 0; i < pages_.size() && index < 0; ++i)
    if (Place(pages_[i], w, h, at)) index = static_cast<int>(i);
  // No room: a page nobody uses any more starts afresh, else a new page, else the page used
  // longest ago is emptied (unless this frame already draws from every page).
  for (std::size_t i = 0; i < pages_.size() && index < 0; ++i) {
    if (pages_[i].liveItems > 0) continue;
    ResetPage(static_cast<int>(i));
    if (Place(pages_[i], w, h, at)) index = static_cast<int>(i);
  }
  if (index < 0 && static_cast<int>(pages_.size()) < kMaxPages && AddPage() && Place(pages_.back(), w, h, at))
    index = static_cast<int>(pages_.size()) - 1;
  if (index < 0) {
    const auto oldest = std::min_element(pages_.begin(), pages_.end(), [](const Page& a, const Page& b) {
      return a.lastUsedFrame < b.lastUsedFrame;
    });
    // If even the oldest page was used this frame, so were the others, and emptying it would
    // overwrite pixels that regions handed out this frame point to.
    if (oldest->lastUsedFrame >= frame) return nullptr;
    const int candidate = static_cast<int>(oldest - pages_.begin());
    EvictPage(candidate);
    if (Place(pages_[static_cast<std::size_t>(candidate)], w, h, at)) index = candidate;
  }
  if (index < 0) return nullptr;

  // Taken only now, since AddPage may have moved the pages in memory.
  Page& page = pages_[static_cast<std::size_t>(index)];
  Upload(page, at, width, height, rgba);
  ++page.liveItems;
  page.lastUsedFrame = frame;
  Item item;
  item.page = index;
  item.lastUsedFrame = frame;
  item.region.texture = page.texture;
  const float size = static_cast<float>(kPageSize);
  // Leaves the border out: a 100 x 20 image in the cell at (0, 4) gets (1, 5) / 2048 to (101, 25)
  // / 2048.
  item.region.uvMin = glm::vec2(at + kBorder) / size;
  item.region.uvMax = glm::vec2(at + kBorder + glm::ivec2(width, height)) / size;
  // Map entries keep their address when the table grows, so the pointer holds until this entry is
  // erased.
  return &(items_[key] = item).region;
}

TextureAtlas::Region TextureAtlas::White(GLuint texture) const {
  Region white;
  white.texture = firstPage();
  for (const Page& page : pages_)
    if (page.texture == texture) white.texture = texture;
  // The middle of the white block: filtering there reads white only.
  white.uvMin = white.uvMax = glm::vec2(static_cast<float>(kWhiteSize) * 0.5f / static_cast<float>(kPageSize));
  return white;
}

void TextureAtlas::EndFrame(int frame) {
  for (auto it = items_.begin(); it != items_.end();) {
    // An image last used in frame 10 survives frame 310 and goes in frame 311.
    if (frame - it->second.lastUsedFrame > kKeepFrames) {
      --pages_[static_cast<std::size_t>(it->second.page)].liveItems;
      it = items_.erase(it);
    } else {
      ++it;
    }
  }
  // A fresh page has just the white block's shelf; more shelves mean used-up space to win back.
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].liveItems == 0 && pages_[i].shelves.size() > 1) ResetPage(static_cast<int>(i));
}

}  // namespace engine
