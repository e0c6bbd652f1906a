#pragma once
// Data-driven object trees. A template (assets/templates/*.json) is one object node; a scene
// (assets/scenes/*.json) is {"objects": [node, ...]}. A node:
//
//   { "name": "Monster", "tag": "Monster", "layer": 0 | "Plane", "active": true,
//     "position": [x,y,z], "rotation": [pitch,yaw,roll], "scale": [x,y,z],
//     "components": [ { "type": "Animator", "controller": "anim/monster", ... } ],
//     "children": [ node, ... ] }
//
// Component fields are read by the loader registered for the type. A field may refer to an
// object of the same file by path ({"ref": "Body/Head"}; "" is the file's own root, in a scene
// the first segment names a root object) or to a resource ({"resource": "sounds/click"}).
// Every object of a file is built and every field set before any component wakes.
//
// Nodes may nest kMaxNodeDepth levels deep (a root node is level 1); deeper nesting is a
// DataError at the first node too deep. Numbers are checked to fit their field
// (JsonNumber.h): 1e39 for a float or 3e9 for an int is a DataError naming the field.
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Resources.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class TemplateBuild;

/// Levels of "children" a template or scene may nest (the root nodes are level 1).
inline constexpr int kMaxNodeDepth = 256;

/// Reads one component's fields; errors name the file and the JSON path.
class FieldReader {
 public:
  FieldReader(const nlohmann::json& fields, std::string jsonPath, TemplateBuild& build, GameObject& owner)
      : fields_(fields), path_(std::move(jsonPath)), build_(build), owner_(owner) {}

  bool Has(const std::string& name) const { return fields_.contains(name); }
  const nlohmann::json& Raw() const { return fields_; }
  GameObject& owner() const { return owner_; }

  /// Sets `out` when the field is present; a field of the wrong kind is a DataError.
  template <class T>
  void Get(const std::string& name, T& out) const {
    if (!fields_.contains(name)) return;
    try {
      out = JsonField<T>(fields_.at(name));
    } catch (const nlohmann::json::exception& e) {
      Fail(name, e.what());
    }
  }
  /// Like Get, but a number outside [min, max] is a DataError naming the field.
  template <class T>
  void GetInRange(const std::string& name, T& out, T min, T max) const {
    if (!fields_.contains(name)) return;
    T value{};
    Get(name, value);
    if (value < min || value > max) Fail(name, "expected a number from " + std::to_string(min) + " to " + std::to_string(max));
    out = value;
  }
  /// Like Get, but the field must be present.
  template <class T>
  T Require(const std::string& name) const {
    if (!fields_.contains(name)) Fail(name, "required field is missing");
    T value{};
    Get(name, value);
    return value;
  }

  /// The object a {"ref": path} field names (nullptr when the field is absent or null).
  GameObject* Object(const std::string& name) const;
  /// The transform of the object a {"ref": path} field names (nullptr when absent or null).
  Transform* Node(const std::string& name) const {
    GameObject* go = Object(name);
    return go ? &go->transform() : nullptr;
  }
  /// The T on the referenced object; a missing component is a DataError.
  template <class T>
  T* Component(const std::string& name) const {
    GameObject* go = Object(name);
    if (!go) return nullptr;
    T* c = go->GetComponent<T>();
    if (!c) Fail(name, "referenced object '" + go->name + "' has no component of the requested type");
    return c;
  }
  /// The resource path of a {"resource": path} field (or a plain string), empty when absent.
  std::string ResourcePath(const std::string& name) const;
  /// The resource a {"resource": path} field names, through Resources::Load: nullptr when the
  /// field is absent, and when nothing is at the path (empty plus one log line, as every
  /// missing resource).
  template <class T>
  std::shared_ptr<T> Resource(const std::string& name) const {
    const std::string path = ResourcePath(name);
    return path.empty() ? nullptr : Resources::Load<T>(path);
  }

  [[noreturn]] void Fail(const std::string& field, const std::string& what) const;

 private:
  const nlohmann::json& fields_;
  std::string path_;
  TemplateBuild& build_;
  GameObject& owner_;
};

/// Component types register a factory (adds the component) and a field reader.
class ComponentRegistry {
 public:
  using Factory = std::function<Component*(GameObject&)>;
  using Reader = std::function<void(Component&, const FieldReader&)>;

  static void Register(const std::string& type, Factory factory, Reader reader);
  template <class T>
  static void Register(const std::string& type, std::function<void(T&, const FieldReader&)> read = {}) {
    Register(
        type, [](GameObject& g) -> engine::Component* { return g.AddComponent<T>(); },
        [read](engine::Component& c, const FieldReader& f) {
          if (read) read(static_cast<T&>(c), f);
        });
  }
  static bool IsRegistered(const std::string& type);

  /// Resolves layer names in "layer" fields (the physics layer table installs one).
  static void SetLayerResolver(std::function<int(const std::string&)> resolver);
  static int ResolveLayer(const std::string& name);
};

/// A parsed template file, ready to be instantiated any number of times.
class Template {
 public:
  Template(nlohmann::json root, std::string file) : root_(std::move(root)), file_(std::move(file)) {}
  static std::shared_ptr<Template> FromFile(const std::filesystem::path& path);  // throws DataError
  const nlohmann::json& json() const { return root_; }
  const std::string& file() const { return file_; }

 private:
  nlohmann::json root_;
  std::string file_;
};

/// Builds a fresh copy of the template under `parent` (a scene root when null). Throws
/// DataError for bad data, leaving nothing behind.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

/// Fills `scene` from a scene file. Throws DataError, leaving nothing behind.
void LoadSceneFile(Scene& scene, const std::filesystem::path& path);
/// Fills `scene` from a parsed scene document; `file` names it in errors. Throws DataError.
void LoadSceneJson(Scene& scene, const nlohmann::json& root, const std::string& file);

}  // namespace engine
