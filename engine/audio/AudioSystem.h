#pragma once
// Owns the audio backend and advances it once per frame. On first use it opens SDL_mixer; when
// no audio device opens it carries on with the silent backend after one warning line.
// Headless runs and tests choose the silent backend up front. While the application is in the
// background every voice is held, and a backend opened then starts held. The system, with its backend,
// belongs to the engine instance: Engine::Shutdown closes the device and frees both.
#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"

#include <memory>

namespace engine {

class SilentAudioBackend;

class AudioSystem final : public EngineSystem {
 public:
  /// The backend in use, opened on first use (mixer, else silent).
  static AudioBackend& Backend();
  /// Replaces the backend with a fresh silent one and returns it.
  static SilentAudioBackend& UseSilentBackend();
  /// Replaces the backend with SDL_mixer; when the device does not open, writes one warning
  /// line, uses a silent backend instead and returns false.
  static bool UseMixerBackend();
  /// The silent backend when it is the one in use, else nullptr.
  static SilentAudioBackend* Silent();
  /// Whether a backend is open (Backend() opens one on first use).
  static bool IsOpen();
  /// Closes the backend (and the audio device); the next Backend() call opens one again.
  /// (Engine::Shutdown does this too, with the rest of the system.)
  static void Shutdown();

  ~AudioSystem() override;
  void Tick(float dt) override;
  /// The application's background pause holds every voice (see AudioBackend::SetPaused).
  void OnApplicationPause(bool paused) override;
  /// Stops every voice; the silent backend also forgets its record.
  void Reset() override;

 private:
  friend class Engine;
  AudioSystem() : EngineSystem(FramePhase::Audio) {}
  static AudioSystem& Instance();
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
