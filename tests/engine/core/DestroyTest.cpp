#include "EngineFixture.h"

#include "engine/core/Ref.h"

using engine::GameObject;
using engine::Ref;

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
  ASSERT_TRUE(lateRef);
  EXPECT_EQ(lateRef->transform().parent(), nullptr);  // moved up to the destroyed parent's parent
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
  EXPECT_EQ(log.back(), "r.OnDestroy");
  EXPECT_EQ(go->components().size(), 1u);  // only the Transform
}

TEST_F(EngineTest, DelayedDestroyWaitsForGameTime) {
  Ref<GameObject> ref(GameObject::Create("Timed"));
  engine::Destroy(ref.get(), 0.1f);
  Frames(6, 1.0f / 64.0f);  // 0.094 s
  EXPECT_TRUE(ref);
  Frames(1, 1.0f / 64.0f);  // 0.109 s
  EXPECT_FALSE(ref);
}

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
