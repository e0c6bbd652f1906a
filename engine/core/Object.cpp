#include "engine/core/Object.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> g_nextInstanceId{1};
}

Object::Object() : instanceId_(g_nextInstanceId++), life_(std::make_shared<char>(0)) {}

void Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("Destroying the Transform component is not permitted; destroy the GameObject instead.");
    return;
  }
  if (delaySeconds > 0.0f) {
    lifecycle::QueueDestroy(*object, Time::timeAsDouble + delaySeconds);
    return;
  }
  if (object->destroyPending_) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // Only the children present now go with it; ones added later in the frame survive.
    go->MarkDestroyPending();
  } else {
    object->destroyPending_ = true;
  }
  lifecycle::QueueDestroy(*object, 0.0);
}

void DestroyImmediate(Object* object) {
  if (!object) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("Destroying the Transform component is not permitted; destroy the GameObject instead.");
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) go->MarkDestroyPending();
  lifecycle::DestroyNow(*object);
}

}  // namespace engine
