// The SDK demo screen, headless: presses the demo's buttons in the order given, waits for the
// SDK's answers after each, and prints every line the engine logged, one per line.
//
//   sdk-demo --press OnButton_ShowRewardAd --press OnButton_GetChannel --java channel=XM006
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "sdk/demo/SdkDemoSession.h"

int main(int argc, char** argv) {
  CLI::App app{"Runs the SDK demo screen headless and prints the engine log."};
  std::vector<std::string> presses;
  std::vector<std::string> javaSettings;
  std::string dataDir;
  bool noJava = false;
  bool listHandlers = false;
  int timeoutMs = 5000;
  app.add_option("--press", presses, "Press the button of this handler (repeatable, in order)");
  app.add_option("--java", javaSettings, "KEY=VALUE setting for the reference SDK (repeatable)")
      ->check(CLI::Validator(
          [](const std::string& setting) {
            const auto equals = setting.find('=');
            return equals == std::string::npos || equals == 0 ? "expected KEY=VALUE"
                                                              : std::string();
          },
          "KEY=VALUE"));
  app.add_option("--data-dir", dataDir, "Where preferences live");
  app.add_option("--timeout-ms", timeoutMs, "Longest wait for the SDK's answers per step")
      ->check(CLI::Range(0, 600000));
  app.add_flag("--no-java", noJava, "Run on the stand-alone bridge, without a Java VM");
  app.add_flag("--list", listHandlers, "List the handler names and exit");
  CLI11_PARSE(app, argc, argv);

  if (listHandlers) {
    for (const auto& entry : Palvo::PalvoSDKDemo::Handlers())
      std::printf("%.*s\n", static_cast<int>(entry.name.size()), entry.name.data());
    return 0;
  }
  if (!dataDir.empty()) engine::Application::SetPersistentDataPath(dataDir);

  engine::LogCapture capture;
  Palvo::SdkDemoOptions options;
  options.javaSettings = javaSettings;
  options.useJava = !noJava;
  options.answerTimeoutMs = timeoutMs;
  Palvo::SdkDemoSession session(options);
  if (!noJava && !session.javaAvailable()) {
    std::fprintf(stderr, "sdk-demo: no Java side (%s); running on the stand-alone bridge\n",
                 session.javaError().c_str());
    if (!javaSettings.empty()) {
      std::fprintf(stderr, "sdk-demo: --java settings need the Java side\n");
      return 2;
    }
  }

  int exitCode = 0;
  if (!session.Open()) {
    exitCode = 1;
  } else {
    for (const std::string& handler : presses) {
      if (!session.Press(handler)) {
        std::fprintf(stderr, "sdk-demo: no handler '%s' (see --list)\n", handler.c_str());
        exitCode = 2;
        break;
      }
    }
  }
  for (const engine::LogEntry& entry : capture.Entries()) std::printf("%s\n", entry.message.c_str());
  return exitCode;
}
