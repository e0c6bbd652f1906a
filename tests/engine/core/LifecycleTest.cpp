/*
 * Drives the engine frame by frame and checks which component hooks run, in what order and at what
 * clock reading. Recorder components append lines such as "r.Awake" to the fixture's log, and most
 * tests compare that log with an exact list after an action like AddComponent, SetActive, Destroy
 * or a step. Clearing the log between phases leaves just the hooks of the latest action to
 * compare. The later tests cover the finders, activation changed from inside a hook, batches that
 * hold back waking, and the choice of scene for a new object.
 */
#include "EngineFixture.h"

#include "engine/core/Time.h"

using engine::GameObject;
using ::testing::ElementsAre;

TEST_F(EngineTest, HooksRunInLifecycleOrder) {

  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>(&log);
  EXPECT_THAT(log, ElementsAre("r.Awake", "r.OnEnable"));  // inside AddComponent
  log.clear();
  engine::Engine::Step(0.02f);  // exactly one fixed step
  EXPECT_THAT(log, ElementsAre("r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"));
  log.clear();
  engine::Destroy(go);
  EXPECT_TRUE(log.empty());  // deferred to the end of the frame
  // The first step used up its 0.02 s, so 0.01 s is too little for a FixedUpdate. The destroyed
  // object still gets its Update and LateUpdate before the teardown hooks.
  engine::Engine::Step(0.01f);
  EXPECT_THAT(log, ElementsAre("r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"));
}

TEST_F(EngineTest, FixedStepsAccumulateAcrossFrames) {

  GameObject::Create("A")->AddComponent<Recorder>(&log);
  // Counts over the whole log, which is not cleared here, so both expectations are running totals.
  auto fixedCount = [&] { return std::count(log.begin(), log.end(), "r.FixedUpdate"); };
  Frames(3, 0.01f);  // 0.03 s: one fixed step of 0.02
  EXPECT_EQ(fixedCount(), 1);
  // The 0.01 s left over from the first three frames carries on: 0.01 + 0.05 = 0.06 s makes three
  // more steps. Without the remainder there would be two.
  Frames(1, 0.05f);  // 0.08 s in all: four
  EXPECT_EQ(fixedCount(), 4);
}

TEST_F(EngineTest, FixedUpdateSeesTheClockOfItsStep) {
  struct Clock : engine::Behaviour {
    std::vector<std::pair<float, float>> fixed, frame;  // (time, deltaTime)
    // The same two clock calls are made from both hooks: here they must give the end of the fixed
    // step and the fixed delta, in Update those of the whole frame.
    void FixedUpdate() override { fixed.emplace_back(engine::Time::time(), engine::Time::deltaTime()); }
    void Update() override { frame.emplace_back(engine::Time::time(), engine::Time::deltaTime()); }
  };
  auto* clock = GameObject::Create("Clock")->AddComponent<Clock>();
  engine::Engine::Step(0.05f);  // two fixed steps, 0.01 s left over
  engine::Engine::Step(0.05f);  // 0.06 s accumulated: three more
  using P = std::pair<float, float>;
  // Fatal on failure, because the loop below indexes five entries.
  ASSERT_EQ(clock->fixed.size(), 5u);
  // Fixed time runs on in whole steps across the frame boundary: 0.02 and 0.04 come from the first
  // frame, the other three from the second.
  const float ends[] = {0.02f, 0.04f, 0.06f, 0.08f, 0.10f};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(clock->fixed[i].first, ends[i], 1e-6f) << i;
    EXPECT_FLOAT_EQ(clock->fixed[i].second, 0.02f) << i;
  }
  // Exact float comparison holds here, since doubling 0.05f loses no bits and gives 0.1f.
  EXPECT_THAT(clock->frame, ElementsAre(P(0.05f, 0.05f), P(0.1f, 0.05f)));
}

TEST_F(EngineTest, InactiveObjectWakesOnFirstActivationAndDisabledBehaviourSkipsStart) {

  GameObject* parent = GameObject::Create("P");
  // Switched off before the child exists, so the child is inactive in the hierarchy from its
  // creation and AddComponent must hold back Awake.
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", &parent->transform());
  child->AddComponent<Recorder>(&log);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  Frames(1);
  EXPECT_TRUE(log.empty());
  // Both held hooks run inside this call, without waiting for a frame.
  parent->SetActive(true);
  EXPECT_THAT(log, ElementsAre("r.Awake", "r.OnEnable"));
  log.clear();

  auto* disabled = GameObject::Create("D")->AddComponent<Recorder>(&log, "d");
  // AddComponent has already run Awake and OnEnable, so disabling comes before the first frame,
  // while Start is still due. The log is cleared next to drop these set-up lines.
  disabled->SetEnabled(false);
  log.clear();
  Frames(1);
  // The first Recorder is active and logs in this frame too, so only lines that begin with "d."
  // count. rfind with position 0 can match at the start of the line alone.
  for (const auto& line : log) EXPECT_EQ(line.rfind("d.", 0), std::string::npos) << line;
  disabled->SetEnabled(true);
  EXPECT_EQ(log.back(), "d.OnEnable");
}

