// The play screen's hints on the real game scene: which hint answers which situation, that
// each stops once its action was done twice (remembered in the preferences), and a newcomer who
// only follows the hints, through pointer events, wins level 1.
#include "tests/ui/support/FingerBot.h"
#include "tests/ui/support/GameSession.h"

#include "engine/core/Transform.h"
#include "engine/storage/Localization.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/Box.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/MonsterSide.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/panels/HintCoach.h"
#include "ui/roster/BoxItemUI.h"
#include "ui/roster/MonsterBarUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using Hint = HintCoach::Hint;

bool Shown(const char* path) {
  engine::GameObject* go = GameSession::Find(path);
  return go && go->activeInHierarchy();
}

HintCoach& Coach() { return *GameSession::Find("Canvas/GamePanel/Content/Hints")->GetComponent<HintCoach>(); }
float HintAlpha() { return GameSession::Find("Canvas/GamePanel/Content/Hints")->GetComponent<engine::CanvasGroup>()->alpha; }
std::string HintText() { return GameSession::Find("Canvas/GamePanel/Content/Hints/Text")->GetComponent<engine::Text>()->text; }
Player& ThePlayer() { return *GameSession::Manager().player; }

/// The hint a player reads now: by its text, once it has faded in.
Hint ReadHint() {
  if (HintAlpha() < 0.5f) return Hint::None;
  for (Hint h : {Hint::Throw, Hint::TapSlot, Hint::DragToAim, Hint::FirstCatch})
    if (HintText() == engine::Localization::Get(HintTerm(h))) return h;
  return Hint::None;
}

/// Screen rectangle (min, max) of a canvas element.
std::pair<glm::vec2, glm::vec2> RectOf(engine::GameObject& element) {
  const auto c = engine::RequireRectTransform(element).GetWorldCorners();
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec3& p : c) {
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  return {lo, hi};
}

bool Overlap(const std::pair<glm::vec2, glm::vec2>& a, const std::pair<glm::vec2, glm::vec2>& b) {
  return a.first.x < b.second.x && b.first.x < a.second.x && a.first.y < b.second.y && b.first.y < a.second.y;
}

Monster* Nearest(bool wild) {
  Map* map = GameSession::CurrentMap();
  Monster* best = nullptr;
  float bestDistance = 1e9f;
  for (const auto& ref : map ? map->allEnemyMonster : std::vector<engine::Ref<Monster>>{}) {
    Monster* m = ref.get();
    if (!m || m->isDie || !m->gameObject().activeInHierarchy()) continue;
    if (wild != (SideOf(*m) == ShownSide::Wild)) continue;
    const float d = glm::distance(m->transform().position(), ThePlayer().transform().position());
    if (d < bestDistance) {
      best = m;
      bestDistance = d;
    }
  }
  return best;
}

class Hints : public ::testing::Test {
 protected:
  void Start() {
    GameSession::Frames(30);
    ASSERT_TRUE(GameSession::Tap("Canvas/MainPage/Content/Start"));
    GameSession::Frames(20);
  }
  GameSession session_;
};

