/*
 * Tests UI that is built from data: scene JSON and PNG files are written to a temporary folder,
 * loaded through the engine and then inspected as live objects. The fixture points the data path
 * at that folder and registers the component and action names the JSON uses, so it must finish
 * before a scene is loaded. One group of tests loads a complete canvas and clicks its button, a
 * table feeds in one faulty component at a time and expects an error naming the field, and the
 * last tests cover loading and refusing sprite files.
 */
#include "UITestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIActions.h"
#include "engine/ui/UIComponents.h"

#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using engine::GameObject;

namespace {

// The target of the click bindings. Scene data reaches it by the registered names "Counter" and
// "Counter.Count", and a delivered click shows up in presses.
struct Counter : engine::Behaviour {
  int presses = 0;
  void Count() { ++presses; }
};

class UIComponentsTest : public UITest {
 protected:
  // The old data path has to be read before it is replaced, or TearDown could not restore it.
  // Emptying the resource cache makes "sprites/strip" come from this folder and not from an
  // earlier test's.
  void SetUp() override {
    UITest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("arena-ui-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "sprites");
    std::filesystem::create_directories(dir_ / "scenes");
    previous_ = engine::Application::dataPath();
    engine::Application::SetDataPath(dir_);
    engine::Resources::UnloadAll();
    engine::RegisterUIComponents();
    engine::ComponentRegistry::Register<Counter>("Counter");
    engine::UIActions::Register<Counter>("Counter.Count", &Counter::Count);
    // A 4 x 2 sprite: red top row, blue bottom row.
    std::vector<std::uint8_t> pixels;
    // Row 0 is written first and is the top of the picture, the order the sprite tests rely on.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) pixels.insert(pixels.end(), {std::uint8_t(y == 0 ? 255 : 0), 0, std::uint8_t(y == 0 ? 0 : 255), 255});
    // The last argument is the bytes per row: 4 pixels of 4 channels are 16.
    ASSERT_TRUE(stbi_write_png((dir_ / "sprites/strip.png").c_str(), 4, 2, 4, pixels.data(), 16));
  }
  // The cache is emptied again so that no later test is handed a sprite from this folder, and the
  // folder goes last, once the data path no longer points to it.
  void TearDown() override {
    UITest::TearDown();
    engine::Application::SetDataPath(previous_);
    engine::Resources::UnloadAll();
    std::filesystem::remove_all(dir_);
  }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // caller loads it. Binary mode keeps image bytes unchanged. The subfolder must exist already,
  // since a stream does not create one.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel, std::ios::binary) << text; }
  // Loads into the active scene. An engine::DataError from bad data passes through to the caller,
  // which BadUIData depends on.
  void LoadScene(const std::string& text) {
    Write("scenes/test.json", text);
    engine::LoadSceneFile(engine::SceneManager::GetActiveScene(), dir_ / "scenes/test.json");
  }

  std::filesystem::path dir_, previous_;
};

// The order of entries matters here: Start lists its Image before its RectTransform, and it comes
// after Label among the panel's children, so it is hit first where the two overlap.
const char* kScene = R"({ "objects": [
  { "name": "Logic", "components": [ { "type": "Counter" } ] },
  { "name": "Canvas",
    "components": [ { "type": "Canvas" }, { "type": "CanvasScaler", "referenceResolution": [1080, 1920] } ],
    "children": [
      { "name": "Panel",
        "components": [ { "type": "RectTransform", "stretch": true },
                        { "type": "CanvasGroup", "alpha": 0.5 } ],
        "children": [
          { "name": "Icon", "components": [
              { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                "anchoredPosition": [20, -20] },
              { "type": "Image", "sprite": {"resource": "sprites/strip"}, "nativeSize": true,
                "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5, "raycastTarget": false } ] },
          { "name": "Label", "components": [
              { "type": "Text", "text": "Level 1", "fontSize": 48, "alignment": "MiddleCenter",
                "color": [0, 0, 0] } ] },
          { "name": "Start", "components": [
              { "type": "Image", "color": [1, 0.5, 0, 1] },
              { "type": "RectTransform", "sizeDelta": [300, 120] },
              { "type": "Button", "onClick": { "ref": "Logic", "method": "Counter.Count" } } ] }
        ] }
    ] }
] })";

TEST_F(UIComponentsTest, ASceneFileDescribesACanvasWithItsElements) {
  LoadScene(kScene);
  GameObject* canvas = GameObject::Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  // The 540-pixel-wide test screen against the 1080-unit reference width.
  EXPECT_FLOAT_EQ(canvas->GetComponent<engine::Canvas>()->scaleFactor(), 0.5f);

  GameObject* icon = GameObject::Find("Icon");
  ASSERT_NE(icon, nullptr);
  auto* image = icon->GetComponent<engine::Image>();
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->width(), 4);
  EXPECT_EQ(image->type, engine::Image::Type::Filled);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
  EXPECT_FALSE(image->raycastTarget);
  // Native size 4 x 2, hanging 20 units inside the top-left corner of the stretched panel.
  const auto corners = icon->GetComponent<engine::RectTransform>()->GetWorldCorners();
  // At half a pixel per unit the 20-unit inset is 10 pixels, so the top-left corner is at (10, 960
  // - 10). The 4 x 2 sprite covers 2 x 1 pixels, which puts the opposite corner at (12, 949).
  EXPECT_THAT(glm::vec2(corners[1]), Vec2Near(glm::vec2(10, 950), 1e-3f));
  EXPECT_THAT(glm::vec2(corners[3]), Vec2Near(glm::vec2(12, 949), 1e-3f));

