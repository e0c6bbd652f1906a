// A long drawn run keeps its memory flat: what the process holds after 20,000 frames is what it
// held after 2,000. The frames are drawn off screen into a 64 x 64 viewport so that the run stays
// short on the software rasteriser; the scene still has lit shapes, an image and a label, so
// every drawing path runs every frame. Memory, not time, is what is checked.
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/RunLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "RenderTestSupport.h"

#include "engine/render/GL.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

struct MemorySample {
  double heapMiB = 0;  // bytes the allocator has handed out and not had back
  double residentMiB = 0;
};

MemorySample SampleMemory() {
  // Frames the driver still works on (more of them on a machine with few cores) are finished
  // first: what is counted is what the process keeps, not what is in flight.
  glFinish();
  MemorySample sample;
  const struct mallinfo2 info = mallinfo2();
  sample.heapMiB = static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  sample.residentMiB = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
  return sample;
}

void BuildScene() {
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().SetPosition({0, 4, -8});
  cam->transform().SetEulerAngles({25, 0, 0});
  cam->AddComponent<engine::Camera>();
  const engine::PrimitiveType shapes[] = {engine::PrimitiveType::Plane, engine::PrimitiveType::Cube,
                                          engine::PrimitiveType::Sphere, engine::PrimitiveType::Capsule};
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Shape" + std::to_string(i));
    go->transform().SetPosition({static_cast<float>(i) - 1.5f, 0.5f, 0.0f});
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->shape = shapes[i];
    r->materials[0].color = {0.3f, 0.6f, 0.9f, i == 3 ? 0.5f : 1.0f};  // one blended shape too
  }
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::CanvasScaler>();
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* image = engine::GameObject::Create("Image", &canvas->transform());
  engine::RequireRectTransform(*image).SetSizeDelta({400, 200});
  image->AddComponent<engine::Image>()->color = {1, 0.5f, 0, 0.8f};
  engine::GameObject* label = engine::GameObject::Create("Label", &canvas->transform());
  engine::RequireRectTransform(*label).SetSizeDelta({600, 200});
  label->AddComponent<engine::Text>()->text = "Capture Arena";
}

TEST(FrameMemoryTest, TwentyThousandDrawnFramesHoldWhatTwoThousandHeld) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
  engine::Engine::Reset();
  engine::RegisterUIComponents();
  engine::RegisterRenderComponents();
  BuildScene();
  constexpr int kEarly = 2000, kLate = 20000;
  engine::RunOptions options;
  options.headless = true;
  options.render = true;
  options.frames = kLate;
  // Small enough to be quick; large enough that frames left queued in the driver show.
  options.width = 64;
  options.height = 64;
  int frame = 0;
  MemorySample early, late;
  engine::RunReport report;
  engine::RunLoop(
      options,
      [&] {
        // Before the step of frame `frame` + 1: `frame` frames have been drawn.
        if (frame == 1) PinGraphicsLibraries();
        if (frame == kEarly) early = SampleMemory();
        if (frame == kLate - 1) late = SampleMemory();
        ++frame;
      },
      &report);
  engine::Engine::Reset();
  ASSERT_TRUE(report.rendered) << "no off-screen GL context";
  ASSERT_EQ(report.framesRun, kLate);
  RecordProperty("heap_MiB_at_2000", std::to_string(early.heapMiB));
  RecordProperty("heap_MiB_at_20000", std::to_string(late.heapMiB));
  RecordProperty("rss_MiB_at_2000", std::to_string(early.residentMiB));
  RecordProperty("rss_MiB_at_20000", std::to_string(late.residentMiB));
  std::printf("heap %.1f -> %.1f MiB, resident %.1f -> %.1f MiB (frame %d -> %d)\n", early.heapMiB, late.heapMiB,
              early.residentMiB, late.residentMiB, kEarly, kLate);
  // A few percent, and a megabyte for the allocator's own bookkeeping.
  EXPECT_LE(late.heapMiB, early.heapMiB * 1.03 + 1.0);
  EXPECT_LE(late.residentMiB, early.residentMiB * 1.03 + 1.0);
}

}  // namespace
