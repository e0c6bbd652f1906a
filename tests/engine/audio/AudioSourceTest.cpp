/*
 * Drives AudioSource against the silent backend, which records instead of sounding: Plays() is the
 * history of started sounds, Voices() holds the ones still running. A source has one main voice,
 * which the next Play replaces, plus one-shots that overlap freely; isPlaying() looks at the main
 * voice alone. Time moves through Frames at 1/64 s a frame, so the tests know when a clip ends
 * without waiting for it. The device tests at the end skip the fixture, because they check when
 * the audio system opens by itself.
 */
#include "AudioFixture.h"

#include "engine/audio/AudioComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

using engine::AudioSource;
using engine::GameObject;

namespace {

class AudioSourceTest : public AudioTest {
 protected:
  // Switches playOnAwake off before handing the source out, so that the test decides when the
  // first sound starts.
  AudioSource* Source(std::shared_ptr<engine::AudioClip> clip = nullptr) {
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = std::move(clip);
    return source;
  }
};

TEST_F(AudioSourceTest, PlayRunsForTheClipsLengthOrUntilStoppedWhenLooping) {
  struct Row {
    bool loop;
    bool stop;
    bool playingAfterOneSecond;
  };
  // The clip lasts 0.1 s, so without looping it is over well before one second, while a looping
  // one goes on until Stop.
  const Row rows[] = {{false, false, false}, {true, false, true}, {true, true, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "loop " << row.loop << " stop " << row.stop);
    // Each row expects exactly one recorded play, so the reset must also leave the silent
    // backend's record empty while the fixture's pointer to it stays usable.
    engine::Engine::Reset();
    AudioSource* source = Source(Clip("beam", 0.1f));
    source->loop = row.loop;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Frames(6);  // 0.094 s
    EXPECT_TRUE(source->isPlaying());
    if (row.stop) source->Stop();
    // 6 + 58 = 64 frames, one second in all.
    Frames(58);
    EXPECT_EQ(source->isPlaying(), row.playingAfterOneSecond);
    ASSERT_EQ(silent->Plays().size(), 1u);
    EXPECT_EQ(silent->Plays()[0].clipName, "beam");
    EXPECT_EQ(silent->Plays()[0].loop, row.loop);
    EXPECT_FALSE(silent->Plays()[0].oneShot);
  }
}

TEST_F(AudioSourceTest, PlayRestartsWithTheCurrentClip) {
  auto searching = Clip("searching", 1.0f);
  auto locked = Clip("locked", 1.0f);
  AudioSource* source = Source(searching);
  source->Play();
  source->clip = locked;
  EXPECT_EQ(silent->Voices().at(0).clip, searching) << "a new clip waits for the next Play";
  source->Play();
  ASSERT_EQ(silent->Voices().size(), 1u) << "the source has one main voice";
  EXPECT_EQ(silent->Voices()[0].clip, locked);
  ASSERT_EQ(silent->Plays().size(), 2u);
  EXPECT_EQ(silent->Plays()[1].clipName, "locked");

  // Play without a clip must still end the voice that was running, rather than let the old clip go
  // on.
  source->clip = nullptr;
  source->Play();
  EXPECT_FALSE(source->isPlaying()) << "no clip: silence";
  EXPECT_TRUE(silent->Voices().empty());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopSilencesEverything) {
  auto hit = Clip("hit", 0.5f);
  auto music = Clip("music", 5.0f);
  AudioSource* source = Source(music);
  source->SetVolume(0.8f);
  source->Play();
  source->PlayOneShot(hit, 0.5f);
  source->PlayOneShot(hit);
  EXPECT_EQ(silent->Voices().size(), 3u);
  ASSERT_EQ(silent->Plays().size(), 3u);
  EXPECT_FLOAT_EQ(silent->Plays()[0].volume, 0.8f);
  EXPECT_TRUE(silent->Plays()[1].oneShot);
  // A one-shot's scale multiplies the source's volume: 0.8 * 0.5 = 0.4. Without a scale the next
  // one plays at the full 0.8.
  EXPECT_FLOAT_EQ(silent->Plays()[1].volume, 0.4f);
  EXPECT_FLOAT_EQ(silent->Plays()[2].volume, 0.8f);
  EXPECT_TRUE(source->isPlaying());

  source->Stop();
  EXPECT_TRUE(silent->Voices().empty());
  EXPECT_FALSE(source->isPlaying());

  // One-shots do not make the source "playing", and end by themselves.
  source->PlayOneShot(hit);
  EXPECT_FALSE(source->isPlaying());
  // 33 frames are 0.516 s, just past the end of the 0.5 s clip.
  Frames(33);
  EXPECT_TRUE(silent->Voices().empty());
}

TEST_F(AudioSourceTest, VolumeAndMuteApplyToWhatIsPlayingAndToLaterPlays) {
  auto music = Clip("music", 5.0f);
  AudioSource* source = Source(music);
  source->Play();
  source->PlayOneShot(music, 0.5f);
  source->SetVolume(0.0f);  // the game's beam with the music setting off
  for (const auto& v : silent->Voices()) EXPECT_FLOAT_EQ(v.volume, 0.0f);
  source->SetVolume(1.0f);
  source->SetMute(true);
  for (const auto& v : silent->Voices()) EXPECT_FLOAT_EQ(v.volume, 0.0f);
  // Play replaces the main voice, so the new one now stands behind the older one-shot in Voices().
  // The front() and back() checks below depend on that order.
  source->Play();
  EXPECT_FLOAT_EQ(silent->Plays().back().volume, 0.0f) << "muted sources still play, silently";
  EXPECT_TRUE(source->isPlaying());
  source->SetMute(false);
  EXPECT_FLOAT_EQ(silent->Voices().front().volume, 0.5f) << "the one-shot keeps its scale";
  EXPECT_FLOAT_EQ(silent->Voices().back().volume, 1.0f);
  // The setter clamps a volume that is out of range, whereas a template with such a volume is
  // refused with a DataError.
  source->SetVolume(7.0f);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST_F(AudioSourceTest, DisabledSourcesAreSilentAndPlayOnAwakeStartsOnEnable) {
  auto music = Clip("music", 5.0f);
  GameObject* go = GameObject::Create("speaker");
  // Made inactive before the component is added, so that clip and loop are in place when the
  // source is first enabled and playOnAwake takes effect.
  go->SetActive(false);
  auto* source = go->AddComponent<AudioSource>();
  source->clip = music;
  source->loop = true;
  EXPECT_TRUE(silent->Plays().empty());
  go->SetActive(true);  // playOnAwake
  EXPECT_TRUE(source->isPlaying());

  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  engine::LogCapture capture;
  source->Play();
  source->PlayOneShot(music);
  EXPECT_TRUE(silent->Voices().empty());
  EXPECT_EQ(capture.CountContaining("cannot play while disabled"), 2u);
  // playOnAwake was never switched off here, so it starts the clip on each enable, not just on the
  // first.
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying());
  engine::Destroy(go);
  // Destroy is deferred to the end of the frame, so one frame has to run before the voices can be
  // checked.
  Frames(1);
  EXPECT_TRUE(silent->Voices().empty()) << "a destroyed source stops its sounds";
}

TEST_F(AudioSourceTest, TemplatesConfigureSourcesWithClipResources) {
  engine::RegisterAudioComponents();
  GameObject* go = engine::Instantiate(engine::Template(nlohmann::json::parse(R"({
    "name": "Bgm", "components": [ { "type": "AudioSource", "clip": {"resource": "sounds/bgm"},
      "volume": 0.6, "loop": true, "playOnAwake": true } ] })"), "bgm.json"));
  auto* source = go->GetComponent<AudioSource>();
  ASSERT_NE(source->clip, nullptr);
  EXPECT_EQ(source->clip->name(), "bgm");
  EXPECT_TRUE(source->isPlaying());
  ASSERT_EQ(silent->Plays().size(), 1u);
  EXPECT_FLOAT_EQ(silent->Plays()[0].volume, 0.6f);
  EXPECT_TRUE(silent->Plays()[0].loop);
  EXPECT_THROW(engine::Instantiate(engine::Template(
                   nlohmann::json::parse(R"({"components": [{"type": "AudioSource", "volume": 2}]})"), "bad.json")),
               engine::DataError);
}

}  // namespace

namespace {

// A plain TEST, because the AudioTest fixture opens the silent backend in SetUp and IsOpen() would
// be true from the start. Changing volume and mute, stopping, asking isPlaying() and being
// destroyed must all work with no backend open.
TEST(AudioSourceDeviceTest, SourcesThatNeverPlayDoNotOpenTheAudioDevice) {
  engine::Engine::Reset();
  engine::AudioSystem::Shutdown();
  auto* source = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
  source->SetVolume(0.5f);
  source->SetMute(true);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  engine::Engine::Reset();  // destroys the source
  EXPECT_FALSE(engine::AudioSystem::IsOpen());
}

TEST(AudioSourceDeviceTest, ClosingTheBackendEndsVoicesWithoutReopeningIt) {
  // At shut-down the audio system closes before the scene goes; the sources must not open a
  // fresh device just to stop sounds that died with the old one.
  engine::Engine::Reset();
  engine::AudioSystem::UseSilentBackend();
  auto clip = engine::AudioClip::Create("music", std::vector<float>(8000, 0.0f), 1, 8000);
  auto* source = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
  source->clip = clip;
  source->loop = true;
  source->Play();
  source->PlayOneShot(clip);
  ASSERT_TRUE(source->isPlaying());

  // Ends both the looping voice and the one-shot. The calls that follow must take them as finished
  // without going through AudioSystem::Backend(), which opens a backend on first use and would
  // make the last IsOpen() check fail.
  engine::AudioSystem::Shutdown();
  EXPECT_FALSE(source->isPlaying());
  source->SetVolume(0.3f);
  source->Stop();
  engine::Engine::Reset();  // destroys the source
  EXPECT_FALSE(engine::AudioSystem::IsOpen());

  // A source that plays again opens a backend as usual.
  auto* again = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
  // Which backend opens depends on the machine, so the checks ask for an open backend and a
  // running voice, not for a record of plays.
  again->clip = clip;
  again->loop = true;
  again->Play();
  EXPECT_TRUE(engine::AudioSystem::IsOpen());
  EXPECT_TRUE(again->isPlaying());
  engine::Engine::Reset();
  engine::AudioSystem::Shutdown();
}

}  // namespace
