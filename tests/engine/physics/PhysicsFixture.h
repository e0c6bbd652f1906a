#pragma once
// Small worlds for physics tests: a ground quad, boxes and balls, and a component that records
// the contacts its object reports.
#include "tests/engine/core/EngineFixture.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <string>
#include <vector>

struct ContactLog : engine::Behaviour {
  std::vector<engine::Collision> enters;
  std::vector<std::string> others;  // names of the objects touched, in order
  void OnCollisionEnter(const engine::Collision& c) override {
    enters.push_back(c);
    others.push_back(c.gameObject() ? c.gameObject()->name : "<gone>");
  }
};

class PhysicsTest : public EngineTest {
 protected:
  static constexpr float kStep = 0.02f;

  /// One frame of exactly one fixed step.
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Step(kStep);
  }

  /// A 40 x 40 floor at height y, facing up.
  static engine::GameObject* Ground(float y = 0.0f, const std::string& name = "Ground") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->tag = "Plane";
    go->transform().SetPosition({0, y, 0});
    go->AddComponent<engine::MeshCollider>()->SetQuad(40, 40);
    return go;
  }

  /// A box of edge `size`; dynamic when `mass` > 0 (with a Rigidbody), static otherwise.
  static engine::GameObject* Box(const std::string& name, const glm::vec3& position, float size = 1.0f,
                                 float mass = 0.0f) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(position);
    go->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(size));
    if (mass > 0.0f) go->AddComponent<engine::Rigidbody>()->SetMass(mass);
    return go;
  }

  static engine::Rigidbody* Body(engine::GameObject* go) { return go->GetComponent<engine::Rigidbody>(); }
};
