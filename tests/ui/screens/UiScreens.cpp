// Off-screen screenshots of the game scene's screens at phone size (540 x 960, or --size WxH,
// where a screen with a notch gets one drawn over its top edge), for looking at
// the interface: the main page, settings, a toast, the play screen with the beam on a monster,
// the refused capture, a filled box held, thrown and landing, a released monster fighting with
// life bars, the roster with a fallen monster, the game-over panel won and lost, the red
// edges of an enemy reaching the player, the first level's hints (at the start, after a catch),
// the warning mark of an enemy about to strike, the edge arrow of one off screen, the play
// screen and a fight on every map, and the main page at levels 2 and 11.
//
// It plays the scene as the game does (start-up configuration, real data asset, a new player in
// a temporary folder) and reaches each screen through the taps and drags a finger makes. A few
// things that take a whole battle are shortened: the returning player's roster holds a monster
// from the start, the fallen monster takes the blow that fells it directly, and the level's end
// is called directly.
//
//   ui-screens --out shots --language English
#include "tests/ui/support/FingerBot.h"
#include "tests/ui/support/GameSession.h"

#include "engine/anim/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Device.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Renderer.h"
#include "engine/render/RunLoop.h"
#include "engine/render/Screenshot.h"
#include "engine/storage/Localization.h"
#include "engine/ui/Image.h"
#include "game/battle/Box.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "engine/ui/EventSystem.h"
#include "ui/panels/GameUI.h"
#include "ui/panels/UI.h"
#include "ui/roster/BoxItemUI.h"
#include "ui/roster/MonsterBarUI.h"
#include "ui/widgets/LifeBarUI.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// A step runs once per frame until it answers true; then the next one starts.
using Step = std::function<bool()>;

Step Wait(int frames) {
  auto left = std::make_shared<int>(frames);
  return [left] { return (*left)-- <= 0; };
}

Step Do(std::function<void()> action) {
  return [action] {
    action();
    return true;
  };
}

GameManager& Manager() { return GameSession::Manager(); }
Player& ThePlayer() { return *Manager().player; }

Monster* Nearest(bool enemies, bool alive = true) {
  Map* map = GameSession::CurrentMap();
  if (!map) return nullptr;
  Monster* best = nullptr;
  float bestDistance = 1e9f;
  for (const auto& ref : enemies ? map->allEnemyMonster : map->allPlayerMonster) {
    Monster* m = ref.get();
    if (!m || m->isDie == alive || !m->gameObject().activeInHierarchy()) continue;
    const float d = glm::distance(m->transform().position(), ThePlayer().transform().position());
    if (d < bestDistance) {
      best = m;
      bestDistance = d;
    }
  }
  return best;
}

/// Taps the roster entry of `slot`.
void TapSlot(int slot) {
  engine::Transform& row = *Manager().monsterBarUI->barNode;
  for (int i = 0; i < row.childCount(); ++i) {
    engine::GameObject& child = row.GetChild(i)->gameObject();
    const auto* item = child.GetComponent<BoxItemUI>();
    if (!child.IsDestroyPending() && item && item->index == slot) {
      const glm::vec2 at = GameSession::CentreOf(child);
      engine::EventSystem::current().PointerDown(0, at);
      engine::EventSystem::current().PointerUp(0, at);
      return;
    }
  }
}

