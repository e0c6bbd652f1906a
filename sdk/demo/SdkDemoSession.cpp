#include "sdk/demo/SdkDemoSession.h"

#include <cstdint>
#include <exception>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/java/JObject.h"
#include "engine/java/JavaVM.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "sdk/bridge/PLVNativeInterface.h"
#include "sdk/bridge/PLVNativeInterfaceAndroid.h"
#include "sdk/bridge/PLVNativeInterfaceDefault.h"
#include "sdk/demo/DemoBannerCallback.h"
#include "sdk/demo/SdkDemoComponents.h"

namespace Palvo {

namespace {

// The reference SDK's script: present only when the reference SDK is the Java side.
constexpr const char* kScriptClass = "com.palvo.plv.ScriptedSdk";
constexpr float kFrame = 1.0f / 60.0f;

std::string JoinNames(const std::vector<DemoAnswer>& kinds) {
  std::string names;
  for (DemoAnswer kind : kinds) names += std::string(names.empty() ? "" : ", ") + DemoAnswerName(kind);
  return names;
}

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
    // Whatever SDK build is on the class path: its entry class is what the bridge talks to.
    javaAvailable_ = static_cast<bool>(engine::JClass::TryFind(PLVNativeInterfaceAndroid::kJavaClass));
    if (!javaAvailable_) {
      javaError_ = std::string("the class path has no ") + PLVNativeInterfaceAndroid::kJavaClass;
      return;
    }
    scriptable_ = static_cast<bool>(engine::JClass::TryFind(kScriptClass));
  } catch (const std::exception& e) {
    javaAvailable_ = false;
    javaError_ = e.what();
    return;
  }
  ApplySettings();
}

void SdkDemoSession::ApplySettings() {
  if (options_.javaSettings.empty()) return;
  if (!scriptable_) {
    settingsError_ = std::string("--java settings script the reference SDK (") + kScriptClass +
                     "), which this Java side does not have";
    return;
  }
  const engine::JClass script = engine::JClass::Find(kScriptClass);
  // Every setting is checked before any is applied: a bad one changes nothing.
  for (const std::string& setting : options_.javaSettings) {
    const std::string problem = script.CallStatic<std::string>(
        "check", "(Ljava/lang/String;)Ljava/lang/String;", setting);
    if (!problem.empty()) {
      settingsError_ = "--java " + setting + ": " + problem;
      return;
    }
  }
  for (const std::string& setting : options_.javaSettings)
    script.CallStaticVoid("configure", "(Ljava/lang/String;)V", setting);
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
  AwaitAnswersTo("start-up");
  engine::Engine::Step(kFrame);  // Start runs: the screen's start-up sequence
  // Initialisation handed the SDK its banner callback; the screen's one also reports answers.
  if (auto* bridge = dynamic_cast<PLVNativeInterfaceAndroid*>(&PLVNativeInterface::Instance()))
    bridge->SetBannerAdCallback(std::make_shared<DemoBannerCallback>());
  Settle();  // answers that do not come in time are logged as missing; the screen still runs
  return true;
}

bool SdkDemoSession::Press(std::string_view handler) {
  engine::Button* button = FindButton(handler);
  if (!button) return false;
  AwaitAnswersTo(handler);
  // A finger taps the middle of the button: down and up on the same spot is a click.
  const auto corners = button->GetComponent<engine::RectTransform>()->GetWorldCorners();
  const glm::vec2 middle = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
  engine::EventSystem& events = engine::EventSystem::current();
  events.PointerDown(0, middle);
  events.PointerUp(0, middle);
  Settle();
  return true;
}

void SdkDemoSession::AwaitAnswersTo(std::string_view handler) {
  deadline_ = Clock::now() + std::chrono::milliseconds(options_.answerTimeoutMs);
  awaiting_.reset();
  // The stand-alone bridge answers nothing: there is nothing to wait for.
  if (!javaAvailable_) return;
  std::vector<DemoAnswer> kinds = ExpectedAnswers(handler);
  if (!kinds.empty()) awaiting_ = DemoAnswers::Expect(std::string(handler), std::move(kinds));
}

engine::Button* SdkDemoSession::FindButton(std::string_view handler) const {
  for (engine::Button* button : engine::FindObjectsOfType<engine::Button>())
    if (button->gameObject().name == handler) return button;
  return nullptr;
}

bool SdkDemoSession::ReferenceSdkIdle() {
  if (!scriptable_) return true;
  try {
    return engine::JClass::Find(kScriptClass).CallStatic<bool>("awaitIdle", "(J)Z", std::int64_t{0});
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("sdk-demo: waiting for the Java side failed: ") + e.what());
    return true;
  }
}

bool SdkDemoSession::Settle() {
  lastWaitComplete_ = true;
  // What is already posted runs, even when the press's time ran out during a slow call.
  if (engine::MainThread::PendingCount() != 0) engine::Engine::Step(kFrame);
  // Frames run until what the press waits for is in, or its time is up (Idle says so then);
  // the short sleep leaves the Java side the processor while nothing has arrived.
  while (!Idle()) {
    engine::Engine::Step(kFrame);
    if (engine::MainThread::PendingCount() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return lastWaitComplete_;
}

bool SdkDemoSession::Idle() {
  const bool expired = Clock::now() >= deadline_;
  // Until the press's time is up, answers still being posted or run keep it waiting; after
  // that nothing does, so an SDK that never stops answering cannot hold the screen.
  if (!expired) {
    if (engine::MainThread::PendingCount() != 0) return false;
    // The reference SDK also tells when the answers an answer brings are done.
    if (!ReferenceSdkIdle()) return false;
  }
  if (awaiting_) {
    if (DemoAnswers::Arrived(*awaiting_)) {
      awaiting_.reset();
    } else if (expired) {
      engine::Log::Warning("no answer to " + awaiting_->request + " (" +
                           JoinNames(DemoAnswers::Missing(*awaiting_)) + ") within " +
                           std::to_string(options_.answerTimeoutMs) + " ms");
      DemoAnswers::GiveUp(*awaiting_);
      awaiting_.reset();
      lastWaitComplete_ = false;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace Palvo
