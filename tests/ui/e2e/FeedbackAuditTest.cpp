// What each of the player's actions gives back within 100 ms of game time, in the real game
// scene with its real content: sound (plays the silent backend records), particles (systems
// that start playing, the throw's trail), tween or pose (tweens started, an animator state
// entered, a body the feel components scale, a capture's shrinking copy), interface (a canvas
// element shown, hidden, moved, scaled, faded or filled) and haptics (calls on the SDK). Each
// action is performed through the components a finger reaches, then 100 ms are stepped.
//
// And the limits every effect keeps: haptic pulses of at most 60 ms, a screen shake of at most
// about 12 px at 540 px width, nothing drawn over the crosshair but its own marks.
#include "tests/game/battle/Aim.h"
#include "tests/ui/support/GameSession.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Camera.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/Box.h"
#include "game/battle/CaptureShrink.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/MonsterFeel.h"
#include "game/battle/Player.h"
#include "game/battle/ThrowTrail.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "sdk/bridge/PLVJavaArguments.h"
#include "tests/sdk/facade/MockSDK.h"
#include "ui/panels/GameUI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kWindow = 0.1f;

enum Channel { S, P, T, U, H, kChannels };
const char* const kChannelNames[] = {"sound", "particles", "tween/pose", "interface", "haptic"};

std::vector<engine::GameObject*> AllObjects() {
  std::vector<engine::GameObject*> out;
  std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
    out.push_back(&t.gameObject());
    for (int i = 0; i < t.childCount(); ++i) walk(*t.GetChild(i));
  };
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) walk(root->transform());
  return out;
}

// What a player could see change on the canvas: which elements show, how big, how opaque and
// how full. Where they are is left out (life bars follow their monsters as the view moves), and
// so is the frame counter.
struct CanvasLook {
  bool shown = false;
  glm::vec3 scale{1.0f};
  float alpha = 1.0f, fill = 0.0f;
  bool operator==(const CanvasLook&) const = default;
};

// The state of the world the channels are read from, taken at the start of an action.
struct Snapshot {
  std::size_t plays = 0;
  int haptics = 0;
  int tweens = 0;
  std::set<const engine::ParticleSystem*> playing;
  std::map<const engine::Animator*, int> states;
  std::map<int, CanvasLook> canvas;
};

class FeedbackAudit : public ::testing::Test {
 public:
  void SetUp() override {
    pulses.clear();
    fired_ = {};
    auto mock = std::make_unique<::testing::NiceMock<Palvo::testing::MockSDK>>();
    ON_CALL(*mock, Shake(::testing::_, ::testing::_)).WillByDefault([this](int type, float intensity) {
      pulses.push_back(Palvo::ShakeVibrationValue(type, intensity));
    });
    session = std::make_unique<GameSession>("English", std::move(mock));
  }
  void TearDown() override { session.reset(); }

  /// Starts the level `level` (0-based) from the main page's Start button.
  void StartLevel(int level) {
    GameSet::instance().userData.Level = level;
    GameSession::Manager().SetMapState();
    if (level < 0) {  // the first level of more than one wave
      const int levels = static_cast<int>(GameSet::instance().matter->allLevel.size());
      for (int l = 0; l < levels && GameSession::CurrentMap()->allLevelPart.size() < 2; ++l) {
        GameSet::instance().userData.Level = l;
        GameSession::Manager().SetMapState();
        GameSession::Frames(1);
      }
      ASSERT_GE(GameSession::CurrentMap()->allLevelPart.size(), 2u);
    }
    GameSession::Frames(30);
    ASSERT_TRUE(GameSession::Tap("Canvas/MainPage/Content/Start"));
    GameSession::Frames(30);  // the play screen has opened
  }

  static Player& ThePlayer() { return *GameSession::Manager().player; }
  static Monster* FirstEnemy(MonsterKind kind) {
    for (const auto& ref : GameSession::CurrentMap()->allEnemyMonster) {
      if (!ref || ref->isDie) continue;
      const MonsterConfig* type = GameSet::instance().GetMonsterData(ref->monsterID);
      if (type && type->kind == kind) return ref.get();
    }
    return nullptr;
  }
  static glm::vec3 Chest(const Monster& m) { return m.transform().position() + glm::vec3(0, 0.5f, 0); }

