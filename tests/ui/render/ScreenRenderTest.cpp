// The real game scene with its real content, drawn off screen at 540 x 960, and read back as
// pixels: what a player sees, not what the objects say.
#include "tests/ui/support/GameSession.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/panels/UI.h"
#include "ui/widgets/LifeBarUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

void PinGraphicsLibraries();

namespace {

class ScreenRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window_.Open({.headless = true, .width = 540, .height = 960})) << window_.error();
    PinGraphicsLibraries();
    std::string error;
    ASSERT_TRUE(engine::Renderer::Instance().Attach(window_, error)) << error;
    session_ = std::make_unique<GameSession>("English");
  }
  void TearDown() override {
    session_.reset();
    window_.Close();
  }

  static engine::PixelImage Draw() {
    engine::Renderer::Instance().DrawFrame();
    return engine::Renderer::Instance().ReadPixels();
  }
  /// The pixel under a screen point (bottom-left origin).
  static glm::u8vec4 PixelAt(const engine::PixelImage& image, glm::vec2 screen) {
    return image.At(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
  }
  /// Rows of the element's rectangle that hold light text pixels: the height of its lines.
  static int InkRows(const engine::PixelImage& image, engine::GameObject& element) {
    const auto c = engine::RequireRectTransform(element).GetWorldCorners();
    int rows = 0;
    for (int y = static_cast<int>(c[0].y) + 1; y < static_cast<int>(c[2].y); ++y) {
      bool ink = false;
      for (int x = static_cast<int>(c[0].x) + 1; x < static_cast<int>(c[2].x) && !ink; ++x) {
        const glm::u8vec4 p = PixelAt(image, {x, y});
        ink = p.r > 200 && p.g > 200 && p.b > 200;
      }
      rows += ink;
    }
    return rows;
  }

  engine::Window window_;
  std::unique_ptr<GameSession> session_;
};

// The top layer (life bars, toasts) draws over the play screen, the main page and the roster
// bar; a modal panel covers it as it covers the arena.
TEST_F(ScreenRenderTest, TheTopLayerDrawsOverThePagesAndUnderTheModalPanels) {
  GameManager& manager = GameSession::Manager();
  const auto& matter = *GameSet::instance().matter;
  struct Row {
    const char* over;  // the element the bar is put on
    bool modal;
  };
  for (const Row& row : {Row{"Canvas/MainPage/Content/Start", false}, Row{"Canvas/RosterBar", false},
                         Row{"Canvas/SettingPanel/Content/Body/Close", true}}) {
    SCOPED_TRACE(row.over);
    if (row.modal) manager.settingUI->ShowUI();
    GameSession::Frames(30);
    engine::GameObject* under = GameSession::Find(row.over);
    ASSERT_NE(under, nullptr);
    const glm::vec2 at = GameSession::CentreOf(*under);
    engine::GameObject* bar = engine::Instantiate(*matter.lifeBarUI, manager.TopUINode.get());
    bar->GetComponent<LifeBarUI>()->SetUIState(true);
    bar->transform().SetPosition({at.x, at.y, 0.0f});
    const glm::u8vec4 seen = PixelAt(Draw(), at);
    const glm::vec4 fill = bar->transform().Find("Bar/Fill")->gameObject().GetComponent<engine::Image>()->color;
    const bool barShows = std::abs(seen.r - fill.r * 255) < 30 && std::abs(seen.g - fill.g * 255) < 30 &&
                          std::abs(seen.b - fill.b * 255) < 30;
    EXPECT_EQ(barShows, !row.modal) << "pixel " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
    engine::Destroy(bar);
  }
}

TEST_F(ScreenRenderTest, BothLevelSkipButtonsFitTheirCaptionOnOneLine) {
  for (const char* language : {"English", "Chinese"}) {
    SCOPED_TRACE(language);
    session_.reset();
    session_ = std::make_unique<GameSession>(language);
    GameSession::Manager().settingUI->ShowUI();
    GameSession::Frames(30);
    const engine::PixelImage shot = Draw();
    const int previous = InkRows(shot, *GameSession::Find("Canvas/SettingPanel/Content/Body/LastLevel/Label"));
    const int next = InkRows(shot, *GameSession::Find("Canvas/SettingPanel/Content/Body/NextLevel/Label"));
    ASSERT_GT(next, 8);
    EXPECT_LE(previous, next * 13 / 10) << "previous level: " << previous << " rows, next level: " << next;
  }
}

}  // namespace
