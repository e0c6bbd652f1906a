/*
 * Destroys objects and components in different ways and checks when they are freed, which hooks
 * run and what survives. Destroy only marks its target, and a later Step frees it in a sweep, so
 * checks made before and after Frames see different states; DestroyImmediate frees before it
 * returns. After the sweep a raw pointer to the target must not be used, so tests ask a Ref
 * instead, and count the entries that Recorder wrote to a journal. Tests that loop over rows call
 * Engine::Reset first in each, so that no row sees the objects of the one before.
 */
#include "EngineFixture.h"

#include "engine/core/Ref.h"

using engine::GameObject;
using engine::Ref;

// Follows one object through its last frame: marked but readable, then gone after one step. The
// Ref to its Transform shows that references to a component empty along with the object that owns
// it.
TEST_F(EngineTest, RefReadsEmptyOnlyAfterEndOfFrame) {
  GameObject* go = GameObject::Create("Doomed");
  Ref<GameObject> ref(go);
  Ref<engine::Transform> transformRef(&go->transform());
  engine::Destroy(go);
  EXPECT_TRUE(ref);  // still there for the rest of this frame
  EXPECT_TRUE(go->IsDestroyPending());
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref, nullptr);
  EXPECT_FALSE(transformRef);
}

// What goes with the parent is settled when Destroy is called, not when the sweep runs: Early is
// already a child and is freed, Late arrives afterwards and is kept.
TEST_F(EngineTest, ChildrenPresentAtDestroyGoChildrenAddedLaterSurvive) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform().SetPosition({5, 0, 0});
  Ref<GameObject> early(GameObject::Create("Early", &parent->transform()));
  engine::Destroy(parent);
  GameObject* late = GameObject::Create("Late", &parent->transform());
  late->transform().SetLocalPosition({1, 0, 0});
  Ref<GameObject> lateRef(late);
  Frames(1);
  EXPECT_FALSE(early);
  // Asserted and not just expected, because the next lines read through the reference.
  ASSERT_TRUE(lateRef);
  EXPECT_EQ(lateRef->transform().parent(), nullptr);  // moved up to the destroyed parent's parent
  // The parent stood at x = 5 and Late at local x = 1, so its world x was 6 and has to stay 6
  // without the parent.
  EXPECT_FLOAT_EQ(lateRef->transform().position().x, 6.0f);  // world pose kept
}

TEST_F(EngineTest, DestroyingAComponentKeepsItsObject) {

  GameObject* go = GameObject::Create("Host");
  auto* rec = go->AddComponent<Recorder>(&log);
  Ref<Recorder> ref(rec);
  engine::Destroy(rec);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);  // pending components are not found
  Frames(1);
  EXPECT_FALSE(ref);
  // The last entry, so the component hears nothing more once OnDestroy has run.
  EXPECT_EQ(log.back(), "r.OnDestroy");
  EXPECT_EQ(go->components().size(), 1u);  // only the Transform
}

// The delay of 0.1 s falls between six steps (6/64 = 0.09375) and seven (7/64 = 0.109375). A step
// of 1/64 is exact in binary, so adding it up brings no rounding error near the limit.
TEST_F(EngineTest, DelayedDestroyWaitsForGameTime) {
  Ref<GameObject> ref(GameObject::Create("Timed"));
  engine::Destroy(ref.get(), 0.1f);
  Frames(6, 1.0f / 64.0f);  // 0.094 s
  EXPECT_TRUE(ref);
  Frames(1, 1.0f / 64.0f);  // 0.109 s
  EXPECT_FALSE(ref);
}

// A's OnDestroy passes B to Destroy while the sweep is already running. Only one frame follows, so
// the sweep has to pick up what is added during it and not leave B for the next one.
TEST_F(EngineTest, OnDestroyMayDestroyOthersInTheSameSweep) {
  struct Chain : engine::Behaviour {
    GameObject* next = nullptr;
    void OnDestroy() override { engine::Destroy(next); }
  };
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  a->AddComponent<Chain>()->next = b;
  Ref<GameObject> refB(b);
  engine::Destroy(a);
  Frames(1);
  EXPECT_FALSE(refB);
}

namespace {
// Counts live components the frame loop would still walk.
std::size_t LiveSceneComponents() {
  // Null entries in the scene's list are skipped. Only the active scene is counted, so components
  // of objects in the persistent scene do not show up here.
  std::size_t n = 0;
  for (engine::Component* c : engine::SceneManager::GetActiveScene().components()) n += c != nullptr;
  return n;
}
}  // namespace

