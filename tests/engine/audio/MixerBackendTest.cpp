// The SDL_mixer backend on the dummy audio driver (the test environment sets
// SDL_AUDIODRIVER=dummy), and the fall-back to silence when no device opens.
#include "AudioFixture.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

using engine::AudioSystem;
using engine::GameObject;

namespace {

// Waits for a condition the audio thread makes true, with a generous bound.
template <class Condition>
bool WaitFor(Condition condition) {
  // A steady clock keeps the ten seconds right even if the system time is changed. On a timeout
  // the result is false, so the caller's expectation fails instead of the test hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A 440 Hz mono tone at half amplitude. The sample count is cut to a whole number: 0.05 s * 22050
// = 1102.5 gives 1102 samples.
std::shared_ptr<engine::AudioClip> Sine(float seconds) {
  const int rate = 22050;
  std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / rate);
  return engine::AudioClip::Create("sine", samples, 1, rate);
}

class MixerBackendTest : public AudioTest {
 protected:
  // The post-mix callback is taken out before the base class shuts the audio system down, and it
  // goes even when a test stops early at a failed assertion.
  void TearDown() override {
    Mix_SetPostMix(nullptr, nullptr);
    AudioTest::TearDown();
  }
};

TEST_F(MixerBackendTest, PlaysAWavFileAudibly) {
  // Replaces the silent backend that the fixture opened, so the fixture's silent pointer is of no
  // use from here on.
  ASSERT_TRUE(AudioSystem::UseMixerBackend()) << "SDL_AUDIODRIVER=" << (std::getenv("SDL_AUDIODRIVER") ?: "");
  ASSERT_EQ(AudioSystem::Silent(), nullptr);
  EXPECT_STREQ(AudioSystem::Backend().name(), "SDL_mixer");

  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
  // The callback below reads the stream as signed 16-bit samples, so any other format must end the
  // test here.
  ASSERT_EQ(format, AUDIO_S16SYS);
  // Static because the callback is a plain function pointer and its lambda can capture nothing;
  // atomic because the audio thread writes it while the test reads it. The reset below matters
  // when the test is repeated in one process.
  static std::atomic<int> loudest{0};
  loudest = 0;
  Mix_SetPostMix(
      [](void*, Uint8* stream, int bytes) {
        const auto* s = reinterpret_cast<const Sint16*>(stream);
        int peak = 0;
        // Two bytes a sample, with the channels interleaved, so this finds the peak over all of
        // them. The cast to int comes before abs, so -32768 becomes 32768 without overflow.
        for (int i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        if (peak > loudest) loudest = peak;
      },
      nullptr);

  auto clip = engine::AudioClip::Load(engine::Application::dataPath() / "sounds" / "bgm.wav");
  ASSERT_NE(clip, nullptr);
  auto* source = GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
  source->clip = clip;
  source->loop = true;
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // 1000 is about 3 percent of the 16-bit full scale of 32767: well above silence, yet low enough
  // for quiet music.
  EXPECT_TRUE(WaitFor([] { return loudest > 1000; })) << "the mixed output stayed silent";

  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(MixerBackendTest, OneShotsOverlapOnTheirOwnChannelsAndEnd) {
  ASSERT_TRUE(AudioSystem::UseMixerBackend());
  auto& mixer = dynamic_cast<engine::MixerAudioBackend&>(AudioSystem::Backend());
  auto shortClip = Sine(0.05f);
  auto longClip = Sine(5.0f);
  std::vector<engine::VoiceId> voices;
  // Twenty sounds at once are more than SDL_mixer's default of eight channels. They last 5 s, so
  // they should still be running at the checks below.
  for (int i = 0; i < 20; ++i) voices.push_back(mixer.Play(longClip, 0.1f, false, true));
  for (engine::VoiceId v : voices) {
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(mixer.IsPlaying(v));
  }
  EXPECT_GE(mixer.channelCount(), 20) << "channels are added when all are busy";

  const engine::VoiceId blip = mixer.Play(shortClip, 1.0f, false, true);
  ASSERT_NE(blip, 0u);
  EXPECT_TRUE(WaitFor([&] { return !mixer.IsPlaying(blip); })) << "a 50 ms sound ends by itself";
  EXPECT_TRUE(mixer.IsPlaying(voices.front()));
  // Stopping one voice must leave the others alone, though they all play the same clip; StopAll
  // then ends the rest.
  mixer.Stop(voices.front());
  EXPECT_FALSE(mixer.IsPlaying(voices.front()));
  EXPECT_TRUE(mixer.IsPlaying(voices.back()));
  mixer.StopAll();
  EXPECT_FALSE(mixer.IsPlaying(voices.back()));
}

TEST_F(MixerBackendTest, WithoutADeviceItFallsBackToSilenceWithOneLogLine) {
  // Restored however the test ends, so a failure here does not silence the tests after it.
  struct DriverOverride {
    // Member initialisers run before the constructor's body, so this copies the old value before
    // setenv replaces it.
    std::string previous = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    DriverOverride() { setenv("SDL_AUDIODRIVER", "no-such-driver", 1); }
    ~DriverOverride() { setenv("SDL_AUDIODRIVER", previous.c_str(), 1); }
  } driver;
  // Closes the fixture's silent backend, otherwise Backend() would hand that one back and never
  // try the device.
  AudioSystem::Shutdown();
  engine::LogCapture capture;
  // The first use opens the backend; later uses do not try again.
  engine::AudioBackend& backend = AudioSystem::Backend();
  AudioSystem::Backend();
  EXPECT_STREQ(backend.name(), "silent");
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].level, engine::LogLevel::Warning);
  EXPECT_THAT(capture.Entries()[0].message, ::testing::StartsWith("Audio: no audio device ("));

  // Sounds still "play", into the record.
  auto* source = GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
  source->PlayOneShot(Sine(0.1f), 0.5f);
  ASSERT_NE(AudioSystem::Silent(), nullptr);
  EXPECT_EQ(AudioSystem::Silent()->Plays().size(), 1u);

  // An explicit request tries the device again, unlike Backend(), and adds the second warning to
  // the first.
  EXPECT_FALSE(AudioSystem::UseMixerBackend());
  EXPECT_EQ(capture.Entries().size(), 2u) << "each explicit attempt reports once";
}

}  // namespace