  static std::map<int, CanvasLook> LookOfCanvas() {
    std::map<int, CanvasLook> out;
    engine::GameObject* canvas = GameSession::Find("Canvas");
    std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
      engine::GameObject& g = t.gameObject();
      if (g.name == "Fps") return;
      CanvasLook look;
      look.shown = g.activeInHierarchy();
      look.scale = t.lossyScale();
      look.alpha = engine::GroupStateAt(g).alpha;
      if (const auto* image = g.GetComponent<engine::Image>()) {
        look.alpha *= image->color.a;
        look.fill = image->fillAmount;
      }
      out[g.GetInstanceID()] = look;
      for (int i = 0; i < t.childCount(); ++i) walk(*t.GetChild(i));
    };
    if (canvas) walk(canvas->transform());
    return out;
  }

  Snapshot Take() const {
    Snapshot s;
    s.plays = engine::AudioSystem::Silent()->Plays().size();
    s.haptics = static_cast<int>(pulses.size());
    s.tweens = engine::DOTween::TotalActiveTweens();
    for (engine::GameObject* g : AllObjects()) {
      for (auto* p : g->GetComponents<engine::ParticleSystem>())
        if (p->isPlaying() && g->activeInHierarchy()) s.playing.insert(p);
      for (auto* a : g->GetComponents<engine::Animator>()) s.states[a] = a->GetCurrentAnimatorStateInfo(0).shortNameHash;
    }
    s.canvas = LookOfCanvas();
    return s;
  }

  /// Marks the start of an action: the channels fired since are what it gave.
  void Begin() {
    before_ = Take();
    fired_ = {};
    started_ = engine::Time::time();
  }
  /// Reads the channels once per frame, so short effects are seen even if they end early.
  void Observe() {
    const Snapshot now = Take();
    if (engine::AudioSystem::Silent()->Plays().size() > before_.plays) fired_[S] = true;
    if (static_cast<int>(pulses.size()) > before_.haptics) fired_[H] = true;
    for (const auto* p : now.playing)
      if (!before_.playing.count(p)) fired_[P] = true;
    for (engine::GameObject* g : AllObjects()) {
      if (!g->activeInHierarchy()) continue;
      if (const auto* trail = g->GetComponent<ThrowTrail>())
        for (const auto& dot : trail->dots()) fired_[P] = fired_[P] || (dot && dot->materials[0].color.a > 0.0f);
      if (const auto* feel = g->GetComponent<MonsterFeel>())
        fired_[T] = fired_[T] || glm::any(glm::greaterThan(glm::abs(feel->ScaleFactor() - 1.0f), glm::vec3(0.01f)));
      if (g->GetComponent<CaptureShrink>()) fired_[T] = true;
    }
    if (now.tweens > before_.tweens) fired_[T] = true;
    for (const auto& [animator, state] : now.states) {
      const auto was = before_.states.find(animator);
      if (was == before_.states.end() || was->second != state) fired_[T] = true;
    }
    for (const auto& [id, look] : now.canvas) {
      const auto was = before_.canvas.find(id);
      if (was == before_.canvas.end() ? look.shown : !(was->second == look)) fired_[U] = true;
    }
    for (const auto& [id, look] : before_.canvas)
      if (look.shown && !now.canvas.count(id)) fired_[U] = true;
  }
  /// Steps on until 100 ms have passed since Begin, observing every frame.
  void FinishWindow() {
    Observe();
    while (engine::Time::time() - started_ < kWindow - 1e-4f) {
      GameSession::Frames(1, kFrame);
      Observe();
    }
  }
  /// One frame inside the action's window.
  void Frame() {
    GameSession::Frames(1, kFrame);
    Observe();
  }

  std::unique_ptr<GameSession> session;
  std::vector<std::int64_t> pulses;  // each haptic's vibration length, in ms
  std::array<bool, kChannels> fired_{};

 private:
  Snapshot before_;
  float started_ = 0.0f;
};

/// Holds the beam on `m` until the capture is one frame away.
void BeamUntilAlmostCaptured(Player& player, Monster& m) {
  player.DealTouch(true);
  while (player.canRay && player.timer < Player::kCaptureTime - 2.0f * kFrame) {
    battletest::AimAt(player, m.transform().position() + glm::vec3(0, 0.5f, 0));
    GameSession::Frames(1, kFrame);
  }
}

// The second level: one wave with a monster to catch and an enemy (the first level shows them
// one wave at a time).
constexpr int kOneWaveOfBoth = 1;

struct ActionCase {
  const char* name;
  int level;  // -1: the first level of more than one wave
  std::function<void(FeedbackAudit&)> setUp;  // before the action: not counted
  std::function<void(FeedbackAudit&)> act;    // Begin() is called before it; it may step frames
  std::vector<Channel> channels;              // what the action gives within 100 ms
};

