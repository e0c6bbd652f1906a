/*
 * Fills navigation components from their serialized fields. RegisterNavComponents ties each
 * component type to a reader, which copies fields into the component and reports a bad value
 * through Fail under that field's name. Values already in the component serve as defaults, so a
 * reader changes just what the data gives. The readers build no mesh and start no path themselves.
 */
#include "engine/nav/NavComponents.h"

#include "engine/core/Template.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSourceShape.h"
#include "engine/nav/NavMeshSurface.h"

#include <map>
#include <string>

namespace engine {

namespace {

float NonNegative(const FieldReader& f, const char* name, float fallback) {
  float value = fallback;
  f.Get(name, value);
  // Written as a negated comparison so that NaN is rejected too; a plain value < 0 would let it
  // through. Zero passes.
  if (!(value >= 0.0f)) f.Fail(name, "must not be negative");
  return value;
}

void ReadAgent(NavMeshAgent& a, const FieldReader& f) {
  a.speed = NonNegative(f, "speed", a.speed);
  f.Get("angularSpeed", a.angularSpeed);
  a.acceleration = NonNegative(f, "acceleration", a.acceleration);
  a.stoppingDistance = NonNegative(f, "stoppingDistance", a.stoppingDistance);
  f.Get("autoBraking", a.autoBraking);
  a.radius = NonNegative(f, "radius", a.radius);
  a.height = NonNegative(f, "height", a.height);
  f.Get("baseOffset", a.baseOffset);
  f.Get("areaMask", a.areaMask);
  f.Get("updateRotation", a.updateRotation);
  if (f.Has("obstacleAvoidanceType")) {
    static const std::map<std::string, ObstacleAvoidanceType> kTypes = {
        {"NoObstacleAvoidance", ObstacleAvoidanceType::NoObstacleAvoidance},
        {"LowQualityObstacleAvoidance", ObstacleAvoidanceType::LowQualityObstacleAvoidance},
        {"MedQualityObstacleAvoidance", ObstacleAvoidanceType::MedQualityObstacleAvoidance},
        {"GoodQualityObstacleAvoidance", ObstacleAvoidanceType::GoodQualityObstacleAvoidance},
        {"HighQualityObstacleAvoidance", ObstacleAvoidanceType::HighQualityObstacleAvoidance}};
    std::string name;
    f.Get("obstacleAvoidanceType", name);
    const auto it = kTypes.find(name);
    // Names must match exactly, including case. The lookup below dereferences the iterator, so
    // this relies on Fail not returning.
    if (it == kTypes.end())
      f.Fail("obstacleAvoidanceType", "unknown type '" + name + "' (NoObstacleAvoidance, LowQualityObstacleAvoidance, "
                                      "MedQualityObstacleAvoidance, GoodQualityObstacleAvoidance, HighQualityObstacleAvoidance)");
    a.obstacleAvoidanceType = it->second;
  }
  // The range check sits inside the Has test, so it judges a priority from the data and not the
  // component's own default. Both 0 and 99 are accepted.
  if (f.Has("avoidancePriority")) {
    f.Get("avoidancePriority", a.avoidancePriority);
    if (a.avoidancePriority < 0 || a.avoidancePriority > 99) f.Fail("avoidancePriority", "must be 0..99");
  }
  f.Get("isStopped", a.isStopped);
  // This goes through a setter, called only when the field is present; an absent field leaves the
  // agent's state alone instead of forcing true.
  if (f.Has("updatePosition")) {
    bool value = true;
    f.Get("updatePosition", value);
    a.SetUpdatePosition(value);
  }
  // Comes last, so that by the time the agent is switched on or off its speed, size and other
  // settings are already in place.
  if (f.Has("enabled")) {
    bool value = true;
    f.Get("enabled", value);
    a.SetEnabled(value);
  }
}

void ReadSurface(NavMeshSurface& s, const FieldReader& f) {
  NavMeshBuildSettings& b = s.settings;
  b.agentRadius = NonNegative(f, "agentRadius", b.agentRadius);
  b.agentHeight = NonNegative(f, "agentHeight", b.agentHeight);
  b.agentClimb = NonNegative(f, "agentClimb", b.agentClimb);
  b.agentSlope = NonNegative(f, "agentSlope", b.agentSlope);
  b.cellSize = NonNegative(f, "cellSize", b.cellSize);
  b.cellHeight = NonNegative(f, "cellHeight", b.cellHeight);
  b.minRegionArea = NonNegative(f, "minRegionArea", b.minRegionArea);
  f.Get("buildOnStart", s.buildOnStart);
  f.Get("bakedMesh", s.bakedMesh);
}

// Accepts an area either by name or by number. The caller must have checked that the field exists,
// because at() throws on a missing key.
int ReadArea(const FieldReader& f) {
  static const std::map<std::string, int> kNames = {
      {"Walkable", NavMeshAreas::Walkable}, {"Not Walkable", NavMeshAreas::NotWalkable}, {"Jump", NavMeshAreas::Jump}};
  const nlohmann::json& raw = f.Raw().at("area");
  if (raw.is_string()) {
    auto it = kNames.find(raw.get<std::string>());
    if (it == kNames.end()) f.Fail("area", "unknown area name (Walkable, Not Walkable, Jump)");
    return it->second;
  }
  int area = 0;
  f.Get("area", area);
  if (area < 0 || area >= NavMeshAreas::Count) f.Fail("area", "must lie in 0..15");
  return area;
}

void ReadShape(NavMeshSourceShape& s, const FieldReader& f) {
  static const std::map<std::string, NavMeshSourceShape::Shape> kShapes = {
      {"Box", NavMeshSourceShape::Shape::Box},
      {"Quad", NavMeshSourceShape::Shape::Quad},
      {"Mesh", NavMeshSourceShape::Shape::Mesh}};
  if (f.Has("shape")) {
    std::string name;
    f.Get("shape", name);
    auto it = kShapes.find(name);
    if (it == kShapes.end()) f.Fail("shape", "unknown shape '" + name + "' (Box, Quad, Mesh)");
    s.shape = it->second;
  }
  f.Get("center", s.center);
  f.Get("size", s.size);
  // Checked even when the data gives no size, and a NaN in one of the axes fails as well. A zero
  // extent is allowed, so flat shapes pass.
  if (!(s.size.x >= 0.0f && s.size.y >= 0.0f && s.size.z >= 0.0f)) f.Fail("size", "must not be negative");
  f.Get("vertices", s.vertices);
  f.Get("triangles", s.triangles);
  // Both triangle checks apply whatever the shape is, and need the vertices read first. With 4
  // vertices the valid indices are 0 to 3: {0, 1, 2, 0, 2, 3} passes as two triangles, {0, 1, 2,
  // 0} fails the count, and {0, 1, 4} fails on index 4. The negative test comes before the cast to
  // an unsigned type.
  if (s.triangles.size() % 3 != 0) f.Fail("triangles", "needs three indices per triangle");
  for (int index : s.triangles)
    if (index < 0 || static_cast<std::size_t>(index) >= s.vertices.size())
      f.Fail("triangles", "index " + std::to_string(index) + " names no vertex");
  if (f.Has("area")) s.area = ReadArea(f);
}

}  // namespace

void RegisterNavComponents() {
  ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent", ReadAgent);
  ComponentRegistry::Register<NavMeshSurface>("NavMeshSurface", ReadSurface);
  ComponentRegistry::Register<NavMeshSourceShape>("NavMeshSourceShape", ReadShape);
}

}  // namespace engine