// Each hint answers its situation until its action was done twice (the first catch: once), and
// doing the action is counted.
TEST_F(Hints, EachHintAnswersItsSituationUntilItsActionWasDoneTwice) {
  struct Row {
    Hint hint;
    int lessons;
    std::function<void()> situation;  // puts the player in the hint's situation
    std::function<void()> action;     // the player does what the hint asks
  };
  GameEvents& events = GameSet::instance().events;
  const std::vector<Row> rows = {
      {Hint::Throw, 2,
       [&] {
         ThePlayer().TakeBox("Sprout", 0);
         events.captureMade.Emit(*Nearest(true), 0);
       },
       [&] { events.boxThrown.Emit(*ThePlayer().usingBox); }},
      {Hint::TapSlot, 2,
       [&] {
         GameSet::instance().userData.allMonster[1].id = "Sprout";
         GameSession::Manager().monsterBarUI->SetUIState(false);
         events.boxLanded.Emit(*ThePlayer().usingBox, *Nearest(true));
         GameSession::Frames(1);
       },
       [&] { ThePlayer().TakeBox("Sprout", 1); }},
      {Hint::DragToAim, 2,
       [&] {
         for (int i = 0; i < 60; ++i) events.beamProgress.Emit(BeamProgress{true, nullptr, 0.0f});
       },
       [&] {
         engine::EventSystem& input = engine::EventSystem::current();
         input.PointerDown(0, FingerBot::kPress);
         for (int i = 1; i <= 4; ++i) input.PointerMove(0, FingerBot::kPress + glm::vec2(20.0f * i, 0.0f));
         input.PointerUp(0, FingerBot::kPress + glm::vec2(80.0f, 0.0f));
       }},
      {Hint::FirstCatch, 1, [] {}, [&] { events.captureMade.Emit(*Nearest(true), 0); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(HintTerm(row.hint));
    for (int done = 0; done <= row.lessons; ++done) {
      SCOPED_TRACE(done);
      engine::PlayerPrefs::DeleteAll();
      GameSession::Manager().SetMapState();  // a fresh situation
      GameSession::Frames(1);
      GameSession::Manager().StartGame();
      GameSession::Frames(2);
      // The hints that would take precedence are learnt already.
      for (Hint other : {Hint::Throw, Hint::TapSlot, Hint::DragToAim, Hint::FirstCatch})
        if (other != row.hint) engine::PlayerPrefs::SetInt(HintCoach::PrefKey(other), 5);
      for (int i = 0; i < done; ++i) {
        row.situation();
        row.action();
        GameSession::Frames(1);
      }
      EXPECT_EQ(HintCoach::Done(row.hint), done) << "each action is counted";
      row.situation();
      GameSession::Frames(30);
      EXPECT_EQ(Coach().Wanted(), done < row.lessons ? row.hint : Hint::None);
      EXPECT_EQ(ReadHint(), done < row.lessons ? row.hint : Hint::None);
      if (row.hint == Hint::TapSlot && done < row.lessons) {
        // The hand points at the entry of the slot whose monster waits in its box.
        const engine::GameObject& hand = *GameSession::Find("Canvas/GamePanel/Content/Hints/Hand");
        ASSERT_TRUE(hand.activeInHierarchy());
        engine::GameObject* entry = nullptr;
        engine::Transform& bar = *GameSession::Manager().monsterBarUI->barNode;
        for (int i = 0; i < bar.childCount(); ++i)
          if (const auto* item = bar.GetChild(i)->gameObject().GetComponent<BoxItemUI>(); item && item->index == 1)
            entry = &bar.GetChild(i)->gameObject();
        ASSERT_NE(entry, nullptr);
        const float turn = glm::radians(hand.transform().localEulerAngles().z + 90.0f);
        const glm::vec2 at = glm::vec2(hand.transform().position()) + glm::vec2(std::cos(turn), std::sin(turn)) * 95.0f;
        const auto box = RectOf(*entry);
        EXPECT_TRUE(at.x > box.first.x && at.x < box.second.x && at.y > box.first.y && at.y < box.second.y)
            << "points at (" << at.x << ", " << at.y << ")";
      }
    }
  }
}

// Level 1 gives a newcomer time: one who does nothing after Start is still playing 15 s later.
TEST_F(Hints, ANewcomerWhoDoesNothingOnLevelOneIsStillPlayingFifteenSecondsAfterStart) {
  Start();
  GameSession::Frames(15 * 60);
  EXPECT_FALSE(Shown("Canvas/GameOverPanel"));
  EXPECT_TRUE(GameSet::instance().canFight);
}

// Held on nothing (the view turned away from the monsters first), without dragging: "drag to
// aim" is on screen within 1.5 s.
TEST_F(Hints, HeldOnNothingWithoutDraggingTheDragHintShowsWithinOneAndAHalfSeconds) {
  Start();
  engine::EventSystem& input = engine::EventSystem::current();
  const glm::vec2 at = FingerBot::kPress;
  input.PointerDown(0, at);
  for (int i = 1; i <= 10; ++i) {
    input.PointerMove(0, at + glm::vec2(0.0f, -40.0f * i));  // 40 degrees off the monsters
    GameSession::Frames(1);
  }
  input.PointerUp(0, at + glm::vec2(0.0f, -400.0f));
  GameSession::Frames(30);
  input.PointerDown(0, at);
  int frames = 0;
  while (frames < 90 && ReadHint() != Hint::DragToAim) {
    GameSession::Frames(1);
    ++frames;
  }
  input.PointerUp(0, at);
  EXPECT_EQ(ReadHint(), Hint::DragToAim) << "no drag hint within 1.5 s of holding on nothing";
}

// A newcomer on level 1 who only reacts to what the screen says, through pointer events.
TEST_F(Hints, ANewcomerHoldingWithoutDraggingGetsAHintAndFollowingTheHintsWinsLevelOne) {
  Start();
  FingerBot finger;
  finger.Down();
  // Held without dragging: where the beam rests on nothing, "drag to aim" shows within 1.5 s.
  bool beamFoundAMonster = false;
  const engine::Subscription beam = GameSet::instance().events.beamProgress.Listen(
      [&](const BeamProgress& b) { beamFoundAMonster |= b.target != nullptr; });
  float hintAfter = -1.0f;
  for (int frame = 1; frame <= 90 && hintAfter < 0.0f; ++frame) {
    GameSession::Frames(1);
    const Hint hint = ReadHint();
    if (beamFoundAMonster ? hint != Hint::None : hint == Hint::DragToAim) hintAfter = frame / 60.0f;
  }
  ASSERT_GE(hintAfter, 0.0f) << "no hint within 1.5 s of holding without dragging";
  std::printf("first hint after %.2f s of holding (%s)\n", hintAfter,
              beamFoundAMonster ? "the beam found a monster" : "the beam rested on nothing");
  engine::GameObject& crosshair = ThePlayer().crosshair->gameObject();
  engine::GameObject& plate = *GameSession::Find("Canvas/GamePanel/Content/Hints");
  engine::GameObject& hand = *GameSession::Find("Canvas/GamePanel/Content/Hints/Hand");
  std::vector<Hint> read;
  int frames = 0;
  for (; frames < 60 * 90 && !Shown("Canvas/GameOverPanel"); ++frames) {
    const Hint hint = ReadHint();
    if (hint != Hint::None) {
      if (read.empty() || read.back() != hint) read.push_back(hint);
      EXPECT_FALSE(Overlap(RectOf(plate), RectOf(crosshair))) << "the hint covers the crosshair";
      if (hand.activeInHierarchy()) EXPECT_FALSE(Overlap(RectOf(hand), RectOf(crosshair))) << "the hand covers the crosshair";
    }
    const Box* box = ThePlayer().usingBox.get();
    if (hint == Hint::TapSlot) {
      // Tap where the hand points.
      finger.Up();
      const float turn = glm::radians(hand.transform().localEulerAngles().z + 90.0f);
      const glm::vec2 at = glm::vec2(hand.transform().position()) + glm::vec2(std::cos(turn), std::sin(turn)) * 95.0f;
      engine::EventSystem::current().PointerDown(1, at);
      engine::EventSystem::current().PointerUp(1, at);
    } else if (hint == Hint::Throw) {
      // Aim a little short of the nearest enemy, press and release.
      if (Monster* enemy = Nearest(false)) {
        const glm::vec3 from = ThePlayer().transform().position();
        const glm::vec3 aim = from + (enemy->transform().position() - from) * 0.5f + glm::vec3(0, 1.5f, 0);
        if (finger.AimAt(aim) < 12.0f) {
          finger.Up();
          GameSession::Frames(6);
          finger.Down();
          GameSession::Frames(8);
          finger.Up();
          GameSession::Frames(30);
        }
      }
    } else if (box && box->monsterID.empty() && (hint == Hint::DragToAim || hint == Hint::FirstCatch || finger.down())) {
      // Drag to aim, or aim at the monster the hand points at, and hold.
      if (Monster* wild = Nearest(true)) finger.AimAt(wild->transform().position() + glm::vec3(0, 0.5f, 0));
    } else {
      finger.Up();
    }
    GameSession::Frames(1);
  }
  finger.Up();
  ASSERT_TRUE(Shown("Canvas/GameOverPanel")) << "level 1 did not end within 90 s";
  EXPECT_TRUE(Shown("Canvas/GameOverPanel/Content/Win")) << "lost level 1 after " << frames / 60.0f << " s";
  EXPECT_FALSE(read.empty());
  std::string seen;
  for (Hint h : read) seen += HintTerm(h) + " ";
  EXPECT_NE(std::find(read.begin(), read.end(), Hint::Throw), read.end()) << "hints read: " << seen << " in " << frames / 60.0f << " s, first after " << hintAfter;
}

}  // namespace
