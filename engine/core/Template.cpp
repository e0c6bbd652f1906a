/*
 * Turns parsed JSON into live objects in two passes: the first creates objects and components node
 * by node, the second runs the registered readers that fill component fields. Splitting them lets
 * a reference reach an object that stands later in the document. Component types come from one
 * shared registry, so a type has to be registered before a build that names it. Each build runs
 * inside a scene batch, which holds back waking until the fields are set. An exception destroys
 * what the build created before the batch closes, and is then rethrown.
 */
#include "engine/core/Template.h"

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <map>
#include <mutex>

namespace engine {

namespace {

struct Registration {
  ComponentRegistry::Factory factory;
  ComponentRegistry::Reader reader;
};

// One mutex guards both members. Callbacks are copied out under the lock and called after it is
// released, because the mutex is not recursive and a callback that used the registry would
// deadlock.
struct RegistryState {
  std::mutex mutex;
  std::map<std::string, Registration> types;
  std::function<int(const std::string&)> layerResolver;
};

// Built on first use and never deleted, so registration works from static initialisers in whatever
// order they run, and the registry is still there during static destruction.
RegistryState& Registry() {
  static RegistryState* state = new RegistryState();
  return *state;
}

// Extends the JSON path used in errors: "/objects/0" with "children" and then 2 gives
// "/objects/0/children/2". A template's root has the path "", so its first component is
// "/components/0".
std::string Child(const std::string& path, const std::string& key) { return path + "/" + key; }
std::string Child(const std::string& path, std::size_t index) { return path + "/" + std::to_string(index); }

}  // namespace

void ComponentRegistry::Register(const std::string& type, Factory factory, Reader reader) {
  std::lock_guard lock(Registry().mutex);
  // Registering a name again replaces the earlier entry. Builds already under way keep the reader
  // copies they queued.
  Registry().types[type] = {std::move(factory), std::move(reader)};
}

bool ComponentRegistry::IsRegistered(const std::string& type) {
  std::lock_guard lock(Registry().mutex);
  return Registry().types.count(type) > 0;
}

void ComponentRegistry::SetLayerResolver(std::function<int(const std::string&)> resolver) {
  std::lock_guard lock(Registry().mutex);
  Registry().layerResolver = std::move(resolver);
}

int ComponentRegistry::ResolveLayer(const std::string& name) {
  std::function<int(const std::string&)> resolver;
  {
    std::lock_guard lock(Registry().mutex);
    resolver = Registry().layerResolver;
  }
  // These two names are answered before the resolver, so it cannot redefine them. Other names give
  // -1 when no resolver is set, which BuildNode reports as an unknown layer.
  if (name == "Default") return 0;
  if (name == "Ignore Raycast") return 2;
  return resolver ? resolver(name) : -1;
}

// One build of a template or scene file: the objects it made and the fields still to set.
class TemplateBuild {
 public:
  TemplateBuild(std::string file, Scene& scene) : file_(std::move(file)), scene_(scene) {}

  [[noreturn]] void Fail(const std::string& path, const std::string& what) const { throw DataError(file_, path, what); }

