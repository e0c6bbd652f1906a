#include "GameSdk.h"

#include "engine/core/Application.h"
#include "engine/java/JObject.h"
#include "engine/java/JavaVM.h"
#include "sdk/bridge/PLVNativeInterface.h"
#include "sdk/bridge/PLVNativeInterfaceDefault.h"

#include <cstdint>
#include <exception>
#include <memory>

namespace {

constexpr const char* kScriptClass = "com.palvo.plv.ScriptedSdk";
// True only once the VM runs, the script class is found and every setting was accepted; script is
// used for waiting only then.
bool javaSide = false;
engine::JClass script;  // the reference SDK's script class, found once

}  // namespace

GameSdkStart StartGameSdk(bool useJava, const std::vector<std::string>& javaSettings) {
  GameSdkStart result;
  if (!useJava) {
    Palvo::PLVNativeInterface::SetInstance(std::make_unique<Palvo::PLVNativeInterfaceDefault>());
    return result;
  }
  engine::JavaVMOptions vm;
  // A VM that crashes writes its report beside the player's data, not into the working folder.
  vm.vmOptions.push_back("-XX:ErrorFile=" + (engine::Application::persistentDataPath() / "hs_err_pid%p.log").string());
  const engine::JavaVMStartResult started = engine::JavaVM::Start(vm);
  if (!started.warning.empty()) result.warning = started.warning;
  if (!started) {
    result.error = started.error;
    // Without a VM the bridge falls back by itself; choose it now so no later call tries again.
    Palvo::PLVNativeInterface::SetInstance(std::make_unique<Palvo::PLVNativeInterfaceDefault>());
    return result;
  }
  try {
    script = engine::JClass::Find(kScriptClass);
    for (const std::string& setting : javaSettings)
      script.CallStaticVoid("configure", "(Ljava/lang/String;)V", setting);
    result.java = true;
    javaSide = true;
    // On a phone the activity tells the SDK when the game goes to the background and comes
    // back, and the SDK tells the game's focus listener; here the window's lifecycle plays the
    // activity for the reference SDK.
    engine::Application::AddPauseListener([](bool paused) {
      try {
        script.CallStaticVoid(paused ? "pause" : "resume", "()V");
      } catch (const std::exception&) {
      }
    });
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  return result;
}

bool WaitForSdkAnswers(int timeoutMs) {
  if (!javaSide) return true;
  try {
    // "(J)Z" is a method taking a Java long and returning a boolean, hence the widening to 64
    // bits. An exception gives the same false as a timeout.
    return script.CallStatic<bool>("awaitIdle", "(J)Z", static_cast<std::int64_t>(timeoutMs));
  } catch (const std::exception&) {
    return false;
  }
}
