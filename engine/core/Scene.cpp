#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineState.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace engine {

Scene::~Scene() { Clear(); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

void Scene::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  // Wake in creation order. This batch's list is taken first: an Awake that builds objects
  // in a batch of its own wakes those before it returns, and never the rest of this list.
  const std::vector<Ref<Component>> batch = std::move(pendingWake_);
  pendingWake_.clear();
  for (const Ref<Component>& pending : batch) {
    Component* c = pending.get();
    if (c && c->gameObject().activeInHierarchy()) lifecycle::Wake(*c);
  }
}

void Scene::Clear() {
  while (!roots_.empty()) {
    GameObject* last = roots_.back().get();
    last->MarkDestroyPending();
    lifecycle::DestroyNow(*last);
  }
  Compact();
}

void Scene::AddRoot(std::unique_ptr<GameObject> object) {
  revision::HierarchyChanged();
  roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* object) {
  // From the back: an unload (Clear) and a failed build take the newest roots first, so
  // each is found and erased in constant time instead of scanning the whole list.
  auto it = std::find_if(roots_.rbegin(), roots_.rend(), [&](auto& p) { return p.get() == object; });
  if (it == roots_.rend()) return nullptr;
  auto owned = std::move(*it);
  roots_.erase(std::next(it).base());
  return owned;
}

void Scene::Register(Component* component) {
  revision::HierarchyChanged();
  components_.Add(component);
  trailingHoles_ = 0;
}

void Scene::Unregister(Component* component) {
  revision::HierarchyChanged();
  // Newest components are the likeliest to go (effects, projectiles): search from the back,
  // past the holes already there, so that unloading a scene newest first stays linear.
  const std::size_t live = components_.size() - trailingHoles_;
  for (std::size_t i = live; i-- > 0;)
    if (components_[i] == component) {
      components_[i] = nullptr;
      components_.Defer();
      while (trailingHoles_ < components_.size() && !components_[components_.size() - trailingHoles_ - 1])
        ++trailingHoles_;
      break;
    }
}

void Scene::Compact() {
  if (components_.Flush()) trailingHoles_ = 0;
}

Scene& SceneManager::GetActiveScene() { return *EngineState::Get().active; }
Scene& SceneManager::PersistentScene() { return *EngineState::Get().persistent; }

namespace {

bool LoadNow(EngineState& s, const std::string& name) {
  s.loading = true;
  s.active->Clear();
  s.active = std::make_unique<Scene>(name);
  bool loaded = false;
  if (s.loader) {
    loaded = s.loader(*s.active, name);
  } else {
    try {
      LoadSceneFile(*s.active, Application::dataPath() / "scenes" / (name + ".json"));
      loaded = true;
    } catch (const DataError& e) {
      Log::Error(std::string("LoadScene: ") + e.what());
    }
  }
  s.loading = false;
  return loaded;
}

}  // namespace

bool SceneManager::LoadScene(const std::string& name) {
  EngineState& s = EngineState::Get();
  if (s.loading || Engine::IsStepping()) {
    s.pendingLoad = name;  // the latest request wins
    return true;
  }
  const bool loaded = LoadNow(s, name);
  LoadPendingScene();  // one that the unloaded or the new scene's hooks asked for
  return loaded;
}

void SceneManager::LoadPendingScene() {
  EngineState& s = EngineState::Get();
  while (s.pendingLoad && !s.loading) {
    const std::string name = *std::exchange(s.pendingLoad, std::nullopt);
    LoadNow(s, name);
  }
}

void SceneManager::SetSceneLoader(SceneLoader loader) { EngineState::Get().loader = std::move(loader); }

void SceneManager::ForEachScene(const std::function<void(Scene&)>& fn) {
  fn(*EngineState::Get().active);
  fn(*EngineState::Get().persistent);
}

}  // namespace engine
