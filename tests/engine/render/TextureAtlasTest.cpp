// The atlas pages: what goes in comes back out with its edge repeated around it, the pages stay
// few however many images come and go, and a frame's images are never thrown out under it.
#include "RenderTestSupport.h"

#include "engine/render/GL.h"
#include "engine/render/TextureAtlas.h"

namespace {

using engine::TextureAtlas;

// Gives each test its own atlas. The base set-up runs before Init and the base tear-down after
// Shutdown, so the atlas makes and frees its pages while what the base provides is still in place.
class TextureAtlasTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    atlas.Init();
  }
  void TearDown() override {
    atlas.Shutdown();
    OffscreenTest::TearDown();
  }
  // Texels of a page (x, y from the page's first row), read through a framebuffer.
  static std::vector<std::uint8_t> ReadPage(GLuint texture, int x, int y, int w, int h) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // glReadPixels reads from the bound framebuffer, not from a texture, so the page is attached
    // as its colour buffer first.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h * 4));
    // Rows come out with no padding between them: texel (x, y) of the result starts at byte (y * w
    // + x) * 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return out;
  }
  // Red grows with x and green with y, so a shifted, flipped or transposed copy differs from the
  // source. The steps of 20 stay distinct up to 13 texels a side (12 * 20 = 240); beyond that the
  // byte wraps.
  static std::vector<std::uint8_t> Gradient(int w, int h, std::uint8_t blue) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 20), blue, 255});
    return pixels;
  }
  TextureAtlas atlas;
};

TEST_F(TextureAtlasTest, AnImageComesBackWithItsEdgesRepeatedAroundIt) {
  const std::vector<std::uint8_t> pixels = Gradient(5, 3, 7);
  const TextureAtlas::Region* region = atlas.Insert(42, 5, 3, pixels.data(), 1);
  ASSERT_NE(region, nullptr);
  // The conversion to ivec2 truncates, so half a texel is added to round a product that lands just
  // below a whole number.
  const glm::ivec2 at = glm::ivec2(region->uvMin * static_cast<float>(TextureAtlas::kPageSize) + 0.5f);
  EXPECT_EQ(glm::ivec2(region->uvMax * static_cast<float>(TextureAtlas::kPageSize) + 0.5f), at + glm::ivec2(5, 3));
  // One texel more on each side of the 5 x 3 image: 7 x 5, starting at its upper-left border
  // texel.
  const std::vector<std::uint8_t> page = ReadPage(region->texture, at.x - 1, at.y - 1, 7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      // Maps a border texel to the nearest one of the image: x = 0 gives clamp(-1) = 0 and x = 6
      // gives clamp(5) = 4, so corners repeat the corner texel.
      const int sx = std::clamp(x - 1, 0, 4), sy = std::clamp(y - 1, 0, 2);
      for (int c = 0; c < 4; ++c) {
        const auto got = page[static_cast<std::size_t>((y * 7 + x) * 4 + c)];
        const auto want = pixels[static_cast<std::size_t>((sy * 5 + sx) * 4 + c)];
        ASSERT_EQ(got, want) << "texel " << x << "," << y << " channel " << c;
      }
    }
  EXPECT_EQ(atlas.Find(42, 2), region);
  EXPECT_EQ(atlas.Find(43, 2), nullptr);
  const TextureAtlas::Region white = atlas.White(region->texture);
  const glm::ivec2 w = glm::ivec2(white.uvMin * static_cast<float>(TextureAtlas::kPageSize));
  // The four texels that meet at the white point, which are the ones linear filtering would blend
  // there.
  const std::vector<std::uint8_t> texel = ReadPage(white.texture, w.x - 1, w.y - 1, 2, 2);
  EXPECT_TRUE(std::all_of(texel.begin(), texel.end(), [](std::uint8_t v) { return v == 255; }));
}

