/*
 * Loads the "showcase" scene, draws it off screen and compares pixels with the colours and
 * positions of the live scene objects. Tests find objects by name, and after changing one they
 * step a frame before taking the next shot. Points come from two sources: Inside turns a fraction
 * of a UI rectangle into a screen point, and the main camera projects world positions. Both start
 * at the bottom left, and PixelAt flips them to the image's top row first. The input test feeds
 * SDL events through the window instead and counts clicks.
 */
#include "SceneTestSupport.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <SDL.h>

using engine::GameObject;

namespace {

class ShowcaseRenderTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The base SetUp must come first: it resets the engine, registers the component types and
    // attaches the renderer.
    ASSERT_TRUE(engine::SceneManager::LoadScene("showcase"));
    Frames(2);
  }
  static glm::vec2 Inside(const char* objectName, glm::vec2 fraction) {
    // Corner 0 is the bottom left and corner 2 the top right. For a rectangle from (100, 200) to
    // (300, 260), the fraction {0.12, 0.5} gives (124, 230). The named object must exist and have
    // a RectTransform.
    const auto corners = GameObject::Find(objectName)->GetComponent<engine::RectTransform>()->GetWorldCorners();
    const glm::vec2 lo(corners[0]), hi(corners[2]);
    return lo + (hi - lo) * fraction;
  }
  static glm::vec4 ImageColor(const char* objectName) {
    return GameObject::Find(objectName)->GetComponent<engine::Image>()->color;
  }
};

TEST_F(ShowcaseRenderTest, TheButtonShowsItsColourAndTheSkyTheCamerasBackground) {
  const engine::PixelImage shot = Shot();
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);
  // Left part of the button, clear of its label and its rounded corners.
  EXPECT_THAT(PixelAt(shot, Inside("StartButton", {0.12f, 0.5f})), ColorNear(ImageColor("StartButton"), 2));
  // The top rows look at the horizon or above: only sky.
  const glm::vec4 sky = engine::Camera::main()->backgroundColor;
  // At counts rows from the top, unlike PixelAt, so y = 2 is the third row down.
  EXPECT_THAT(shot.At(10, 2), ColorNear(sky, 1));
  EXPECT_THAT(shot.At(kWidth / 2, 2), ColorNear(sky, 1));
}

TEST_F(ShowcaseRenderTest, TheFilledBarShowsItsFillThenItsBackground) {
  const engine::PixelImage shot = Shot();
  // Both points are fractions of BarBack, so the test holds while the fill ends somewhere between
  // 0.3 and 0.9 of its width.
  EXPECT_THAT(PixelAt(shot, Inside("BarBack", {0.3f, 0.5f})), ColorNear(ImageColor("BarFill"), 2));
  EXPECT_THAT(PixelAt(shot, Inside("BarBack", {0.9f, 0.5f})), ColorNear(ImageColor("BarBack"), 2));
}

TEST_F(ShowcaseRenderTest, PrimitivesLandWhereTheCameraProjectsThem) {
  const engine::PixelImage shot = Shot();
  const engine::Camera& camera = *engine::Camera::main();
  struct Row {
    const char* name;
    int dominant;  // colour channel that must stand out
  } rows[] = {{"Ball", 2}, {"Crate", 0}};
  for (const Row& r : rows) {
    const glm::vec3 s = camera.WorldToScreenPoint(GameObject::Find(r.name)->transform().position());
    const glm::u8vec4 p = PixelAt(shot, glm::vec2(s));
    SCOPED_TRACE(r.name);
    for (int c = 0; c < 3; ++c) {
      if (c == r.dominant) continue;
      // Lighting changes the brightness of a face, so the test asks for a lead of 40 over the
      // other channels and not for an exact colour. The sum is an int and cannot wrap at 255.
      EXPECT_GT(p[r.dominant], p[c] + 40) << "channel " << c;
    }
  }
}

