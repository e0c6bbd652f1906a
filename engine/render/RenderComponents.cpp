/*
 * Fills cameras, mesh renderers and particle looks from the JSON fields of a template or scene.
 * Each reader takes the component to fill and a FieldReader, and RegisterRenderComponents ties the
 * readers to their type names. Bad input is reported through Fail with the path of the field; the
 * code after such a call counts on Fail not returning. Top-level fields go through the
 * FieldReader, while values inside the `parts` and `materials` arrays go through ReadNested.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/Camera.h"
#include "engine/core/Template.h"
#include "engine/core/Resources.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/ui/Sprite.h"

#include <array>
#include <string_view>
#include <utility>

namespace engine {

namespace {

void ReadCamera(Camera& c, const FieldReader& f) {
  f.Get("fieldOfView", c.fieldOfView);
  f.Get("nearClipPlane", c.nearClipPlane);
  f.Get("farClipPlane", c.farClipPlane);
  f.Get("backgroundColor", c.backgroundColor);
  // Both range checks are written as a negated "good" condition, so a NaN fails them as well.
  if (!(c.fieldOfView > 0.0f && c.fieldOfView < 180.0f)) f.Fail("fieldOfView", "must lie between 0 and 180 degrees");
  if (!(c.nearClipPlane > 0.0f && c.farClipPlane > c.nearClipPlane))
    f.Fail("farClipPlane", "the clip planes need 0 < near < far");
}

// The array size must match the entries: a spare slot would hold an empty name that matches an
// empty shape. The message in ReadShapeName repeats these names, so a new shape has to be added
// there too.
constexpr std::array<std::pair<std::string_view, PrimitiveType>, 6> kShapes{{
    {"Cube", PrimitiveType::Cube},
    {"Sphere", PrimitiveType::Sphere},
    {"Capsule", PrimitiveType::Capsule},
    {"Cylinder", PrimitiveType::Cylinder},
    {"Plane", PrimitiveType::Plane},
    {"Mesh", PrimitiveType::Mesh},
}};

// A value inside a nested object of the component: `where` is its path below the component.
template <class T>
void ReadNested(const FieldReader& f, const nlohmann::json& object, const std::string& key, const std::string& where,
                T& out) {
  // A missing key leaves `out` as the caller set it, which is how defaults survive.
  if (!object.contains(key)) return;
  try {
    out = object.at(key).get<T>();
  } catch (const nlohmann::json::exception& e) {
    // The JSON library's error does not know the place in the component, so it is reported with a
    // path such as "parts/2/size".
    f.Fail(where + "/" + key, e.what());
  }
}

PrimitiveType ReadShapeName(const FieldReader& f, const std::string& name, const std::string& where) {
  // The match is exact, so "cube" is refused.
  for (const auto& [text, shape] : kShapes)
    if (text == name) return shape;
  f.Fail(where, "unknown shape '" + name + "' (Cube, Sphere, Capsule, Cylinder, Plane or Mesh)");
}

void ReadParts(MeshRenderer& r, const FieldReader& f) {
  // `at` throws when the key is missing; the caller checks Has first.
  const nlohmann::json& list = f.Raw().at("parts");
  if (!list.is_array()) f.Fail("parts", "expected an array of parts");
  // The list replaces the parts already there instead of adding to them. An empty array is
  // accepted and leaves none.
  r.parts.clear();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = "parts/" + std::to_string(i);
    const nlohmann::json& node = list[i];
    if (!node.is_object()) f.Fail(where, "expected an object with a shape");
    MeshPart part;
    // A part that names no shape is a cube.
    std::string name = "Cube";
    ReadNested(f, node, "shape", where, name);
    part.shape = ReadShapeName(f, name, where + "/shape");
    // Custom vertices and triangles belong to the whole renderer, so a part has none of its own to
    // show.
    if (part.shape == PrimitiveType::Mesh) f.Fail(where + "/shape", "a part is a built-in primitive, not a Mesh");
    ReadNested(f, node, "size", where, part.size);
    ReadNested(f, node, "center", where, part.center);
    ReadNested(f, node, "rotation", where, part.rotation);
    r.parts.push_back(part);
  }
}

void ReadMaterials(MeshRenderer& r, const FieldReader& f) {
  const nlohmann::json& list = f.Raw().at("materials");
  // An empty list is refused because sub-meshes past its end take the last material, so there must
  // be one.
  if (!list.is_array() || list.empty()) f.Fail("materials", "expected a non-empty array of materials");
  r.materials.clear();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = "materials/" + std::to_string(i);
    if (!list[i].is_object()) f.Fail(where, "expected an object such as {\"color\": [r, g, b, a]}");
    Material material;
    ReadNested(f, list[i], "color", where, material.color);
    r.materials.push_back(material);
  }
}

void ReadMeshRenderer(MeshRenderer& r, const FieldReader& f) {
  if (f.Has("shape")) {
    std::string name;
    f.Get("shape", name);
    r.shape = ReadShapeName(f, name, "shape");
  }
  f.Get("size", r.size);
  f.Get("center", r.center);
  // Checked before either field is read, as both write the same list and the later one would win
  // silently.
  if (f.Has("color") && f.Has("materials")) f.Fail("materials", "give either one color or a list of materials");
  if (f.Has("color")) {
    glm::vec4 color{1.0f};
    f.Get("color", color);
    // One entry is enough for any number of parts, since the last material also serves the
    // sub-meshes after it.
    r.materials = {Material{color}};
  }
  if (f.Has("materials")) ReadMaterials(r, f);
  if (f.Has("parts")) ReadParts(r, f);
  f.Get("castShadows", r.castShadows);
  f.Get("receiveShadows", r.receiveShadows);
  // Either field alone is enough to get here, so a half-given mesh is put to SetMesh instead of
  // being passed over.
  if (f.Has("vertices") || f.Has("triangles")) {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    f.Get("vertices", vertices);
    f.Get("triangles", triangles);
    if (!r.SetMesh(std::move(vertices), std::move(triangles)))
      f.Fail("triangles", "needs three indices per triangle, each naming one of the vertices");
  }
}

void ReadParticleSystemRenderer(ParticleSystemRenderer& r, const FieldReader& f) {
  if (f.Has("blendMode")) {
    std::string mode;
    f.Get("blendMode", mode);
    if (mode == "Alpha") {
      r.blendMode = ParticleBlend::Alpha;
    } else if (mode == "Additive") {
      r.blendMode = ParticleBlend::Additive;
    } else {
      f.Fail("blendMode", "must be \"Alpha\" or \"Additive\"");
    }
  }
  // With an empty path the sprite is left unset, and the built-in spot is drawn.
  if (const std::string path = f.ResourcePath("sprite"); !path.empty()) r.sprite = Resources::Load<Sprite>(path);
}

}  // namespace

void RegisterRenderComponents() {
  ComponentRegistry::Register<Camera>("Camera", ReadCamera);
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer", ReadMeshRenderer);
  ComponentRegistry::Register<ParticleSystemRenderer>("ParticleSystemRenderer", ReadParticleSystemRenderer);
  RegisterBlobShadow();
}

}  // namespace engine
