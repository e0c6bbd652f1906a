// Engine::Shutdown frees everything the engine made. Built with the asan preset this binary
// also runs under AddressSanitizer and LeakSanitizer (label `asan`): a shutdown that freed
// too early fails there, and any engine allocation left unreachable is reported at exit.
// In every build it counts the heap blocks alive: a second run of the same world must
// leave exactly as many as the first did once the engine is shut down.
#include "EngineFixture.h"

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenManager.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_liveBlocks{0};

void* Counted(void* p) {
  if (!p) throw std::bad_alloc();
  g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
  return p;
}
void Uncounted(void* p) {
  if (p) g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
  std::free(p);
}
void* AlignedAlloc(std::size_t n, std::align_val_t a) {
  const auto align = static_cast<std::size_t>(a);
  return std::aligned_alloc(align, (n + align - 1) / align * align);
}
}  // namespace

void* operator new(std::size_t n) { return Counted(std::malloc(n ? n : 1)); }
void* operator new[](std::size_t n) { return Counted(std::malloc(n ? n : 1)); }
void* operator new(std::size_t n, std::align_val_t a) { return Counted(AlignedAlloc(n ? n : 1, a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return Counted(AlignedAlloc(n ? n : 1, a)); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete(void* p, std::align_val_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Uncounted(p); }

using engine::Engine;
using engine::GameObject;
using engine::SceneManager;

namespace {

int g_alive = 0;  // Tracked components not yet freed

struct Tracked : engine::Behaviour {
  Tracked() { ++g_alive; }
  ~Tracked() override { --g_alive; }
  void Start() override { StartCoroutine(Blink()); }
  void OnDestroy() override { GameObject::Create("BornInOnDestroy"); }  // made during the teardown
  engine::Routine Blink() {
    for (;;) co_await engine::WaitForSeconds(0.5f);
  }
};

// A world that uses every part of the instance: both scenes, a loaded scene, children, an
// object built into a scene that is not the active one, routines, tweens, a pending delayed
// destroy and an object queued for the end of the frame.
void RunWorld() {
  engine::TweenManager::Instance();
  SceneManager::SetSceneLoader([](engine::Scene& scene, const std::string&) {
    for (int i = 0; i < 20; ++i) GameObject::Create("Loaded", nullptr, &scene)->AddComponent<Tracked>();
    return true;
  });
  ASSERT_TRUE(SceneManager::LoadScene("arena"));
  GameObject* keeper = GameObject::Create("Keeper");
  engine::DontDestroyOnLoad(keeper);
  GameObject::Create("KeptChild", &keeper->transform())->AddComponent<Tracked>();
  GameObject::Create("BuiltAside", nullptr, &SceneManager::PersistentScene())->AddComponent<Tracked>();
  for (int i = 0; i < 30; ++i) {
    GameObject* go = GameObject::Create("Mover");
    go->AddComponent<Tracked>();
    engine::DOTween::To([] { return 0.0f; }, [](float) {}, 1.0f, 2.0f).SetTarget(go).SetLoops(-1);
  }
  engine::Destroy(GameObject::Create("Later"), 10.0f);
  for (int frame = 0; frame < 10; ++frame) Engine::Step(1.0f / 64.0f);
  engine::Destroy(GameObject::Create("Doomed"));  // still queued at shutdown
  EXPECT_GT(g_alive, 50);
}

TEST(EngineShutdown, FreesEverythingTheEngineMade) {
  RunWorld();
  Engine::Shutdown();
  EXPECT_EQ(g_alive, 0);
  EXPECT_EQ(engine::DOTween::TotalActiveTweens(), 0);
  EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
  const long afterFirstRun = g_liveBlocks.load();

  RunWorld();
  Engine::Shutdown();
  EXPECT_EQ(g_alive, 0);
  EXPECT_EQ(g_liveBlocks.load(), afterFirstRun) << "blocks the second run left behind";
}

TEST(EngineShutdown, TheNextUseStartsAFreshInstance) {
  RunWorld();
  Engine::Shutdown();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
  EXPECT_EQ(SceneManager::PersistentScene().rootCount(), 0);
  EXPECT_EQ(engine::Time::frameCount(), 0);
  auto* t = GameObject::Create("Again")->AddComponent<Tracked>();
  Engine::Step(1.0f / 64.0f);
  EXPECT_EQ(engine::RoutineScheduler::RunningCount(t), 1u);  // started in Start
  Engine::Shutdown();
  EXPECT_EQ(g_alive, 0);
}

}  // namespace
