// The SDK in the running game, over the reference Java SDK in a real JVM: its initialisation
// answer starts the music, and the roster's add-slot button really goes through a rewarded
// advertisement, scripted to withhold the reward (nothing), to fail to show (the "ADNotReady"
// toast) and to reward (a slot added). Presses go through the pointer stream, as the window's
// mouse does.
#include "GameSdk.h"
#include "GameSetup.h"

#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/panels/ToastUI.h"
#include "ui/roster/BoxItemUI.h"
#include "ui/roster/MonsterBarUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/PointerStream.h"
#include "engine/java/JObject.h"
#include "engine/storage/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

void Frames(int n) {
  for (int i = 0; i < n; ++i) {
    WaitForSdkAnswers(5000);
    engine::Engine::Step(1.0f / 60.0f);
  }
}

void Script(const std::string& setting) {
  engine::JClass::Find("com.palvo.plv.ScriptedSdk").CallStaticVoid("configure", "(Ljava/lang/String;)V", setting);
}

int RosterEntries(MonsterBarUI& bar) {
  int n = 0;
  for (BoxItemUI* item : bar.barNode->gameObject().GetComponentsInChildren<BoxItemUI>())
    if (!item->gameObject().IsDestroyPending()) ++n;
  return n;
}

// Taps the roster's add-slot button (the bar's first entry) in the middle.
void TapAddSlot(MonsterBarUI& bar) {
  engine::Transform* row = bar.barNode.get();
  ASSERT_GT(row->childCount(), 0);
  engine::GameObject* add = nullptr;
  for (int i = 0; i < row->childCount() && !add; ++i)
    if (!row->GetChild(i)->gameObject().IsDestroyPending()) add = &row->GetChild(i)->gameObject();
  ASSERT_NE(add, nullptr);
  const auto corners = add->GetComponent<engine::RectTransform>()->GetWorldCorners();
  const glm::vec2 middle = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
  engine::PointerStream::current().Down(-1, middle);
  engine::PointerStream::current().Up(-1, middle);
}

bool ToastShows(const std::string& text) {
  for (ToastUI* toast : engine::FindObjectsOfType<ToastUI>())
    if (toast->msg && toast->msg->text == text) return true;
  return false;
}

TEST(GameSdkTest, MusicStartsOnInitAndTheAddSlotButtonGoesThroughARewardedAdvertisement) {
  const auto data = std::filesystem::path(::testing::TempDir()) / "game_sdk_test";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::Application::SetPersistentDataPath(data);
  const GameSdkStart sdk = StartGameSdk(true, {});
  ASSERT_TRUE(sdk.java) << sdk.error;
  {
    // A VM that crashes writes its report into the player's data folder, not the working one.
    const engine::JObject runtime = engine::JClass::Find("java.lang.management.ManagementFactory")
                                        .CallStatic<engine::JObject>("getRuntimeMXBean", "()Ljava/lang/management/RuntimeMXBean;");
    const std::string arguments = runtime.Call<engine::JObject>("getInputArguments", "()Ljava/util/List;")
                                      .Call<std::string>("toString", "()Ljava/lang/String;");
    EXPECT_NE(arguments.find("-XX:ErrorFile=" + (data / "hs_err_pid%p.log").string()), std::string::npos) << arguments;
  }
  SetUpEngineModules(true);
  SetUpGameModules();
  engine::Device::SetScreenSize(540, 960);
  ASSERT_TRUE(engine::SceneManager::LoadScene("game"));
  Frames(60);  // the main page settles; the SDK's init answer has arrived

  GameManager* manager = GameSet::instance().gameManager.get();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->BGM);
  EXPECT_TRUE(manager->BGM->isPlaying()) << "the init answer starts the music";
  MonsterBarUI* bar = manager->monsterBarUI.get();
  ASSERT_NE(bar, nullptr);
  const int entries = RosterEntries(*bar);
  ASSERT_GT(entries, 0);

  // Each row scripts the reference SDK, taps the add-slot button and waits for the answer.
  struct Row {
    std::vector<std::string> script;
    bool toast;      // the "ADNotReady" toast appears
    int slotsAdded;  // ADAddBoxNum afterwards
  };
  const std::vector<Row> rows = {
      {{"reward=false"}, false, 0},                     // watched without its reward: nothing
      {{"reward=true", "rewardShowFail=3"}, true, 0},   // cannot be shown: the toast
      {{"rewardShowFail="}, false, 1},                  // shown and rewarded: one more slot
  };
  const std::string notReady = engine::Localization::Get("ADNotReady");
  ASSERT_FALSE(notReady.empty());
  int expectedEntries = entries;
  for (const Row& row : rows) {
    for (const std::string& setting : row.script) Script(setting);
    for (ToastUI* toast : engine::FindObjectsOfType<ToastUI>()) engine::Destroy(&toast->gameObject());
    Frames(1);
    TapAddSlot(*bar);
    Frames(30);
    const std::string what = row.script.back();
    EXPECT_EQ(ToastShows(notReady), row.toast) << what;
    EXPECT_EQ(GameSet::instance().userData.ADAddBoxNum, row.slotsAdded) << what;
    expectedEntries = entries + row.slotsAdded;
    EXPECT_EQ(RosterEntries(*bar), expectedEntries) << what;
  }
  engine::Engine::Reset();
  std::filesystem::remove_all(data);
}

}  // namespace
