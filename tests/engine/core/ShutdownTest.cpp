// Engine::Shutdown frees everything the engine made, its systems included. Built with the
// asan preset this binary also runs under AddressSanitizer and LeakSanitizer (label `asan`):
// a shutdown that freed too early fails there, and any engine allocation left unreachable is
// reported at exit. In every build it counts the heap blocks and bytes alive: a second run of
// the same world must leave exactly as many blocks as the first did once the engine is shut
// down, and a bigger world no more bytes than a small one (a system that outlived Shutdown
// would keep what the bigger world grew it to).
#include "EngineFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/input/PointerStream.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routine/Routine.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenManager.h"

#include <malloc.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
std::atomic<long> g_liveBlocks{0};
std::atomic<long> g_liveBytes{0};

void* Counted(void* p) {
  if (!p) throw std::bad_alloc();
  g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
  g_liveBytes.fetch_add(static_cast<long>(malloc_usable_size(p)), std::memory_order_relaxed);
  return p;
}
void Uncounted(void* p) {
  if (p) {
    g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    g_liveBytes.fetch_sub(static_cast<long>(malloc_usable_size(p)), std::memory_order_relaxed);
  }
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
// The nothrow forms too (std::stable_sort's buffer comes from one), so every block is counted
// and freed by the same allocator.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  void* p = std::malloc(n ? n : 1);
  return p ? Counted(p) : nullptr;
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  void* p = AlignedAlloc(n ? n : 1, a);
  return p ? Counted(p) : nullptr;
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t& t) noexcept {
  return operator new(n, a, t);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { Uncounted(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Uncounted(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Uncounted(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Uncounted(p); }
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

// Idle (looping, with an event) on a float that no one sets.
const char* const kController = R"({
  "parameters": [ { "name": "Speed", "type": "Float" } ],
  "clips": [ { "name": "idle", "duration": 0.25, "loop": true, "events": [ { "time": 0.1, "function": "Blink" } ] } ],
  "defaultState": "Idle",
  "states": [ { "name": "Idle", "clip": "idle" } ],
  "transitions": []
})";

// Every system of the instance at work, `scale` times over: bodies falling onto a floor
// (contacts), navigation agents walking round a block on a baked mesh, animators with an
// event, audio sources playing on the silent backend, and a raycast.
void UseSystems(int scale) {
  engine::AudioSystem::UseSilentBackend();
  ASSERT_TRUE(engine::NavMesh::Bake({engine::NavMeshBuildSource::Quad({0, 0, 0}, 20.0f, 20.0f),
                                     engine::NavMeshBuildSource::Box({0, 1, 0}, {4, 2, 4})}));
  GameObject* floor = GameObject::Create("Floor");
  floor->AddComponent<engine::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
  floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
  const auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(kController), "shutdown.json");
  const auto clip = engine::AudioClip::Create("hum", std::vector<float>(800, 0.0f), 1, 8000);
  for (int i = 0; i < 8 * scale; ++i) {
    const float x = static_cast<float>(i % 16) - 8.0f, z = static_cast<float>(i / 16) - 8.0f;
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({x, 2.0f + 0.1f * static_cast<float>(i), z + 12.0f});
    ball->AddComponent<engine::SphereCollider>();
    ball->AddComponent<engine::Rigidbody>();
    ball->AddComponent<Tracked>();

    GameObject* walker = GameObject::Create("Walker");
    walker->transform().SetPosition({-8.0f + static_cast<float>(i % 4), 0.0f, -8.0f + static_cast<float>(i / 4)});
    auto* agent = walker->AddComponent<engine::NavMeshAgent>();
    walker->AddComponent<engine::Animator>()->SetController(controller);
    auto* source = walker->AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->loop = true;
    source->Play();
    walker->AddComponent<Tracked>();
    ASSERT_TRUE(agent->SetDestination({8.0f, 0.0f, 8.0f}));
  }
  engine::RaycastHit hit;
  EXPECT_TRUE(engine::Physics::Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 10.0f));
}

// A world that uses every part of the instance: both scenes, a loaded scene, children, an
// object built into a scene that is not the active one, routines, tweens, every system, a
// pending delayed destroy and an object queued for the end of the frame.
void RunWorld(int scale = 1) {
  UseSystems(scale);
  SceneManager::SetSceneLoader([](engine::Scene& scene, const std::string&) {
    for (int i = 0; i < 20; ++i) GameObject::Create("Loaded", nullptr, &scene)->AddComponent<Tracked>();
    return true;
  });
  ASSERT_TRUE(SceneManager::LoadScene("arena"));
  GameObject* keeper = GameObject::Create("Keeper");
  engine::DontDestroyOnLoad(keeper);
  GameObject::Create("KeptChild", &keeper->transform())->AddComponent<Tracked>();
  GameObject::Create("BuiltAside", nullptr, &SceneManager::PersistentScene())->AddComponent<Tracked>();
  for (int i = 0; i < 30 * scale; ++i) {
    GameObject* go = GameObject::Create("Mover");
    go->AddComponent<Tracked>();
    engine::DOTween::To([] { return 0.0f; }, [](float) {}, 1.0f, 2.0f).SetTarget(go).SetLoops(-1);
  }
  engine::Destroy(GameObject::Create("Later"), 10.0f);
  for (int frame = 0; frame < 10; ++frame) Engine::Step(1.0f / 64.0f);
  engine::Destroy(GameObject::Create("Doomed"));  // still queued at shutdown
  EXPECT_GT(g_alive, 50);
}