TEST_F(ShowcaseRenderTest, TheLabelIsDrawn) {
  // White text on the dark panel: some bright pixels inside the title's rectangle.
  const engine::PixelImage shot = Shot();
  int bright = 0;
  // About 90 by 16 sample points, which need no knowledge of where the strokes of the letters
  // fall.
  for (float fx = 0.05f; fx < 0.95f; fx += 0.01f)
    for (float fy = 0.1f; fy < 0.9f; fy += 0.05f) {
      const glm::u8vec4 p = PixelAt(shot, Inside("Title", {fx, fy}));
      if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
    }
  EXPECT_GT(bright, 20);
}

TEST_F(ShowcaseRenderTest, OpacityOfAGroupAppliesToItsWholeSubtree) {
  auto* group = GameObject::Find("Panel")->GetComponent<engine::CanvasGroup>();
  const glm::vec2 panelPoint = Inside("Panel", {0.5f, 0.5f});  // panel only, no child there
  const glm::vec2 buttonPoint = Inside("StartButton", {0.12f, 0.5f});

  // At alpha 0 the panel and its children vanish, which gives the scene colour the blends below
  // start from.
  group->alpha = 0.0f;
  Frames(1);
  const engine::PixelImage hidden = Shot();
  group->alpha = 0.5f;
  Frames(1);
  const engine::PixelImage half = Shot();

  // Half the button over the scene behind it.
  const glm::vec4 button = ImageColor("StartButton");
  const glm::u8vec4 behindButton = PixelAt(hidden, buttonPoint);
  const glm::u8vec4 halfButton = PixelAt(half, buttonPoint);
  for (int c = 0; c < 3; ++c) {
    // Panel and button blend one after the other, each at half strength. With 0.2 behind, panel
    // 0.1 and button 0.9: 0.2 * 0.56 + 0.1 * 0.44 = 0.156, then 0.156 * 0.5 + 0.45 = 0.528. Fading
    // the finished group as one picture would give 0.55, which is outside the tolerance.
    const float panelOver = behindButton[c] / 255.0f * (1 - 0.5f * 0.88f) + ImageColor("Panel")[c] * 0.5f * 0.88f;
    const float expected = panelOver * 0.5f + button[c] * 0.5f;
    EXPECT_NEAR(halfButton[c] / 255.0f, expected, 3.0f / 255.0f) << "channel " << c;
  }
  // The panel itself: its own alpha times the group's.
  const glm::u8vec4 behindPanel = PixelAt(hidden, panelPoint);
  const glm::u8vec4 halfPanel = PixelAt(half, panelPoint);
  for (int c = 0; c < 3; ++c) {
    const float a = 0.88f * 0.5f;
    EXPECT_NEAR(halfPanel[c] / 255.0f, behindPanel[c] / 255.0f * (1 - a) + ImageColor("Panel")[c] * a, 3.0f / 255.0f);
  }
}

TEST_F(ShowcaseRenderTest, OverlayLabelsDrawOnTop) {
  struct Fps : engine::Behaviour {
    void OnGUI() override {
      // The overlay colour is static and shared by all labels, so it is put back after drawing.
      const glm::vec4 old = engine::Overlay::color;
      engine::Overlay::color = {0, 0, 0, 1};
      engine::Overlay::fontSize = 40;
      engine::Overlay::Label({10, 0, 200, 200}, "60");
      engine::Overlay::color = old;
    }
  };
  GameObject::Create("Fps")->AddComponent<Fps>();
  Frames(1);
  const engine::PixelImage shot = Shot();
  int dark = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 10; x < 70; ++x)
      if (shot.At(x, y).r < 60 && shot.At(x, y).b < 60) ++dark;
  EXPECT_GT(dark, 30);  // black digits over the sky
  EXPECT_TRUE(engine::Overlay::current().empty());  // drawn and dropped with the frame
}