  // Builds a node before its children, depth first. Roots start at depth 1, so a node at level 256
  // is accepted and one at 257 fails, which bounds the recursion.
  GameObject* BuildNode(const nlohmann::json& node, const std::string& path, Transform* parent, int depth = 1) {
    if (depth > kMaxNodeDepth)
      Fail(path, "nodes nested deeper than " + std::to_string(kMaxNodeDepth) + " levels of \"children\"");
    if (!node.is_object()) Fail(path, "expected an object node");
    std::string name = "GameObject";
    ReadField(node, path, "name", name);
    // From here on the object exists in the scene, so a failure in a later field relies on the
    // caller running Rollback.
    GameObject* go = CreateObject(std::move(name), parent);
    ReadField(node, path, "tag", go->tag);
    if (node.contains("layer")) {
      const auto& layer = node["layer"];
      if (layer.is_number_integer()) {
        ReadField(node, path, "layer", go->layer);
      } else if (layer.is_string()) {
        go->layer = ComponentRegistry::ResolveLayer(layer.get<std::string>());
        if (go->layer < 0) Fail(Child(path, "layer"), "unknown layer '" + layer.get<std::string>() + "'");
      } else {
        Fail(Child(path, "layer"), "expected a layer number or name");
      }
    }
    // One variable serves all three fields: a present key either overwrites it or throws, so a
    // position never leaks into the rotation. The values are relative to the parent.
    glm::vec3 v{0.0f};
    if (node.contains("position")) { ReadField(node, path, "position", v); go->transform().SetLocalPosition(v); }
    if (node.contains("rotation")) { ReadField(node, path, "rotation", v); go->transform().SetLocalEulerAngles(v); }
    if (node.contains("scale")) { ReadField(node, path, "scale", v); go->transform().SetLocalScale(v); }

    if (node.contains("components")) {
      const auto& list = node["components"];
      if (!list.is_array()) Fail(Child(path, "components"), "expected an array");
      for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string cpath = Child(Child(path, "components"), i);
        const auto& c = list[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          Fail(cpath, "a component needs a \"type\" text");
        const std::string type = c["type"].get<std::string>();
        Registration reg;
        {
          // The lock ends with this block, before the factory runs, so a factory may itself use
          // the registry. Fail throws from inside, and the guard still unlocks.
          std::lock_guard lock(Registry().mutex);
          auto it = Registry().types.find(type);
          if (it == Registry().types.end()) Fail(Child(cpath, "type"), "unknown component type '" + type + "'");
          reg = it->second;
        }
        Component* component = reg.factory(*go);
        // Only queued here: the reader may ask for an object that has not been built yet.
        pending_.push_back({component, &c, cpath, reg.reader});
      }
    }
    if (node.contains("children")) {
      const auto& children = node["children"];
      if (!children.is_array()) Fail(Child(path, "children"), "expected an array");
      for (std::size_t i = 0; i < children.size(); ++i)
        BuildNode(children[i], Child(Child(path, "children"), i), &go->transform(), depth + 1);
    }
    if (node.contains("active")) {
      bool active = true;
      ReadField(node, path, "active", active);
      if (!active) inactive_.push_back(go);
    }
    return go;
  }

  // Must run after all nodes are built and roots_ is filled, and before the batch closes. Objects
  // marked inactive are switched off last but still ahead of EndBatch, which wakes only components
  // of active objects, so theirs stay asleep.
  void SetFields() {
    for (const Pending& p : pending_)
      if (p.reader) p.reader(*p.component, FieldReader(*p.fields, p.path, *this, p.component->gameObject()));
    for (GameObject* go : inactive_) go->SetActive(false);
  }

  // In a template the path starts below the root, so "Body/Head" is looked up from it. In a scene
  // the first segment selects a root and the rest is searched beneath it.
  GameObject* Resolve(const std::string& refPath, const std::string& fieldPath) const {
    if (roots_.empty()) Fail(fieldPath, "no objects to refer to");
    if (!isScene_) {
      if (refPath.empty() || refPath == ".") return roots_.front();
      if (Transform* t = roots_.front()->transform().Find(refPath)) return &t->gameObject();
    } else {
      const auto slash = refPath.find('/');
      const std::string rootName = refPath.substr(0, slash);
      // Roots may share a name. For "Level/Door", a first Level without a Door is passed over and
      // the next one tried; a bare "Level" takes the first match.
      for (GameObject* root : roots_) {
        if (root->name != rootName) continue;
        if (slash == std::string::npos) return root;
        if (Transform* t = root->transform().Find(refPath.substr(slash + 1))) return &t->gameObject();
      }
    }
    Fail(fieldPath, "no object at path '" + refPath + "'");
  }

  void Rollback() {
    // Objects made so far, newest first, so that each root is the last of its scene's list
    // (an earlier root freed with its parent reads as empty and is skipped).
    for (auto made = created_.rbegin(); made != created_.rend(); ++made)
      if (GameObject* go = made->get()) DestroyImmediate(go);
    created_.clear();
    roots_.clear();
  }

  std::vector<GameObject*> roots_;
  bool isScene_ = false;
  const std::string& file() const { return file_; }

 private:
  struct Pending {
    Component* component;
    // Points into the caller's parsed document rather than copying it, so that document must stay
    // alive and unchanged until SetFields has run.
    const nlohmann::json* fields;
    std::string path;
    ComponentRegistry::Reader reader;
  };

