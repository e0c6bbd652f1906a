#include "engine/core/GameObject.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() {
  revision::HierarchyChanged();
  // Children first, then components in reverse order of creation.
  if (transform_) transform_->children_.clear();
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent, Scene* rootScene) {
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  Scene* scene = parent ? parent->gameObject().scene() : rootScene ? rootScene : &SceneManager::GetActiveScene();
  go->scene_ = scene;
  go->activeInHierarchy_ = parent ? parent->gameObject().activeInHierarchy() : true;
  // All or nothing: an object in the tree always has its Transform (every walk over children
  // reads it). So room in the list is made first, then the Transform, and only then the link,
  // which can no longer fail; a failed allocation leaves the tree as it was.
  std::vector<std::unique_ptr<GameObject>>& siblings = parent ? parent->children_ : scene->roots_;
  if (siblings.size() == siblings.capacity()) siblings.reserve(std::max<std::size_t>(8, siblings.capacity() * 2));
  try {
    go->AddComponent<Transform>();
  } catch (...) {
    for (auto& c : go->components_) scene->Unregister(c.get());  // the object goes with `owned`
    throw;
  }
  go->transform_->parent_ = parent;
  siblings.push_back(std::move(owned));
  return go;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  // Only once it is held: a push that fails frees the component, and nothing may point at it.
  if (!transform_) transform_ = ComponentCast<Transform>(c);
  if (scene_) scene_->Register(c);
  if (!activeInHierarchy_) return;  // wakes when the object first becomes active
  if (scene_ && scene_->InBatch()) {
    scene_->pendingWake_.emplace_back(c);
  } else {
    lifecycle::Wake(*c);
  }
}

// Moves registrations only; the caller hands over ownership of the root. A child already in the
// target scene ends its branch.
void GameObject::SetScene(Scene* scene) {
  if (scene_ == scene) return;
  for (auto& c : components_) {
    if (scene_) scene_->Unregister(c.get());
    if (scene) scene->Register(c.get());
  }
  scene_ = scene;
  for (auto& child : transform_->children_) child->SetScene(scene);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  revision::HierarchyChanged();
  RefreshActive(transform_->parent_ ? transform_->parent_->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged result cannot affect descendants: when a parent wakes, a child with activeSelf_
  // false stays asleep with its subtree.
  if (now == activeInHierarchy_) return;
  // Set before the hooks run, so a component that a hook adds is woken by Attach, outside this
  // walk.
  activeInHierarchy_ = now;
  // Snapshot counts: hooks may add components or children while we walk. A hook may also
  // flip this object back (SetActive from OnEnable/OnDisable): that nested call has already
  // brought the whole subtree to the new state, so this walk stops where it is.
  const std::size_t componentCount = components_.size();
  // The second bound covers hooks that remove components.
  for (std::size_t i = 0; i < componentCount && i < components_.size(); ++i) {
    if (activeInHierarchy_ != now) return;
    Component& c = *components_[i];
    if (now) {
      if (scene_ && scene_->InBatch()) scene_->pendingWake_.emplace_back(&c);
      else lifecycle::Wake(c);
    } else {
      lifecycle::Sleep(c, /*stopRoutines=*/true);
    }
  }
  const std::size_t childCount = transform_->children_.size();
  for (std::size_t i = 0; i < childCount && i < transform_->children_.size(); ++i) {
    if (activeInHierarchy_ != now) return;
    transform_->children_[i]->RefreshActive(now);
  }
}

void GameObject::MarkDestroyPending() {
  revision::HierarchyChanged();
  destroyPending_ = true;
  for (auto& child : transform_->children_) child->MarkDestroyPending();
}

namespace {
GameObject* FindIn(const std::vector<GameObject*>& roots, const std::function<bool(GameObject&)>& match) {
  for (GameObject* root : roots) {
    // An inactive object hides its whole subtree from the search.
    if (!root->activeInHierarchy()) continue;
    if (match(*root)) return root;
    std::vector<GameObject*> children;
    for (int i = 0; i < root->transform().childCount(); ++i)
      children.push_back(&root->transform().GetChild(i)->gameObject());
    if (GameObject* found = FindIn(children, match)) return found;
  }
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& name) {
  GameObject* found = nullptr;
  SceneManager::ForEachScene([&](Scene& scene) {
    // The callback cannot stop the scene walk, so this test keeps the first match.
    if (!found) found = FindIn(scene.GetRootGameObjects(), [&](GameObject& g) { return g.name == name; });
  });
  return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  GameObject* found = nullptr;
  SceneManager::ForEachScene([&](Scene& scene) {
    if (!found) found = FindIn(scene.GetRootGameObjects(), [&](GameObject& g) { return g.tag == tag; });
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (Transform* t : FindObjectsOfType<Transform>())
    if (t->gameObject().tag == tag) out.push_back(&t->gameObject());
  return out;
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  SceneManager::MoveGameObjectToScene(&object->transform().root()->gameObject(), SceneManager::PersistentScene());
}

bool SceneManager::MoveGameObjectToScene(GameObject* object, Scene& scene) {
  if (!object || object->transform().parent() || object->IsDestroyPending()) return false;
  if (object->scene() == &scene) return true;
  auto owned = object->scene()->TakeRoot(object);
  if (!owned) return false;
  scene.AddRoot(std::move(owned));
  object->SetScene(&scene);
  return true;
}

void RenewInstanceIds(GameObject& root) {
  RenewInstanceId(root);
  for (const auto& c : root.components()) RenewInstanceId(*c);
  for (int i = 0; i < root.transform().childCount(); ++i) RenewInstanceIds(root.transform().GetChild(i)->gameObject());
}

}  // namespace engine