// The counts after a shutdown (the queries below make no new instance).
struct Live {
  long blocks, bytes;
};
Live Shut() {
  Engine::Shutdown();
  EXPECT_EQ(g_alive, 0);
  EXPECT_EQ(engine::DOTween::TotalActiveTweens(), 0);
  EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
  return {g_liveBlocks.load(), g_liveBytes.load()};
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

TEST(EngineShutdown, ABiggerWorldLeavesNoMoreBehind) {
  RunWorld(1);
  const Live small = Shut();
  RunWorld(1);
  EXPECT_EQ(Shut().bytes, small.bytes) << "bytes a second run of the same world left behind";
  RunWorld(6);
  const Live big = Shut();
  EXPECT_LE(big.blocks, small.blocks);
  EXPECT_LE(big.bytes, small.bytes) << "bytes the bigger world left behind";
}

// A recorder and a replayer left attached when the engine shuts down let go of the freed
// stream without touching it (AddressSanitizer would report it) and leave the next
// instance's stream alone.
TEST(EngineShutdown, InputAttachedAcrossShutdownLetsGoOfTheFreedStream) {
  engine::InputRecording recording;
  recording.events.push_back({0, engine::PointerAction::Down, 1, {10.0f, 10.0f}, 0});
  auto replayer = std::make_unique<engine::InputReplayer>(recording);
  auto recorder = std::make_unique<engine::InputRecorder>();
  replayer->Attach(engine::PointerStream::current());
  recorder->Attach(engine::PointerStream::current());
  Engine::Step(1.0f / 64.0f);
  Engine::Shutdown();

  EXPECT_FALSE(engine::PointerStream::current().liveInputClosed());  // a fresh stream
  engine::PointerStream::current().SetLiveInputClosed(true);
  replayer->FeedFrame(0);  // the stream it fed is gone: nothing is sent
  recorder.reset();
  replayer.reset();
  EXPECT_TRUE(engine::PointerStream::current().liveInputClosed()) << "a detach reached the new stream";
  Engine::Shutdown();
}

// Systems the instance makes for itself, each journaling when it is made, ticks and is freed.
std::vector<std::string> g_systemJournal;

template <engine::FramePhase P, int N = 0>
class JournalSystem final : public engine::EngineSystem {
 public:
  static std::string Name() { return std::to_string(static_cast<int>(P)) + "." + std::to_string(N); }
  JournalSystem() : EngineSystem(P) { g_systemJournal.push_back("make " + Name()); }
  ~JournalSystem() override { g_systemJournal.push_back("free " + Name()); }
  void Tick(float) override { g_systemJournal.push_back("tick " + Name()); }
};

using engine::FramePhase;
using AudioJournal = JournalSystem<FramePhase::Audio>;
using PhysicsJournal = JournalSystem<FramePhase::Physics>;
using NavigationJournal = JournalSystem<FramePhase::Navigation>;
using UntimedJournalA = JournalSystem<FramePhase::None, 1>;
using UntimedJournalB = JournalSystem<FramePhase::None, 2>;

TEST(EngineShutdown, OwnedSystemsAreMadeOnFirstUseTickInPhaseOrderAndGoLastPhaseFirst) {
  Engine::Shutdown();  // no system of an earlier test holds a phase
  g_systemJournal.clear();
  Engine::System<UntimedJournalB>();
  Engine::System<AudioJournal>();
  Engine::System<PhysicsJournal>();
  Engine::System<UntimedJournalA>();
  Engine::System<NavigationJournal>();
  EXPECT_EQ(&Engine::System<AudioJournal>(), Engine::FindSystem<AudioJournal>());  // made once
  Engine::Step(0.02f);
  Engine::Shutdown();
  EXPECT_THAT(g_systemJournal,
              ::testing::ElementsAre("make 7.2", "make 5.0", "make 0.0", "make 7.1", "make 2.0",  //
                                     "tick 0.0", "tick 2.0", "tick 5.0",                          //
                                     "free 7.1", "free 7.2", "free 5.0", "free 2.0", "free 0.0"));
  EXPECT_EQ(Engine::FindSystem<AudioJournal>(), nullptr);

  g_systemJournal.clear();
  Engine::System<AudioJournal>();  // the next instance makes its own
  Engine::Shutdown();
  EXPECT_THAT(g_systemJournal, ::testing::ElementsAre("make 5.0", "free 5.0"));
}

TEST(EngineShutdown, AnOwnedSystemForATakenPhaseIsRefusedAndFreed) {
  Engine::Shutdown();
  Engine::System<AudioJournal>();
  g_systemJournal.clear();
  EXPECT_THROW((Engine::System<JournalSystem<FramePhase::Audio, 1>>()), std::logic_error);
  EXPECT_THAT(g_systemJournal, ::testing::ElementsAre("make 5.1", "free 5.1"));
  EXPECT_EQ((Engine::FindSystem<JournalSystem<FramePhase::Audio, 1>>()), nullptr);
  Engine::Shutdown();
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
