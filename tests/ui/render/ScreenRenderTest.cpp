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
#include "engine/core/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/MonsterSide.h"
#include "game/battle/Player.h"
#include "ui/widgets/LifeBarUI.h"
#include "engine/storage/Localization.h"
#include "engine/ui/Text.h"
#include "ui/panels/GameOverUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

void PinGraphicsLibraries();

namespace {

/// The pixel under a screen point (bottom-left origin).
glm::u8vec4 PixelUnder(const engine::PixelImage& image, glm::vec2 screen) {
  return image.At(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
}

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
  static glm::u8vec4 PixelAt(const engine::PixelImage& image, glm::vec2 screen) { return PixelUnder(image, screen); }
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
    const glm::vec4 fill = bar->GetComponent<LifeBarUI>()->bar_write->color;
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

/// The lines of light ink inside an element's rectangle: for each run of rows with ink, the
/// leftmost and rightmost inked column.
std::vector<std::pair<int, int>> InkLines(const engine::PixelImage& image, engine::GameObject& element) {
  const auto c = engine::RequireRectTransform(element).GetWorldCorners();
  std::vector<std::pair<int, int>> lines;
  bool inLine = false;
  for (int y = static_cast<int>(c[2].y) - 1; y > static_cast<int>(c[0].y); --y) {  // top row first
    int first = -1, last = -1;
    for (int x = static_cast<int>(c[0].x) + 1; x < static_cast<int>(c[2].x); ++x) {
      const glm::u8vec4 p = PixelUnder(image, {x, y});
      if (p.r > 150 && p.g > 150 && p.b > 150) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) {
      inLine = false;
      continue;
    }
    if (!inLine) lines.push_back({first, last});
    lines.back().first = std::min(lines.back().first, first);
    lines.back().second = std::max(lines.back().second, last);
    inLine = true;
  }
  return lines;
}

// The lose panel's tip, in both languages: centred line by line, on one or two lines, and a
// second line is no stranded word or character.
TEST_F(ScreenRenderTest, TheLosePanelsTipsWrapIntoCentredLinesWithNothingStranded) {
  for (const char* language : {"English", "Chinese"}) {
    session_.reset();
    session_ = std::make_unique<GameSession>(language);
    GameManager& manager = GameSession::Manager();
    manager.StartGame();
    GameSession::Frames(2);
    manager.gameOverUI->ShowUI(false);
    GameSession::Frames(40);
    engine::GameObject* tip = GameSession::Find("Canvas/GameOverPanel/Content/Lose/Body/Tip");
    ASSERT_NE(tip, nullptr);
    const auto box = engine::RequireRectTransform(*tip).GetWorldCorners();
    const float middle = (box[0].x + box[2].x) * 0.5f;
    for (const char* term : {"TipCatch", "TipThrow", "TipSendMore"}) {
      SCOPED_TRACE(std::string(language) + " " + term);
      tip->GetComponent<engine::Text>()->text = engine::Localization::Get(term);
      GameSession::Frames(1);
      const std::vector<std::pair<int, int>> lines = InkLines(Draw(), *tip);
      ASSERT_GE(lines.size(), 1u);
      EXPECT_LE(lines.size(), 2u);
      for (const auto& [first, last] : lines) EXPECT_NEAR((first + last) * 0.5f, middle, 8.0f) << "a line off centre";
      if (lines.size() == 2) {
        EXPECT_GE(lines[1].second - lines[1].first, (lines[0].second - lines[0].first) / 4) << "a stranded last line";
      }
    }
  }
}

/// WCAG relative luminance of a drawn pixel.
float Luminance(glm::u8vec4 p) {
  auto lin = [](int c) {
    const float v = static_cast<float>(c) / 255.0f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(p.r) + 0.7152f * lin(p.g) + 0.0722f * lin(p.b);
}

/// WCAG contrast ratio of two drawn pixels (1 to 21).
float Contrast(glm::u8vec4 a, glm::u8vec4 b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

float ColourDistance(glm::u8vec4 a, glm::u8vec4 b) {
  return glm::distance(glm::vec3(a.r, a.g, a.b), glm::vec3(b.r, b.g, b.b));
}

// On every map, a wild monster, an enemy and one of the player's own stand side by side in
// front of the player. Each side's markers (the ring under the monster: a coloured core, a dark
// rim and a light halo; its life bar: a coloured fill in a dark frame) must stand out against
// that map's ground: one of their parts at 3:1 or more. And the three sides' cores must not look alike.
TEST_F(ScreenRenderTest, EverySidesMarkersStandOutOnEveryMapsGround) {
  GameSet& game = GameSet::instance();
  const auto& levels = game.matter->allLevel;
  std::vector<std::string> mapsSeen;
  for (int level = 0; level < static_cast<int>(levels.size()); ++level) {
    if (std::find(mapsSeen.begin(), mapsSeen.end(), levels[level].LevelId) != mapsSeen.end()) continue;
    mapsSeen.push_back(levels[level].LevelId);
    SCOPED_TRACE(levels[level].LevelId);
    game.userData.Level = level;
    GameManager& manager = GameSession::Manager();
    manager.HideAllUI();
    manager.SetMapState();
    GameSession::Frames(2);
    manager.StartGame();
    game.canFight = false;  // they stand where they are put
    for (const auto& ref : GameSession::CurrentMap()->allEnemyMonster)  // the wave's own go away
      if (Monster* m = ref.get()) m->transform().SetPosition(m->transform().position() + glm::vec3(0, -50, 0));
    Player& player = *manager.player;
    const engine::Camera& cam = *engine::Camera::main();
    glm::vec3 ahead = player.viewNode->forward();
    ahead.y = 0.0f;
    ahead = glm::normalize(ahead);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), ahead));
    const glm::vec3 base = player.transform().position() + ahead * 5.0f;
    struct Placed {
      ShownSide side;
      Monster* m;
    };
    const std::vector<Placed> placed = {
        {ShownSide::Wild, GameSession::Spawn("Sprout", -1, base - right * 1.6f)},
        {ShownSide::Enemy, GameSession::Spawn("Grim", -1, base)},
        {ShownSide::Own, GameSession::Spawn("Sprout", 0, base + right * 1.6f)}};
    GameSession::Frames(40);  // the game panel has opened
    const engine::PixelImage shot = Draw();
    auto screen = [&](glm::vec3 world) {
      const glm::vec3 p = cam.WorldToScreenPoint(world);
      return glm::vec2(p.x, p.y);
    };
    // The ground between the player and the monsters, clear of their rings and shadows.
    const glm::u8vec4 ground = PixelAt(shot, screen(player.transform().position() + ahead * 4.0f + right * 3.4f));
    std::vector<glm::u8vec4> ringCores, barCores;
    for (const Placed& p : placed) {
      SCOPED_TRACE(static_cast<int>(p.side));
      ASSERT_NE(p.m, nullptr);
      const glm::vec3 at = p.m->transform().position();
      auto radiusOf = [&](const char* part) {
        const engine::Transform* t = p.m->transform().Find(part);
        const engine::MeshRenderer* r = t ? t->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
        if (!r) ADD_FAILURE() << "no " << part;
        return r ? r->size.x * 0.5f : 0.0f;
      };
      const float shadow = radiusOf("Shadow"), ring = radiusOf("Ring"), rim = radiusOf("RingRim"),
                  halo = radiusOf("RingHalo");
      // Along the camera's right, where the rings are not foreshortened; the far side of the body.
      const glm::u8vec4 ringCore = PixelAt(shot, screen(at + right * ((shadow + ring) * 0.5f) + glm::vec3(0, 0.02f, 0)));
      const glm::u8vec4 ringRim = PixelAt(shot, screen(at + right * ((ring + rim) * 0.5f) + glm::vec3(0, 0.01f, 0)));
      const glm::u8vec4 ringHalo = PixelAt(shot, screen(at + right * ((rim + halo) * 0.5f) + glm::vec3(0, 0.005f, 0)));
      EXPECT_GE(std::max({Contrast(ringCore, ground), Contrast(ringRim, ground), Contrast(ringHalo, ground)}), 3.0f)
          << "the ring";
      engine::GameObject& fill = p.m->lifeBar->bar_write->gameObject();
      const auto c = engine::RequireRectTransform(fill).GetWorldCorners();
      const glm::u8vec4 barCore = PixelAt(shot, {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
      const glm::u8vec4 barRim = PixelAt(shot, {(c[0].x + c[2].x) * 0.5f, c[2].y + 1.0f});
      EXPECT_GE(std::max(Contrast(barCore, ground), Contrast(barRim, ground)), 3.0f) << "the life bar";
      ringCores.push_back(ringCore);
      barCores.push_back(barCore);
    }
    for (std::size_t a = 0; a < placed.size(); ++a)
      for (std::size_t b = a + 1; b < placed.size(); ++b) {
        EXPECT_GT(ColourDistance(ringCores[a], ringCores[b]), 60.0f) << "rings of sides " << a << " and " << b;
        EXPECT_GT(ColourDistance(barCores[a], barCores[b]), 60.0f) << "bars of sides " << a << " and " << b;
      }
    if (const char* dir = std::getenv("ARENA_RENDER_TEST_SHOTS"))
      engine::WritePng(std::string(dir) + "/sides_" + levels[level].LevelId + ".png", shot);
    for (const Placed& p : placed) {
      p.m->DeleBar();
      engine::Destroy(&p.m->gameObject());
    }
  }
  EXPECT_EQ(mapsSeen.size(), game.matter->allMap.size()) << "every map is checked";
}

}  // namespace