TEST_F(EngineTest, DeactivationDisablesSubtreeOnceAndStopsUpdates) {

  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", &root->transform());
  root->AddComponent<Recorder>(&log, "root");
  child->AddComponent<Recorder>(&log, "child");
  Frames(1);
  log.clear();
  // One call reaches the whole subtree, the parent's hook ahead of the child's.
  root->SetActive(false);
  EXPECT_THAT(log, ElementsAre("root.OnDisable", "child.OnDisable"));
  // This still clears the child's own flag, which is what keeps it off when the root comes back
  // below.
  child->SetActive(false);  // already inactive in hierarchy: nothing more
  EXPECT_EQ(log.size(), 2u);
  log.clear();
  Frames(2);
  EXPECT_TRUE(log.empty());
  root->SetActive(true);  // child stays inactive by its own flag
  EXPECT_THAT(log, ElementsAre("root.OnEnable"));
}

TEST_F(EngineTest, ComponentAddedDuringUpdateStartsNextFrame) {

  struct Spawner : engine::Behaviour {
    std::vector<std::string>* log;
    bool spawned = false;
    void Update() override {
      // Without this guard each frame would add another Recorder.
      if (spawned) return;
      spawned = true;
      gameObject().AddComponent<Recorder>(log, "late");
    }
  };
  auto* s = GameObject::Create("S")->AddComponent<Spawner>();
  // Setting the pointer after AddComponent is early enough, because Update first runs in the next
  // frame.
  s->log = &log;
  Frames(1);
  // Awake and OnEnable run at once inside the spawner's Update, but the newcomer gets no Start,
  // Update or LateUpdate in that frame.
  EXPECT_THAT(log, ElementsAre("late.Awake", "late.OnEnable"));
  log.clear();
  Frames(1);
  EXPECT_EQ(log.front(), "late.Start");
}

