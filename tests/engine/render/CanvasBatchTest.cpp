// The canvas in few draw calls: sprites, labels and plain colour share atlas pages, and the
// pixels and the back-to-front order come out as they did with a texture per element.
#include "RenderTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

using engine::GameObject;

namespace {

class CanvasBatchTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    canvas_ = GameObject::Create("Canvas");
    canvas_->AddComponent<engine::Canvas>();  // no scaler: a canvas unit is a pixel
  }
  // An element centred at `centre` (pixels from the screen's middle).
  GameObject* Element(const std::string& name, glm::vec2 centre, glm::vec2 size) {
    GameObject* go = GameObject::Create(name, &canvas_->transform());
    auto& rect = engine::RequireRectTransform(*go);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return go;
  }
  static std::shared_ptr<engine::Sprite> Solid(int width, int height, glm::u8vec4 colour) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    return engine::Sprite::Create("solid", width, height, pixels);
  }
  static glm::vec2 Screen(glm::vec2 fromMiddle) { return glm::vec2(kWidth, kHeight) * 0.5f + fromMiddle; }

  GameObject* canvas_ = nullptr;
};

TEST_F(CanvasBatchTest, ThreeHundredMixedElementsTakeAHandfulOfDrawCalls) {
  auto sprite = Solid(32, 32, {255, 255, 255, 255});
  auto other = Solid(16, 16, {40, 200, 90, 255});
  for (int i = 0; i < 300; ++i) {
    GameObject* go = Element("E" + std::to_string(i), {(i % 10) * 50.0f - 225.0f, (i / 10) * 30.0f - 450.0f}, {45, 25});
    if (i % 6 == 0) {
      go->AddComponent<engine::Text>()->text = "Slot " + std::to_string(i);
    } else {
      auto* image = go->AddComponent<engine::Image>();
      image->sprite = i % 2 ? sprite : (i % 3 ? other : nullptr);
      if (i % 5 == 0) {
        image->type = engine::Image::Type::Filled;
        image->fillAmount = 0.5f;
      }
    }
  }
  Frames(2);
  const auto stats = engine::Renderer::Instance().lastFrame();
  EXPECT_EQ(stats.uiElements, 300);
  EXPECT_EQ(stats.uiBatches, 1);  // everything fits one atlas page
  EXPECT_EQ(stats.drawCalls, stats.uiBatches);  // no camera: the canvas is all there is
}

TEST_F(CanvasBatchTest, AtlasSpritesKeepTheirPixelsAndTheDrawingOrderHolds) {
  // Quadrants red, green, blue, white (top-left, top-right, bottom-left, bottom-right).
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int q = (y >= 8) * 2 + (x >= 8);
      const glm::u8vec4 c = q == 0 ? glm::u8vec4(255, 0, 0, 255)
                            : q == 1 ? glm::u8vec4(0, 255, 0, 255)
                            : q == 2 ? glm::u8vec4(0, 0, 255, 255)
                                     : glm::u8vec4(255, 255, 255, 255);
      pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
    }
  Element("Quadrants", {-150, 200}, {160, 160})->AddComponent<engine::Image>()->sprite =
      engine::Sprite::Create("quadrants", 16, 16, pixels);

  // Back to front: a red atlas image, a yellow image too wide for the atlas (a texture of
  // its own, so a batch of its own) across it, and a cyan atlas image across both.
  Element("Red", {0, -200}, {200, 200})->AddComponent<engine::Image>()->sprite = Solid(8, 8, {255, 0, 0, 255});
  Element("Wide", {50, -200}, {200, 100})->AddComponent<engine::Image>()->sprite =
      Solid(engine::TextureAtlas::kMaxItem + 100, 4, {255, 255, 0, 255});
  Element("Cyan", {100, -200}, {100, 300})->AddComponent<engine::Image>()->sprite = Solid(8, 8, {0, 255, 255, 255});
  Frames(1);

  const engine::PixelImage shot = Shot();
  // Quadrant centres, 40 pixels in from the image's centre.
  EXPECT_THAT(PixelAt(shot, Screen({-190, 240})), ColorNear(glm::vec4(1, 0, 0, 1), 2));
  EXPECT_THAT(PixelAt(shot, Screen({-110, 240})), ColorNear(glm::vec4(0, 1, 0, 1), 2));
  EXPECT_THAT(PixelAt(shot, Screen({-190, 160})), ColorNear(glm::vec4(0, 0, 1, 1), 2));
  EXPECT_THAT(PixelAt(shot, Screen({-110, 160})), ColorNear(glm::vec4(1, 1, 1, 1), 2));
  // Each edge of a quadrant image is its own colour up to the last pixel (no bleeding from
  // the neighbours on the page).
  EXPECT_THAT(PixelAt(shot, Screen({-229, 279})), ColorNear(glm::vec4(1, 0, 0, 1), 2));
  EXPECT_THAT(PixelAt(shot, Screen({-71, 121})), ColorNear(glm::vec4(1, 1, 1, 1), 2));

  EXPECT_THAT(PixelAt(shot, Screen({-80, -200})), ColorNear(glm::vec4(1, 0, 0, 1), 2));   // red alone
  EXPECT_THAT(PixelAt(shot, Screen({20, -200})), ColorNear(glm::vec4(1, 1, 0, 1), 2));    // yellow over red
  EXPECT_THAT(PixelAt(shot, Screen({100, -200})), ColorNear(glm::vec4(0, 1, 1, 1), 2));   // cyan over yellow
  EXPECT_THAT(PixelAt(shot, Screen({100, -320})), ColorNear(glm::vec4(0, 1, 1, 1), 2));   // cyan over the sky
  EXPECT_EQ(engine::Renderer::Instance().lastFrame().uiBatches, 3);  // page, own texture, page
}

TEST_F(CanvasBatchTest, ALabelWhoseTextChangesEveryFrameKeepsDrawing) {
  // A counter makes a new picture every frame; the atlas must recycle its space, and the
  // label must show whatever frame it is.
  auto* label = Element("Counter", {0, 0}, {400, 80})->AddComponent<engine::Text>();
  label->fontSize = 40;
  label->color = {1, 1, 1, 1};
  for (int frame = 0; frame < 1500; ++frame) {
    label->text = "Frame " + std::to_string(frame) + " of many frames";
    Frames(1);
  }
  const engine::PixelImage shot = Shot();
  int bright = 0;
  for (int y = kHeight / 2 - 40; y < kHeight / 2 + 40; ++y)
    for (int x = kWidth / 2 - 200; x < kWidth / 2 + 200; ++x) bright += shot.At(x, y).r > 200;
  EXPECT_GT(bright, 200);
  EXPECT_EQ(engine::Renderer::Instance().lastFrame().uiBatches, 1);
}

TEST_F(CanvasBatchTest, ATwoMillionCharacterLabelDrawsWhatFitsAndSaysSo) {
  std::string text;
  while (text.size() < 2'000'000) text += "Capture the wild monsters before the wave ends. ";
  auto* label = Element("Long", {0, 0}, {500, 900})->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = 20;
  label->alignment = engine::TextAnchor::UpperLeft;
  engine::LogCapture log;
  Frames(2);
  EXPECT_EQ(log.CountContaining("Text too long to draw whole"), 1u);
  // The top of the label has text on it.
  const engine::PixelImage shot = Shot();
  int bright = 0;
  for (int y = 40; y < 120; ++y)
    for (int x = 30; x < 510; ++x) bright += shot.At(x, y).r > 200;
  EXPECT_GT(bright, 500);
}

}  // namespace
