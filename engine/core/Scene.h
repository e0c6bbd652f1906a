#pragma once
// Scene: owns its root GameObjects and keeps the flat list of components the frame loop walks.
// There is one active scene plus a persistent one that holds DontDestroyOnLoad objects.
#include "engine/base/DeferredList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(roots_.size()); }

  /// Every live component, in creation order (may contain nullptr holes until the next sweep).
  const std::vector<Component*>& components() const { return components_.items(); }
  /// Calls fn(Component&) for every live component in creation order. Components added
  /// during the walk are not reached (they wait for the next walk); removed ones are skipped.
  template <class Fn>
  void WalkComponents(Fn&& fn) {
    components_.ForEach(fn);
  }

  /// While a batch is open, new components do not wake (Awake/OnEnable wait until the batch
  /// closes), so a template can set every field before any component sees the tree.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();
  bool InBatch() const { return batchDepth_ > 0; }

  /// Destroys every object now (scene unload).
  void Clear();

 private:
  friend class GameObject;
  friend class Transform;
  friend class Engine;
  friend class EngineAccess;
  friend class SceneManager;
  friend void DontDestroyOnLoad(GameObject*);
  friend void DestroyImmediate(Object*);

  void AddRoot(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> TakeRoot(GameObject* object);
  void Register(Component* component);
  void Unregister(Component* component);
  void Compact();

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  // A removed component leaves a hole (the frame's walks may be on it); the holes go at the
  // end of the frame (Compact), or when the scene is cleared, unless a walk is in progress.
  DeferredList<Component*> components_;
  // Components created or activated during the batch, in order. A Ref, because a hook may
  // destroy one or move it to another scene before its turn comes.
  std::vector<Ref<Component>> pendingWake_;
  std::size_t trailingHoles_ = 0;  // holes at the end of components_, skipped by Unregister
  int batchDepth_ = 0;
};

class SceneManager {
 public:
  static Scene& GetActiveScene();
  /// Holds the objects given to DontDestroyOnLoad.
  static Scene& PersistentScene();
  /// Replaces the active scene with a new, empty one called `name`, then runs the scene
  /// loader (set by the template system) to fill it from assets/scenes/<name>.json. Returns
  /// false (and logs) when the loader fails.
  ///
  /// Called during a frame (from a hook, a routine, a tween callback) or while another load
  /// runs, the load waits until that frame or load is over, since the objects of the
  /// scene being replaced are still in use; the call then returns true and a failure is
  /// logged when the load happens.
  static bool LoadScene(const std::string& name);
  /// Runs a load that LoadScene deferred (the frame loop calls this at the end of a frame).
  static void LoadPendingScene();
  using SceneLoader = std::function<bool(Scene& scene, const std::string& name)>;
  static void SetSceneLoader(SceneLoader loader);
  /// Calls fn for both scenes (active first).
  static void ForEachScene(const std::function<void(Scene&)>& fn);
  /// Moves the root object `object`, with its children, to `scene`: it becomes that scene's
  /// last root and its components join the end of that scene's walk, as if made there now.
  /// True when it is in `scene` afterwards; false (nothing moves) for a child, an object being
  /// destroyed, or none.
  static bool MoveGameObjectToScene(GameObject* object, Scene& scene);
};

/// The first active, enabled-or-not component of type T in the loaded scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  SceneManager::ForEachScene([&](Scene& scene) {
    if (found) return;
    for (Component* c : scene.components()) {
      if (!c || c->IsDestroyPending()) continue;
      if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
      if (auto* t = ComponentCast<T>(c)) {
        found = t;
        return;
      }
    }
  });
  return found;
}

/// Every component of type T in the loaded scenes into `out`, emptied first; a list kept
/// from frame to frame keeps its room, so a walk that reuses it allocates nothing.
template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
  out.clear();
  SceneManager::ForEachScene([&](Scene& scene) {
    for (Component* c : scene.components()) {
      if (!c || c->IsDestroyPending()) continue;
      if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
      if (auto* t = ComponentCast<T>(c)) out.push_back(t);
    }
  });
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  FindObjectsOfType(out, includeInactive);
  return out;
}

}  // namespace engine
