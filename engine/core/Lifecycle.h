#pragma once
// Internal to engine/core: the lifecycle transitions shared by GameObject, Scene and Engine.
#include "engine/core/Component.h"

namespace engine::lifecycle {

/// Awake once, then OnEnable if enabled and not yet notified. The object must be active.
void Wake(Component& c);
/// OnDisable if OnEnable ran; routines stop when `stopRoutines` (deactivation, destruction).
void Sleep(Component& c, bool stopRoutines);
/// Queues an object for the end-of-frame sweep (Destroy); delayed ones wait for their time.
void QueueDestroy(Object& object, double atTime);
/// Frees a game object or component now, with OnDisable/OnDestroy and system notices.
void DestroyNow(Object& object);
/// The end-of-frame sweep: due delayed destroys, then every queued object.
void ProcessDestroyQueue(double now);
void ClearDestroyQueue();

}  // namespace engine::lifecycle
