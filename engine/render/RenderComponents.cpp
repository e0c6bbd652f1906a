#include "engine/render/RenderComponents.h"

#include "engine/core/Camera.h"
#include "engine/core/Template.h"
#include "engine/render/MeshRenderer.h"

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
  if (!(c.fieldOfView > 0.0f && c.fieldOfView < 180.0f)) f.Fail("fieldOfView", "must lie between 0 and 180 degrees");
  if (!(c.nearClipPlane > 0.0f && c.farClipPlane > c.nearClipPlane))
    f.Fail("farClipPlane", "the clip planes need 0 < near < far");
}

void ReadMeshRenderer(MeshRenderer& r, const FieldReader& f) {
  static constexpr std::array<std::pair<std::string_view, PrimitiveType>, 6> kShapes{{
      {"Cube", PrimitiveType::Cube},
      {"Sphere", PrimitiveType::Sphere},
      {"Capsule", PrimitiveType::Capsule},
      {"Cylinder", PrimitiveType::Cylinder},
      {"Plane", PrimitiveType::Plane},
      {"Mesh", PrimitiveType::Mesh},
  }};
  if (f.Has("shape")) {
    std::string name;
    f.Get("shape", name);
    bool known = false;
    for (const auto& [text, shape] : kShapes)
      if (text == name) {
        r.shape = shape;
        known = true;
      }
    if (!known) f.Fail("shape", "unknown shape '" + name + "' (Cube, Sphere, Capsule, Cylinder, Plane or Mesh)");
  }
  f.Get("size", r.size);
  f.Get("center", r.center);
  f.Get("color", r.color);
  if (f.Has("vertices") || f.Has("triangles")) {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    f.Get("vertices", vertices);
    f.Get("triangles", triangles);
    if (!r.SetMesh(std::move(vertices), std::move(triangles)))
      f.Fail("triangles", "needs three indices per triangle, each naming one of the vertices");
  }
}

}  // namespace

void RegisterRenderComponents() {
  ComponentRegistry::Register<Camera>("Camera", ReadCamera);
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer", ReadMeshRenderer);
}

}  // namespace engine