TEST_F(FeedbackAudit, EveryActionGivesItsChannelsWithin100Ms) {
  using A = FeedbackAudit;
  const ActionCase cases[] = {
      {"beam on", kOneWaveOfBoth, nullptr, [](A&) { ThePlayer().DealTouch(true); }, {S, P, T, U, H}},
      {"capture progress", kOneWaveOfBoth,
       [](A&) {
         // The wave's start pose puts the crosshair on the monster: the beam starts on the sky.
         ThePlayer().DealDrag({0.0f, 300.0f});
         ThePlayer().DealTouch(true);
         GameSession::Frames(10, kFrame);
       },
       [](A& a) {
         Monster* wild = FirstEnemy(MonsterKind::Pocket);
         for (int i = 0; i < 6; ++i) {
           battletest::AimAt(ThePlayer(), Chest(*wild));
           a.Frame();
         }
       },
       {S, U}},
      {"capture success", kOneWaveOfBoth, [](A&) { BeamUntilAlmostCaptured(ThePlayer(), *FirstEnemy(MonsterKind::Pocket)); },
       [](A& a) {
         Monster* wild = FirstEnemy(MonsterKind::Pocket);
         for (int i = 0; i < 4 && ThePlayer().canRay; ++i) {
           battletest::AimAt(ThePlayer(), Chest(*wild));
           a.Frame();
         }
         ASSERT_TRUE(wild->isDie);
       },
       {S, T, U}},
      {"capture refused", kOneWaveOfBoth, [](A&) { BeamUntilAlmostCaptured(ThePlayer(), *FirstEnemy(MonsterKind::Enemy)); },
       [](A& a) {
         Monster* enemy = FirstEnemy(MonsterKind::Enemy);
         for (int i = 0; i < 4 && ThePlayer().canRay; ++i) {
           battletest::AimAt(ThePlayer(), Chest(*enemy));
           a.Frame();
         }
         ASSERT_FALSE(ThePlayer().canRay);
         ASSERT_FALSE(enemy->isDie);
       },
       {S, T, U}},
      {"throw", kOneWaveOfBoth,
       [](A&) {
         ThePlayer().TakeBox("Sprout", 0);
         GameSession::Frames(3, kFrame);
         battletest::AimThrowAt(ThePlayer(), ThePlayer().transform().position() + ThePlayer().transform().forward() * 5.0f);
         ThePlayer().DealTouch(true);
         GameSession::Frames(3, kFrame);
       },
       [](A&) { ThePlayer().DealTouch(false); }, {S, T}},
      {"landing, monster released", kOneWaveOfBoth,
       [](A&) {
         ThePlayer().TakeBox("Sprout", 0);
         GameSession::Frames(3, kFrame);
         battletest::AimThrowAt(ThePlayer(), ThePlayer().transform().position() + ThePlayer().transform().forward() * 5.0f);
         ThePlayer().DealTouch(true);
         ThePlayer().DealTouch(false);
       },
       [](A& a) {
         // The action is the landing: the window opens at the last frame the box flew.
         for (int i = 0; i < 300 && ThePlayer().usingBox; ++i) {
           a.Begin();
           a.Frame();
         }
         ASSERT_FALSE(ThePlayer().usingBox);
       },
       {S, P, T, H}},
      {"blow landed", kOneWaveOfBoth,
       [](A&) {
         Monster* enemy = FirstEnemy(MonsterKind::Enemy);
         GameSession::Spawn("Sprout", 0, enemy->transform().position() + glm::vec3(0.5f, 0, 0));
       },
       [](A& a) {
         Monster* enemy = FirstEnemy(MonsterKind::Enemy);
         Monster* ally = GameSession::CurrentMap()->allPlayerMonster.back().get();
         for (int i = 0; i < 600 && enemy->life == enemy->maxLife && ally->life == ally->maxLife; ++i) {
           a.Begin();
           a.Frame();
         }
         ASSERT_TRUE(enemy->life < enemy->maxLife || ally->life < ally->maxLife);
       },
       {S, P, T, U}},
      {"monster down", kOneWaveOfBoth, nullptr, [](A&) { FirstEnemy(MonsterKind::Enemy)->HitMe(1000); }, {S, T, U}},
      {"wave cleared", -1,
       [](A&) {
         // All but the wave's last enemy fall first; the last one's life bar is taken off, so
         // what the interface shows is the wave's end, not the bar going.
         std::vector<engine::Ref<Monster>> wave(GameSession::CurrentMap()->allEnemyMonster);
         for (std::size_t i = 0; i + 1 < wave.size(); ++i) wave[i]->HitMe(1000);
         wave.back()->DeleBar();
         GameSession::Frames(2, kFrame);
       },
       [](A&) {
         GameSession::CurrentMap()->allEnemyMonster.back()->HitMe(1000);
         ASSERT_EQ(GameSession::CurrentMap()->levelIndex, 1);
         ASSERT_TRUE(GameSet::instance().canFight) << "the level goes on";
       },
       {T, U}},
      {"level won", kOneWaveOfBoth,
       [](A&) { GameSession::Spawn("Sprout", 0, ThePlayer().transform().position() + glm::vec3(0, 0, 3)); },
       [](A&) {
         for (const auto& m : std::vector<engine::Ref<Monster>>(GameSession::CurrentMap()->allEnemyMonster))
           if (m && !m->isDie) m->HitMe(1000);
         ASSERT_FALSE(GameSet::instance().canFight);
       },
       {S, T, U}},
      {"level lost", kOneWaveOfBoth, nullptr, [](A&) { ThePlayer().HitMe(); }, {S, T, U}},
      {"button", kOneWaveOfBoth, [](A&) { ThePlayer().DealTouch(false); },
       [](A&) {
         engine::GameObject* slot = GameSession::Find("Canvas/RosterBar/Row");
         ASSERT_TRUE(slot && slot->transform().childCount() > 0);
         engine::GameObject& entry = slot->transform().GetChild(0)->gameObject();
         const glm::vec2 at = GameSession::CentreOf(entry);
         engine::EventSystem::current().PointerDown(0, at);
         engine::EventSystem::current().PointerUp(0, at);
       },
       {S, T, H}},
      {"toast", kOneWaveOfBoth, nullptr, [](A&) { GameSession::Manager().ShowToast("A toast"); }, {S, U}},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartLevel(c.level);
    if (HasFatalFailure()) return;
    if (c.setUp) c.setUp(*this);
    Begin();
    c.act(*this);
    if (HasFatalFailure()) return;
    FinishWindow();
    int given = 0;
    for (int ch = 0; ch < kChannels; ++ch) given += fired_[ch];
    for (Channel ch : c.channels) EXPECT_TRUE(fired_[ch]) << kChannelNames[ch] << " within 100 ms";
    EXPECT_GE(given, 2) << "at least two channels within 100 ms";
    for (std::int64_t ms : pulses) EXPECT_LE(ms, 60) << "a haptic pulse of at most 60 ms";

  }
}

