// How agents keep apart, once per frame after every agent has stepped along its path:
//
//   1. Sidestep: an agent that walks looks ahead along its velocity; an agent standing or coming
//      in its way within reach makes it step aside (away from that agent, to its right when the
//      other is dead ahead), so two agents meeting head-on pass each other.
//   2. Push apart: agents closer than the sum of their radii are pushed apart along the line
//      between them, a few passes so that crowds settle; the less important one gives way.
//   3. Rings: which agents stand (see NavMeshAgent::State::settledRing), for the next step.
//
// Moves go through each agent's path corridor, so nobody is pushed off the mesh or through a
// wall. Each agent's neighbours (everyone within reach of any of the three rules) are found
// once per frame through a grid of cells as wide as that reach.
#include "engine/nav/NavAgentSystem.h"
#include "engine/nav/NavAvoidance.h"
#include "engine/nav/NavMeshAgentState.h"
#include "engine/nav/NavMeshData.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::nav {

namespace {

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

// Seconds of travel an agent looks ahead for agents in its way.
constexpr float kLookAheadTime = 0.6f;
// Gap (as a share of the two radii) within which two agents count as touching for the rings.
constexpr float kTouchSlack = 0.1f;
// Beyond its stopping distance, how far from the end an agent still counts as there.
constexpr float kArrivalSlack = 0.05f;
// Rings grow one per step from an agent at its end; a ring this far out has lost its root (the
// agents only hold each other) and walks again.
constexpr int kMaxRing = 24;
// A pack that closes in on its point from all sides may leave nobody on the point itself: an
// agent pressing into others bound there that gets no nearer than this for kStallTime stands.
constexpr float kStallProgress = 0.02f;
constexpr float kStallTime = 0.4f;
constexpr int kPushPasses = 3;

bool HeightsOverlap(const AvoidanceBody& a, const AvoidanceBody& b) {
  return std::abs(a.pos.y - b.pos.y) < 0.5f * (a.height + b.height);
}

// Share of a push that `a` takes against `b`: an agent gives way only to agents at least as
// important as itself (same or lower priority number); agents that do not avoid never move.
// Between equals a walker gives way to one that has settled in a ring, so the ring keeps its
// shape while newcomers join it; otherwise each takes half.
float ShareOf(const AvoidanceBody& a, const AvoidanceBody& b) {
  const bool aYields = a.avoids && (!b.avoids || b.priority <= a.priority);
  const bool bYields = b.avoids && (!a.avoids || a.priority <= b.priority);
  if (aYields && bYields) {
    if (a.settled != b.settled) return a.settled ? 0.0f : 1.0f;
    return 0.5f;
  }
  return aYields ? 1.0f : 0.0f;
}

bool SameDestination(const AvoidanceBody& a, const AvoidanceBody& b) {
  return b.state->hasPath && glm::distance(a.state->destination, b.state->destination) <= a.radius + b.radius;
}

// Everyone within `range` (flat distance) of each body, through a grid of `range`-wide cells.
void FindNeighbours(const std::vector<AvoidanceBody>& bodies, float range, std::vector<std::pair<long long, int>>& cells,
                    Neighbours& out);

// Step 1 for one walking agent: the sideways move that keeps it clear of what stands ahead.
glm::vec2 Sidestep(const AvoidanceBody& self, int index, const std::vector<AvoidanceBody>& bodies, const Neighbours& near, float dt) {
  const glm::vec2 velocity = Flat(self.state->velocity);
  const float speed = glm::length(velocity);
  if (speed < 1e-3f) return glm::vec2(0.0f);
  const glm::vec2 forward = velocity / speed;
  const glm::vec2 right(forward.y, -forward.x);
  const float reach = speed * kLookAheadTime;
  float best = 0.0f;  // signed sideways move, the most urgent wins
  float bestUrgency = 0.0f;
  near.ForEach(index, [&](int j) {
    const AvoidanceBody& other = bodies[static_cast<std::size_t>(j)];
    if (!HeightsOverlap(self, other) || ShareOf(self, other) == 0.0f) return;
    // The crowd it is joining is no obstacle to go round: it stands against it instead.
    if (!other.walking && SameDestination(self, other)) return;
    const glm::vec2 offset = Flat(other.pos) - Flat(self.pos);
    const float ahead = glm::dot(offset, forward);
    const float room = self.radius + other.radius;
    if (ahead <= 0.0f || ahead > reach + room) return;
    // One going the same way at least as fast is followed, not avoided.
    if (glm::dot(Flat(other.state->velocity), forward) >= speed * 0.8f) return;
    const float side = glm::dot(offset, right);
    if (std::abs(side) >= room) return;
    const float urgency = 1.0f - ahead / (reach + room);
    if (urgency <= bestUrgency) return;
    bestUrgency = urgency;
    const float away = side > 1e-3f ? -1.0f : 1.0f;  // dead ahead: keep right
    best = away * std::min(room - std::abs(side), speed * dt) * urgency;
  });
  return right * best;
}

// Step 2: pushes the pair apart when they overlap.
void PushApart(AvoidanceBody& a, AvoidanceBody& b, int ia, int ib) {
  if (!HeightsOverlap(a, b)) return;
  const float share = ShareOf(a, b);
  const float shareB = ShareOf(b, a);
  if (share == 0.0f && shareB == 0.0f) return;
  glm::vec2 offset = Flat(b.pos) - Flat(a.pos);
  const float room = a.radius + b.radius;
  float distance = glm::length(offset);
  if (distance >= room) return;
  if (distance < 1e-4f) {
    // On top of each other: a direction fixed by the pair, so replays match.
    const float angle = 2.3999632f * static_cast<float>(ia * 31 + ib);
    offset = glm::vec2(std::cos(angle), std::sin(angle));
    distance = 0.0f;
  } else {
    offset /= distance;
  }
  const float overlap = room - distance;
  const float total = share + shareB;
  a.pos -= glm::vec3(offset.x, 0.0f, offset.y) * (overlap * share / total);
  b.pos += glm::vec3(offset.x, 0.0f, offset.y) * (overlap * shareB / total);
}

// Step 3: the ring of one agent from its neighbours' rings of the last step.
int RingOf(const AvoidanceBody& self, int index, const std::vector<AvoidanceBody>& bodies, const Neighbours& near,
           const std::vector<int>& lastRings, float dt) {
  NavMeshAgent::State& s = *self.state;
  if (!s.hasPath) return -1;
  if (s.endInSight && s.remaining <= self.agent->stoppingDistance + kArrivalSlack) return 0;
  const float myDistance = glm::distance(Flat(self.pos), Flat(s.destination));
  bool inCrowd = false;  // touching an agent bound for the same destination
  int ring = -1;
  near.ForEach(index, [&](int j) {
    const AvoidanceBody& other = bodies[static_cast<std::size_t>(j)];
    if (!HeightsOverlap(self, other) || !SameDestination(self, other)) return;
    const float touch = (self.radius + other.radius) * (1.0f + kTouchSlack);
    if (glm::distance(Flat(self.pos), Flat(other.pos)) > touch) return;
    inCrowd = true;
    const int theirs = lastRings[static_cast<std::size_t>(j)];
    if (theirs < 0 || theirs + 1 > kMaxRing) return;
    if (glm::distance(Flat(other.pos), Flat(s.destination)) > myDistance) return;
    if (ring < 0 || theirs + 1 < ring) ring = theirs + 1;
  });
  if (!inCrowd) {
    s.closestInCrowd = INFINITY;
    s.stalledFor = 0.0f;
    return -1;
  }
  if (ring >= 0) return ring;
  if (s.settledRing == 0) return 0;  // stood in the crowd before: stays while it touches it
  if (s.remaining < s.closestInCrowd - kStallProgress) {
    s.closestInCrowd = s.remaining;
    s.stalledFor = 0.0f;
    return -1;
  }
  s.stalledFor += dt;
  return s.stalledFor >= kStallTime ? 0 : -1;
}

void FindNeighbours(const std::vector<AvoidanceBody>& bodies, float range, std::vector<std::pair<long long, int>>& cells,
                    Neighbours& out) {
  auto cellOf = [range](const glm::vec3& p) {
    return glm::ivec2(static_cast<int>(std::floor(p.x / range)), static_cast<int>(std::floor(p.z / range)));
  };
  auto key = [](glm::ivec2 c) { return (static_cast<long long>(c.x) << 32) ^ static_cast<unsigned>(c.y); };
  cells.clear();
  for (std::size_t i = 0; i < bodies.size(); ++i) cells.emplace_back(key(cellOf(bodies[i].pos)), static_cast<int>(i));
  std::sort(cells.begin(), cells.end());
  out.start.assign(bodies.size() + 1, 0);
  out.list.clear();
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    out.start[i] = static_cast<int>(out.list.size());
    const glm::ivec2 home = cellOf(bodies[i].pos);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dz = -1; dz <= 1; ++dz) {
        const long long k = key(home + glm::ivec2(dx, dz));
        for (auto it = std::lower_bound(cells.begin(), cells.end(), std::pair<long long, int>(k, -1));
             it != cells.end() && it->first == k; ++it) {
          const auto j = static_cast<std::size_t>(it->second);
          if (j == i) continue;
          const glm::vec2 d = Flat(bodies[j].pos) - Flat(bodies[i].pos);
          if (glm::dot(d, d) <= range * range) out.list.push_back(it->second);
        }
      }
  }
  out.start[bodies.size()] = static_cast<int>(out.list.size());
}

}  // namespace

