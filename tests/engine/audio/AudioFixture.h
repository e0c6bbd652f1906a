#pragma once
#include "tests/engine/core/EngineFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"

#include <string>
#include <vector>

// Audio tests run on the silent backend unless they open the mixer themselves.
class AudioTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    silent = &engine::AudioSystem::UseSilentBackend();
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::AudioSystem::Shutdown();
  }
  /// A silent clip of the given length.
  static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds, int frequency = 8000) {
    return engine::AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(seconds * frequency), 0.0f), 1,
                                     frequency);
  }
  engine::SilentAudioBackend* silent = nullptr;
};
