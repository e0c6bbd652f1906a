#include "engine/core/Object.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneRevision.h"
#include "engine/core/Time.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> g_nextInstanceId{1};

void QueueSubtree(GameObject& go) {
  lifecycle::QueueDestroy(go, 0.0);
  for (int i = 0; i < go.transform().childCount(); ++i) QueueSubtree(go.transform().GetChild(i)->gameObject());
}
}  // namespace

Object::Object() : instanceId_(g_nextInstanceId++), life_(std::make_shared<char>(0)) {}

void RenewInstanceId(Object& object) { object.instanceId_ = g_nextInstanceId++; }

void DestroyChildren(Transform& node) {
  for (int i = 0; i < node.childCount(); ++i) Destroy(&node.GetChild(i)->gameObject());
}

void Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("Destroying the Transform component is not permitted; destroy the GameObject instead.");
    return;
  }
  if (delaySeconds > 0.0f) {
    lifecycle::QueueDestroy(*object, Time::timeAsDouble() + delaySeconds);
    return;
  }
  if (object->destroyPending_) return;
  revision::HierarchyChanged();
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // Only the children present now go with it; ones added later in the frame survive.
    go->MarkDestroyPending();
    // Every marked object is queued too, after `go`: one moved out from under it before the
    // sweep still goes (the rest are freed with `go` and skipped).
    QueueSubtree(*go);
  } else {
    object->destroyPending_ = true;
    lifecycle::QueueDestroy(*object, 0.0);
  }
}

void DestroyImmediate(Object* object) {
  if (!object) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("Destroying the Transform component is not permitted; destroy the GameObject instead.");
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) go->MarkDestroyPending();
  revision::HierarchyChanged();
  lifecycle::DestroyNow(*object);
}

}  // namespace engine
