#include "engine/audio/AudioSystem.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <exception>
#include <memory>

namespace engine {

namespace {

std::unique_ptr<AudioBackend>& Current() {
  static auto* backend = new std::unique_ptr<AudioBackend>();
  return *backend;
}

}  // namespace

AudioSystem& AudioSystem::Instance() {
  static AudioSystem* instance = [] {
    auto* system = new AudioSystem();
    Engine::RegisterSystem(system);
    return system;
  }();
  return *instance;
}

AudioBackend& AudioSystem::Backend() {
  if (!Current()) UseMixerBackend();
  return *Current();
}

SilentAudioBackend& AudioSystem::UseSilentBackend() {
  Instance();
  Current().reset();  // close the old device first
  auto silent = std::make_unique<SilentAudioBackend>();
  SilentAudioBackend& ref = *silent;
  Current() = std::move(silent);
  return ref;
}

bool AudioSystem::UseMixerBackend() {
  Instance();
  Current().reset();
  try {
    Current() = std::make_unique<MixerAudioBackend>();
    return true;
  } catch (const std::exception& e) {
    Log::Warning(std::string("Audio: no audio device (") + e.what() + "); sounds play silently");
    Current() = std::make_unique<SilentAudioBackend>();
    return false;
  }
}

SilentAudioBackend* AudioSystem::Silent() { return dynamic_cast<SilentAudioBackend*>(Current().get()); }

bool AudioSystem::IsOpen() { return Current() != nullptr; }

void AudioSystem::Shutdown() { Current().reset(); }

void AudioSystem::Tick(float dt) {
  // Voices advance with the frame, after everything that could start or stop one.
  if (Current()) Current()->Update(dt);
}

void AudioSystem::Reset() {
  if (!Current()) return;
  Current()->StopAll();
  if (SilentAudioBackend* silent = Silent()) silent->ClearPlays();
}

}  // namespace engine
