// Chinese text and full-width punctuation, which DejaVu Sans lacks, are drawn with the CJK
// fallback font: every character gets a glyph of its own (not the empty box of a missing
// one), and text the default font covers stays in the default font.
#include "RenderTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/render/Overlay.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <set>
#include <vector>

namespace {

class TextFallbackTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    ASSERT_TRUE(text.Init());
    // A white label in the middle of the black empty frame.
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine::GameObject::Create("Label", &canvas->transform());
    rect = &engine::RequireRectTransform(*go);
    rect->SetSizeDelta({240, 120});
    label = go->AddComponent<engine::Text>();
    label->fontSize = 64;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = {1, 1, 1, 1};
  }
  void TearDown() override {
    text.Shutdown();
    OffscreenTest::TearDown();
  }
  // The ink of one character drawn alone on screen: the set of its lit pixels.
  std::set<std::pair<int, int>> Glyph(const std::string& character) {
    label->text = character;
    Frames(1);
    const engine::PixelImage shot = Shot();
    const auto corners = rect->GetWorldCorners();
    std::set<std::pair<int, int>> ink;
    for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y)
      for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x)
        if (PixelAt(shot, {x, y}).r > 128) ink.insert({x, y});
    return ink;
  }
  engine::TextRasterizer text;  // for the choice of font alone; the canvas draws with its own
  engine::RectTransform* rect = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(TextFallbackTest, ChineseCharactersAndFullWidthPunctuationGetGlyphsOfTheirOwn) {
  ASSERT_FALSE(engine::TextRasterizer::FallbackFontPaths().empty()) << "no CJK font installed (scripts/setup.sh)";
  const std::vector<std::string> characters = {"捕", "获", "怪", "兽", "：", "，", "。"};
  std::vector<std::set<std::pair<int, int>>> glyphs;
  for (const std::string& c : characters) {
    SCOPED_TRACE(c);
    glyphs.push_back(Glyph(c));
    EXPECT_GT(glyphs.back().size(), 20u) << "no ink";
  }
  // A missing glyph is drawn as the same box for every character: real glyphs all differ.
  for (std::size_t i = 0; i < glyphs.size(); ++i)
    for (std::size_t j = i + 1; j < glyphs.size(); ++j)
      EXPECT_NE(glyphs[i], glyphs[j]) << characters[i] << " and " << characters[j] << " look the same";
  // Each came from the fallback font.
  for (const std::string& c : characters)
    EXPECT_EQ(text.FontFileFor("", c, 48), engine::TextRasterizer::FallbackFontPaths().front()) << c;
}

TEST_F(TextFallbackTest, AMixedLineIsDrawnWholeWithAFontThatHasEveryCharacter) {
  const auto defaultFont = engine::TextRasterizer::DefaultFontPath();
  const auto fallbacks = engine::TextRasterizer::FallbackFontPaths();
  ASSERT_FALSE(fallbacks.empty());
  struct Row {
    const char* text;
    bool needsFallback;
  } rows[] = {
      {"Capture 65%", false},
      {"Wave 3\nBoss", false},
      {"捕获 65%", true},
      {"[PalvoSDKDemo] Reward result：True", true},
      {"\xFF\xFE broken bytes", false},  // stand for U+FFFD, which DejaVu has
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    const auto chosen = text.FontFileFor("", r.text, 32);
    EXPECT_EQ(chosen, r.needsFallback ? fallbacks.front() : defaultFont);
    EXPECT_NE(text.Get("", r.text, 32, 0), nullptr);
  }
}

// The overlay (log panels, debug labels) merges the fallback font into its own.
TEST_F(TextFallbackTest, OverlayLabelsShowFullWidthPunctuation) {
  struct Label : engine::Behaviour {
    std::string text;
    void OnGUI() override {
      engine::Overlay::color = {0, 0, 0, 1};
      engine::Overlay::fontSize = 64;
      engine::Overlay::Label({10, 10, 400, 100}, text);
    }
  };
  label->text.clear();  // the canvas label of the fixture stays empty here
  auto* overlayLabel = engine::GameObject::Create("OverlayLabel")->AddComponent<Label>();
  // Black ink on the black-free empty frame: the lit pixels of each label.
  auto inkOf = [&](const std::string& s) {
    overlayLabel->text = s;
    Frames(1);
    const engine::PixelImage shot = Shot();
    std::set<std::pair<int, int>> ink;
    for (int y = 10; y < 110; ++y)
      for (int x = 10; x < 410; ++x)
        if (shot.At(x, y).r < 60) ink.insert({x, y});
    return ink;
  };
  engine::Renderer::Instance().emptyColor = {1, 1, 1, 1};
  const auto colon = inkOf("\xEF\xBC\x9A");  // the full-width colon
  const auto stop = inkOf("\xE3\x80\x82");   // the ideographic full stop
  const auto missing = inkOf("?");           // what a glyph missing from the overlay's font shows
  engine::Renderer::Instance().emptyColor = {0, 0, 0, 1};
  EXPECT_GT(colon.size(), 20u);
  EXPECT_GT(stop.size(), 20u);
  EXPECT_NE(colon, missing);
  EXPECT_NE(stop, missing);
  EXPECT_NE(colon, stop);
}

}  // namespace
