// Delayed calls, the audio manager's sound-and-haptic rule, AutoDestroy and the animation
// event relay.
#include "tests/game/core/CoreTestWorld.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/core/AudioManager.h"
#include "game/core/AutoDestroy.h"
#include "game/core/aniState.h"

namespace {

using ::testing::_;
using coretest::CoreWorld;
using engine::GameObject;

// Checks small gameplay helpers by running real engine frames and counting what they did. The
// fixtures build their objects on top of CoreWorld; a test then calls the helper, steps a counted
// number of fixed frames and compares counters, recorded sounds or whether an object still exists.
// A step of 1/64 s is exact in binary floating point, so summed frames do not drift and frame
// counts convert directly to seconds: 32 frames are 0.5 s. The literal frame counts below depend
// on this step and must change with it.
constexpr float kDt = 1.0f / 64.0f;

// Empty component that owns the delayed calls, so a test can destroy, deactivate or stop the owner
// without any other behaviour taking part.
class Host : public engine::Behaviour {};

class DelayedCalls : public CoreWorld {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Step(kDt);
  }
  // The base set-up runs first, so the host is created in the world it prepares.
  void SetUp() override {
    CoreWorld::SetUp();
    host = GameObject::Create("Host")->AddComponent<Host>();
  }
  // A raw pointer that nothing clears: a test that destroys the host's object must not use it
  // afterwards.
  Host* host = nullptr;
};

TEST_F(DelayedCalls, FramesCountFromTheCall) {
  struct Case {
    int delay;
    int framesUntilRun;  // frames stepped after the call before the action has run
  };
  // Delays of -3 and 0 expect no frames, so the action must already have run when DelayDoFrame
  // returns. A delay of 2 must still show 0 runs after one frame and 1 run after the second.
  for (const Case c : {Case{-3, 0}, Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{5, 5}}) {
    SCOPED_TRACE(c.delay);
    int runs = 0;
    ExtendFun::DelayDoFrame(host, c.delay, [&runs] { ++runs; });
    for (int f = 0; f < c.framesUntilRun; ++f) {
      EXPECT_EQ(runs, 0) << "after " << f << " frames";
      Frames(1);
    }
    EXPECT_EQ(runs, 1);
    // Extra frames after the run catch an action that repeats.
    Frames(3);
    EXPECT_EQ(runs, 1) << "runs once";
  }
}

