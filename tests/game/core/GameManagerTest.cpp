// The game manager's scene services that need no panel, player or map, on plain objects. Its
// start-up, the start of a game and toasts run in the real scene (tests/ui/panels).
#include "tests/game/core/CoreTestWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "game/core/GameManager.h"

#include <glm/gtc/quaternion.hpp>

namespace {

using ::testing::_;
using ::testing::SaveArg;
using coretest::CoreWorld;
using engine::GameObject;

// Drives a real GameManager on plain objects and checks its map building, node cleaning, music,
// camera shakes and flying copies. The fixture catches the callbacks handed to the mock SDK, so a
// test decides when initialisation ends or focus changes. Waking happens inside SetUp and the
// manager's start in the first frame, which is why many tests begin with one step. Later steps of
// 1/64 s move tweens on and let removals take effect.
constexpr float kDt = 1.0f / 64.0f;

// A game manager with its nodes, camera and music, and a data asset whose maps are plain
// templates named after their map.
class ManagerServices : public CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    // These actions must be in place before the manager is added, because it configures the game
    // as it wakes and the callbacks are handed over then.
    ON_CALL(*sdk, InitSDK(_)).WillByDefault(SaveArg<0>(&initDone));
    ON_CALL(*sdk, SetGameFocusListener(_)).WillByDefault(SaveArg<0>(&focus));
    root = GameObject::Create("Game");
    manager = root->AddComponent<GameManager>();  // wakes: registers and configures
    // The nodes can be filled in after the wake because the first map is not built until the first
    // frame.
    manager->mapNode = &GameObject::Create("MapNode", &root->transform())->transform();
    manager->mainCam = &GameObject::Create("Main Camera", &root->transform())->transform();
    manager->TopUINode = &GameObject::Create("Top", &root->transform())->transform();
    GameObject* music = GameObject::Create("BGM", &root->transform());
    auto* bgm = music->AddComponent<engine::AudioSource>();
    // With playOnAwake off, the music has to be started by the manager. The clip lasts 0.1 s (4410
    // samples at 44100 Hz), so it loops to keep isPlaying true.
    bgm->playOnAwake = false;
    bgm->loop = true;
    bgm->clip = engine::AudioClip::Create("bgm", std::vector<float>(4410, 0.1f), 1, 44100);
    manager->BGM = bgm;
    // Set after the wake, since configuring the game fills in a data asset too. Five levels share
    // three maps, so a level's index and its map's index differ from level 3 on.
    game().matter = TestMatter({"Meadow", "Canyon", "Frost", "Meadow", "Canyon"}, nullptr);
  }

  // `mapComponent`: the component type every map template carries (none when null).
  static std::shared_ptr<Matter> TestMatter(const std::vector<std::string>& levels, const char* mapComponent) {
    auto m = std::make_shared<Matter>();
    for (const char* id : {"Meadow", "Canyon", "Frost"}) {
      nlohmann::json node = {{"name", id}};
      if (mapComponent) node["components"] = {{{"type", mapComponent}, {"label", id}}};
      m->allMap.push_back({id, std::make_shared<engine::Template>(node, std::string(id) + ".json")});
    }
    // A level refers to its map by id, not by position in allMap.
    for (const std::string& id : levels) m->allLevel.push_back({id});
    m->FlyCash = std::make_shared<engine::Template>(nlohmann::json::parse(R"({"name": "Cash"})"), "cash.json");
    return m;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Step(kDt);
  }

  GameObject* root = nullptr;
  GameManager* manager = nullptr;
  // Empty until the manager has configured the game, so tests assert it before calling it.
  Palvo::PLVAction initDone;
  Palvo::PLVBoolAction focus;
};

TEST_F(ManagerServices, WakesIntoTheContext) {
  EXPECT_EQ(game().gameManager.get(), manager);
  EXPECT_TRUE(game().isLoad);
}

// Without the interface's panel half (this test links the game alone) starting builds the
// saved level's map.
TEST_F(ManagerServices, WithoutThePanelHalfStartBuildsTheSavedLevelsMap) {
  game().userData.Level = 2;
  // Waking alone builds no map; the step that follows runs the start, which does.
  EXPECT_EQ(manager->mapNode->childCount(), 0);
  Frames(1);
  ASSERT_EQ(manager->mapNode->childCount(), 1);
  EXPECT_EQ(manager->mapNode->GetChild(0)->gameObject().name, "Frost");
}

TEST_F(ManagerServices, MapOfLevelModuloTheLevelCountReplacesTheOldOne) {
  // Lets the start build its own map first, so that the first case too has an old map to replace.
  Frames(1);
  // With five levels, 5 wraps to entry 0 (Meadow), 7 to entry 2 (Frost) and 13 to entry 3 (Meadow
  // again).
  const std::pair<int, const char*> cases[] = {{0, "Meadow"}, {2, "Frost"}, {4, "Canyon"},
                                               {5, "Meadow"}, {7, "Frost"},  {13, "Meadow"}};
  for (const auto& [level, map] : cases) {
    SCOPED_TRACE(level);
    game().userData.Level = level;
    manager->SetMapState();
    Frames(1);
    ASSERT_EQ(manager->mapNode->childCount(), 1) << "the previous map went at the end of the frame";
    EXPECT_EQ(manager->mapNode->GetChild(0)->gameObject().name, map);
  }
}