TEST_F(ShowcaseRenderTest, AMouseClickOnTheWindowPressesTheButton) {
  int clicks = 0;
  GameObject::Find("StartButton")->GetComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  const glm::vec2 at = Inside("StartButton", {0.5f, 0.5f});
  // Window coordinates start at the top.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(at.x);
  // A screen point at height 150 becomes window row 960 - 150 = 810.
  e.button.y = kHeight - static_cast<int>(at.y);
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  EXPECT_TRUE(window.PumpEvents(engine::EventSystem::current()));
  EXPECT_EQ(clicks, 1);

  // A finger on the right half of the screen misses it.
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window from its top left: this is about pixel
  // (486, 912), near the bottom right corner.
  f.tfinger.x = 0.9f;
  f.tfinger.y = 0.95f;
  SDL_PushEvent(&f);
  f.type = SDL_FINGERUP;
  SDL_PushEvent(&f);
  window.PumpEvents(engine::EventSystem::current());
  EXPECT_EQ(clicks, 1);
  // And on the button it hits, as finger 0.
  f.type = SDL_FINGERDOWN;
  f.tfinger.x = at.x / kWidth;
  f.tfinger.y = 1.0f - at.y / kHeight;
  SDL_PushEvent(&f);
  f.type = SDL_FINGERUP;
  SDL_PushEvent(&f);
  window.PumpEvents(engine::EventSystem::current());
  EXPECT_EQ(clicks, 2);
}

TEST_F(ShowcaseRenderTest, TheSparksBrightenTheirCornerOfTheArena) {
  GameObject* sparks = GameObject::Find("Sparks");
  ASSERT_NE(sparks, nullptr);
  Frames(30);  // half a second of the running effect
  EXPECT_GT(engine::Renderer::Instance().lastFrame().particles, 10);
  const engine::PixelImage lit = Shot();
  // Only the sparks differ between the two shots, which the check for no darker pixel relies on.
  sparks->SetActive(false);
  Frames(1);
  const engine::PixelImage dark = Shot();
  // Around the emitter and above it, where the sparks rise.
  const engine::Camera& camera = *engine::Camera::main();
  const glm::vec3 base = sparks->transform().position();
  // The corners are 1 unit left of the emitter and 1 right, 2 up. The loops need `lo` below and
  // left of `hi` on screen; otherwise they visit nothing and the count of brighter pixels fails.
  const glm::vec2 lo(camera.WorldToScreenPoint(base + glm::vec3(-1.0f, 0, 0)));
  const glm::vec2 hi(camera.WorldToScreenPoint(base + glm::vec3(1.0f, 2.0f, 0)));
  int brighter = 0, darker = 0;
  for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y)
    for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x) {
      const glm::u8vec4 a = PixelAt(lit, {x, y}), b = PixelAt(dark, {x, y});
      const int gain = (a.r + a.g + a.b) - (b.r + b.g + b.b);
      if (gain > 30) ++brighter;
      if (gain < 0) ++darker;
    }
  EXPECT_GT(brighter, 100);
  EXPECT_EQ(darker, 0);  // additive light only adds
}

TEST_F(ShowcaseRenderTest, TheCaptureBoxShowsItsLidAndBodyMaterials) {
  auto* box = GameObject::Find("CaptureBox")->GetComponent<engine::MeshRenderer>();
  ASSERT_EQ(box->subMeshCount(), 2);
  const engine::Camera& camera = *engine::Camera::main();
  // Takes a point in the box's own space through its transform and the camera to a pixel, so the
  // same spot can be read from several shots.
  auto pixelOf = [&](const engine::PixelImage& shot, glm::vec3 local) {
    return PixelAt(shot, glm::vec2(camera.WorldToScreenPoint(box->transform().TransformPoint(local))));
  };
  const glm::vec3 lidTop(0, 1.04f, 0), bodyFront(0, 0.35f, -0.45f);
  const engine::PixelImage shot = Shot();
  const glm::u8vec4 lid = pixelOf(shot, lidTop), body = pixelOf(shot, bodyFront);
  // A yellow lid over a brown body.
  EXPECT_GT(lid.g, body.g + 60);
  EXPECT_GT(lid.r, lid.b + 100);
  EXPECT_GT(body.r, body.b + 30);

  // Material 1 colours the lid. The body pixel must stay identical, which shows that each sub-mesh
  // uses its own material.
  box->materials[1].color = {0.2f, 0.3f, 0.95f, 1};
  Frames(1);
  const engine::PixelImage blue = Shot();
  EXPECT_GT(pixelOf(blue, lidTop).b, pixelOf(blue, lidTop).r + 80);
  EXPECT_EQ(pixelOf(blue, bodyFront), body);
}

}  // namespace