TEST_F(DelayedCalls, SecondsShareOneWaitObjectPerDelay) {
  Frames(1);  // leave time zero
  int a = 0, b = 0, c = 0;
  ExtendFun::DelayDoSecond(host, 3.0f, [&] { ++a; });
  ExtendFun::DelayDoSecond(host, 3.0f, [&] { ++b; });
  ExtendFun::DelayDoSecond(host, 0.5f, [&] { ++c; });
  // Held by reference, so the lookup after the fourth call sees the live dictionary and not an
  // earlier copy.
  const auto& dic = ExtendFun::secondDic();
  ASSERT_TRUE(dic.count(3.0f));
  // The address is remembered and compared after another 3 s call; a replaced wait object would
  // show up as a different pointer.
  const engine::WaitForSeconds* shared = dic.at(3.0f).get();
  EXPECT_FLOAT_EQ(shared->seconds, 3.0f);
  ExtendFun::DelayDoSecond(host, 3.0f, [] {});
  EXPECT_EQ(dic.at(3.0f).get(), shared) << "no new wait object for a repeated delay";

  Frames(31);  // 0.484 s after the calls
  EXPECT_EQ(c, 0);
  Frames(2);
  EXPECT_EQ(c, 1);
  // 31 + 2 frames have passed, so 158 more make 191, which is 2.984 s. The two frames after that
  // reach 193, or 3.016 s, just past the delay.
  Frames(64 * 3 - 34);  // just short of 3 s
  EXPECT_EQ(a + b, 0);
  Frames(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

// Each owner loses its call in a different way, and the fourth is left alone as the control: its
// run proves that enough time passed for the others to have fired.
TEST_F(DelayedCalls, AreDroppedWithTheirObjectOrWhenItsRoutinesStop) {
  int destroyed = 0, deactivated = 0, stopped = 0, other = 0;
  Host* second = GameObject::Create("Second")->AddComponent<Host>();
  Host* third = GameObject::Create("Third")->AddComponent<Host>();
  Host* fourth = GameObject::Create("Fourth")->AddComponent<Host>();
  ExtendFun::DelayDoSecond(host, 0.25f, [&] { ++destroyed; });
  // Three frames, so the call is still pending when the object is deactivated after one.
  ExtendFun::DelayDoFrame(second, 3, [&] { ++deactivated; });
  ExtendFun::DelayDoSecond(third, 0.25f, [&] { ++stopped; });
  ExtendFun::DelayDoSecond(fourth, 0.25f, [&] { ++other; });
  Frames(1);
  engine::Destroy(&host->gameObject());
  second->gameObject().SetActive(false);
  third->StopAllCoroutines();
  // 40 frames are 0.625 s, well past both the 0.25 s and the three-frame delays.
  Frames(40);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(deactivated, 0);
  EXPECT_EQ(stopped, 0);
  EXPECT_EQ(other, 1) << "the others' delays are theirs alone";
}

TEST_F(DelayedCalls, ObjectHelpersKeepOrResetPosesAsAsked) {
  // The parent is moved and scaled so that local and world poses differ; with an identity parent
  // both modes of SetParent could give the same numbers.
  engine::Transform& parent = GameObject::Create("Parent")->transform();
  parent.SetPosition({10, 0, 0});
  parent.SetLocalScale({2, 2, 2});
  engine::Transform& a = GameObject::Create("A")->transform();
  a.SetPosition({1, 2, 3});
  // Keeping the world position (1, 2, 3) under this parent means a local position of (-4.5, 1,
  // 1.5).
  ExtendFun::SetParent(a, &parent, false);
  EXPECT_EQ(a.parent(), &parent);
  EXPECT_NEAR(glm::distance(a.position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f) << "world pose kept";
  // The parent is already the same one, yet the local pose must still be reset.
  ExtendFun::SetParent(a, &parent, true);
  EXPECT_EQ(a.localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(a.localScale(), glm::vec3(1.0f));

  const engine::Template t(nlohmann::json::parse(R"({"name": "Crate", "scale": [1, 1, 1]})"), "crate.json");
  GameObject* original = engine::Instantiate(t, &parent);
  // The pose is changed after instantiation, so the clone can only match by copying the live
  // object's transform; the template alone would give scale 1.
  original->transform().SetLocalPosition({0, 1, 0});
  original->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  GameObject* copy = ExtendFun::Clone(*original, t);
  EXPECT_EQ(copy->transform().parent(), &parent);
  EXPECT_NEAR(glm::distance(copy->transform().position(), original->transform().position()), 0.0f, 1e-5f);
  EXPECT_EQ(copy->transform().localScale(), glm::vec3(0.5f));

  Host* existing = ExtendFun::Get2AddCompont<Host>(host->gameObject());
  EXPECT_EQ(existing, host);
  // The copy starts without a Host, so this call has to add one, and the count below shows that
  // exactly one was added.
  EXPECT_NE(ExtendFun::Get2AddCompont<Host>(*copy), nullptr);
  EXPECT_EQ(copy->GetComponents<Host>().size(), 1u);
}

class Sounds : public CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    auto matter = std::make_shared<Matter>();
    matter->BtnAudio = Clip("btn");
    matter->CloseBtnAudio = Clip("close");
    game().matter = matter;
    GameObject* audio = GameObject::Create("Audio");
    auto* source = audio->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    manager = audio->AddComponent<AudioManager>();
    manager->source = source;
    // Drops whatever was recorded during set-up, so tests see only their own plays.
    engine::AudioSystem::Silent()->ClearPlays();
  }
  // 441 mono samples at 44100 Hz make a 10 ms clip; the name is what Played() reports later.
  static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    return engine::AudioClip::Create(name, std::vector<float>(441, 0.1f), 1, 44100);
  }
  static std::vector<std::string> Played() {
    std::vector<std::string> names;
    for (const auto& play : engine::AudioSystem::Silent()->Plays()) names.push_back(play.clipName);
    return names;
  }
  AudioManager* manager = nullptr;
};

// The fixture never assigns audioManager and no frame is stepped, so the component must have
// registered itself while it was being added.
TEST_F(Sounds, ManagerRegistersItselfAndSurvivesSceneChanges) {
  EXPECT_EQ(game().audioManager.get(), manager);
  EXPECT_EQ(manager->gameObject().scene(), &engine::SceneManager::PersistentScene());
}

TEST_F(Sounds, PlayAudioNeedsMusicAndButtonHapticsNeedBothSettings) {
  struct Case {
    const char* clip;  // "btn", "close" or another clip
    bool music, shake;
    bool plays, haptic;
  };
  // The haptic belongs to the two button clips and needs sound as well: with music off and shake
  // on there is none, and "hit" plays without one even with both on.
  const Case cases[] = {
      {"btn", true, true, true, true},      {"btn", true, false, true, false},   {"btn", false, true, false, false},
      {"btn", false, false, false, false},  {"close", true, true, true, true},   {"close", false, true, false, false},
      {"hit", true, true, true, false},     {"hit", false, true, false, false},
  };
  const std::shared_ptr<engine::AudioClip> hit = Clip("hit");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + (c.music ? " music on" : " music off") + (c.shake ? ", shake on" : ", shake off"));
    game().userData.setData.music = c.music;
    game().userData.setData.shake = c.shake;
    engine::AudioSystem::Silent()->ClearPlays();
    const std::string name = c.clip;
    // The button cases pass the very clip objects held by matter, not new clips with equal names.
    const auto clip = name == "btn" ? game().matter->BtnAudio : name == "close" ? game().matter->CloseBtnAudio : hit;
    // Times(0) turns an unwanted haptic into a failure. The expectation is verified and cleared
    // within the same pass, so it cannot affect the next case.
    EXPECT_CALL(*sdk, Shake(1, 1.0f)).Times(c.haptic ? 1 : 0);
    manager->PlayAudio(clip);
    ::testing::Mock::VerifyAndClearExpectations(sdk);
    EXPECT_EQ(Played(), c.plays ? std::vector<std::string>{name} : std::vector<std::string>{});
  }
}

