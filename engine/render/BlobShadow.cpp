#include "engine/render/BlobShadow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace engine {

namespace {

constexpr float kDefaultOpacity = 0.5f;
constexpr float kDefaultFadeHeight = 4.0f;
constexpr float kDefaultMaxDistance = 20.0f;
// A renderer's blob reaches a little past its footprint, so that it shows around the shape.
constexpr float kFootprintSpread = 1.3f;

// One receiving sub-mesh, with what a downward ray needs.
struct Receiver {
  const MeshRenderer* renderer;
  PrimitiveType shape;
  glm::mat4 model;
  glm::mat4 inverse;
};

struct Hit {
  float distance;
  glm::vec3 normal;
};

// A ray against the box [lo, hi] in the receiver's local space (slab method). Only entries in
// front of the origin count: a ray that starts inside the box does not hit it.
std::optional<Hit> RayBox(const Receiver& r, glm::vec3 origin, glm::vec3 direction, glm::vec3 lo, glm::vec3 hi) {
  const glm::vec3 o = r.inverse * glm::vec4(origin, 1.0f);
  const glm::vec3 d = r.inverse * glm::vec4(direction, 0.0f);
  float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-9f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
      continue;
    }
    float t0 = (lo[i] - o[i]) / d[i], t1 = (hi[i] - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    // A ray going down the axis enters through the high face, whose normal points up it (this
    // also holds for a plane, whose two faces coincide).
    const float s = d[i] < 0.0f ? 1.0f : -1.0f;
    if (t0 > enter) {
      enter = t0;
      axis = i;
      sign = s;
    }
    leave = std::min(leave, t1);
  }
  if (axis < 0 || enter > leave || enter < 0.0f) return std::nullopt;
  glm::vec3 localNormal(0.0f);
  localNormal[axis] = sign;
  const glm::vec3 normal = glm::normalize(glm::transpose(glm::mat3(r.inverse)) * localNormal);
  return Hit{enter, normal};
}

// Möller–Trumbore against the renderer's own triangles, in local space (either side faces).
std::optional<Hit> RayMesh(const Receiver& r, glm::vec3 origin, glm::vec3 direction) {
  const glm::vec3 o = r.inverse * glm::vec4(origin, 1.0f);
  const glm::vec3 d = r.inverse * glm::vec4(direction, 0.0f);
  const auto& v = r.renderer->vertices();
  const auto& tri = r.renderer->triangles();
  std::optional<Hit> best;
  for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
    const glm::vec3 a = v[static_cast<std::size_t>(tri[i])], b = v[static_cast<std::size_t>(tri[i + 1])],
                    c = v[static_cast<std::size_t>(tri[i + 2])];
    const glm::vec3 e1 = b - a, e2 = c - a, p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-12f) continue;
    const glm::vec3 s = o - a;
    const float u = glm::dot(s, p) / det;
    if (u < 0.0f || u > 1.0f) continue;
    const glm::vec3 q = glm::cross(s, e1);
    const float w = glm::dot(d, q) / det;
    if (w < 0.0f || u + w > 1.0f) continue;
    const float t = glm::dot(e2, q) / det;
    if (t < 0.0f || (best && t >= best->distance)) continue;
    glm::vec3 normal = glm::normalize(glm::transpose(glm::mat3(r.inverse)) * glm::cross(e1, e2));
    if (normal.y < 0.0f) normal = -normal;  // the side the ray comes from
    best = Hit{t, normal};
  }
  return best;
}

std::optional<Hit> Cast(const Receiver& r, glm::vec3 origin, glm::vec3 direction) {
  switch (r.shape) {
    case PrimitiveType::Cube:
    case PrimitiveType::Cylinder: return RayBox(r, origin, direction, glm::vec3(-0.5f), glm::vec3(0.5f));
    case PrimitiveType::Plane: return RayBox(r, origin, direction, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f});
    case PrimitiveType::Mesh: return RayMesh(r, origin, direction);
    case PrimitiveType::Sphere:
    case PrimitiveType::Capsule: break;
  }
  return std::nullopt;
}

bool IsWithin(const Transform& t, const GameObject& root) {
  for (const Transform* at = &t; at; at = at->parent())
    if (&at->gameObject() == &root) return true;
  return false;
}

struct Caster {
  glm::vec3 origin;     // where the downward search starts
  float baseY;          // the height is measured from here
  glm::vec3 forward;    // in world space
  glm::vec2 size;
  float opacity, fadeHeight, maxDistance;
  const GameObject* ownTree;  // its own shapes: they receive none of its blob
};

