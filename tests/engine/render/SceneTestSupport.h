#pragma once
// Scene rendering tests: an off-screen frame (RenderTestSupport.h) with helpers to place a
// camera and flat-coloured shapes, and the colour the scene shader gives a lit face, so a test
// can say which pixel must show what. Particle systems can be placed from data as well.
#include "RenderTestSupport.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

class SceneTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    engine::RegisterParticleSystem();
  }

  // A main camera at `position` turned by `euler` degrees.
  static engine::Camera* PlaceCamera(glm::vec3 position, glm::vec3 euler) {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform().SetPosition(position);
    go->transform().SetEulerAngles(euler);
    return go->AddComponent<engine::Camera>();
  }
  // A shape of one `color` at `position`.
  static engine::MeshRenderer* Shape(const char* name, engine::PrimitiveType shape, glm::vec3 position, glm::vec3 size,
                                     glm::vec4 color) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(position);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->shape = shape;
    r->size = size;
    r->materials[0].color = color;
    return r;
  }
  // What the scene shader makes of an opaque `color` on a face turned to `normal`.
  static glm::vec4 Lit(glm::vec4 color, glm::vec3 normal) {
    const engine::Lighting& light = engine::Renderer::Instance().lighting;
    const float diffuse = std::max(glm::dot(glm::normalize(normal), -glm::normalize(light.direction)), 0.0f);
    return glm::vec4(glm::vec3(color) * std::min(light.ambient + diffuse * light.intensity, 1.0f), color.a);
  }
  static glm::vec2 ScreenOf(glm::vec3 world) { return glm::vec2(engine::Camera::main()->WorldToScreenPoint(world)); }
};

// A pixel as a colour in [0, 1].
inline glm::vec4 AsColor(glm::u8vec4 p) { return glm::vec4(p) / 255.0f; }