TEST_F(Sounds, OneShotsOverlap) {
  manager->PlayAudio(game().matter->BtnAudio);
  manager->PlayAudio(game().matter->CloseBtnAudio);
  // No frame is stepped between the two calls, so two voices mean the second sound did not replace
  // the first.
  EXPECT_EQ(engine::AudioSystem::Silent()->Voices().size(), 2u);
  for (const auto& play : engine::AudioSystem::Silent()->Plays()) EXPECT_TRUE(play.oneShot);
}

class Components : public CoreWorld {};

TEST_F(Components, AutoDestroyRemovesItsObjectAfterItsTime) {
  const engine::Template t(nlohmann::json::parse(R"({"name": "Spark", "components": [{"type": "AutoDestroy", "time": 0.5}]})"),
                           "spark.json");
  engine::Engine::Step(kDt);
  // A Ref can be tested after the object is gone, which a raw pointer does not allow.
  engine::Ref<GameObject> spark = engine::Instantiate(t);
  for (int i = 0; i < 30; ++i) engine::Engine::Step(kDt);
  EXPECT_TRUE(spark) << "still there before 0.5 s";
  // 30 frames were 0.469 s; these four bring the total to 34, or 0.531 s, just past the 0.5 s
  // lifetime.
  for (int i = 0; i < 4; ++i) engine::Engine::Step(kDt);
  EXPECT_FALSE(spark);
}

TEST_F(Components, AniStateRelaysTheCallEventToItsCurrentAction) {
  // The looping clip lasts 32 frames and fires its event halfway, so events fall near frames 16,
  // 48 and 80. The stepping below (20, then 32, then 32) puts one event in each stretch.
  auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
      "clips": [ { "name": "atk", "duration": 0.5, "loop": true, "events": [ { "time": 0.25, "function": "Call" } ] } ],
      "defaultState": "Atk", "states": [ { "name": "Atk", "clip": "atk" } ] })"),
                                                         "test-controller");
  GameObject* actor = GameObject::Create("Actor");
  auto* animator = actor->AddComponent<engine::Animator>();
  animator->SetController(controller);
  auto* relay = actor->AddComponent<aniState>();
  relay->anitor = animator;
  std::vector<std::string> heard;
  for (int i = 0; i < 20; ++i) engine::Engine::Step(kDt);  // an event with no action does nothing
  relay->AniCall = [&] { heard.push_back("hit"); };
  for (int i = 0; i < 32; ++i) engine::Engine::Step(kDt);  // one clip length: one event
  EXPECT_EQ(heard, std::vector<std::string>{"hit"});
  // Replacing the action must redirect the next event entirely; "hit" must not be heard again.
  relay->AniCall = [&] { heard.push_back("release"); };
  for (int i = 0; i < 32; ++i) engine::Engine::Step(kDt);
  EXPECT_EQ(heard, (std::vector<std::string>{"hit", "release"}));
  relay->AniCall = nullptr;
  // Called directly, without an animation event, to show that a cleared action is simply ignored.
  EXPECT_NO_THROW(relay->Call());
}

}  // namespace
