/*
 * Checks that sound files and raw samples become clips with the right name, channel count and
 * length, and that bad input is reported in the expected way. AudioClip::Load answers a bad file
 * with null and one error line, LoadAudioClip throws, and Create throws on impossible formats. The
 * last test goes through the resource cache, so it empties that cache before and after itself.
 */
#include "AudioFixture.h"

#include "engine/audio/AudioComponents.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using engine::AudioClip;

namespace {

class AudioClipTest : public AudioTest {};

TEST_F(AudioClipTest, EveryGameSoundDecodes) {
  const auto folder = engine::Application::dataPath() / "sounds";
  int count = 0;
  // Looks at this folder only, not at subfolders.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".wav") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++count;
    engine::LogCapture capture;
    auto clip = AudioClip::Load(entry.path());
    // Ends the whole test at the first file that fails, because the checks below dereference the
    // clip.
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(clip->name(), entry.path().stem().string());
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GT(clip->length(), 0.03f);
    EXPECT_LT(clip->length(), 5.0f);
  }
  // Without a minimum count, an empty folder would pass with nothing checked.
  EXPECT_GE(count, 15) << "the generator writes the game's sounds into " << folder;
}

TEST_F(AudioClipTest, CreatedClipsKnowTheirLength) {
  // 2 * 4410 + 1 = 8821 values make 4410 whole stereo frames with one value left over. samples()
  // counts frames, not values, so the length is 4410 / 44100 = 0.1 s.
  auto stereo = AudioClip::Create("stereo", std::vector<float>(2 * 4410 + 1, 0.25f), 2, 44100);
  EXPECT_EQ(stereo->samples(), 4410) << "a trailing half frame is dropped";
  EXPECT_EQ(stereo->channels(), 2);
  EXPECT_EQ(stereo->frequency(), 44100);
  EXPECT_NEAR(stereo->length(), 0.1f, 1e-6f);
  EXPECT_THROW(AudioClip::Create("bad", {0.0f}, 0, 44100), std::invalid_argument);
  EXPECT_THROW(AudioClip::Create("bad", {0.0f}, 1, 0), std::invalid_argument);
}

TEST_F(AudioClipTest, UnreadableFilesAreOneErrorLine) {
  // The process id keeps test runs going on at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("arena-audio-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "garbage.wav") << "RIFF this is not a wave file";
  std::ofstream(dir / "empty.wav").close();
  std::filesystem::create_directories(dir / "folder.wav");
  for (const auto& file : {dir / "garbage.wav", dir / "missing.wav", dir / "empty.wav", dir / "folder.wav"}) {
    SCOPED_TRACE(file.string());
    engine::LogCapture capture;
    EXPECT_EQ(AudioClip::Load(file), nullptr);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, engine::LogLevel::Error);
    EXPECT_THAT(capture.Entries()[0].message, ::testing::HasSubstr(file.string()));
    // Comes after the count above, so anything this second load might log cannot disturb it.
    EXPECT_THROW(engine::LoadAudioClip(file), std::runtime_error) << "the resource loader throws instead";
  }
  // The two that once got SDL's own words ("Parameter 'mem' is invalid") or a blocked read
  // say what is wrong with the file.
  engine::LogCapture capture;
  AudioClip::Load(dir / "empty.wav");
  AudioClip::Load(dir / "folder.wav");
  // Messages come in call order: index 0 is the empty file, index 1 the folder.
  const auto errors = capture.Messages(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], ::testing::HasSubstr("'empty' is empty"));
  EXPECT_THAT(errors[1], ::testing::HasSubstr("folder.wav: not a regular file"));
  std::filesystem::remove_all(dir);
}

TEST_F(AudioClipTest, ResourcesFindClipsByPath) {
  engine::RegisterAudioComponents();
  engine::Resources::UnloadAll();
  auto clip = engine::Resources::Load<AudioClip>("sounds/btn");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "btn");
  // Compares the pointers, so an equal clip decoded a second time would fail.
  EXPECT_EQ(engine::Resources::Load<AudioClip>("sounds/btn"), clip) << "loaded once";
  engine::LogCapture capture;
  EXPECT_EQ(engine::Resources::Load<AudioClip>("sounds/none"), nullptr);
  EXPECT_EQ(capture.Entries().size(), 1u);
  engine::Resources::UnloadAll();
}

}  // namespace
