#pragma once
// The SDK's Java side in the running game. By default the game starts the Java VM with the
// reference SDK's jar (beside the executable, or $ARENA_JAR), as sdk-demo does, so the SDK
// facade's bridge talks to a real Java object: initialisation, rewarded advertisements and
// interstitials are answered from Java threads. --java KEY=VALUE settings script those answers
// (e.g. reward=false); --no-java puts the stand-alone bridge in place instead. A VM that
// crashes writes its hs_err report into the data folder.
#include <string>
#include <vector>

struct GameSdkStart {
  /// A Java VM runs and the reference SDK's script took the settings.
  bool java = false;
  /// Why there is no Java side, when one was wanted.
  std::string error;
  /// The VM was started smaller than usual (an address-space limit): one line to warn.
  std::string warning;
};

/// Starts the Java side (or the stand-alone bridge when `useJava` is false) before the scene
/// loads, so the game's first SDK call finds it. Settings go to the reference SDK's script.
GameSdkStart StartGameSdk(bool useJava, const std::vector<std::string>& javaSettings);

/// Waits until the reference SDK has no answer on its way (at most `timeoutMs`), so that every
/// answer it gives is posted before the next frame begins and runs in a frame that depends
/// only on the input, never on thread timing. Does nothing without a Java side. False when the
/// Java side was still busy at the timeout.
bool WaitForSdkAnswers(int timeoutMs);
