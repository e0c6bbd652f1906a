/*
 * Tests process-wide settings: the URL opener, the data paths, the device overrides and the pause
 * state. What one test sets stays set for the next, so the tests undo their opener, overrides,
 * listener and pause themselves.
 */
#include "engine/core/Application.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Not cleared between tests: the size check below expects one entry in total, so another test that
// records here has to empty it first.
std::vector<std::string> g_opened;
bool RecordingOpener(const std::string& url) {
  g_opened.push_back(url);
  return true;
}
}  // namespace

TEST(Application, OpenUrlHandsTheWholeTextToTheOpenerAsOneArgument) {
  engine::Application::SetUrlOpener(&RecordingOpener);
  // The space, semicolon, $(...), ampersand and quotes would be split or expanded by a shell, so
  // an exact match shows the text arrived unaltered.
  const std::string hostile = "https://example.invalid/a b;$(touch x)&c='d'";
  EXPECT_TRUE(engine::Application::OpenURL(hostile));
  // Done before the checks, since a failing ASSERT returns at once and would leave the recorder
  // installed.
  engine::Application::SetUrlOpener(nullptr);
  ASSERT_EQ(g_opened.size(), 1u);
  EXPECT_EQ(g_opened[0], hostile);
}

TEST(Application, DataPathsFollowSettings) {
  const auto assets = engine::Application::dataPath();
  EXPECT_TRUE(std::filesystem::is_directory(assets / "scenes")) << assets;
  // Two levels that do not exist yet, so creating the path has to make the parent as well. The
  // cleanup removes that parent, and "deep" with it.
  const auto dir = std::filesystem::temp_directory_path() / ("arena-persist-" + std::to_string(::getpid())) / "deep";
  engine::Application::SetPersistentDataPath(dir);
  EXPECT_EQ(engine::Application::persistentDataPath(), dir);
  EXPECT_TRUE(std::filesystem::is_directory(dir));  // created on first use
  std::filesystem::remove_all(dir.parent_path());
}

TEST(Device, OverridesReplaceHostValuesUntilReset) {
  const std::string hostModel = engine::Device::deviceModel();
  EXPECT_FALSE(hostModel.empty());
  engine::Device::SetDeviceModel("Pixel Test");
  engine::Device::SetScreenSize(720, 1280);
  EXPECT_EQ(engine::Device::deviceModel(), "Pixel Test");
  EXPECT_EQ(engine::Device::cameraPixelWidth(), 720);  // the camera follows the screen by default
  // From here the camera has its own size: its height is 640 while the screen's stays 1280.
  engine::Device::SetCameraPixelSize(360, 640);
  EXPECT_EQ(engine::Device::cameraPixelHeight(), 640);
  EXPECT_EQ(engine::Device::screenHeight(), 1280);
  engine::Device::ResetOverrides();
  EXPECT_EQ(engine::Device::deviceModel(), hostModel);
  EXPECT_FALSE(engine::Device::deviceUniqueIdentifier().empty());
}

namespace {

// heard has to be set before any pause change, as the hook uses it unchecked.
struct PauseEar : engine::Behaviour {
  std::vector<std::string>* heard = nullptr;
  void OnApplicationPause(bool paused) override { heard->push_back(gameObject().name + (paused ? " paused" : " resumed")); }
};

}  // namespace

TEST(ApplicationPause, ChangesReachActiveComponentsThenListenersOnceEach) {
  engine::Engine::Reset();
  std::vector<std::string> heard;
  std::vector<PauseEar*> ears;
  for (const char* name : {"Active", "Inactive", "Disabled"}) {
    ears.push_back(engine::GameObject::Create(name)->AddComponent<PauseEar>());
    ears.back()->heard = &heard;
  }
  // Two different ways to be left out: the second object is inactive as a whole, the third only
  // has its component disabled.
  ears[1]->gameObject().SetActive(false);
  ears[2]->SetEnabled(false);
  const int listener = engine::Application::AddPauseListener(
      [&](bool paused) { heard.push_back(paused ? "listener paused" : "listener resumed"); });

  engine::Application::SetPaused(true);
  engine::Application::SetPaused(true);  // no change: nobody hears it again
  EXPECT_TRUE(engine::Application::isPaused());
  engine::Application::SetPaused(false);
  engine::Application::RemovePauseListener(listener);
  // A second round after the listener is removed: only the active component adds entries, which
  // makes the last two of the six.
  engine::Application::SetPaused(true);
  engine::Application::SetPaused(false);

  EXPECT_EQ(heard, (std::vector<std::string>{"Active paused", "listener paused", "Active resumed", "listener resumed",
                                             "Active paused", "Active resumed"}));
  // The components hold a pointer to the local vector heard, so none of them may hear a pause
  // after this test returns.
  engine::Engine::Reset();
}
