/*
 * Turns the JSON-like fields of a physics component into setter calls, and registers one reader
 * function per component type. The registry is handed each reader under its type name; a reader
 * tests which fields are present, checks ranges where they matter and passes the values on. The
 * four collider readers first run a shared step for the common flags, then read their own shape.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// An absent field means no call to apply, so the component keeps the value it already had.
template <class T, class Apply>
void Read(const FieldReader& f, const char* name, Apply apply) {
  if (!f.Has(name)) return;
  T value{};
  f.Get(name, value);
  apply(value);
}

// Does not test for presence, so callers check Has first.
float NonNegative(const FieldReader& f, const char* name) {
  float value = 0.0f;
  f.Get(name, value);
  // Written as a negated >= so that NaN fails too: NaN >= 0 is false, while a plain value < 0
  // would let it through. Zero passes.
  if (!(value >= 0.0f)) f.Fail(name, "must not be negative");
  return value;
}

void ReadCollider(Collider& c, const FieldReader& f) {
  Read<bool>(f, "isTrigger", [&](bool v) { c.SetIsTrigger(v); });
  Read<bool>(f, "enabled", [&](bool v) { c.SetEnabled(v); });
}

void ReadRigidbody(Rigidbody& b, const FieldReader& f) {
  if (f.Has("mass")) {
    float mass = 0.0f;
    f.Get("mass", mass);
    // Zero is refused as well, since Bullet treats a body of mass 0 as immovable.
    if (!(mass > 0.0f)) f.Fail("mass", "must be positive");
    b.SetMass(mass);
  }
  Read<bool>(f, "isKinematic", [&](bool v) { b.SetIsKinematic(v); });
  Read<bool>(f, "useGravity", [&](bool v) { b.SetUseGravity(v); });
  Read<bool>(f, "freezeRotation", [&](bool v) { b.SetFreezeRotation(v); });
  if (f.Has("drag")) b.SetDrag(NonNegative(f, "drag"));
  if (f.Has("angularDrag")) b.SetAngularDrag(NonNegative(f, "angularDrag"));
  // A limit of 0 is accepted and stops all spin, because WriteBack scales the angular velocity by
  // limit / speed.
  if (f.Has("maxAngularVelocity")) b.SetMaxAngularVelocity(NonNegative(f, "maxAngularVelocity"));
}

void ReadBox(BoxCollider& c, const FieldReader& f) {
  ReadCollider(c, f);
  Read<glm::vec3>(f, "center", [&](const glm::vec3& v) { c.SetCenter(v); });
  Read<glm::vec3>(f, "size", [&](const glm::vec3& v) {
    // Each axis is tested by itself: [1, 0, 1] passes, [1, -1, 1] fails.
    if (!(v.x >= 0.0f && v.y >= 0.0f && v.z >= 0.0f)) f.Fail("size", "must not be negative");
    c.SetSize(v);
  });
}

void ReadSphere(SphereCollider& c, const FieldReader& f) {
  ReadCollider(c, f);
  Read<glm::vec3>(f, "center", [&](const glm::vec3& v) { c.SetCenter(v); });
  if (f.Has("radius")) c.SetRadius(NonNegative(f, "radius"));
}

void ReadCapsule(CapsuleCollider& c, const FieldReader& f) {
  ReadCollider(c, f);
  Read<glm::vec3>(f, "center", [&](const glm::vec3& v) { c.SetCenter(v); });
  if (f.Has("radius")) c.SetRadius(NonNegative(f, "radius"));
  if (f.Has("height")) c.SetHeight(NonNegative(f, "height"));
  Read<int>(f, "direction", [&](int axis) {
    if (axis < 0 || axis > 2) f.Fail("direction", "must be 0 (X), 1 (Y) or 2 (Z)");
    c.SetDirection(axis);
  });
}

void ReadMesh(MeshCollider& c, const FieldReader& f) {
  ReadCollider(c, f);
  // Handled before the explicit mesh, so when both are given SetMesh is called last.
  if (f.Has("quad")) {
    glm::vec2 size{0.0f};
    f.Get("quad", size);
    if (!(size.x >= 0.0f && size.y >= 0.0f)) f.Fail("quad", "must not be negative");
    c.SetQuad(size.x, size.y);
  }
  // Either field alone enters here, leaving SetMesh to judge the two lists together.
  if (f.Has("vertices") || f.Has("triangles")) {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    f.Get("vertices", vertices);
    f.Get("triangles", triangles);
    if (!c.SetMesh(std::move(vertices), std::move(triangles)))
      f.Fail("triangles", "needs three indices per triangle, each naming one of the vertices");
  }
}

}  // namespace

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<Rigidbody>("Rigidbody", ReadRigidbody);
  ComponentRegistry::Register<BoxCollider>("BoxCollider", ReadBox);
  ComponentRegistry::Register<SphereCollider>("SphereCollider", ReadSphere);
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider", ReadCapsule);
  ComponentRegistry::Register<MeshCollider>("MeshCollider", ReadMesh);
  // The name is looked up when the resolver is called, not during registration.
  ComponentRegistry::SetLayerResolver([](const std::string& name) { return LayerMask::NameToLayer(name); });
}

}  // namespace engine