TEST_F(EngineTest, WhatDestroyHooksAddToADyingObjectIsSweptOrSurvivesCleanly) {
  // OnDisable adds components to its own dying object: they go with it. OnDestroy creates a
  // child under it: a child added after the Destroy call, so it survives, moved up.
  struct Spawner : engine::Behaviour {
    std::vector<std::string>* log = nullptr;
    Ref<GameObject>* spark = nullptr;
    void OnDisable() override {
      // Adds to the object's component list in the middle of its destruction, so code that walks
      // the list there has to cope with its growing.
      for (int i = 0; i < 8; ++i) gameObject().AddComponent<Recorder>(log, "added");
    }
    void OnDestroy() override {
      // The dying object's Transform must still work as a parent at this point.
      GameObject* made = GameObject::Create("Spark", &transform());
      made->AddComponent<Recorder>(log, "spark");
      *spark = made;
    }
  };
  Ref<GameObject> spark;
  GameObject* go = GameObject::Create("Doomed");
  go->transform().SetPosition({3, 0, 0});
  auto* spawner = go->AddComponent<Spawner>();
  spawner->log = &log;
  spawner->spark = &spark;
  // Lets the Spawner live through a normal frame before its object is destroyed.
  Frames(1);
  Ref<GameObject> ref(go);
  engine::Destroy(go);
  Frames(1);
  EXPECT_FALSE(ref);
  // Each added component gets its own OnDestroy, although it was created after the Destroy call.
  EXPECT_EQ(std::count(log.begin(), log.end(), "added.OnDestroy"), 8);
  ASSERT_TRUE(spark);
  EXPECT_EQ(spark->transform().parent(), nullptr);
  // The spark was made at the doomed object's origin, so moving it up to a root must leave it at
  // (3, 0, 0).
  EXPECT_EQ(spark->transform().position(), glm::vec3(3, 0, 0));
  EXPECT_EQ(std::count(log.begin(), log.end(), "spark.OnDestroy"), 0);
  // The frame loop walks exactly the spark's two components: nothing freed is left behind.
  EXPECT_EQ(LiveSceneComponents(), 2u);
  // Drops the earlier entries so that the next check sees only what the spark does in a frame of
  // its own: it starts and updates like any other object.
  log.clear();
  Frames(1);
  EXPECT_THAT(log, ::testing::IsSupersetOf({"spark.Start", "spark.Update"}));
}

TEST_F(EngineTest, ChildMovedOutAfterItsParentsDestroyStillGoes) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", &parent->transform());
  child->AddComponent<Recorder>(&log, "child");
  Ref<GameObject> childRef(child);
  engine::Destroy(parent);
  child->transform().SetParent(nullptr);  // present at the call: it goes all the same
  // Clears what was written before the sweep, so the count below covers the sweep alone.
  log.clear();
  Frames(1);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(std::count(log.begin(), log.end(), "child.OnDestroy"), 1);
  // The child had become a root of its own, so zero roots means that both it and the parent have
  // left the scene.
  EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 0);
}

// The child is marked twice, once by its own Destroy and once through its parent. In either order
// each hook must run once and the object must be freed once.
TEST_F(EngineTest, ParentAndChildDestroyedInTheSameFrameEndOnce) {
  struct Row {
    const char* what;
    bool childFirst;
  };
  for (const Row row : {Row{"child first", true}, Row{"parent first", false}}) {
    engine::Engine::Reset();
    // Comes after Reset, because objects that are still alive write their last hooks to the log
    // when the world is emptied.
    log.clear();
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->transform());
    parent->AddComponent<Recorder>(&log, "p");
    child->AddComponent<Recorder>(&log, "c");
    Frames(1);
    log.clear();
    if (row.childFirst) engine::Destroy(child);
    engine::Destroy(parent);
    if (!row.childFirst) engine::Destroy(child);
    Frames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.OnDestroy"), 1) << row.what;
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.OnDestroy"), 1) << row.what;
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.OnDisable"), 1) << row.what;
    EXPECT_EQ(LiveSceneComponents(), 0u) << row.what;
  }
}

TEST_F(EngineTest, RoutineStartedInsideOnDestroyNeverRuns) {
  struct Late : engine::Behaviour {
    int* ran = nullptr;
    engine::Routine After() {
      // The increment stands after the suspension, so the counter changes only if the routine is
      // resumed in a later frame.
      co_await engine::NextFrame();
      ++*ran;
    }
    void OnDestroy() override { StartCoroutine(After()); }
  };
  int ran = 0;
  GameObject* go = GameObject::Create("Late");
  go->AddComponent<Late>()->ran = &ran;
  engine::Destroy(go);
  // The first step sweeps the object; the other two give a routine that was wrongly kept the
  // chance to resume.
  Frames(3);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
}

