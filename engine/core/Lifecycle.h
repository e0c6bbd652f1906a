#pragma once
// Internal to engine/core: the lifecycle transitions shared by GameObject, Scene and Engine.
// Lifecycle.cpp has the activation side (Awake/OnEnable/OnDisable, and the frame's walks over
// every component); DestroyQueue.cpp has the destroy side (the end-of-frame queue and the
// destroy state machine).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <exception>
#include <string>

namespace engine::lifecycle {

/// Awake once, then OnEnable if enabled and not yet notified. The object must be active.
void Wake(Component& c);
/// OnDisable if OnEnable ran; routines stop when `stopRoutines` (deactivation, destruction).
void Sleep(Component& c, bool stopRoutines);

/// Start for every awake, active and enabled component that has not started yet.
void RunStarts();
/// The per-frame hooks RunHook walks.
enum class Hook { FixedUpdate, Update, LateUpdate, OnGUI };
/// Calls hook H on every started, active and enabled component of both scenes, in creation
/// order. Components added during the walk wait for the next one. One instantiation per hook,
/// each calling its hook by name (so the compiler can skip the call for components that
/// keep the empty default, as most Transforms do).
template <Hook H>
void RunHook();

/// OnApplicationPause on every system, then on every awake, active and enabled component of
/// both scenes.
void BroadcastApplicationPause(bool paused);

/// Queues an object for the end-of-frame sweep (Destroy); delayed ones wait for their time.
void QueueDestroy(Object& object, double atTime);
/// Frees a game object or component now, with OnDisable/OnDestroy and system notices.
void DestroyNow(Object& object);
/// The end-of-frame sweep: due delayed destroys, then every queued object.
void ProcessDestroyQueue(double now);
void ClearDestroyQueue();

/// Runs a hook; one that throws is logged and must not take the frame loop down with it.
template <class Fn>
void Guarded(Component& c, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + " of '" + c.gameObject().name + "' threw: " + e.what());
  }
}

}  // namespace engine::lifecycle
