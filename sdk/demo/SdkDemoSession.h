#pragma once
// Runs the SDK demo screen without a person in front of it: opens the demo scene, taps its
// buttons by handler name and steps frames until the SDK's answers have arrived, so every
// line the screen writes has been written when a call returns. Used by the sdk-demo
// executable and by tests.
//
// With a Java side (the SDK's Java classes on the class path) the session starts the VM,
// passes the script settings to the reference SDK and waits for its answers; without one the
// stand-alone bridge answers nothing and only the synchronous lines appear.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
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
  /// Longest wait for the Java side to go quiet, per settle.
  int answerTimeoutMs = 5000;
  /// The scene to open (assets/scenes/<name>.json).
  std::string scene = "sdk_demo";
};

class SdkDemoSession {
 public:
  explicit SdkDemoSession(SdkDemoOptions options);

  /// True when a Java VM runs and the reference SDK's script was reached.
  bool javaAvailable() const { return javaAvailable_; }
  /// Why there is no Java side (empty when there is one or none was asked for).
  const std::string& javaError() const { return javaError_; }

  /// Loads the scene, runs its first frame (the screen's start-up sequence) and settles.
  /// False (after an error line) when the scene or its PalvoSDKDemo cannot be had.
  bool Open();
  /// Taps the scene's button named after `handler` (a pointer down and up on its middle) and
  /// settles; false when the scene has no such button.
  bool Press(std::string_view handler);
  /// The scene's button named `handler`, or null.
  engine::Button* FindButton(std::string_view handler) const;
  /// Steps frames until the Java side is idle and no posted answer is waiting.
  /// False when the Java side was still busy after the timeout.
  bool Settle();
  /// True when no answer is on its way: the Java side has nothing outstanding and nothing it
  /// posted waits for a frame. Does not wait or step; a frame loop that is not the session's
  /// own (the window) asks it before the next tap.
  bool Idle();

  PalvoSDKDemo* demo() const { return demo_.get(); }

 private:
  /// Waits up to `timeoutMs` for the reference SDK to have no answer outstanding.
  bool JavaIdle(int timeoutMs);

  SdkDemoOptions options_;
  bool javaAvailable_ = false;
  std::string javaError_;
  engine::Ref<PalvoSDKDemo> demo_;
};

}  // namespace Palvo
