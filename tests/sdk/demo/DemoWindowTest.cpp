// The sdk-demo executable in its window, drawn off screen: the frame it writes shows the demo's
// buttons where the scene puts them and the log in the log panel, and presses made as mouse
// clicks through the window do what the headless taps do, every line printed once.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/demo/PalvoSDKDemo.h"
#include "sdk/demo/SdkDemoSession.h"
#include "sdk/manager/PLVSDKManager.h"
#include "tests/sdk/facade/TempPrefs.h"

namespace Palvo {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540;  // the window's size
constexpr int kHeight = 960;

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct Png {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  /// Column x, row y counted from the bottom (screen coordinates).
  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

Png ReadPng(const fs::path& path) {
  Png png;
  int channels = 0;
  stbi_uc* pixels = stbi_load(path.string().c_str(), &png.width, &png.height, &channels, 4);
  if (!pixels) return png;
  png.rgba.assign(pixels, pixels + static_cast<std::size_t>(png.width) * png.height * 4);
  stbi_image_free(pixels);
  return png;
}

bool Near(const Rgb& pixel, const glm::vec4& color, int tolerance) {
  const int want[3] = {static_cast<int>(color.r * 255.0f + 0.5f), static_cast<int>(color.g * 255.0f + 0.5f),
                       static_cast<int>(color.b * 255.0f + 0.5f)};
  return std::abs(pixel.r - want[0]) <= tolerance && std::abs(pixel.g - want[1]) <= tolerance &&
         std::abs(pixel.b - want[2]) <= tolerance;
}

std::string Describe(const Rgb& p) {
  return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")";
}

/// Where the scene puts things on a window of the demo's size, and their colours: read from the
/// scene itself, opened here without a Java side.
struct Layout {
  struct Box {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec4 color{0.0f};
    glm::vec2 At(glm::vec2 fraction) const { return min + (max - min) * fraction; }
  };
  std::map<std::string, Box> boxes;  // buttons by handler, and "LogPanel", "NativeImage"
  glm::vec4 background{0.0f};
};

Layout ReadLayout() {
  Layout layout;
  engine::Engine::Reset();
  PLVSDKManager::ResetInstance();
  PLVSDKCallback::ClearAll();
  engine::Device::SetScreenSize(kWidth, kHeight);
  {
    testing::TempPrefs prefs;
    SdkDemoOptions options;
    options.useJava = false;
    SdkDemoSession session(options);
    EXPECT_TRUE(session.Open());
    auto box = [](engine::GameObject& object) {
      const auto corners = object.GetComponent<engine::RectTransform>()->GetWorldCorners();
      return Layout::Box{glm::vec2(corners[0]), glm::vec2(corners[2]), object.GetComponent<engine::Image>()->color};
    };
    for (const auto& entry : PalvoSDKDemo::Handlers()) {
      engine::Button* button = session.FindButton(entry.name);
      EXPECT_NE(button, nullptr) << entry.name;
      if (button) layout.boxes[std::string(entry.name)] = box(button->gameObject());
    }
    for (const char* name : {"LogPanel", "NativeImage"}) {
      engine::GameObject* object = engine::GameObject::Find(name);
      EXPECT_NE(object, nullptr) << name;
      if (object) layout.boxes[name] = box(*object);
    }
    const engine::Camera* camera = engine::Camera::main();
    EXPECT_NE(camera, nullptr);
    if (camera) layout.background = camera->backgroundColor;
  }
  engine::Engine::Reset();
  PLVSDKManager::ResetInstance();
  PLVSDKCallback::ClearAll();
  engine::Device::ResetOverrides();
  return layout;
}

/// Pixels of the box's inner part that differ clearly from its own colour (glyphs over it).
int MarkedPixels(const Png& png, const Layout::Box& box) {
  int marked = 0;
  for (int y = static_cast<int>(box.min.y) + 2; y < static_cast<int>(box.max.y) - 2; ++y)
    for (int x = static_cast<int>(box.min.x) + 2; x < static_cast<int>(box.max.x) - 2; ++x)
      if (!Near(png.At(x, y), box.color, 40)) ++marked;
  return marked;
}

class DemoWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { layout_ = new Layout(ReadLayout()); }
  static void TearDownTestSuite() {
    delete layout_;
    layout_ = nullptr;
  }

  void SetUp() override {
    const char* exe = std::getenv("SDK_DEMO");
    ASSERT_NE(exe, nullptr) << "SDK_DEMO names the sdk-demo executable";
    exe_ = exe;
    std::string pattern = (fs::temp_directory_path() / "sdk-demo-window-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  /// Runs sdk-demo without a Java side, with preferences of its own. Under AddressSanitizer
  /// the child checks no leaks: the GL driver keeps allocations for the life of the process
  /// and is unloaded with the window, so its leaks cannot be told from others by name.
  Outcome Demo(const std::string& arguments) {
    const fs::path data = dir_ / ("data" + std::to_string(++runs_));
    fs::create_directories(data);
    const fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
    const std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" '" + exe_ +
                                "' --no-java --data-dir '" + data.string() + "' " + arguments + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    Outcome run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
  }
  std::string Shot(const char* name) const { return "'" + (dir_ / name).string() + "'"; }

  static const Layout& layout() { return *layout_; }

  std::string exe_;
  fs::path dir_;
  int runs_ = 0;
  static inline Layout* layout_ = nullptr;
};

TEST_F(DemoWindow, TheScreenshotShowsEveryButtonTheBackgroundAndTheLog) {
  const Outcome run = Demo("--frames 5 --screenshot " + Shot("shot.png"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(fs::exists(dir_ / "shot.png")) << run.err;
  const Png png = ReadPng(dir_ / "shot.png");
  ASSERT_EQ(png.width, kWidth);
  ASSERT_EQ(png.height, kHeight);

  ASSERT_EQ(layout().boxes.size(), PalvoSDKDemo::Handlers().size() + 2);
  for (const auto& entry : PalvoSDKDemo::Handlers()) {
    const Layout::Box& button = layout().boxes.at(std::string(entry.name));
    SCOPED_TRACE(std::string(entry.name));
    // Low in the middle, below the label; and just outside the button's left edge.
    const glm::vec2 inside = button.At({0.5f, 0.12f});
    const Rgb face = png.At(static_cast<int>(inside.x), static_cast<int>(inside.y));
    EXPECT_TRUE(Near(face, button.color, 3)) << Describe(face);
    const glm::vec2 beside = button.At({0.0f, 0.5f}) - glm::vec2(3.0f, 0.0f);
    const Rgb around = png.At(static_cast<int>(beside.x), static_cast<int>(beside.y));
    EXPECT_TRUE(Near(around, layout().background, 3)) << Describe(around);
    // The label is drawn over the button.
    EXPECT_GT(MarkedPixels(png, button), 150);
  }
  const Layout::Box& native = layout().boxes.at("NativeImage");
  const glm::vec2 middle = native.At({0.5f, 0.5f});
  EXPECT_TRUE(Near(png.At(static_cast<int>(middle.x), static_cast<int>(middle.y)), native.color, 3));

  // The start-up lines are in the log panel: glyphs over its colour, but its left edge and a
  // low corner plain.
  const Layout::Box& panel = layout().boxes.at("LogPanel");
  EXPECT_GT(MarkedPixels(png, panel), 1000);
  const glm::vec2 corner = panel.At({0.0f, 0.0f}) + glm::vec2(1.0f, 1.0f);
  EXPECT_TRUE(Near(png.At(static_cast<int>(corner.x), static_cast<int>(corner.y)), panel.color, 3));
}

// A press in the window is a mouse click on the button, taken through the window's input: the
// lines are those of the same tap made headless, each printed once as it arrived, and the log
// panel shows more than before.
TEST_F(DemoWindow, ClicksThroughTheWindowWriteWhatHeadlessTapsWrite) {
  const Outcome headless = Demo("--press OnButton_LevelRetry --press OnButton_GetChannel");
  ASSERT_EQ(headless.exitCode, 0) << headless.err;
  const std::vector<std::string> expected = Lines(headless.out);
  ASSERT_GT(expected.size(), 4u);

  const Outcome idle = Demo("--window --frames 12 --screenshot " + Shot("idle.png"));
  ASSERT_EQ(idle.exitCode, 0) << idle.err;
  const Outcome clicked =
      Demo("--window --frames 12 --press OnButton_LevelRetry --press OnButton_GetChannel --screenshot " +
           Shot("clicked.png"));
  ASSERT_EQ(clicked.exitCode, 0) << clicked.err;

  std::vector<std::string> lines = Lines(clicked.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Screenshot written: " + (dir_ / "clicked.png").string());
  lines.pop_back();
  EXPECT_EQ(lines, expected);

  // The start-up lines fill fewer rows than the panel has; the clicks add rows of text.
  const Png before = ReadPng(dir_ / "idle.png");
  const Png after = ReadPng(dir_ / "clicked.png");
  ASSERT_EQ(after.width, kWidth);
  const Layout::Box& panel = layout().boxes.at("LogPanel");
  EXPECT_GT(MarkedPixels(after, panel), MarkedPixels(before, panel) + 200);
}

TEST_F(DemoWindow, ARunTooShortForItsPressesSaysWhichWasNotMade) {
  const Outcome run = Demo("--window --frames 3 --press OnButton_GetChannel --press OnButton_LevelRetry");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("sdk-demo: the run ended before pressing 'OnButton_LevelRetry'"), std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("[PalvoSDKDemo] getChannel click"), std::string::npos);

  const Outcome unknown = Demo("--window --frames 3 --press OnButton_NoSuchThing");
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("sdk-demo: no handler 'OnButton_NoSuchThing'"), std::string::npos) << unknown.err;
}

}  // namespace
}  // namespace Palvo