// The world box around every sub-mesh of a renderer: its footprint and its bottom.
void RendererBounds(const MeshRenderer& r, glm::vec3& lo, glm::vec3& hi) {
  lo = glm::vec3(std::numeric_limits<float>::infinity());
  hi = -lo;
  const glm::mat4 world = r.transform().localToWorldMatrix();
  for (int i = 0; i < r.subMeshCount(); ++i) {
    glm::mat4 m = world * r.ShapeMatrix(i);
    glm::vec3 boxLo(-0.5f), boxHi(0.5f);
    if (r.SubMesh(i).shape == PrimitiveType::Mesh) {
      if (r.vertices().empty()) continue;
      boxLo = glm::vec3(std::numeric_limits<float>::infinity());
      boxHi = -boxLo;
      for (const glm::vec3& v : r.vertices()) {
        boxLo = glm::min(boxLo, v);
        boxHi = glm::max(boxHi, v);
      }
    } else if (r.SubMesh(i).shape == PrimitiveType::Capsule) {
      boxLo.y = -0.5f * CapsuleProportion(r.SubMesh(i).size);  // built at diameter 1
      boxHi.y = -boxLo.y;
    }
    for (int c = 0; c < 8; ++c) {
      const glm::vec3 corner((c & 1) ? boxHi.x : boxLo.x, (c & 2) ? boxHi.y : boxLo.y, (c & 4) ? boxHi.z : boxLo.z);
      const glm::vec3 p = m * glm::vec4(corner, 1.0f);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
}

glm::vec3 Forward(const Transform& t) {
  glm::vec3 f = t.rotation() * glm::vec3(0, 0, 1);
  f.y = 0.0f;
  return glm::dot(f, f) > 1e-6f ? glm::normalize(f) : glm::vec3(0, 0, 1);
}

}  // namespace

struct ShadowBlobCollector::Lists {
  std::vector<BlobShadow*> shadows;
  std::vector<MeshRenderer*> renderers;
  std::vector<Caster> casters;
  std::vector<Receiver> receivers;
  std::vector<ShadowBlob> blobs;
};

ShadowBlobCollector::ShadowBlobCollector() : lists_(std::make_unique<Lists>()) {}
ShadowBlobCollector::~ShadowBlobCollector() = default;

std::vector<ShadowBlob> CollectShadowBlobs() {
  ShadowBlobCollector collector;
  return collector.Collect();
}

const std::vector<ShadowBlob>& ShadowBlobCollector::Collect() {
  std::vector<Caster>& casters = lists_->casters;
  std::vector<Receiver>& receivers = lists_->receivers;
  std::vector<ShadowBlob>& blobs = lists_->blobs;
  casters.clear();
  receivers.clear();
  blobs.clear();
  FindObjectsOfType(lists_->shadows);
  FindObjectsOfType(lists_->renderers);
  for (const BlobShadow* s : lists_->shadows) {
    if (!s->enabled() || s->opacity <= 0.0f) continue;
    const Transform& t = s->transform();
    const glm::vec3 scale = t.lossyScale();
    const glm::vec3 at = t.position();
    casters.push_back({at + glm::vec3(0, s->startHeight, 0), at.y, Forward(t),
                       s->size * glm::vec2(std::abs(scale.x), std::abs(scale.z)), s->opacity, s->fadeHeight,
                       s->maxDistance, &s->gameObject()});
  }
  for (const MeshRenderer* r : lists_->renderers) {
    if (!r->enabled()) continue;
    if (r->castShadows) {
      glm::vec3 lo, hi;
      RendererBounds(*r, lo, hi);
      if (lo.x <= hi.x) {
        const glm::vec3 middle = (lo + hi) * 0.5f;
        // Search from the middle (its own shapes are skipped), so that a shape sunk a little
        // into the ground still finds it.
        casters.push_back({middle, lo.y, {0, 0, 1}, glm::vec2(hi.x - lo.x, hi.z - lo.z) * kFootprintSpread,
                           kDefaultOpacity, kDefaultFadeHeight, kDefaultMaxDistance, &r->gameObject()});
      }
    }
    if (!r->receiveShadows) continue;
    const glm::mat4 world = r->transform().localToWorldMatrix();
    for (int i = 0; i < r->subMeshCount(); ++i) {
      const PrimitiveType shape = r->SubMesh(i).shape;
      if (shape == PrimitiveType::Sphere || shape == PrimitiveType::Capsule) continue;
      if (r->MaterialFor(i).color.a < 1.0f) continue;  // only opaque surfaces hold a blob
      const glm::mat4 model = world * r->ShapeMatrix(i);
      if (std::abs(glm::determinant(glm::mat3(model))) < 1e-12f) continue;
      receivers.push_back({r, shape, model, glm::inverse(model)});
    }
  }

  const glm::vec3 down(0, -1, 0);
  for (const Caster& c : casters) {
    std::optional<Hit> nearest;
    for (const Receiver& r : receivers) {
      if (IsWithin(r.renderer->transform(), *c.ownTree)) continue;
      const std::optional<Hit> hit = Cast(r, c.origin, down);
      if (hit && hit->distance <= c.maxDistance && (!nearest || hit->distance < nearest->distance)) nearest = hit;
    }
    if (!nearest) continue;
    const glm::vec3 point = c.origin + down * nearest->distance;
    const float height = std::max(0.0f, c.baseY - point.y);
    const float fade = c.fadeHeight > 0.0f ? std::clamp(1.0f - height / c.fadeHeight, 0.0f, 1.0f) : 1.0f;
    const float alpha = std::clamp(c.opacity, 0.0f, 1.0f) * fade;
    if (alpha <= 0.0f) continue;
    // The length axis: the caster's forward laid into the surface.
    glm::vec3 forward = c.forward - nearest->normal * glm::dot(c.forward, nearest->normal);
    if (glm::dot(forward, forward) < 1e-6f) forward = glm::cross(nearest->normal, glm::vec3(1, 0, 0));
    blobs.push_back({point, nearest->normal, glm::normalize(forward), c.size, alpha});
  }
  return blobs;
}

void RegisterBlobShadow() {
  ComponentRegistry::Register<BlobShadow>("BlobShadow", [](BlobShadow& s, const FieldReader& f) {
    f.Get("size", s.size);
    f.Get("opacity", s.opacity);
    f.Get("fadeHeight", s.fadeHeight);
    f.Get("startHeight", s.startHeight);
    f.Get("maxDistance", s.maxDistance);
    if (s.size.x < 0.0f || s.size.y < 0.0f) f.Fail("size", "must not be negative");
    if (!(s.opacity >= 0.0f && s.opacity <= 1.0f)) f.Fail("opacity", "must lie between 0 and 1");
    if (s.maxDistance < 0.0f) f.Fail("maxDistance", "must not be negative");
  });
}

}  // namespace engine