  auto* label = GameObject::Find("Label")->GetComponent<engine::Text>();
  EXPECT_EQ(label->text, "Level 1");
  EXPECT_EQ(label->fontSize, 48);
  EXPECT_EQ(label->alignment, engine::TextAnchor::MiddleCenter);
  // The scene gives three numbers for the colour; alpha is filled in as 1.
  EXPECT_EQ(label->color, glm::vec4(0, 0, 0, 1));

  // The RectTransform listed after the Image is the one the Image already had.
  GameObject* start = GameObject::Find("Start");
  EXPECT_EQ(start->GetComponents<engine::RectTransform>().size(), 1u);
  EXPECT_EQ(start->GetComponent<engine::RectTransform>()->rect().size(), glm::vec2(300, 120));
}

TEST_F(UIComponentsTest, AClickBindingFromSceneDataSurvivesRemoveAllListeners) {
  LoadScene(kScene);
  auto* counter = GameObject::Find("Logic")->GetComponent<Counter>();
  auto* button = GameObject::Find("Start")->GetComponent<engine::Button>();
  // Removed before the click, so a press that still counts can only have come through the binding
  // in the scene data.
  button->onClick.RemoveAllListeners();
  auto& events = engine::EventSystem::current();
  // The centre of the 540 x 960 screen, where the 300 x 120 button covers 150 x 60 pixels.
  events.PointerDown(0, {270, 480});
  events.PointerUp(0, {270, 480});
  EXPECT_EQ(counter->presses, 1);
}

struct BadField {
  const char* name;
  // JSON for one component, spliced in as the only component of the only child of the second
  // object. That is why the expected paths start with /objects/1/children/0/components/0.
  const char* component;
  const char* path;  // expected in the message
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const BadField& c, std::ostream* os) { *os << c.name; }

class BadUIData : public UIComponentsTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadUIData, IsAnErrorNamingTheField) {
  // Logic and its Counter are present and valid, so a binding row fails for its own fault and not
  // for a missing target.
  const std::string scene = std::string(R"({ "objects": [ { "name": "Logic", "components": [ { "type": "Counter" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ],
        "children": [ { "name": "E", "components": [ )") + GetParam().component + " ] } ] } ] }";
  try {
    LoadScene(scene);
    // Reached only if no exception was thrown; FAIL also leaves the test, so the check after the
    // catch is skipped then.
    FAIL() << "loaded";
  } catch (const engine::DataError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr(GetParam().path));
  }
  EXPECT_EQ(GameObject::Find("Canvas"), nullptr);  // nothing is left behind
}