TEST_F(EngineTest, ObjectReparentedIntoThePersistentSceneSurvivesALoadAndUpdatesOnce) {
  GameObject* keeper = GameObject::Create("Keeper");
  engine::DontDestroyOnLoad(keeper);
  GameObject* moved = GameObject::Create("Moved");
  moved->AddComponent<Recorder>(&log, "moved");
  GameObject* stays = GameObject::Create("Stays");
  // Taking a parent in the persistent scene moves the object into that scene at once, as the next
  // check shows.
  moved->transform().SetParent(&keeper->transform());
  EXPECT_EQ(moved->scene(), &engine::SceneManager::PersistentScene());
  Ref<GameObject> movedRef(moved), staysRef(stays);

  // This loader reports success and builds nothing, so whatever is left after the load was carried
  // over from before it.
  engine::SceneManager::SetSceneLoader([](engine::Scene&, const std::string&) { return true; });
  EXPECT_TRUE(engine::SceneManager::LoadScene("next"));
  // The loader is set through a static call, so it is taken out again before other tests can meet
  // it.
  engine::SceneManager::SetSceneLoader({});
  // No frame has been stepped since the load, so LoadScene itself must have freed the old scene's
  // objects.
  EXPECT_FALSE(staysRef);
  ASSERT_TRUE(movedRef);
  log.clear();
  Frames(1, 0.01f);  // no fixed step
  // The exact list matters: an object still listed in its old scene as well as the new one would
  // write Update twice.
  EXPECT_THAT(log, ::testing::ElementsAre("moved.Start", "moved.Update", "moved.LateUpdate"));

  // Back out to a root: it stays in the persistent scene with its parent's.
  moved->transform().SetParent(nullptr);
  EXPECT_EQ(moved->scene(), &engine::SceneManager::PersistentScene());
  // Becoming a root must not put the object back in the active scene, whose component count
  // therefore stays at zero.
  EXPECT_EQ(LiveSceneComponents(), 0u);
}

TEST_F(EngineTest, AnObjectThatNeverBecameActiveGetsNoOnDestroy) {
  struct Row {
    const char* what;
    bool activeOnce;  // active for a frame before it was switched off
    bool immediate;
    int onDestroys;
  };
  const Row rows[] = {
      {"never active, Destroy", false, false, 0},
      {"never active, DestroyImmediate", false, true, 0},
      {"active once, Destroy", true, false, 1},
      {"active once, DestroyImmediate", true, true, 1},
  };
  for (const Row& row : rows) {
    engine::Engine::Reset();
    log.clear();
    GameObject* go = GameObject::Create("Sleeper");
    // Switched off before the Recorder is added, so that component never sees an active object.
    if (!row.activeOnce) go->SetActive(false);
    go->AddComponent<Recorder>(&log, "s");
    Frames(1);
    // By now the object is inactive in each row when it is destroyed, so only its history can
    // decide whether OnDestroy runs.
    go->SetActive(false);
    Ref<GameObject> ref(go);
    if (row.immediate) engine::DestroyImmediate(go);
    else engine::Destroy(go);
    // Destroy needs this frame for its sweep; after DestroyImmediate it shows that nothing more is
    // written.
    Frames(1);
    EXPECT_FALSE(ref) << row.what;
    EXPECT_EQ(std::count(log.begin(), log.end(), "s.OnDestroy"), row.onDestroys) << row.what;
  }
}

// A hook moves the child under Holder while DestroyImmediate is taking its parent apart. The child
// was marked with the parent, so it must be freed all the same, wherever it hangs by then.
TEST_F(EngineTest, DestroyImmediateFreesAMarkedChildThatAHookMovedElsewhere) {
  enum class Hook { ParentOnDisable, ParentOnDestroy, ChildOnDisable };
  struct MoveAway : engine::Behaviour {
    Hook when;
    engine::Transform* child = nullptr;
    engine::Transform* to = nullptr;
    explicit MoveAway(Hook w) : when(w) {}
    void Move() { child->SetParent(to); }
    // Serves both OnDisable cases; which object owns the component, chosen at hookOwner below,
    // tells them apart.
    void OnDisable() override {
      if (when != Hook::ParentOnDestroy) Move();
    }
    void OnDestroy() override {
      if (when == Hook::ParentOnDestroy) Move();
    }
  };
  for (const Hook hook : {Hook::ParentOnDisable, Hook::ParentOnDestroy, Hook::ChildOnDisable}) {
    engine::Engine::Reset();
    log.clear();
    GameObject* holder = GameObject::Create("Holder");
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->transform());
    child->AddComponent<Recorder>(&log, "child");
    GameObject* hookOwner = hook == Hook::ChildOnDisable ? child : parent;
    auto* mover = hookOwner->AddComponent<MoveAway>(hook);
    mover->child = &child->transform();
    mover->to = &holder->transform();
    Ref<GameObject> childRef(child), holderRef(holder);
    engine::DestroyImmediate(parent);
    // Checked with no frame in between, since DestroyImmediate has to finish its work before it
    // returns.
    EXPECT_FALSE(childRef) << static_cast<int>(hook);
    ASSERT_TRUE(holderRef);
    // Holder must not keep an entry for the child that was freed under it.
    EXPECT_EQ(holder->transform().childCount(), 0) << static_cast<int>(hook);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child.OnDestroy"), 1) << static_cast<int>(hook);
  }
}