TEST_F(ManagerServices, CleanNodeRemovesTheChildrenItSawAtTheEndOfTheFrame) {
  Frames(1);
  engine::Transform* holder = &GameObject::Create("Holder")->transform();
  GameObject::Create("a", holder);
  GameObject::Create("b", holder);
  manager->CleanNode(*holder);
  EXPECT_EQ(holder->childCount(), 2) << "removal waits for the end of the frame";
  // Joins the node in the same frame, after the call: it must survive, so the children to remove
  // are settled when CleanNode is called, not when the frame ends.
  GameObject::Create("late", holder);
  Frames(1);
  ASSERT_EQ(holder->childCount(), 1);
  EXPECT_EQ(holder->GetChild(0)->gameObject().name, "late");
}

TEST_F(ManagerServices, MusicFollowsTheSettingOnceTheSdkIsReadyAndFocusSetsItsVolume) {
  Frames(1);
  ASSERT_TRUE(initDone);
  EXPECT_FALSE(manager->BGM->isPlaying()) << "not before the SDK's initialisation ends";
  initDone();
  EXPECT_TRUE(manager->BGM->isPlaying());
  // Changing the setting does nothing by itself; SetBGMState applies it to the source.
  game().userData.setData.music = false;
  manager->SetBGMState();
  EXPECT_FALSE(manager->BGM->isPlaying());
  ASSERT_TRUE(focus);
  // The music is stopped at this point, so the volume follows the focus whether or not anything
  // plays.
  focus(false);
  EXPECT_FLOAT_EQ(manager->BGM->volume(), 0.0f);
  focus(true);
  EXPECT_FLOAT_EQ(manager->BGM->volume(), 1.0f);
}

TEST_F(ManagerServices, PositionShakeMovesTheCameraAndSettlesAtRest) {
  Frames(1);
  engine::Random::InitState(7);
  manager->CameraShake(1.0f, 0.3f);
  float furthest = 0.0f;
  // 19 steps are 0.297 s, just inside the 0.3 s shake. The largest offset is kept because a single
  // sample may lie close to rest.
  for (int i = 0; i < 19; ++i) {
    Frames(1);
    const glm::vec3 p = manager->mainCam->localPosition();
    furthest = std::max(furthest, glm::length(p));
    EXPECT_FLOAT_EQ(p.z, 0.0f) << "strength (power, power, 0)";
  }
  EXPECT_GT(furthest, 0.1f);
  // Together with the 19 steps above this makes 0.484 s, past the 0.4 s that shake and return
  // take.
  Frames(12);  // the shake's end plus the 0.1 s move back
  EXPECT_LT(glm::length(manager->mainCam->localPosition()), 1e-4f);
  EXPECT_FALSE(engine::DOTween::IsTweening(manager->mainCam.get()));
}

TEST_F(ManagerServices, RotationShakeRunsUntilStoppedAndAPositionShakeEndsItWithoutResettingTheRotation) {
  Frames(1);
  // The overload taking a bool turns the camera until it is called with false; the one taking two
  // floats moves it for a given time.
  manager->CameraShake(true);
  Frames(64);
  EXPECT_TRUE(engine::DOTween::IsTweening(manager->mainCam.get())) << "endless";
  manager->CameraShake(false);
  Frames(8);
  EXPECT_LT(glm::angle(manager->mainCam->localRotation()), 1e-3f) << "turned back to rest";

  manager->CameraShake(true);
  glm::quat during;
  // The shake can pass through rest, so the loop waits for a frame with a visible turn. Without
  // one, the check that the rotation stays would prove nothing.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    during = manager->mainCam->localRotation();
    if (glm::angle(during) > 1e-3f) break;
  }
  ASSERT_GT(glm::angle(during), 1e-3f) << "the rotation shake turns the camera";
  manager->CameraShake(1.0f, 0.3f);
  Frames(40);
  const glm::quat after = manager->mainCam->localRotation();
  // The product is the turn that leads from the earlier rotation to the later one, so an angle of
  // zero means nothing has changed.
  EXPECT_NEAR(glm::angle(after * glm::inverse(during)), 0.0f, 1e-4f) << "the rotation stays where the shake left it";
  EXPECT_FALSE(engine::DOTween::IsTweening(manager->mainCam.get()));
}

TEST_F(ManagerServices, FlyObjLaunchesAtMostThirtyOnePerFrameAndCallsOnceWhenTheLastArrives) {
  Frames(1);
  struct Case {
    int value;
    int copies;
  };
  // A value of 45 is capped at 30 copies and 3 gives 3. Zero and negative values launch none, and
  // then the callback does not run either.
  for (const Case c : {Case{45, 30}, Case{3, 3}, Case{0, 0}, Case{-2, 0}}) {
    SCOPED_TRACE(c.value);
    int calls = 0;
    manager->FlyObj(game().matter->FlyCash, c.value, {100, 100, 0}, {500, 900, 0}, [&] { ++calls; });
    int most = manager->TopUINode->childCount();
    EXPECT_EQ(most, c.copies > 0 ? 1 : 0) << "the first launches at once";
    // The last of 30 copies leaves 29 frames (0.45 s) after the first, well before the first
    // lands, so the child count equals the number launched so far.
    for (int f = 1; f < c.copies; ++f) {
      Frames(1);
      EXPECT_EQ(manager->TopUINode->childCount(), f + 1) << "one more per frame";
    }
    // 200 steps are 3.125 s, enough for the late launches as well, so no copy or callback of this
    // case reaches into the next.
    for (int f = 0; f < 200; ++f) Frames(1);  // 1.5 s of flight and more
    EXPECT_EQ(calls, c.copies > 0 ? 1 : 0);
    EXPECT_EQ(manager->TopUINode->childCount(), 0) << "every copy is removed on arrival";
  }
}


}  // namespace
