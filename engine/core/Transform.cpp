/*
 * Derives world poses from local ones on demand, converts between Euler angles and quaternions,
 * and edits the object tree. Pose setters store local values and call PoseChanged, which marks the
 * subtree stale; world getters bring the parent chain up to date before they read. Setters of
 * world values first convert them through the parent. A GameObject is owned by its parent's child
 * list or by the scene's root list, so reparenting moves that ownership from one list to another.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

namespace {

constexpr float kEulerTolerance = 0.0057f;  // degrees: read-back noise around 0 stays at 0

// fmod keeps the sign, so -450 becomes -90 and then 270, while a noisy -0.003 becomes 0 instead of
// 359.997.
float WrapDegrees(float v) {
  v = std::fmod(v, 360.0f);
  if (v < -kEulerTolerance) v += 360.0f;
  else if (v < 0.0f) v = 0.0f;
  if (v >= 360.0f) v -= 360.0f;
  return v;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  // R = Ry * Rx * Rz; element (row, col) of glm's column-major matrix is m[col][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto R = [&](int row, int col) { return m[col][row]; };
  // Element (1, 2) is minus the sine of the pitch. Rounding can push it just past 1, where asin
  // would return NaN, hence the clamp.
  const float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {  // looking straight up or down: roll folds into yaw
    // With the cosine of the pitch near 0, the elements used above vanish and yaw and roll turn
    // about the same axis. At pitch 90, yaw 50 and roll 20 read back as yaw 30 and roll 0, which
    // is the same rotation.
    y = std::atan2(-R(2, 0), R(0, 0));
    z = 0.0f;
  }
  const glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  return {WrapDegrees(deg.x), WrapDegrees(deg.y), WrapDegrees(deg.z)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  // A zero direction can't be normalized, so it gives the identity rotation.
  if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = glm::normalize(forward);
  glm::vec3 u = up;
  // An up parallel to forward makes the cross product zero and leaves no right axis. World up
  // replaces it, or -Z when forward is itself nearly vertical.
  if (glm::length(glm::cross(u, f)) < 1e-6f) u = std::abs(f.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, -1);
  // Columns: right = up x forward, up' = forward x right, forward (a left-handed basis with +Z forward).
  const glm::vec3 r = glm::normalize(glm::cross(u, f));
  const glm::vec3 u2 = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u2, f)));
}

Transform::~Transform() = default;

void Transform::MarkWorldStale() {
  // Stopping here is valid because RefreshWorld refreshes the parent before the child, so a fresh
  // object never sits below a stale one.
  if (worldStale_) return;
  worldStale_ = true;
  inverseStale_ = true;
  for (const auto& child : children_)
    if (Transform* t = child->transform_) t->MarkWorldStale();  // a child being made has none yet
}

void Transform::RefreshWorld() const {
  if (!worldStale_) return;
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
  if (parent_) {
    // Recurses up to the nearest fresh ancestor or the root; the parent's cached values must be
    // current before they are multiplied in.
    parent_->RefreshWorld();
    worldMatrix_ = parent_->worldMatrix_ * local;
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    // Scales multiply per axis and ignore rotation, so below a rotated, unevenly scaled parent
    // this only approximates the scale in the matrix.
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    worldMatrix_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldStale_ = false;
  inverseStale_ = true;
}

const glm::mat4& Transform::localToWorldMatrix() const {
  RefreshWorld();
  return worldMatrix_;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
  RefreshWorld();
  // The inverse has its own flag, so reads that need only the forward matrix don't pay for
  // inverting it.
  if (inverseStale_) {
    worldInverse_ = glm::inverse(worldMatrix_);
    inverseStale_ = false;
  }
  return worldInverse_;
}

glm::vec3 Transform::position() const {
  // Needs only the parent's matrix, so reading a position leaves this object's own cache
  // untouched.
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  RefreshWorld();
  return worldRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
  // World rotation is parent times local, so the parent's inverse goes on the left: below a parent
  // yawed 90, a world yaw of 120 is stored as a local yaw of 30.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  PoseChanged();
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation_ = EulerToQuat(degrees);
  PoseChanged();
}

glm::vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  RefreshWorld();
  return worldScale_;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
void Transform::SetForward(const glm::vec3& direction) { SetRotation(LookRotation(direction)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Directions are only rotated; scale and translation play no part, so the length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}

void Transform::LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp) {
  const glm::vec3 dir = worldPosition - position();
  // A target at this object's own position gives no direction, so the current rotation stays.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) { LookAt(target.position(), worldUp); }

void Transform::Rotate(const glm::vec3& eulerDegrees, bool relativeToSelf) {
  const glm::quat delta = EulerToQuat(eulerDegrees);
  if (relativeToSelf) {
    // Multiplying on the right turns about the object's own axes; the other branch multiplies on
    // the left, which turns about the world axes.
    localRotation_ = glm::normalize(localRotation_ * delta);
    PoseChanged();
  } else {
    SetRotation(delta * rotation());
  }
}

void Transform::Translate(const glm::vec3& delta, bool relativeToSelf) {
  // The delta is in world units even when relative to self: (0, 0, 2) moves 2 units along forward
  // whatever the scale.
  SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &children_[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : gameObject().scene()->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &gameObject()) return static_cast<int>(i);
  // The object is in neither list; SetSiblingIndex then does nothing.
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : gameObject().scene()->roots_;
  const int current = GetSiblingIndex();
  if (current < 0) return;
  auto self = std::move(list[static_cast<std::size_t>(current)]);
  list.erase(list.begin() + current);
  // The index counts positions after the removal: moving A to 2 in A B C D leaves B C D, then
  // gives B C A D. SetAsLastSibling passes the full size, 4, which is clamped to 3 here.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, std::move(self));
  revision::HierarchyChanged();
}

void Transform::SetAsLastSibling() {
  const auto& list = parent_ ? parent_->children_ : gameObject().scene()->roots_;
  SetSiblingIndex(static_cast<int>(list.size()));
}

// An empty path returns this transform. At each level the first child with the name is taken and
// there is no backtracking, so a second "Body" is not searched when the first has no "Head".
Transform* Transform::Find(std::string_view path) const {
  const Transform* node = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& child : node->children_)
      if (child->name == part) {
        next = &child->transform();
        break;
      }
    if (!next) return nullptr;
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(node);
}

// A transform counts as a child of itself, which is how SetParent also refuses to parent an object
// to itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

namespace {

// Depth first: an object's own components come before those of its children.
void CollectComponents(GameObject& go, std::vector<Ref<Component>>& out) {
  for (const auto& c : go.components()) out.emplace_back(c.get());
  for (int i = 0; i < go.transform().childCount(); ++i) CollectComponents(go.transform().GetChild(i)->gameObject(), out);
}

// Every component of the moved subtree hears of it; a handler may destroy or reparent others,
// so the list is taken first and read through Refs.
void NotifyParentChanged(GameObject& moved) {
  std::vector<Ref<Component>> listeners;
  CollectComponents(moved, listeners);
  for (const Ref<Component>& listener : listeners) {
    Component* c = listener.get();
    // An earlier handler may have destroyed this component.
    if (!c) continue;
    // Caught per listener, so one that throws doesn't keep the rest from being told.
    try {
      c->OnTransformParentChanged();
    } catch (const std::exception& e) {
      Log::Error("OnTransformParentChanged of '" + c->gameObject().name + "' threw: " + e.what());
    }
  }
}

}  // namespace

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Error("SetParent: '" + gameObject().name + "' cannot become a child of its own descendant");
    return;
  }
  // Read before parent_ changes, because all three are derived from the current parent.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();

  GameObject& self = gameObject();
  Scene* oldScene = self.scene();
  std::unique_ptr<GameObject> owned;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &self; });
    // Ownership is taken out before the erase; erasing a slot that still owned the object would
    // destroy it in mid-move.
    owned = std::move(*it);
    siblings.erase(it);
  } else {
    owned = oldScene->TakeRoot(&self);
  }

  parent_ = newParent;
  revision::HierarchyChanged();
  // Must follow the change of parent_: the local pose is the same, but the cached world pose came
  // from the old parent.
  PoseChanged();
  if (newParent) {
    newParent->children_.push_back(std::move(owned));
    self.SetScene(newParent->gameObject().scene());
  } else {
    oldScene->AddRoot(std::move(owned));
  }

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // A world scale of 2 below a parent scale of 4 becomes 0.5 locally. On an axis where the
    // parent's scale is 0 no division is possible, so the world value is stored as it is.
    SetLocalScale(glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                            parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                            parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
  }
  // A scene root has no parent to switch it off, so it is treated as being under an active one.
  self.RefreshActive(parent_ ? parent_->gameObject().activeInHierarchy() : true);
  // Comes last, so handlers see the new parent, pose and active state.
  NotifyParentChanged(self);
}

}  // namespace engine
