#include "engine/core/Lifecycle.h"

#include "engine/base/DeferredList.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/EngineState.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/routine/RoutineScheduler.h"

#include <memory>
#include <vector>

namespace engine::lifecycle {

namespace {

DeferredList<DestroyEntry>& DestroyQueue() { return EngineState::Get().destroyQueue; }

bool Handled(const DestroyEntry& e) { return e.object == nullptr; }

void MarkHandled(DeferredList<DestroyEntry>& queue, std::size_t i) {
  queue[i].object = nullptr;
  queue.Defer();
}

}  // namespace

void QueueDestroy(Object& object, double atTime) {
  DestroyQueue().Add({&object, object.LifeToken(), atTime});
}

namespace {

void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (int i = 0; i < go.transform().childCount(); ++i) CollectSubtree(go.transform().GetChild(i)->gameObject(), out);
}

// OnDisable (stopping routines), then OnDestroy, each at most once. Returns whether a hook ran.
bool RunDestroyHooks(Component& c) {
  EngineAccess::Destroying(c) = true;
  const bool hadEnable = EngineAccess::Notified(c);
  Sleep(c, true);
  if (EngineAccess::DestroyHookRan(c) || !EngineAccess::Awoken(c)) return hadEnable;
  EngineAccess::DestroyHookRan(c) = true;
  Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  return true;
}

// The last step for a component whose hooks have run: nothing of it may outlive the free.
void ForgetComponent(GameObject& owner, Component& c) {
  RoutineScheduler::StopAll(&c);  // also the ones its own OnDisable/OnDestroy started
  Engine::NotifyDestroyed(c);
  if (owner.scene()) EngineAccess::Unregister(*owner.scene(), c);
}

void DestroyComponent(Component& c) {
  GameObject& owner = c.gameObject();
  RunDestroyHooks(c);
  ForgetComponent(owner, c);
  EngineAccess::ReleaseComponent(owner, c);
}

// Children that are not marked (added after the Destroy call, or while the hooks below run)
// move up to the root's parent, keeping their world pose, and survive.
void MoveSurvivorsUp(GameObject& root) {
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  for (GameObject* g : subtree) {
    std::vector<Transform*> survivors;
    for (int i = 0; i < g->transform().childCount(); ++i)
      if (!g->transform().GetChild(i)->gameObject().IsDestroyPending()) survivors.push_back(g->transform().GetChild(i));
    for (Transform* t : survivors) t->SetParent(root.transform().parent(), true);
  }
}

void DestroyGameObject(GameObject& root) {
  // Hooks may add components or children, reparent, or destroy: walk by index and go round
  // again until a whole pass over the tree runs no hook.
  std::vector<Ref<GameObject>> seen;  // every marked object the hooks reached
  std::vector<GameObject*> subtree;
  for (bool ranHook = true; ranHook;) {
    ranHook = false;
    MoveSurvivorsUp(root);
    subtree.clear();
    CollectSubtree(root, subtree);
    for (GameObject* g : subtree) seen.emplace_back(g);
    // Every component of the tree is marked before any hook runs: a hook that reactivates the
    // dying object must not wake the components whose turn has not come yet.
    for (GameObject* g : subtree)
      for (const auto& c : g->components()) EngineAccess::Destroying(*c) = true;
    for (GameObject* g : subtree)
      for (std::size_t i = 0; i < g->components().size(); ++i) {
        Component& c = *g->components()[i];
        if (EngineAccess::Notified(c)) {
          Sleep(c, true);
          ranHook = true;
        }
      }
    for (GameObject* g : subtree)
      for (std::size_t i = 0; i < g->components().size(); ++i)
        if (RunDestroyHooks(*g->components()[i])) ranHook = true;
  }

  for (GameObject* g : subtree) {
    for (std::size_t i = 0; i < g->components().size(); ++i) ForgetComponent(*g, *g->components()[i]);
    Engine::NotifyDestroyed(*g);
  }
  // Free: take the root out of its parent (or scene); unique_ptr frees the subtree.
  EngineAccess::ReleaseObject(root);

  // A marked object that a hook moved out of the tree still goes (its hooks have run).
  for (const Ref<GameObject>& moved : seen)
    if (GameObject* g = moved.get()) DestroyGameObject(*g);
}

}  // namespace

void DestroyNow(Object& object) {
  if (auto* go = dynamic_cast<GameObject*>(&object)) {
    DestroyGameObject(*go);
  } else if (auto* c = dynamic_cast<Component*>(&object)) {
    DestroyComponent(*c);
  }
}

void ProcessDestroyQueue(double now) {
  auto& queue = DestroyQueue();
  {
    auto walk = queue.Walk();
    // OnDestroy may destroy more objects; those are swept in the same pass.
    for (std::size_t i = 0; i < queue.size(); ++i) {
      DestroyEntry entry = queue[i];  // a copy: the hooks below may grow the queue
      if (!entry.object) continue;    // cleared by a hook earlier in this pass
      if (entry.token.expired()) {
        MarkHandled(queue, i);
        continue;
      }
      if (entry.atTime > 0.0) {
        if (now + 1e-9 < entry.atTime) continue;
        MarkHandled(queue, i);
        Destroy(entry.object, 0.0f);  // re-queued for this sweep (end of the list)
        continue;
      }
      MarkHandled(queue, i);
      DestroyNow(*entry.object);
    }
  }
  queue.Flush(Handled);
}

void ClearDestroyQueue() {
  auto& queue = DestroyQueue();
  for (std::size_t i = 0; i < queue.size(); ++i) MarkHandled(queue, i);
  queue.Flush(Handled);  // during the sweep: at its end
}

}  // namespace engine::lifecycle