TEST_F(EngineTest, FindersSeeOnlyActiveObjectsByDefault) {

  GameObject* a = GameObject::Create("Alpha");
  a->tag = "Monster";
  GameObject* b = GameObject::Create("Beta", &a->transform());
  b->AddComponent<Recorder>(&log);
  EXPECT_EQ(GameObject::Find("Beta"), b);
  EXPECT_EQ(GameObject::FindWithTag("Monster"), a);
  EXPECT_NE(engine::FindObjectOfType<Recorder>(), nullptr);
  // Beta's own flag stays set; it drops out of the searches because its parent is off. Passing
  // true below brings inactive objects back in.
  a->SetActive(false);
  EXPECT_EQ(GameObject::Find("Beta"), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(engine::FindObjectOfType<Recorder>(true), nullptr);
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(a->GetComponentInChildren<Recorder>(true), nullptr);
}

// A behaviour that flips its own object back once, from inside the hook that the flip caused.
struct Flipper : Recorder {
  using Recorder::Recorder;
  bool armed = false;  // set once the test tree is built
  void OnEnable() override {
    // The base hook logs first, so this hook's line precedes the one caused by the nested
    // SetActive.
    Recorder::OnEnable();
    Flip(false);
  }
  void OnDisable() override {
    Recorder::OnDisable();
    Flip(true);
  }
  void Flip(bool toActive) {
    if (!armed || gameObject().activeSelf() == toActive) return;
    // Disarmed before the call, because SetActive runs the opposite hook before it returns, and
    // that hook calls Flip again. Still armed, the two would recurse without end.
    armed = false;
    gameObject().SetActive(toActive);
  }
};

TEST_F(EngineTest, SetActiveFromInsideItsOwnHookLeavesAConsistentTree) {
  struct Row {
    const char* what;
    bool startActive;
    std::vector<std::string> hooks;  // after the flip, with the Awake/OnEnable of set-up cleared
  };
  // In the first row SetActive(false) logs a.OnDisable, whose flip logs a.OnEnable; the outer call
  // must then notice the change and leave b and c alone.
  const Row rows[] = {
      // Deactivating; the first OnDisable turns the object back on. Nothing else is disabled.
      {"re-activated in OnDisable", true, {"a.OnDisable", "a.OnEnable"}},
      // Activating; the first OnEnable turns it off again. Nothing else wakes.
      {"deactivated in OnEnable", false, {"a.Awake", "a.OnEnable", "a.OnDisable"}},
  };
  for (const Row& row : rows) {
    // Frees the previous row's tree, whose Recorders would otherwise go on writing to the same
    // log.
    engine::Engine::Reset();
    log.clear();
    GameObject* root = GameObject::Create("Root");
    root->SetActive(row.startActive);
    GameObject* child = GameObject::Create("Child", &root->transform());
    root->AddComponent<Flipper>(&log, "a");
    root->AddComponent<Recorder>(&log, "b");
    child->AddComponent<Recorder>(&log, "c");
    // Armed last: adding the component to an active root runs OnEnable, which would already use up
    // the single flip.
    root->GetComponent<Flipper>()->armed = true;
    log.clear();

    root->SetActive(!row.startActive);
    EXPECT_EQ(log, row.hooks) << row.what;
    // The nested call wins over the outer one, so the root ends in the state it started from.
    EXPECT_EQ(root->activeSelf(), row.startActive) << row.what;
    EXPECT_EQ(root->activeInHierarchy(), row.startActive) << row.what;
    EXPECT_EQ(child->activeInHierarchy(), row.startActive) << row.what;

    // Whatever state it settled in, the tree behaves as that state: all update or none do.
    log.clear();
    Frames(1);
    const auto updates = std::count_if(log.begin(), log.end(), [](const std::string& l) {
      // 7 is the length of ".Update". The dot matters: the last seven characters of "a.LateUpdate"
      // are "eUpdate", so the other update hooks are not counted.
      return l.size() > 7 && l.compare(l.size() - 7, 7, ".Update") == 0;
    });
    EXPECT_EQ(updates, row.startActive ? 3 : 0) << row.what;
  }
}

TEST_F(EngineTest, BatchWakesEveryComponentOnceEvenWhenAwakeMovesOrBuildsObjects) {
  // Awake of the first component makes its object persistent (as an audio manager does)
  // or builds another tree in a batch of its own (as a template instantiated in Awake).
  struct Persist : Recorder {
    using Recorder::Recorder;
    void Awake() override {
      Recorder::Awake();
      // Moves the object to another scene while the batch that holds it is still waking
      // components.
      engine::DontDestroyOnLoad(&gameObject());
    }
  };
  struct Builder : Recorder {
    using Recorder::Recorder;
    std::vector<std::string>* journal = nullptr;
    void Awake() override {
      Recorder::Awake();
      engine::Scene& scene = engine::SceneManager::GetActiveScene();
      // An inner batch opened while the outer one is waking. Its EndBatch must wake "built" alone,
      // which puts those lines between a.Awake and a.OnEnable.
      scene.BeginBatch();
      GameObject::Create("Built")->AddComponent<Recorder>(journal, "built");
      scene.EndBatch();
    }
  };
  struct Row {
    const char* what;
    bool persist;
    std::vector<std::string> hooks;
  };
  const Row rows[] = {
      {"made persistent", true, {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}},
      {"builds in Awake",
       false,
       {"a.Awake", "built.Awake", "built.OnEnable", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}},
  };
  for (const Row& row : rows) {
    engine::Engine::Reset();
    log.clear();
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    scene.BeginBatch();
    GameObject* first = GameObject::Create("First");
    if (row.persist) {
      first->AddComponent<Persist>(&log, "a");
    } else {
      // The journal is set after AddComponent, which works because the open batch holds Awake back
      // until EndBatch.
      first->AddComponent<Builder>(&log, "a")->journal = &log;
    }
    first->AddComponent<Recorder>(&log, "b");
    GameObject::Create("Second")->AddComponent<Recorder>(&log, "c");
    EXPECT_TRUE(log.empty()) << row.what;
    // Wakes the components in the order they were added, each with Awake and then OnEnable before
    // the next. Moving First away must neither skip b or c nor wake one twice.
    scene.EndBatch();
    EXPECT_EQ(log, row.hooks) << row.what;
    if (row.persist) {
      EXPECT_EQ(first->scene(), &engine::SceneManager::PersistentScene());
    }
  }
}

TEST_F(EngineTest, CreateBuildsARootInTheSceneItIsGivenAndAChildInItsParentsScene) {
  engine::Scene& active = engine::SceneManager::GetActiveScene();
  engine::Scene& aside = engine::SceneManager::PersistentScene();
  GameObject* root = GameObject::Create("Aside", nullptr, &aside);
  root->AddComponent<Recorder>(&log, "root");
  // Names the active scene, yet the parent's scene must win: a child and its parent never end up
  // in different scenes here.
  GameObject* child = GameObject::Create("Child", &root->transform(), &active);
  child->AddComponent<Recorder>(&log, "child");

  EXPECT_EQ(root->scene(), &aside);
  EXPECT_EQ(child->scene(), &aside);
  EXPECT_EQ(aside.rootCount(), 1);
  EXPECT_EQ(active.rootCount(), 0);
  EXPECT_EQ(active.components().size(), 0u);
  EXPECT_EQ(aside.components().size(), 4u);  // two Transforms, two Recorders
  log.clear();
  // Components of a scene that is not active are stepped as well. 0.01 s is under one fixed step,
  // so no FixedUpdate lines appear, and each phase covers both objects before the next begins.
  engine::Engine::Step(0.01f);
  EXPECT_THAT(log, ElementsAre("root.Start", "child.Start", "root.Update", "child.Update", "root.LateUpdate",
                               "child.LateUpdate"));
}
