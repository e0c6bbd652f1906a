#pragma once
// Runs the SDK demo screen without a person in front of it: opens the demo scene, taps its
// buttons by handler name and steps frames until the SDK's answers have arrived, so every
// line the screen writes has been written when a call returns. Used by the sdk-demo
// executable and by tests.
//
// With a Java side (a Java VM whose class path holds the SDK's entry class, whichever SDK build
// that is) the session waits after each press until the answers that press asks for have
// arrived (DemoAnswers), or its time is up: then it logs "no answer to <press> within <N> ms",
// and an answer that comes later is labelled with the press it belongs to. Script settings go
// to the reference SDK (com.palvo.plv.ScriptedSdk) and are refused with any other SDK. Without
// a Java side the stand-alone bridge answers nothing and only the synchronous lines appear.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "sdk/demo/DemoAnswers.h"
#include "sdk/demo/PalvoSDKDemo.h"

namespace engine {
class Button;
}

namespace Palvo {

struct SdkDemoOptions {
  /// "KEY=VALUE" settings for the reference SDK's script (channel, reward, online.KEY, ...).
  std::vector<std::string> javaSettings;
  /// Start a Java VM (when none runs yet). Off: the stand-alone bridge.
  bool useJava = true;
  /// Longest wait for the answers of one press (or of opening the screen).
  int answerTimeoutMs = 5000;
  /// The scene to open (assets/scenes/<name>.json).
  std::string scene = "sdk_demo";
};

class SdkDemoSession {
 public:
  explicit SdkDemoSession(SdkDemoOptions options);

  /// True when a Java VM runs and its class path holds the SDK's entry class: the Java bridge
  /// serves the screen.
  bool javaAvailable() const { return javaAvailable_; }
  /// True when that SDK is the reference one, whose answers can be scripted.
  bool scriptable() const { return scriptable_; }
  /// Why there is no Java side (empty when there is one or none was asked for).
  const std::string& javaError() const { return javaError_; }
  /// Why the script settings were refused, in one line (empty: none given, or all applied).
  const std::string& settingsError() const { return settingsError_; }

  /// Loads the scene, runs its first frame (the screen's start-up sequence) and settles (start-up
  /// answers that do not come in time are logged as missing). False (after an error line) when
  /// the scene or its PalvoSDKDemo cannot be had.
  bool Open();
  /// Taps the scene's button named after `handler` (a pointer down and up on its middle) and
  /// settles; false when the scene has no such button.
  bool Press(std::string_view handler);
  /// From now on waits for the answers that `handler` asks for (a press made elsewhere, e.g.
  /// by a click in the window).
  void AwaitAnswersTo(std::string_view handler);
  /// From now on, for the answer time, waits for what the Java side sends unasked (a pause, a
  /// resume): until the reference SDK is idle and what it posted has run. Without it, a Settle
  /// long after the last press would not wait at all.
  void AwaitUnaskedAnswers() { AwaitAnswersTo({}); }
  /// The scene's button named `handler`, or null.
  engine::Button* FindButton(std::string_view handler) const;
  /// Steps frames until Idle. False when the answers awaited did not all arrive in time.
  bool Settle();
  /// True when no answer is on its way: what the last press waits for has arrived (or its time
  /// is up, which is then logged), nothing posted waits for a frame, and the reference SDK, when
  /// it is there, has nothing outstanding. Does not wait or step; a frame loop that is not the
  /// session's own (the window) asks it before the next tap.
  bool Idle();

  PalvoSDKDemo* demo() const { return demo_.get(); }

 private:
  using Clock = std::chrono::steady_clock;

  /// True when the reference SDK has no answer outstanding (always true with another SDK).
  bool ReferenceSdkIdle();
  void ApplySettings();

  SdkDemoOptions options_;
  bool javaAvailable_ = false;
  bool scriptable_ = false;
  std::string javaError_;
  std::string settingsError_;
  engine::Ref<PalvoSDKDemo> demo_;
  std::optional<DemoAnswers::Ticket> awaiting_;
  Clock::time_point deadline_{};
  bool lastWaitComplete_ = true;
};

}  // namespace Palvo