TEST_F(TextureAtlasTest, TooLargeImagesAreRefused) {
  // One strip of kMaxItem + 1 texels serves as the wide and as the tall image, and is long enough
  // for the accepted one.
  const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(TextureAtlas::kMaxItem + 1) * 4, 255);
  EXPECT_EQ(atlas.Insert(1, TextureAtlas::kMaxItem + 1, 1, pixels.data(), 1), nullptr);
  EXPECT_EQ(atlas.Insert(2, 1, TextureAtlas::kMaxItem + 1, pixels.data(), 1), nullptr);
  // The limit itself is still allowed.
  EXPECT_NE(atlas.Insert(3, TextureAtlas::kMaxItem, 1, pixels.data(), 1), nullptr);
}

TEST_F(TextureAtlasTest, ImagesComingAndGoingKeepThePagesFewAndTheKeptImagesFound) {
  // A new 300 x 60 picture every frame (a counter), and one image used every frame.
  const std::vector<std::uint8_t> counter(300 * 60 * 4, 128);
  const std::vector<std::uint8_t> icon = Gradient(10, 10, 1);
  ASSERT_NE(atlas.Insert(7, 10, 10, icon.data(), 0), nullptr);
  for (int frame = 1; frame <= 3000; ++frame) {
    // Find with the current frame also marks the icon as used. Should it have lost its place, it
    // is inserted again.
    ASSERT_NE(atlas.Find(7, frame) ? atlas.Find(7, frame) : atlas.Insert(7, 10, 10, icon.data(), frame), nullptr);
    ASSERT_NE(atlas.Insert(1000 + static_cast<std::uint64_t>(frame), 300, 60, counter.data(), frame), nullptr)
        << "frame " << frame;
    atlas.EndFrame(frame);
    ASSERT_LE(atlas.pageCount(), TextureAtlas::kMaxPages);
    // Room for the counters of the last kKeepFrames frames, the icon and a little slack; without
    // eviction the count would near 3001.
    ASSERT_LE(atlas.itemCount(), TextureAtlas::kKeepFrames + 3);
  }
  // This key was inserted in frame 3000 - kKeepFrames - 5, so by frame 3001 it has been idle for
  // kKeepFrames + 6 frames.
  EXPECT_EQ(atlas.Find(1000 + 3000 - TextureAtlas::kKeepFrames - 5, 3001), nullptr);  // long unused: gone
}

TEST_F(TextureAtlasTest, AFrameThatUsesEveryPageIsRefusedRatherThanOverwritten) {
  // Quarter-page images: 16 fill the pages; all of them are drawn this frame.
  const int side = TextureAtlas::kPageSize / 2 - 8;
  std::vector<const TextureAtlas::Region*> placed;
  int refused = 0;
  // One image more than four to a page can hold, so at least one must be refused.
  for (std::uint64_t key = 1; key <= 4 * TextureAtlas::kMaxPages + 1; ++key) {
    const std::vector<std::uint8_t> image(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4, 9);
    if (const TextureAtlas::Region* r = atlas.Insert(key, side, side, image.data(), 5)) {
      placed.push_back(r);
    } else {
      ++refused;
    }
  }
  EXPECT_EQ(atlas.pageCount(), TextureAtlas::kMaxPages);
  EXPECT_GE(refused, 1);
  // Relies on the refusals coming last: the placed keys are then 1 to placed.size() without a gap.
  for (std::uint64_t key = 1; key <= placed.size(); ++key) EXPECT_NE(atlas.Find(key, 5), nullptr) << key;
  // The next frame, a newcomer takes the place of the page used longest ago.
  for (std::uint64_t key = 1; key <= 4; ++key) atlas.Find(key, 6);
  const std::vector<std::uint8_t> image(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4, 9);
  // Keys 1 to 4 were just touched in frame 6, so room has to come from a page last used in frame
  // 5.
  EXPECT_NE(atlas.Insert(100, side, side, image.data(), 6), nullptr);
  for (std::uint64_t key = 1; key <= 4; ++key) EXPECT_NE(atlas.Find(key, 6), nullptr) << "used this frame: " << key;
}

}  // namespace