// Nothing passed to Destroy comes back to life before it is freed: re-enabling it, or
// reactivating its object before the sweep, or a hook of the sweep that reactivates the dying
// object (reached before the component's own turn), runs no Awake, OnEnable or Start again.
TEST_F(EngineTest, WhatIsDestroyedNeverWakesOrEnablesAgain) {
  // Switches its object off and on again from inside OnDisable, which is the moment when a
  // component waiting its turn in the sweep could be woken.
  struct Toggler : engine::Behaviour {
    void OnDisable() override {
      gameObject().SetActive(false);
      gameObject().SetActive(true);
    }
  };
  enum class Revive { ReEnable, Reactivate, ReactivateFromTheSweep };
  struct Row {
    const char* how;
    Revive revive;
  };
  const Row rows[] = {{"re-enabled", Revive::ReEnable},
                      {"object reactivated", Revive::Reactivate},
                      {"object reactivated by a hook of the sweep", Revive::ReactivateFromTheSweep}};
  for (const Row& row : rows) {
    engine::Engine::Reset();
    // Can be local to the row because the Recorder is destroyed before the row ends, in each of
    // the three ways, and so cannot write to it later.
    std::vector<std::string> journal;
    GameObject* go = GameObject::Create("G");
    if (row.revive == Revive::ReactivateFromTheSweep) go->AddComponent<Toggler>();
    auto* r = go->AddComponent<Recorder>(&journal);
    Frames(1);
    // Removes the Awake, OnEnable and Start of normal creation; one that appears after this is a
    // revival.
    journal.clear();
    switch (row.revive) {
      case Revive::ReEnable:
        engine::Destroy(r);
        r->SetEnabled(false);
        r->SetEnabled(true);
        break;
      case Revive::Reactivate:
        engine::Destroy(r);
        go->SetActive(false);
        go->SetActive(true);
        break;
      case Revive::ReactivateFromTheSweep: engine::Destroy(go); break;
    }
    Frames(1);
    // Only the waking hooks are checked. OnDisable and OnDestroy may well be in the journal, as
    // the component is on its way out.
    for (const std::string& hook : {std::string("r.Awake"), std::string("r.OnEnable"), std::string("r.Start")})
      EXPECT_EQ(std::count(journal.begin(), journal.end(), hook), 0) << row.how << ": " << hook;
  }
}

// A routine that a destroy hook starts ends with the component: whether the component alone or
// its whole object is destroyed, and whether OnDisable or OnDestroy starts it, it never resumes.
TEST_F(EngineTest, RoutineStartedByADestroyHookEndsWithItsComponent) {
  // Starts its routine from one of two hooks, chosen by fromDisable, so that each row tests a
  // single starting point.
  struct Late : engine::Behaviour {
    bool fromDisable = false;
    int* ran = nullptr;
    engine::Routine After() {
      co_await engine::NextFrame();
      ++*ran;
    }
    void OnDisable() override {
      if (fromDisable) StartCoroutine(After());
    }
    void OnDestroy() override {
      if (!fromDisable) StartCoroutine(After());
    }
  };
  struct Row {
    const char* what;
    bool wholeObject;
    bool fromDisable;
  };
  // The fourth combination, whole object with OnDestroy, is what
  // RoutineStartedInsideOnDestroyNeverRuns covers.
  const Row rows[] = {{"component, OnDisable", false, true},
                      {"component, OnDestroy", false, false},
                      {"object, OnDisable", true, true}};
  for (const Row& row : rows) {
    engine::Engine::Reset();
    int ran = 0;
    GameObject* go = GameObject::Create("Late");
    auto* late = go->AddComponent<Late>();
    late->ran = &ran;
    late->fromDisable = row.fromDisable;
    // Runs a normal frame first, so the destruction starts from a component that is already live.
    Frames(1);
    if (row.wholeObject) engine::Destroy(go);
    else engine::Destroy(late);
    Frames(3);
    EXPECT_EQ(ran, 0) << row.what;
    // A count of zero rules out a routine that never resumes but is still held by the scheduler.
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u) << row.what;
  }
}