// Most rows expect the full path of the field, some with the reason after it. The value 1e12 does
// not fit a 32-bit int, and its row asks only that the message names fontSize.
INSTANTIATE_TEST_SUITE_P(
    UI, BadUIData,
    ::testing::Values(
        BadField{"UnknownAlignment", R"({ "type": "Text", "alignment": "Middle" })",
                 "/objects/1/children/0/components/0/alignment: unknown value 'Middle'"},
        BadField{"UnknownFillMethod", R"({ "type": "Image", "fillMethod": "Radial90" })",
                 "/objects/1/children/0/components/0/fillMethod"},
        BadField{"UnregisteredAction", R"({ "type": "Button", "onClick": { "ref": "Logic", "method": "Counter.Nope" } })",
                 "/objects/1/children/0/components/0/onClick: no action registered as 'Counter.Nope'"},
        BadField{"TargetWithoutTheComponent",
                 R"({ "type": "Button", "onClick": { "ref": "Canvas", "method": "Counter.Count" } })",
                 "object 'Canvas' has no component for 'Counter.Count'"},
        BadField{"BindingWithoutMethod", R"({ "type": "Button", "onClick": { "ref": "Logic" } })",
                 "/objects/1/children/0/components/0/onClick: a click binding needs"},
        BadField{"SizeNotAVector", R"({ "type": "RectTransform", "sizeDelta": 5 })",
                 "/objects/1/children/0/components/0/sizeDelta"},
        // An impossible font size is the field's fault, not the font's.
        BadField{"FontSizeTooLarge", R"({ "type": "Text", "fontSize": 100000 })",
                 "/objects/1/children/0/components/0/fontSize: expected a number from 1 to 512"},
        BadField{"FontSizeZero", R"({ "type": "Text", "fontSize": 0 })",
                 "/objects/1/children/0/components/0/fontSize: expected a number from 1 to 512"},
        BadField{"FontSizeBeyondInt", R"({ "type": "Text", "fontSize": 1e12 })",
                 "/objects/1/children/0/components/0/fontSize: "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIComponentsTest, SpritesLoadTopRowFirst) {
  auto sprite = engine::Resources::Load<engine::Sprite>("sprites/strip");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->width(), 4);
  EXPECT_EQ(sprite->height(), 2);
  EXPECT_EQ(sprite->pixels()[0], 255);       // red at the top
  // Skips one row of 4 pixels x 4 bytes, then takes channel 2, blue, of the first pixel in the
  // second row.
  EXPECT_EQ(sprite->pixels()[4 * 4 + 2], 255);  // blue below
  EXPECT_EQ(engine::Resources::Load<engine::Sprite>("sprites/strip"), sprite);  // cached
}

// Covers both ways in: by resource name without an extension, and by file path. Each gives an
// empty result and its own error line instead of an exception.
TEST_F(UIComponentsTest, AnUnreadableSpriteIsEmptyWithOneLogLine) {
  Write("sprites/broken.png", "\x89PNG not really");
  engine::LogCapture log;
  EXPECT_FALSE(engine::Resources::Load<engine::Sprite>("sprites/broken"));
  EXPECT_FALSE(engine::LoadSprite(dir_ / "sprites/missing.png"));
  const auto errors = log.Messages(engine::LogLevel::Error);
  // Must stop the test on a wrong count, because the next lines index into the list.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], ::testing::HasSubstr("broken.png"));
  EXPECT_THAT(errors[1], ::testing::HasSubstr("missing.png"));
}

// Image files whose size or kind would hurt the loader: each is refused with one line
// naming the file and the reason, before any pixel is decoded.
TEST_F(UIComponentsTest, ImagesBeyondTheSizeCapOrNotRegularFilesAreRefused) {
  // A PNG header declaring 16000 x 16000 pixels, with no pixel data behind it.
  std::string header = "\x89PNG\r\n\x1a\n";
  // The lengths are passed explicitly because the text holds zero bytes; built from a plain
  // literal, the string would end at the first one.
  header += std::string("\0\0\0\x0dIHDR", 8);
  // The two sides are big-endian: 0x3e80 is 16000.
  header += std::string("\0\0\x3e\x80\0\0\x3e\x80\x08\x06\0\0\0\0\0\0\0", 17);
  Write("sprites/huge.png", header);
  // One pixel more than the limit, 8193 x 4 bytes. The widest image reuses the buffer and leaves
  // the last pixel out.
  const std::vector<std::uint8_t> row(4 * (engine::Sprite::kMaxSide + 1), 200);
  ASSERT_TRUE(stbi_write_png((dir_ / "sprites/wide.png").c_str(), engine::Sprite::kMaxSide + 1, 1, 4, row.data(), 0));
  ASSERT_TRUE(stbi_write_png((dir_ / "sprites/widest.png").c_str(), engine::Sprite::kMaxSide, 1, 4, row.data(), 0));
  // A folder with an image's name: the path exists, so this is a different refusal from a missing
  // file.
  std::filesystem::create_directories(dir_ / "sprites/folder.png");

  engine::LogCapture log;
  EXPECT_FALSE(engine::LoadSprite(dir_ / "sprites/huge.png"));
  EXPECT_FALSE(engine::LoadSprite(dir_ / "sprites/wide.png"));
  EXPECT_FALSE(engine::LoadSprite(dir_ / "sprites/folder.png"));
  const auto errors = log.Messages(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_THAT(errors[0], ::testing::HasSubstr("huge.png at /: image of 16000 x 16000 pixels is larger than 8192"));
  EXPECT_THAT(errors[1], ::testing::HasSubstr("wide.png at /: image of 8193 x 1 pixels"));
  EXPECT_THAT(errors[2], ::testing::HasSubstr("folder.png at /: not a regular file"));

  // The limit itself is allowed: a side of exactly 8192 loads, 8193 does not.
  const auto widest = engine::LoadSprite(dir_ / "sprites/widest.png");
  ASSERT_TRUE(widest);
  EXPECT_EQ(widest->width(), engine::Sprite::kMaxSide);
}

}  // namespace
