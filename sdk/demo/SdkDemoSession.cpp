#include "sdk/demo/SdkDemoSession.h"

#include <cstdint>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/java/JObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/java/JavaVM.h"
#include "sdk/bridge/PLVNativeInterface.h"
#include "sdk/bridge/PLVNativeInterfaceDefault.h"
#include "sdk/demo/SdkDemoComponents.h"

namespace Palvo {

namespace {

constexpr const char* kScriptClass = "com.palvo.plv.ScriptedSdk";
constexpr float kFrame = 1.0f / 60.0f;
// Enough frames for answers that trigger further answers; each settle stops much earlier.
constexpr int kMaxSettleFrames = 600;

}  // namespace

SdkDemoSession::SdkDemoSession(SdkDemoOptions options) : options_(std::move(options)) {
  if (!options_.useJava) {
    PLVNativeInterface::SetInstance(std::make_unique<PLVNativeInterfaceDefault>());
    return;
  }
  const engine::JavaVMStartResult started = engine::JavaVM::Start();
  if (!started) {
    javaError_ = started.error;
    return;
  }
  try {
    const engine::JClass script = engine::JClass::Find(kScriptClass);
    for (const std::string& setting : options_.javaSettings)
      script.CallStaticVoid("configure", "(Ljava/lang/String;)V", setting);
    javaAvailable_ = true;
  } catch (const std::exception& e) {
    javaError_ = e.what();
  }
}

bool SdkDemoSession::Open() {
  RegisterSdkDemoComponents();
  engine::MainThread::MarkCurrentThreadAsMain();
  if (!engine::SceneManager::LoadScene(options_.scene)) return false;
  demo_ = engine::FindObjectOfType<PalvoSDKDemo>();
  if (!demo_) {
    engine::Log::Error("sdk-demo: scene '" + options_.scene + "' has no PalvoSDKDemo");
    return false;
  }
  engine::Engine::Step(kFrame);  // Start runs: the screen's start-up sequence
  return Settle();
}

bool SdkDemoSession::Press(std::string_view handler) {
  engine::Button* button = FindButton(handler);
  if (!button) return false;
  // A finger taps the middle of the button: down and up on the same spot is a click.
  const auto corners = button->GetComponent<engine::RectTransform>()->GetWorldCorners();
  const glm::vec2 middle = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
  engine::EventSystem& events = engine::EventSystem::current();
  events.PointerDown(0, middle);
  events.PointerUp(0, middle);
  Settle();
  return true;
}

engine::Button* SdkDemoSession::FindButton(std::string_view handler) const {
  for (engine::Button* button : engine::FindObjectsOfType<engine::Button>())
    if (button->gameObject().name == handler) return button;
  return nullptr;
}

bool SdkDemoSession::JavaIdle(int timeoutMs) {
  if (!javaAvailable_) return true;
  try {
    return engine::JClass::Find(kScriptClass)
        .CallStatic<bool>("awaitIdle", "(J)Z", static_cast<std::int64_t>(timeoutMs));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("sdk-demo: waiting for the Java side failed: ") + e.what());
    return false;
  }
}

bool SdkDemoSession::Settle() {
  for (int frame = 0; frame < kMaxSettleFrames; ++frame) {
    if (!JavaIdle(options_.answerTimeoutMs)) return false;
    // Answers posted by Java threads run in the frame after they were posted; what they
    // start may bring further answers.
    engine::Engine::Step(kFrame);
    if (Idle()) return true;
  }
  return false;
}

bool SdkDemoSession::Idle() { return engine::MainThread::PendingCount() == 0 && JavaIdle(0); }

}  // namespace Palvo
