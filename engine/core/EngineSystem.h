#pragma once
// An engine facility that the frame loop drives (physics, tweens, navigation, animators,
// render, audio, overlay). Each system declares the one phase it runs in; the frame loop runs
// the phases in the order of FramePhase below, whatever order the systems registered in, so
// the same input gives the same frame in every run (replays depend on it).
//
// The engine instance owns its systems: Engine::System<T>() makes one on first use and
// Engine::Shutdown frees them all, last phase first, so nothing may keep a system (or a
// reference into one) across a Shutdown; static façades such as Physics::Raycast look the
// system up on every call. A system owned elsewhere (a test's probe) may be registered by
// pointer with Engine::RegisterSystem. A phase holds one system: a second system for a phase
// that is taken throws std::logic_error. Any number of systems may use FramePhase::None: they
// never tick and only take part in Engine::Reset and the destruction notices.

namespace engine {

class Object;

/// The phases of one Engine::Step that systems run in, in the order they run:
enum class FramePhase {
  Physics,     ///< per fixed step, after that step's FixedUpdate (dt: the fixed step)
  Tweens,      ///< after Update and the routines
  Navigation,  ///< after the tweens; agents step before the animators read them (root motion)
  Animators,   ///< animation events, then the root-motion hook; LateUpdate follows
  Render,      ///< after LateUpdate: draws the frame
  Audio,       ///< after the frame is drawn: the audio backend advances; OnGUI follows
  Overlay,     ///< after OnGUI; then end-of-frame destruction and the main-thread queue
  None,        ///< never ticks (systems that only reset or watch destruction)
};

/// How many phases tick (every FramePhase before None).
inline constexpr int kTickingPhaseCount = static_cast<int>(FramePhase::None);

class EngineSystem {
 public:
  explicit EngineSystem(FramePhase phase) : phase_(phase) {}
  virtual ~EngineSystem() = default;
  EngineSystem(const EngineSystem&) = delete;
  EngineSystem& operator=(const EngineSystem&) = delete;

  FramePhase phase() const { return phase_; }
  /// Runs the system's work for its phase. `dt` is the fixed step for Physics and the frame's
  /// delta time otherwise.
  virtual void Tick(float /*dt*/) {}
  /// Called for every game object and component just before it is freed.
  virtual void OnObjectDestroyed(Object&) {}
  /// Drops all state (Engine::Reset: tests and scene reloads).
  virtual void Reset() {}
  /// The application went to the background (true) or came back (false), before the
  /// components hear it (Application::SetPaused).
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  FramePhase phase_;
};

}  // namespace engine
