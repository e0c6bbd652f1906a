#pragma once
// Every tween test starts from an empty world at time zero, steps the real frame loop
// with exact binary fractions of a second and seeds the shared random numbers.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/SegmentsTween.h"
#include "engine/tween/TransformTweens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <string>
#include <vector>

inline constexpr float kFrame = 1.0f / 64.0f;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::TweenManager::Instance();  // registers the tween system with the frame loop
    engine::Engine::Reset();
    engine::Random::InitState(20240501u);
  }
  void TearDown() override {
    engine::DOTween::useSafeMode = true;
    engine::Engine::Reset();
  }

  static void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
  }

  static engine::Transform& NewTransform(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(position);
    return go->transform();
  }

  // A float that tweens read and write, with a journal of the callbacks they fire.
  float value = 0.0f;
  std::vector<std::string> calls;

  engine::TweenHandle TweenValue(float end, float duration) {
    return engine::DOTween::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }

  // A tween of `at` through the offsets `points` from where it starts, one segment a point.
  static engine::TweenHandle TweenPath(glm::vec3& at, std::vector<glm::vec3> points, std::vector<float> durations,
                                       float duration) {
    auto path = engine::TweenManager::Instance().Make<engine::SegmentsTween>();
    path->getter = [&at] { return at; };
    path->setter = [&at](glm::vec3 p) { at = p; };
    path->points = std::move(points);
    path->durations = std::move(durations);
    path->duration = duration;
    return engine::TweenHandle(engine::TweenManager::Instance().Add(std::move(path)));
  }

  engine::TweenHandle Journaled(engine::TweenHandle handle, const std::string& id = "") {
    return handle.OnStart([this, id] { calls.push_back(id + "start"); })
        .OnUpdate([this, id] { calls.push_back(id + "update"); })
        .OnStepComplete([this, id] { calls.push_back(id + "step"); })
        .OnComplete([this, id] { calls.push_back(id + "complete"); })
        .OnKill([this, id] { calls.push_back(id + "kill"); });
  }
};

MATCHER_P2(Vec3Near, expected, tolerance, "") {
  return glm::all(glm::lessThanEqual(glm::abs(arg - expected), glm::vec3(tolerance)));
}
