// Objects made while memory runs out: every allocation of a GameObject::Create is made to
// fail in turn, and the tree must stay whole (no child without its Transform), so destroying
// it afterwards walks only complete objects.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
// Allocations left before the next one fails; negative: none fails.
thread_local long g_allocationsBeforeFailure = -1;

void* Allocate(std::size_t n) {
  if (g_allocationsBeforeFailure == 0) {
    g_allocationsBeforeFailure = -1;
    throw std::bad_alloc();
  }
  if (g_allocationsBeforeFailure > 0) --g_allocationsBeforeFailure;
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

bool EveryObjectHasItsTransform(engine::Transform& t) {
  for (int i = 0; i < t.childCount(); ++i) {
    engine::Transform* child = t.GetChild(i);
    if (!child || &child->gameObject().transform() != child || !EveryObjectHasItsTransform(*child)) return false;
  }
  return true;
}

TEST(AllocationFailure, ACreateThatRunsOutOfMemoryLeavesTheTreeAsItWas) {
  engine::Engine::Reset();
  engine::GameObject* parent = engine::GameObject::Create("Parent", nullptr, nullptr);
  const int rootsBefore = engine::SceneManager::GetActiveScene().rootCount();
  int failures = 0;
  for (long k = 0;; ++k) {
    const int childrenBefore = parent->transform().childCount();
    g_allocationsBeforeFailure = k;
    bool failed = false;
    try {
      engine::GameObject::Create("Child", &parent->transform(), nullptr);
      engine::GameObject::Create("Root", nullptr, nullptr);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    g_allocationsBeforeFailure = -1;
    ASSERT_TRUE(EveryObjectHasItsTransform(parent->transform())) << "allocation " << k;
    if (!failed) break;
    ++failures;
    EXPECT_LE(parent->transform().childCount(), childrenBefore + 1);
  }
  EXPECT_GT(failures, 2) << "the creates allocate: some must have failed";
  EXPECT_GE(engine::SceneManager::GetActiveScene().rootCount(), rootsBefore);
  // Destroying walks every child the failed creates left (the crash this guards against).
  const engine::Ref<engine::GameObject> held(parent);
  engine::Destroy(parent);
  engine::Engine::Step(0.02f);
  EXPECT_FALSE(held);
  engine::Engine::Reset();
}

}  // namespace