void NavAgentSystem::KeepApart(float dt) {
  const NavMeshData* mesh = mesh_.get();
  if (!mesh) return;
  if (!scratch_) scratch_ = std::make_unique<AvoidanceScratch>();
  std::vector<AvoidanceBody>& bodies = scratch_->bodies;
  bodies.clear();
  bool anyAvoids = false;
  for (NavMeshAgent* agent : agents_) {
    if (!agent || !agent->OnCurrentMesh()) continue;
    anyAvoids = anyAvoids || agent->obstacleAvoidanceType != ObstacleAvoidanceType::NoObstacleAvoidance;
    NavMeshAgent::State& s = *agent->state_;
    const glm::vec3 pos = s.Pos();
    bodies.push_back({agent, &s, pos, pos, agent->radius, agent->height, agent->avoidancePriority,
                      agent->obstacleAvoidanceType != ObstacleAvoidanceType::NoObstacleAvoidance,
                      s.hasPath && s.settledRing < 0 && !agent->isStopped, s.hasPath && s.settledRing >= 0});
  }
  if (!anyAvoids) {
    // Nobody keeps apart, so nobody stands in a ring either: each walks its own path.
    for (AvoidanceBody& b : bodies) b.state->ForgetCrowd();
    return;
  }
  // Reach of the widest rule: the look-ahead of the fastest walker plus two of the largest radii.
  float largestRadius = 0.0f, farthestLook = 0.0f;
  for (const AvoidanceBody& b : bodies) {
    largestRadius = std::max(largestRadius, b.radius);
    if (b.walking) farthestLook = std::max(farthestLook, glm::length(Flat(b.state->velocity)) * kLookAheadTime);
  }
  Neighbours& near = scratch_->near;
  FindNeighbours(bodies, std::max(farthestLook + 2.0f * largestRadius * (1.0f + kTouchSlack), 0.1f), scratch_->cells,
                 near);

  // 1. Sidesteps, all decided from where the agents stand after their own steps.
  std::vector<glm::vec2>& sidesteps = scratch_->sidesteps;
  sidesteps.assign(bodies.size(), glm::vec2(0.0f));
  for (std::size_t i = 0; i < bodies.size(); ++i)
    if (bodies[i].walking && bodies[i].avoids) sidesteps[i] = Sidestep(bodies[i], static_cast<int>(i), bodies, near, dt);
  for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i].pos += glm::vec3(sidesteps[i].x, 0.0f, sidesteps[i].y);

  // 2. Overlaps.
  for (int pass = 0; pass < kPushPasses; ++pass)
    for (std::size_t i = 0; i < bodies.size(); ++i)
      near.ForEach(static_cast<int>(i), [&](int j) {
        if (static_cast<std::size_t>(j) > i) PushApart(bodies[i], bodies[static_cast<std::size_t>(j)], static_cast<int>(i), j);
      });

  for (AvoidanceBody& b : bodies) {
    b.state->avoidanceOffset = glm::vec3(0.0f);
    const glm::vec3 delta = b.pos - b.start;
    if (glm::dot(delta, delta) < 1e-10f) continue;
    const dtQueryFilter filter = MakeFilter(b.agent->areaMask);
    b.state->Edit().movePosition(&b.pos.x, &mesh->query(), &filter);
    b.pos = b.state->Pos();
    b.state->avoidanceOffset = b.pos - b.start;
    // The velocity stays the agent's own along its path: a push is not speed it has to brake.
    if (b.state->hasPath) b.agent->RefreshCorners();
    if (b.agent->updatePosition()) b.agent->WriteTransform();
  }

  // 3. Rings, from the positions as they are now and the rings of the last step.
  std::vector<int>& lastRings = scratch_->lastRings;
  lastRings.clear();
  for (const AvoidanceBody& b : bodies) lastRings.push_back(b.state->settledRing);
  std::vector<int>& rings = scratch_->rings;
  rings.clear();
  for (std::size_t i = 0; i < bodies.size(); ++i)
    rings.push_back(RingOf(bodies[i], static_cast<int>(i), bodies, near, lastRings, dt));
  for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i].state->settledRing = rings[i];
}

}  // namespace engine::nav
