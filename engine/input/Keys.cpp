#include "engine/input/Keys.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Time.h"

#include <array>

namespace engine {

namespace {

constexpr int kKeyCount = 1;

// The frame each key was last pressed in, held by the engine instance (Reset forgets them).
class KeyPresses final : public EngineSystem {
 public:
  KeyPresses() : EngineSystem(FramePhase::None) { frames.fill(-1); }
  void Reset() override { frames.fill(-1); }
  std::array<int, kKeyCount> frames;
};

int& PressFrame(KeyCode key) { return Engine::System<KeyPresses>().frames[static_cast<std::size_t>(key)]; }

}  // namespace

void Keys::Press(KeyCode key) { PressFrame(key) = Time::frameCount(); }

bool Keys::GetKeyDown(KeyCode key) { return PressFrame(key) == Time::frameCount(); }

}  // namespace engine
