#pragma once
// Internal to engine/core: the lifecycle code's door into the private state of components,
// game objects and scenes (the classes name EngineAccess a friend).
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <memory>

namespace engine {

class EngineAccess {
 public:
  /// Frees `go` and its subtree: takes it out of its parent (or its scene).
  static void ReleaseObject(GameObject& go) {
    std::unique_ptr<GameObject> owned;
    if (Transform* parent = go.transform().parent_) {
      auto& siblings = parent->children_;
      auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &go; });
      if (it != siblings.end()) {
        owned = std::move(*it);
        siblings.erase(it);
      }
    } else if (go.scene_) {
      owned = go.scene_->TakeRoot(&go);
    }
    owned.reset();
  }
  static void Unregister(Scene& scene, Component& c) { scene.Unregister(&c); }
  static void ReleaseComponent(GameObject& owner, Component& c) {
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
      auto owned = std::move(*it);
      list.erase(it);
    }
  }
  static bool& Awoken(Component& c) { return c.awoken_; }
  static bool& Started(Component& c) { return c.started_; }
  static bool& Notified(Component& c) { return c.enableNotified_; }
  static bool& Destroying(Component& c) { return c.destroying_; }
  static bool& DestroyHookRan(Component& c) { return c.destroyHookRan_; }
};

}  // namespace engine