// How far the camera's shakes move the picture, in pixels of a 540-px-wide screen: the
// largest distance, over the shake, between where a point shows and where it would show with
// the camera at rest, for points from 3 m ahead to the farthest spawn point.
float LargestShakeInPixels(const std::function<bool()>& shaking, int maxFrames) {
  engine::Transform& cam = *GameSession::Manager().mainCam;
  const engine::Camera& camera = *cam.gameObject().GetComponent<engine::Camera>();
  EXPECT_EQ(camera.pixelWidth(), 540);
  const Player& player = *GameSession::Manager().player;
  std::vector<glm::vec3> points;
  for (float d : {3.0f, 6.0f, 10.0f, 16.0f})
    points.push_back(player.transform().position() + player.transform().forward() * d);
  float largest = 0.0f;
  for (int i = 0; i < maxFrames && shaking(); ++i) {
    GameSession::Frames(1, kFrame);
    const glm::vec3 pos = cam.localPosition();
    const glm::quat rot = cam.localRotation();
    std::vector<glm::vec2> shaken;
    for (const glm::vec3& p : points) shaken.push_back(glm::vec2(camera.WorldToScreenPoint(p)));
    cam.SetLocalPosition(glm::vec3(0.0f));
    cam.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    for (std::size_t k = 0; k < points.size(); ++k)
      largest = std::max(largest, glm::distance(shaken[k], glm::vec2(camera.WorldToScreenPoint(points[k]))));
    cam.SetLocalPosition(pos);
    cam.SetLocalRotation(rot);
  }
  return largest;
}

TEST_F(FeedbackAudit, TheCameraShakesMoveThePictureAtMostAbout12Pixels) {
  StartLevel(0);
  Player& player = ThePlayer();
  player.TakeBox("Sprout", 0);
  GameSession::Frames(3, kFrame);
  battletest::AimThrowAt(player, player.transform().position() + player.transform().forward() * 5.0f);
  player.DealTouch(true);
  player.DealTouch(false);
  for (int i = 0; i < 300 && player.usingBox; ++i) GameSession::Frames(1, kFrame);
  ASSERT_FALSE(player.usingBox) << "the box landed";
  const float landing = LargestShakeInPixels([] { return true; }, 30);
  GameSession::Frames(20, kFrame);

  player.TakeBox("", 0);
  GameSession::Frames(3, kFrame);
  player.DealTouch(true);  // the beam's endless tremble
  const float beam = LargestShakeInPixels([] { return true; }, 60);
  player.DealTouch(false);
  EXPECT_GT(beam, 0.1f) << "the beam's tremble is seen";
  EXPECT_LE(beam, 12.0f);
  EXPECT_GT(landing, 0.1f) << "the landing's shake is seen";
  EXPECT_LE(landing, 12.0f);
}

}  // namespace
