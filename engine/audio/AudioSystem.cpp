/*
 * Holds the one audio backend of the engine instance and forwards frame ticks, pauses and resets
 * to it. The static functions reach that instance through the engine, and replacing a backend
 * destroys the old one before the new one is made. Ticks, pauses and resets never open a device:
 * without a backend they do nothing.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <exception>
#include <memory>

namespace engine {

AudioSystem& AudioSystem::Instance() { return Engine::System<AudioSystem>(); }

AudioSystem::~AudioSystem() = default;  // closes the device with the backend

AudioBackend& AudioSystem::Backend() {
  AudioSystem& system = Instance();
  // UseMixerBackend leaves a backend in place even when the device fails, so its result can be
  // ignored and the dereference below holds.
  if (!system.backend_) UseMixerBackend();
  return *system.backend_;
}

SilentAudioBackend& AudioSystem::UseSilentBackend() {
  std::unique_ptr<AudioBackend>& backend = Instance().backend_;
  backend.reset();  // close the old device first
  auto silent = std::make_unique<SilentAudioBackend>();
  // Taken before the move; the object itself stays put when its ownership passes to `backend`.
  SilentAudioBackend& ref = *silent;
  backend = std::move(silent);
  // A new backend starts unpaused and has missed any earlier OnApplicationPause, so the current
  // state is asked for here.
  if (Application::isPaused()) backend->SetPaused(true);
  return ref;
}

bool AudioSystem::UseMixerBackend() {
  std::unique_ptr<AudioBackend>& backend = Instance().backend_;
  backend.reset();
  try {
    // If the constructor throws, `backend` is still null from the reset above, and the handler
    // fills it.
    backend = std::make_unique<MixerAudioBackend>();
    if (Application::isPaused()) backend->SetPaused(true);
    return true;
  } catch (const std::exception& e) {
    Log::Warning(std::string("Audio: no audio device (") + e.what() + "); sounds play silently");
    backend = std::make_unique<SilentAudioBackend>();
    if (Application::isPaused()) backend->SetPaused(true);
    return false;
  }
}

// Also null when no backend is open; asking does not open one.
SilentAudioBackend* AudioSystem::Silent() { return dynamic_cast<SilentAudioBackend*>(Instance().backend_.get()); }

bool AudioSystem::IsOpen() { return Instance().backend_ != nullptr; }

void AudioSystem::Shutdown() { Instance().backend_.reset(); }

void AudioSystem::Tick(float dt) {
  // Voices advance with the frame, after everything that could start or stop one.
  if (backend_) backend_->Update(dt);
}

void AudioSystem::OnApplicationPause(bool paused) {
  if (backend_) backend_->SetPaused(paused);
}

void AudioSystem::Reset() {
  if (!backend_) return;
  backend_->StopAll();
  // StopAll ends the voices but leaves the list of recorded plays, which needs its own clearing.
  if (auto* silent = dynamic_cast<SilentAudioBackend*>(backend_.get())) silent->ClearPlays();
}

}  // namespace engine
