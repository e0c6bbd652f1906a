// Removals requested from inside each of the engine's walks: the scene's component walk (a
// frame hook), the routine walk, the tween walk and the end-of-frame destroy walk. In each,
// four items A B C D are walked in order and journal their visit; visiting B removes items
// through the public API, and every item journals "~X" when it is freed. The journal shows
// that no item is skipped or visited twice, and when the removed ones are freed: at once
// where the object itself goes now, at the walk's end where the system owns the item.
// (The navigation agents' walk calls no code that could remove an agent; its list is the
// same DeferredList, covered by DeferredListTest.)
#include "tests/engine/core/EngineFixture.h"

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenManager.h"

#include <functional>
#include <memory>
#include <utility>

using engine::Engine;
using engine::GameObject;
using ::testing::ElementsAreArray;

namespace {

std::vector<std::string>* g_journal = nullptr;

void Note(const std::string& entry) {
  if (g_journal) g_journal->push_back(entry);
}

// Journals "~name" when the last owner lets go of it.
struct FreedNote {
  std::string name;
  ~FreedNote() { Note("~" + name); }
};

// Journals its visit: every Update, or its OnDestroy with `onDestroy`.
struct Visitor : engine::Behaviour {
  std::string id;
  bool onDestroy = false;
  std::function<void()> onVisit;
  ~Visitor() override { Note("~" + id); }
  void Update() override {
    if (!onDestroy) Visit();
  }
  void OnDestroy() override {
    if (onDestroy) Visit();
  }
  void Visit() {
    Note(id);
    if (onVisit) onVisit();
  }
};

struct Scratch {
  std::vector<GameObject*> objects;
  std::vector<engine::RoutineId> routines;
  std::vector<engine::TweenHandle> tweens;
  Visitor* host = nullptr;
  float value = 0.0f;
};

const char* const kNames[] = {"A", "B", "C", "D"};

Visitor* AddVisitor(Scratch& s, const std::string& id, bool onDestroy) {
  GameObject* go = GameObject::Create(id);
  auto* v = go->AddComponent<Visitor>();
  v->id = id;
  v->onDestroy = onDestroy;
  s.objects.push_back(go);
  return v;
}

engine::Routine Looping(std::string id, std::shared_ptr<FreedNote> note, std::function<void()> onVisit) {
  (void)note;  // kept by the routine's frame: freed with it
  for (;;) {
    co_await engine::WaitForSeconds(0.0f);
    Note(id);
    if (onVisit) onVisit();
  }
}

struct WalkRow {
  const char* walk;
  std::function<void(Scratch&)> build;   // A B C D; B's visit removes some of them
  std::vector<std::string> journal;      // of the first walk
  std::vector<std::string> nextJournal;  // of the walk after it
  std::function<int()> live;             // items left, as the system counts them
  int liveAfter;
  friend void PrintTo(const WalkRow& row, std::ostream* out) { *out << row.walk; }
};

const WalkRow kRows[] = {
    {"SceneComponents",
     [](Scratch& s) {
       for (const char* name : kNames) AddVisitor(s, name, false);
       s.objects[1]->GetComponent<Visitor>()->onVisit = [&s, done = false]() mutable {
         if (std::exchange(done, true)) return;  // B visits again next frame
         engine::DestroyImmediate(s.objects[0]);  // already visited
         engine::DestroyImmediate(s.objects[2]);  // not yet
       };
     },
     {"A", "B", "~A", "~C", "D"},
     {"B", "D"},
     [] {
       // No holes once the frame is over: two objects with a Transform and a Visitor each.
       EXPECT_EQ(engine::SceneManager::GetActiveScene().components().size(), 4u);
       return static_cast<int>(engine::FindObjectsOfType<Visitor>().size());
     },
     2},
    {"Routines",
     [](Scratch& s) {
       s.host = AddVisitor(s, "Host", true);
       for (const char* name : kNames) {
         std::function<void()> onVisit;
         if (std::string(name) == "B")
           onVisit = [&s] {
             s.host->StopCoroutine(s.routines[0]);
             s.host->StopCoroutine(s.routines[2]);
           };
         s.routines.push_back(
             s.host->StartCoroutine(Looping(name, std::make_shared<FreedNote>(FreedNote{name}), onVisit)));
       }
     },
     {"A", "B", "D", "~A", "~C"},  // the stopped frames go when the walk ends
     {"B", "D"},
     [] { return static_cast<int>(engine::RoutineScheduler::RunningCount()); },
     2},
    {"Tweens",
     [](Scratch& s) {
       for (const char* name : kNames) {
         const std::string id = name;
         auto note = std::make_shared<FreedNote>(FreedNote{id});
         s.tweens.push_back(engine::DOTween::To([&s] { return s.value; }, [&s](float v) { s.value = v; }, 1.0f, 1.0f)
                                .SetLoops(-1)
                                .OnUpdate([&s, id, note] {
                                  Note(id);
                                  if (id == "B") {
                                    s.tweens[0].Kill();
                                    s.tweens[2].Kill();
                                  }
                                }));
       }
     },
     {"A", "B", "D", "~A", "~C"},  // killed ones are freed when the update ends
     {"B", "D"},
     [] { return engine::DOTween::TotalActiveTweens(); },
     2},
    {"DestroyQueue",
     [](Scratch& s) {
       for (const char* name : kNames) AddVisitor(s, name, true);
       s.objects[1]->GetComponent<Visitor>()->onVisit = [&s] {
         engine::DestroyImmediate(s.objects[2]);  // queued, not yet swept: goes now, once
         Visitor* late = AddVisitor(s, "E", true);
         engine::Destroy(&late->gameObject());  // queued during the sweep: swept in it
       };
       for (GameObject* go : s.objects) engine::Destroy(go);
     },
     {"A", "~A", "B", "C", "~C", "~B", "D", "~D", "E", "~E"},
     {},
     [] { return engine::SceneManager::GetActiveScene().rootCount(); },
     0},
};

class WalkRemoval : public EngineTest, public ::testing::WithParamInterface<WalkRow> {
 protected:
  void SetUp() override {
    engine::TweenManager::Instance();  // the tween system joins the frame loop
    EngineTest::SetUp();
    g_journal = &log;
  }
  void TearDown() override {
    EngineTest::TearDown();
    g_journal = nullptr;
  }
};

TEST_P(WalkRemoval, RemovedItemsGoAtTheRightPointAndNoOtherIsSkippedOrRepeated) {
  const WalkRow& row = GetParam();
  Scratch scratch;
  row.build(scratch);
  log.clear();

  Engine::Step(1.0f / 64.0f);
  EXPECT_THAT(log, ElementsAreArray(row.journal));
  EXPECT_EQ(row.live(), row.liveAfter);

  log.clear();
  Engine::Step(1.0f / 64.0f);
  EXPECT_THAT(log, ElementsAreArray(row.nextJournal));
}

INSTANTIATE_TEST_SUITE_P(Walks, WalkRemoval, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.walk); });

}  // namespace
