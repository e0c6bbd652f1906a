/*
 * Plays a small keyframe clip on a two-object panel and checks the poses it writes, what follows
 * its end, and which clip data is refused. PopClip parses the clip from JSON with a chosen wrap
 * mode, and SpawnPanel attaches it to a parent whose child answers to the path "Badge". The tests
 * then call Play, advance a counted number of frames and read the transforms. Expected values
 * follow from frames times 1/64 s, so they hold only while the fixture steps at that rate.
 */
#include "tests/engine/core/EngineFixture.h"

#include "engine/anim/Animation.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"

using engine::Animation;
using engine::AnimationClip;
using engine::GameObject;

namespace {

// The step is a power of two, so times such as 8 * kDt = 0.125 s are exact in a float and land on
// the keys at 0.25 s and 0.5 s without drift.
constexpr float kDt = 1.0f / 64.0f;

// Scale 0 -> 1.2 at 0.25 s -> 1 at 0.5 s; the child "Badge" slides 2 units along x meanwhile.
std::shared_ptr<AnimationClip> PopClip(const char* wrapMode) {
  // The scale keys are listed out of time order (0.25, 0, 0.5) on purpose: the poses checked below
  // come out right only if loading sorts them.
  return AnimationClip::FromJson(nlohmann::json::parse(std::string(R"({
    "name": "pop", "wrapMode": ")") + wrapMode + R"(",
    "curves": [
      { "property": "localScale", "keys": [ { "time": 0.25, "value": [1.2, 1.2, 1.2] },
                                            { "time": 0, "value": [0, 0, 0] },
                                            { "time": 0.5, "value": [1, 1, 1] } ] },
      { "path": "Badge", "property": "localPosition", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [2, 0, 0] } ] }
    ] })"), "pop.json");
}

// The child must be named "Badge" and hang under the panel, because the second curve finds its
// target by that path. Pass badge only when the test reads the child. Nothing plays until the test
// asks for it.
Animation* SpawnPanel(const char* wrapMode, GameObject** badge = nullptr) {
  GameObject* panel = GameObject::Create("Panel");
  GameObject* child = GameObject::Create("Badge", &panel->transform());
  if (badge) *badge = child;
  auto* animation = panel->AddComponent<Animation>();
  animation->AddClip(PopClip(wrapMode));
  return animation;
}

}  // namespace

TEST_F(EngineTest, OnceClipTweensPropertiesThenStopsOnItsLastFrame) {
  GameObject* badge = nullptr;
  Animation* a = SpawnPanel("Once", &badge);
  EXPECT_EQ(a->GetClip("pop")->length, 0.5f);  // from the last key
  ASSERT_TRUE(a->Play("pop"));
  EXPECT_TRUE(a->isPlaying());
  // Both curves run linearly between keys: scale is 1.2 * 0.125 / 0.25 = 0.6 and the badge is at 2
  // * 0.125 / 0.5 = 0.5.
  Frames(8);  // 0.125 s: half way up
  EXPECT_NEAR(a->transform().localScale().x, 0.6f, 1e-5f);
  EXPECT_NEAR(badge->transform().localPosition().x, 0.5f, 1e-5f);
  Frames(8);
  EXPECT_NEAR(a->transform().localScale().x, 1.2f, 1e-5f);
  // That makes 36 frames, or 0.5625 s, which is past the end. The exact comparisons below need the
  // final pose to be the last key itself, not a value near it.
  Frames(20);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(badge->transform().localPosition(), glm::vec3(2, 0, 0));
}

TEST_F(EngineTest, WrapModesDecideWhatComesAfterTheEnd) {
  struct Case {
    const char* wrapMode;
    bool playingAfter;
    float badgeXAt0625;  // 0.125 s after the end
  };
  // At 0.625 s Loop has wrapped to 0.125 s (x = 0.5), while PingPong runs backwards and stands at
  // 0.375 s (x = 1.5). ClampForever and Once share the end pose and differ only in whether they
  // still count as playing.
  const Case cases[] = {{"Loop", true, 0.5f}, {"PingPong", true, 1.5f}, {"ClampForever", true, 2.0f}, {"Once", false, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrapMode);
    GameObject* badge = nullptr;
    Animation* a = SpawnPanel(c.wrapMode, &badge);
    a->Play("pop");
    Frames(40);
    EXPECT_EQ(a->isPlaying(), c.playingAfter);
    EXPECT_NEAR(badge->transform().localPosition().x, c.badgeXAt0625, 1e-5f);
    engine::Destroy(&a->gameObject());
    Frames(1);
  }
}

TEST_F(EngineTest, PlayKeepsARunningClipAndRefusesUnknownOnes) {
  Animation* a = SpawnPanel("Once");
  a->Play("pop");
  Frames(8);
  a->Play("pop");  // already playing: no rewind
  EXPECT_NEAR(a->time(), 8 * kDt, 1e-6f);
  engine::LogCapture capture;
  EXPECT_FALSE(a->Play("shake"));
  EXPECT_EQ(capture.Count("The animation state shake could not be played because it couldn't be found!"), 1u);
  EXPECT_TRUE(a->IsPlaying("pop"));
  a->Stop();
  Frames(4);
  EXPECT_NEAR(a->transform().localScale().x, 0.6f, 1e-5f);  // stopping leaves the last pose
  EXPECT_FALSE(a->Play());  // no default clip set
}

TEST_F(EngineTest, DefaultClipPlaysWhenTheObjectIsEnabled) {
  GameObject* panel = GameObject::Create("Panel");
  // The object is switched off before the component is added, so that the clip and its name are in
  // place when activation looks for a default clip.
  panel->SetActive(false);
  auto* a = panel->AddComponent<Animation>();
  a->AddClip(PopClip("Once"));
  a->clip = "pop";
  EXPECT_FALSE(a->isPlaying());
  panel->SetActive(true);
  // Playback has begun as soon as SetActive returns, before a frame has run.
  EXPECT_TRUE(a->isPlaying());
  Frames(8);
  EXPECT_NEAR(panel->transform().localScale().x, 0.6f, 1e-5f);
  panel->SetActive(false);  // deactivation stops it
  EXPECT_FALSE(a->isPlaying());
}

TEST(AnimationClipData, BadClipsNameTheFault) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"name": "x", "wrapMode": "Bounce"})", "x.json at /wrapMode: unknown wrap mode 'Bounce'"},
      {R"({"name": "x", "curves": [ { "property": "colour", "keys": [ { "time": 0, "value": [0,0,0] } ] } ]})",
       "x.json at /curves/0/property: unknown property 'colour'"},
      {R"({"name": "x", "curves": [ { "property": "localScale", "keys": [] } ]})",
       "x.json at /curves/0/keys: expected a non-empty array"},
      {R"({"name": "x", "curves": [ { "property": "localScale", "keys": [ { "time": 0, "value": [1, 2] } ] } ]})",
       "x.json at /curves/0/keys/0/value: "},
      {R"({"curves": []})", "x.json at /name: required field is missing"},
  };
  // Only the start of each message is compared, so the fourth case can leave the wording after the
  // path open. An exception other than DataError escapes the catch and fails the test.
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    try {
      AnimationClip::FromJson(nlohmann::json::parse(text), "x.json");
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      EXPECT_THAT(e.what(), ::testing::StartsWith(expected));
    }
  }
}
