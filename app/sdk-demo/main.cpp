// The SDK demo screen. Headless: presses the demo's buttons in the order given, waits for the
// SDK's answers after each, and prints every line the engine logged, one per line.
//
//   sdk-demo --press OnButton_ShowRewardAd --press OnButton_GetChannel --java channel=XM006
//
// In a window (the default with a display and no presses, or --window): the screen runs until
// the window closes, its buttons answer the mouse, and the log is printed as it arrives and its
// latest lines shown on screen. Presses are then mouse clicks made in order. Without a display
// the window is drawn off screen, which --frames and --screenshot make useful:
//
//   sdk-demo --window
//   sdk-demo --frames 5 --screenshot demo.png
//   sdk-demo --gles --frames 5 --screenshot demo.png    (on the OpenGL ES 3.0 context of a phone)
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoWindow.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "sdk/demo/SdkDemoSession.h"

int main(int argc, char** argv) {
  CLI::App app{"Runs the SDK demo screen, in a window or headless, and prints the engine log."};
  std::vector<std::string> presses;
  std::vector<std::string> javaSettings;
  std::string dataDir;
  bool noJava = false;
  bool listHandlers = false;
  int timeoutMs = 5000;
  bool window = false;
  bool headless = false;
  DemoWindowOptions windowOptions;
  app.add_option("--press", presses, "Press the button of this handler (repeatable, in order)");
  app.add_option("--java", javaSettings,
                 "KEY=VALUE setting for the reference SDK's script (repeatable; refused with another SDK)")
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
  auto* windowFlag = app.add_flag("--window", window, "Open the screen in a window (off screen without a display)");
  auto* framesOption = app.add_option("--frames", windowOptions.frames, "Window: frames to run (0: until it closes)")
                           ->check(CLI::NonNegativeNumber);
  auto* screenshotOption =
      app.add_option("--screenshot", windowOptions.screenshotPath, "Window: write the last frame to this PNG file");
  auto* glesFlag = app.add_flag("--gles", windowOptions.gles, "Window: draw on OpenGL ES 3.0, as a phone does");
  app.add_flag("--headless", headless, "No window, even with a display")
      ->excludes(windowFlag)
      ->excludes(framesOption)
      ->excludes(screenshotOption)
      ->excludes(glesFlag);
  CLI11_PARSE(app, argc, argv);

  if (listHandlers) {
    for (const auto& entry : Palvo::PalvoSDKDemo::Handlers())
      std::printf("%.*s\n", static_cast<int>(entry.name.size()), entry.name.data());
    return 0;
  }
  if (!dataDir.empty()) {
    std::error_code error;
    if (std::filesystem::exists(dataDir, error) && !std::filesystem::is_directory(dataDir, error)) {
      std::fprintf(stderr, "sdk-demo: --data-dir %s is not a folder\n", dataDir.c_str());
      return 1;
    }
    engine::Application::SetPersistentDataPath(dataDir);
  }

  // A window when asked for (its options ask for it too), or when there is a display and no
  // script of presses; a script alone runs headless and prints the log at the end.
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  const bool windowed = window || framesOption->count() > 0 || screenshotOption->count() > 0 || glesFlag->count() > 0 ||
                        (!headless && presses.empty() && display);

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
  if (!session.settingsError().empty()) {
    std::fprintf(stderr, "sdk-demo: %s\n", session.settingsError().c_str());
    return 2;
  }

  if (windowed) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!session.Open()) {
      for (const engine::LogEntry& entry : capture.Entries()) std::printf("%s\n", entry.message.c_str());
      return 1;
    }
    for (const std::string& handler : presses) {
      if (!session.FindButton(handler)) {
        std::fprintf(stderr, "sdk-demo: no handler '%s' (see --list)\n", handler.c_str());
        return 2;
      }
    }
    windowOptions.presses = presses;
    return RunDemoWindow(session, capture, windowOptions, stdout);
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
