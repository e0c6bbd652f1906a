#pragma once
// Sending one event to the handler components of an object, or of the nearest object up the
// tree that has one. Only components that are active and enabled receive events; the list of
// receivers is taken before the first call, and a receiver freed by an earlier one is skipped.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneRevision.h"
#include "engine/ui/EventHandlers.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace engine::ExecuteEvents {

/// Whether the object has a component that would receive H now.
template <class H>
bool CanHandle(const GameObject& object) {
  for (const auto& c : object.components())
    if (!c->IsDestroyPending() && c->isActiveAndEnabled() && ComponentCast<H>(c.get())) return true;
  return false;
}

/// Calls `call(handler)` on every receiving component of `object`; returns whether there was one.
template <class H, class Call>
bool Execute(GameObject* object, Call&& call) {
  if (!object) return false;
  // The first few receivers live on the stack: an event on an ordinary element allocates nothing.
  using Receiver = std::pair<Ref<Component>, H*>;
  constexpr std::size_t kInline = 4;
  Receiver inlineReceivers[kInline];
  std::vector<Receiver> moreReceivers;
  std::size_t count = 0;
  for (const auto& c : object->components())
    if (!c->IsDestroyPending() && c->isActiveAndEnabled())
      if (H* h = ComponentCast<H>(c.get())) {
        Receiver r{Ref<Component>(c.get()), h};
        if (count < kInline) inlineReceivers[count] = std::move(r);
        else moreReceivers.push_back(std::move(r));
        ++count;
      }
  if (count == 0) return false;
  for (std::size_t i = 0; i < count; ++i) {
    auto& [ref, handler] = i < kInline ? inlineReceivers[i] : moreReceivers[i - kInline];
    if (Component* alive = ref.get(); alive && alive->isActiveAndEnabled()) call(*handler);
  }
  revision::HierarchyChanged();  // a handler may have changed anything, fields included
  return true;
}

/// The nearest object from `object` up to the root that can handle H, or nullptr.
template <class H>
GameObject* GetEventHandler(GameObject* object) {
  for (GameObject* g = object; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
    if (CanHandle<H>(*g)) return g;
  return nullptr;
}

/// Sends the event to the nearest object that handles it; returns that object or nullptr.
template <class H, class Call>
GameObject* ExecuteHierarchy(GameObject* object, Call&& call) {
  GameObject* target = GetEventHandler<H>(object);
  if (target) Execute<H>(target, std::forward<Call>(call));
  return target;
}

}  // namespace engine::ExecuteEvents
