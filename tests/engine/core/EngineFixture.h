#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every engine test starts from an empty world at time zero and leaves one behind.
class EngineTest : public ::testing::Test {
 public:
  ~EngineTest() override = default;
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  // Lives past TearDown, where the objects still alive write their OnDisable/OnDestroy.
  std::vector<std::string> log;
  void TearDown() override { engine::Engine::Reset(); }
  static void Frames(int n, float dt = 1.0f / 64.0f) {
    for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
  }
};

// Records every lifecycle hook it receives into a shared journal.
class Recorder : public engine::Behaviour {
 public:
  explicit Recorder(std::vector<std::string>* journal, std::string id = "r") : journal_(journal), id_(std::move(id)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { journal_->push_back(id_ + "." + hook); }
  std::vector<std::string>* journal_;
  std::string id_;
};