// A screen with a top safe-area inset gets a black notch drawn over its top edge (the middle
// two fifths, as deep as the inset), so a picture shows what a notch would hide.
void PaintNotch(engine::PixelImage& image) {
  const int depth = engine::Device::safeAreaInsets().top;
  if (depth <= 0) return;
  const int from = image.width * 3 / 10, to = image.width * 7 / 10;
  for (int y = 0; y < std::min(depth, image.height); ++y)
    for (int x = from; x < to; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
      image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 0;
      image.rgba[i + 3] = 255;
    }
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "shots";
  std::string language = "English";
  std::string size = "540x960";
  CLI::App app{"Screenshots of the game scene's screens"};
  app.add_option("--out", out, "Folder for the PNG files");
  app.add_option("--language", language, "Interface language (a name or code of the table)");
  app.add_option("--size", size, "Screen size in pixels, WIDTHxHEIGHT (portrait), e.g. 1080x2340");
  CLI11_PARSE(app, argc, argv);
  int width = 0, height = 0;
  if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 || width < 100 || height < 100 || width > 4096 ||
      height > 4096) {
    std::fprintf(stderr, "ui-screens: --size expects WIDTHxHEIGHT, got '%s'\n", size.c_str());
    return 2;
  }
  std::filesystem::create_directories(out);
  // The screen is known before the scene wakes, as on a phone (the notch adaptor reads it then).
  engine::Device::SetScreenSize(width, height);

  GameSession session(language);
  const std::string suffix = "_" + engine::Localization::CurrentLanguage();
  auto shot = [&](const std::string& name) {
    return Do([&, name] {
      engine::Renderer& renderer = engine::Renderer::Instance();
      renderer.DrawFrame();
      const std::string path = (std::filesystem::path(out) / (name + suffix + ".png")).string();
      engine::PixelImage image = renderer.ReadPixels();
      PaintNotch(image);
      if (engine::WritePng(path, image)) std::printf("%s\n", path.c_str());
    });
  };
  FingerBot finger;
  int budget = 0;

  std::vector<Step> steps = {
      Wait(60), shot("main"),
      Do([] { GameSession::Tap("Canvas/MainPage/Content/Settings"); }), Wait(40), shot("settings"),
      Do([] { GameSession::Tap("Canvas/SettingPanel/Content/Body/Close"); }), Wait(30),
      Do([] { Manager().ShowToast(engine::Localization::Get("ADNotReady")); }), Wait(30), shot("toast"), Wait(200),
      // A returning player: slot 0 holds a Sprout, slot 1 is empty.
      Do([] {
        GameSet::instance().userData.allMonster[1].id = "";
        GameSet::instance().userData.allMonster[0].id = "Sprout";
        Manager().monsterBarUI->SetUIState(true);
      }),
      Wait(10), shot("main_roster"),
      Do([] { GameSession::Tap("Canvas/MainPage/Content/Start"); }), Wait(40), shot("play"),
      Wait(20), shot("play_first_hint"),
      // Take slot 1's empty box by tapping its entry, then hold the beam on the nearest wild
      // monster.
      Do([] { TapSlot(1); }),
      Wait(5),
      [&] {
        Monster* target = Nearest(true);
        if (target) finger.AimAt(target->transform().position() + glm::vec3(0, 0.5f, 0));
        return Manager().gameUI->bar->fillAmount > 0.55f || ++budget > 600;
      },
      shot("play_beam"),
      [&] {
        Monster* target = Nearest(true);
        if (target) finger.AimAt(target->transform().position() + glm::vec3(0, 0.5f, 0));
        return Manager().gameUI->bar->fillAmount == 0.0f || ++budget > 900;
      },
      // The finger lifts after the catch, as a player's does, and the hint to throw shows.
      Wait(2), shot("capture_result"), Do([&] { finger.Up(); }), Wait(30), shot("hint_after_catch"),
      Wait(30),
      // Throw slot 0's Sprout towards the nearest enemy.
      Do([] { TapSlot(0); }),
      Wait(10),
      [&] {
        budget = 0;
        Monster* target = Nearest(true);
        if (!target) return true;
        const glm::vec3 from = ThePlayer().transform().position();
        // Aim a little short of the enemy and above the ground: the box flies in an arc.
        const glm::vec3 aim = from + (target->transform().position() - from) * 0.5f + glm::vec3(0, 1.5f, 0);
        return finger.AimAt(aim) < 12.0f;
      },
      shot("hold"), Do([&] { finger.Up(); }), Wait(6),
      Do([&] { finger.Down(); }), Wait(8), Do([&] { finger.Up(); }),
      [&] {
        const Box* box = ThePlayer().usingBox.get();
        return (box && box->isThrowing) || ++budget > 300;
      },
      Wait(6), shot("throw"),
      [&] { return !ThePlayer().usingBox || ++budget > 600; },
      Wait(4), shot("landing"),
      Wait(90), shot("fight"),
      Do([] {
        if (Monster* ally = Nearest(false)) ally->HitMe(ally->life);
      }),
      Wait(40), shot("roster_fallen"),
      Do([] { Manager().gameOverUI->ShowUI(true); }), Wait(40), shot("gameover_won"),
      Do([] { GameSession::Tap("Canvas/GameOverPanel/Content/Win/Body/Continue"); }), Wait(30),
      Do([] { GameSession::Tap("Canvas/MainPage/Content/Start"); }), Wait(30),
      Do([] { Manager().gameOverUI->ShowUI(false); }), Wait(40), shot("gameover_lost"),
      // The main page takes a moment to open before its Start button takes a tap.
      Do([] { GameSession::Tap("Canvas/GameOverPanel/Content/Lose/Body/Continue"); }), Wait(30),
      Do([] { GameSession::Tap("Canvas/MainPage/Content/Start"); }), Wait(30), Do([] { Manager().gameUI->errorAni->Play(); }), Wait(9), shot("capture_refused"),
      // An enemy reaches the player: the screen's edges flash red before its blow ends the level.
      Do([] {
        if (Monster* enemy = Nearest(true)) {
          const glm::vec3 at = ThePlayer().transform().position() + ThePlayer().transform().forward() * 0.6f;
          if (enemy->nav) enemy->nav->Warp(at);
          enemy->transform().SetPosition(at);
        }
      }),
      Wait(3), shot("danger_flash"),
  };
  // An enemy walking up to the player: the warning mark on its bar before the blow; and one
  // coming from off screen: the arrow at the edge.
  Monster* windup = nullptr;
  auto newLevel = [](int level) {
    return Do([level] {
      GameSet::instance().userData.Level = level;
      Manager().HideAllUI();
      Manager().mainPageUI->ShowUI();
      Manager().SetMapState();
    });
  };
  auto ahead = [](float forward, float side) { return GameSession::AroundPlayer(forward, side); };
  for (const Step& step : std::vector<Step>{newLevel(0), Wait(10), Do([] { GameSession::Tap("Canvas/MainPage/Content/Start"); }), Wait(40),
                    Do([&] { windup = GameSession::Spawn("Grim", -1, ahead(3.2f, 0.4f)); }),
                    Step([&] { return !windup || !windup->lifeBar || windup->lifeBar->threat->activeSelf() || ++budget > 600; }),
                    Wait(12), shot("danger_windup"),
                    newLevel(0), Wait(10), Do([] { GameSession::Tap("Canvas/MainPage/Content/Start"); }), Wait(40),
                    Do([&] { GameSession::Spawn("Grim", -1, ahead(2.0f, 8.0f)); }), Wait(4), shot("edge_arrow")})
    steps.push_back(step);
  // The main page as a returning player sees it.
  for (int level : {1, 10}) {
    steps.push_back(newLevel(level));
    steps.push_back(Wait(30));
    steps.push_back(shot("main_level" + std::to_string(level + 1)));
  }
  // The play screen on every map: the crosshair must read on each ground and sky. The first
  // level of each map after the first one is shot, named by its map.
  const auto& allLevel = GameSet::instance().matter->allLevel;
  const int levels = static_cast<int>(allLevel.size());
  for (int level = 0; level < levels; ++level) {
    if (level > 0 && allLevel[level].LevelId == allLevel[level - 1].LevelId) continue;
    const std::string name = "play_" + allLevel[level].LevelId;
    steps.push_back(Do([level] {
      GameSet::instance().userData.Level = level;
      Manager().HideAllUI();
      Manager().mainPageUI->ShowUI();
      Manager().SetMapState();
    }));
    steps.push_back(Wait(10));
    steps.push_back(Do([] { GameSession::Tap("Canvas/MainPage/Content/Start"); }));
    steps.push_back(Wait(40));
    steps.push_back(shot(name));
    // A fight on this map: one of the player's monsters against an enemy, in front.
    steps.push_back(Do([&] {
      const glm::vec3 at = ahead(4.5f, 0.0f);
      GameSession::Spawn("Brute", -1, at + glm::vec3(0.6f, 0, 0.6f));
      GameSession::Spawn("Flamo", 0, at - glm::vec3(0.6f, 0, 0.6f));
    }));
    steps.push_back(Wait(50));
    steps.push_back(shot("fight_" + allLevel[level].LevelId));
  }

  std::size_t next = 0;
  bool finished = false;
  engine::RunOptions run;
  run.headless = true;
  run.render = true;  // the screenshots read the drawn frames
  run.width = width;
  run.height = height;
  run.frames = 60 * 120;
  engine::RunReport report;
  const int code = engine::RunLoop(
      run,
      [&] {
        if (finished) return;
        while (next < steps.size() && steps[next]()) ++next;
        if (next >= steps.size()) {
          finished = true;
          engine::Application::Quit();  // every screen is written: no frame more to draw
        }
      },
      &report);
  if (!finished) std::fprintf(stderr, "stopped at step %zu of %zu\n", next, steps.size());
  return code;
}