  // A missing key leaves out as it was, so the caller's initial value is the default. Exceptions
  // from the JSON library are turned into a DataError that carries the path of the field.
  template <class T>
  void ReadField(const nlohmann::json& node, const std::string& path, const char* key, T& out) const {
    if (!node.contains(key)) return;
    try {
      out = JsonField<T>(node.at(key));
    } catch (const nlohmann::json::exception& e) {
      Fail(Child(path, key), e.what());
    }
  }

  GameObject* CreateObject(std::string name, Transform* parent) {
    // Children are created under their parent; roots go to the scene being filled (it may
    // not be the active one).
    GameObject* go = GameObject::Create(std::move(name), parent, &scene_);
    created_.emplace_back(go);
    return go;
  }

  std::vector<Ref<GameObject>> created_;
  std::string file_;
  Scene& scene_;
  std::vector<Pending> pending_;
  std::vector<GameObject*> inactive_;
};

// Absent and null both mean no object; a value of another shape is an error. It depends on the
// build's finished roots, so it is meant for readers run by SetFields.
GameObject* FieldReader::Object(const std::string& name) const {
  if (!fields_.contains(name) || fields_.at(name).is_null()) return nullptr;
  const auto& v = fields_.at(name);
  const std::string fieldPath = path_ + "/" + name;
  if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string())
    build_.Fail(fieldPath, "expected {\"ref\": \"path\"}");
  return build_.Resolve(v["ref"].get<std::string>(), fieldPath);
}

std::string FieldReader::ResourcePath(const std::string& name) const {
  if (!fields_.contains(name) || fields_.at(name).is_null()) return {};
  const auto& v = fields_.at(name);
  if (v.is_string()) return v.get<std::string>();
  if (v.is_object() && v.contains("resource") && v["resource"].is_string()) return v["resource"].get<std::string>();
  Fail(name, "expected a resource path or {\"resource\": \"path\"}");
}

// A reader at "/components/0" failing on "controller" reports "/components/0/controller".
void FieldReader::Fail(const std::string& field, const std::string& what) const {
  build_.Fail(path_ + "/" + field, what);
}

namespace {

GameObject* Build(const Template& original, Transform* parent, const glm::vec3* position, const glm::quat* rotation) {
  // The batch has to be opened on the scene that receives the objects, which is the parent's and
  // not necessarily the active one.
  Scene& scene = parent ? *parent->gameObject().scene() : SceneManager::GetActiveScene();
  TemplateBuild build(original.file(), scene);
  scene.BeginBatch();
  try {
    GameObject* root = build.BuildNode(original.json(), "", parent);
    build.roots_.push_back(root);
    // World-space values that replace the root's own from the template. They are set before
    // SetFields, so readers already see the final placement.
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
    build.SetFields();
    scene.EndBatch();
    return root;
  } catch (...) {
    // Rollback comes before EndBatch: the destroyed components' Refs then read as empty and are
    // not woken half built. EndBatch is still needed to bring the batch depth back down.
    build.Rollback();
    scene.EndBatch();
    throw;
  }
}

}  // namespace

std::shared_ptr<Template> Template::FromFile(const std::filesystem::path& path) {
  return std::make_shared<Template>(ReadJsonFile(path), path.string());
}

GameObject* Instantiate(const Template& original, Transform* parent) { return Build(original, parent, nullptr, nullptr); }

GameObject* Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  return Build(original, parent, &position, &rotation);
}

void LoadSceneFile(Scene& scene, const std::filesystem::path& path) {
  LoadSceneJson(scene, ReadJsonFile(path), path.string());
}

void LoadSceneJson(Scene& scene, const nlohmann::json& root, const std::string& file) {
  TemplateBuild build(file, scene);
  build.isScene_ = true;
  // Checked before the batch opens, so failing here needs no cleanup. An empty array passes and
  // builds nothing.
  if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array())
    build.Fail("", "a scene needs an \"objects\" array");
  scene.BeginBatch();
  try {
    const auto& objects = root["objects"];
    // All roots are finished before any field is read, so objects under different roots can refer
    // to each other in either direction.
    for (std::size_t i = 0; i < objects.size(); ++i)
      build.roots_.push_back(build.BuildNode(objects[i], "/objects/" + std::to_string(i), nullptr));
    build.SetFields();
    scene.EndBatch();
  } catch (...) {
    // Removes only what this build created; objects that were already in the scene stay.
    build.Rollback();
    scene.EndBatch();
    throw;
  }
}

}  // namespace engine
