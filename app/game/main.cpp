// The game: loads the game scene (or another one with --scene) and runs the frame loop, in a
// window or headless. With --autoplay N a bot plays N levels through pointer events; --record
// writes the session's input to a file and --replay plays such a file again, checking that it
// ends the same way frame for frame.
#include "GameOptions.h"
#include "GameSdk.h"
#include "GameSession.h"
#include "GameSetup.h"
#include "LevelWatcher.h"
#include "SessionFields.h"

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputRecording.h"
#include "engine/render/RunLoop.h"
#include "engine/render/SignalExit.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "game/core/ContentCheck.h"
#include "game/core/GameSet.h"
#include "ui/widgets/GameFps.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;

// SIGINT/SIGTERM end a run after this: the player record and the preferences are stored.
// It may run on the signal watcher's thread while a frame is stuck (see SignalExit.h).
void SaveBeforeSignalExit() {
  if (GameSet::instance().isLoad) GameSet::instance().SaveUserData();
  engine::PlayerPrefs::Save();
}

int CountObjects(engine::Transform& t) {
  int n = 1;
  for (int i = 0; i < t.childCount(); ++i) n += CountObjects(*t.GetChild(i));
  return n;
}

// A fresh folder for the player record of a watched session, removed at exit: an autoplay or
// a replay starts from a new player, whatever the person playing has saved.
class FreshDataDir {
 public:
  bool Create() {
    std::string pattern = (std::filesystem::temp_directory_path() / "capture-arena-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return false;
    path_ = pattern;
    return true;
  }
  ~FreshDataDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

int RunGame(int argc, char** argv) {
  const Clock::time_point processStart = Clock::now();
  GameOptions options;
  const ParseOutcome parsed = ParseGameOptions(argc, argv, options);
  if (parsed.exitCode) {
    std::fputs(parsed.text.c_str(), parsed.toStdout ? stdout : stderr);
    if (!parsed.text.empty() && parsed.text.back() != '\n') std::fputc('\n', parsed.toStdout ? stdout : stderr);
    return *parsed.exitCode;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // keep our lines in order with the log on stderr

  std::shared_ptr<engine::InputReplayer> replay;
  std::string mismatch;
  if (options.replayPath) {
    std::string error;
    std::optional<engine::InputRecording> recording = engine::ReadInputRecording(*options.replayPath, error);
    if (!recording || !TakeRecordedOptions(*recording, options, error)) {
      std::fprintf(stderr, "game: cannot replay %s: %s\n", options.replayPath->c_str(), error.c_str());
      return 1;
    }
    mismatch = Mismatch(*recording);
    if (options.window && !recording->frameTimes.empty()) {
      std::fprintf(stderr, "game: this recording has frames of their own length; replay it without --window\n");
      return 2;
    }
    replay = std::make_shared<engine::InputReplayer>(std::move(*recording));
  }
  const bool watched = options.autoplayLevels > 0 || options.recordPath || options.replayPath;

  FreshDataDir fresh;
  if (options.dataDir) {
    engine::Application::SetPersistentDataPath(*options.dataDir);
  } else if (watched) {
    if (!fresh.Create()) {
      std::fprintf(stderr, "game: cannot make a folder for the session's player record\n");
      return 1;
    }
    engine::Application::SetPersistentDataPath(fresh.path());
  }
  engine::Random::InitState(options.seed);
  if (options.assets) engine::Application::SetDataPath(*options.assets);
  try {
    engine::CheckAssetRoot();  // a bad archive is one line now, not a failure of the first loader
  } catch (const engine::AssetError& e) {
    std::fprintf(stderr, "game: %s\n", e.what());
    return 1;
  }

  // A second copy on the same folder would save its older record and counters over this one's.
  engine::DataFolderLock folderLock;
  const std::filesystem::path dataFolder = engine::Application::persistentDataPath();
  if (folderLock.Acquire(dataFolder) == engine::DataFolderLock::Result::TakenByAnother) {
    std::fprintf(stderr, "game: another copy of the game is using the data folder %s; close it first\n",
                 dataFolder.c_str());
    return 1;
  }

  const GameSdkStart sdk = StartGameSdk(!options.noJava, options.javaSettings);
  if (!sdk.warning.empty()) std::fprintf(stderr, "game: %s\n", sdk.warning.c_str());
  if (!options.noJava && !sdk.java) {
    std::fprintf(stderr, "game: no Java side (%s); running on the stand-alone bridge\n", sdk.error.c_str());
    if (!options.javaSettings.empty()) {
      std::fprintf(stderr, "game: --java settings need the Java side\n");
      return 1;
    }
  }

  const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
  // A watched session without --window has no window at all and steps as fast as it can.
  const bool ownLoop = watched && !options.window && !options.screenshot;
  SetUpEngineModules(options.headless || noDisplay || ownLoop);
  SetUpGameModules();
  // Broken content would start a game that cannot be played (or is lost or won at once).
  if (const std::optional<std::string> broken = CheckGameContent()) {
    std::fprintf(stderr, "game: the content cannot be played: %s\n", broken->c_str());
    return 1;
  }
  if (!engine::SceneManager::LoadScene(options.scene)) return 1;
  if (options.fps) engine::GameObject::Create("Fps")->AddComponent<GameFps>();

  // The first frame that shows the main page, timed from the process start.
  bool mainPageTimed = false;
  auto timeMainPage = [&] {
    // Checked as a frame begins: the frame before it drew what is shown now.
    if (mainPageTimed || engine::Time::frameCount() < 1 || !LevelWatcher::MainPageShown()) return;
    mainPageTimed = true;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - processStart).count();
    engine::Log::Info("Main page shown in frame " + std::to_string(engine::Time::frameCount() - 1) + ", " +
                      std::to_string(static_cast<int>(ms)) + " ms after start (Java side " +
                      (sdk.java ? "on" : "off") + ")");
  };

  if (!watched) {
    int objects = 0;
    // The active scene is looked up where it is read: a scene load replaces it.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      objects += CountObjects(root->transform());
    std::printf("Loaded scene '%s': %d objects, %zu components\n", options.scene.c_str(), objects,
                engine::SceneManager::GetActiveScene().components().size());
    engine::RunOptions run;
    run.headless = options.headless;
    run.render = options.render;
    run.gles = options.gles;
    run.frames = options.frames;
    run.screenshotPath = options.screenshot.value_or("");
    run.beforeSignalExit = SaveBeforeSignalExit;
    engine::RunReport report;
    const int exitCode = engine::RunLoop(run, [&] { timeMainPage(); }, &report);
    if (report.headless) {
      std::printf("Stepped %d frames headless: %.2f s of game time, %d fixed steps of %.3f s\n", report.framesRun,
                  engine::Time::time(),
                  static_cast<int>(engine::Time::fixedTime() / engine::Time::fixedDeltaTime() + 0.5f),
                  engine::Time::fixedDeltaTime());
    } else {
      std::printf("Ran %d frames in a window: %.2f s of game time\n", report.framesRun, engine::Time::time());
    }
    // What the scene's root objects did: where each one ended up.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
      const glm::vec3 p = root->transform().position();
      std::printf("  %-12s at (%.2f, %.2f, %.2f)\n", root->name.c_str(), p.x, p.y, p.z);
    }
    std::fflush(stdout);
    engine::Engine::Shutdown();
    return exitCode;
  }

  GameSessionSetup setup;
  setup.levels = options.autoplayLevels;
  setup.bot = options.autoplayLevels > 0 && !replay;
  setup.startLevel = options.startLevel;
  setup.novice = options.skill == "novice";
  setup.seed = options.seed;
  setup.fightSizes = options.fightSizes;
  setup.maxFrames = options.frames;
  // A picture of an autoplay's end shows the game-over panel once it has opened.
  if (options.screenshot && options.autoplayLevels > 0) setup.framesAfterEnd = 60;
  setup.recordPath = options.recordPath;
  setup.replay = replay;
  setup.replayMismatch = mismatch;
  if (replay) setup.replayInterrupted = replay->recording().Field("interrupted");
  GameSession session(std::move(setup), stdout);
  if (session.recorder()) WriteSessionFields(session.recorder()->recording(), options);

  const Clock::time_point playStart = Clock::now();
  int status = 0;
  if (ownLoop) {
    // No window: the screen the bot sees is the phone-sized default, stepped at fixed steps.
    engine::Device::SetScreenSize(540, 960);
    engine::SignalExit signals(SaveBeforeSignalExit);
    while (true) {
      if (const int signalStatus = signals.Check()) {
        status = signalStatus;
        break;
      }
      timeMainPage();
      if (!session.BeginFrame()) break;
      engine::Engine::Step(replay ? replay->FrameTime(engine::Time::frameCount()) : kStep);
    }
  } else {
    engine::RunOptions run;
    run.headless = options.headless;
    run.render = options.render;
    run.gles = options.gles;
    run.beforeSignalExit = SaveBeforeSignalExit;
    run.fixedStep = true;
    run.frames = options.frames > 0 ? options.frames : std::numeric_limits<int>::max();
    run.screenshotPath = options.screenshot.value_or("");
    bool closing = false;
    status = engine::RunLoop(run, [&] {
      timeMainPage();
      if (closing || session.BeginFrame()) return;
      // Over: close the window the way a person would, so the loop ends after this frame.
      closing = true;
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    });
  }
  const double wall = std::chrono::duration<double>(Clock::now() - playStart).count();
  engine::Log::Info("Session: " + std::to_string(engine::Time::frameCount()) + " frames in " + std::to_string(wall) +
                    " s of wall time");
  if (status == 130 || status == 143) session.NoteInterrupted(status == 130 ? "SIGINT" : "SIGTERM");
  status = std::max(status, session.Finish());
  engine::Engine::Shutdown();
  return status;
}

}  // namespace

// What no part of the game caught (a data file that cannot be read, a store that cannot be
// opened) ends the run with one line that says what it was; data errors name their file.
int main(int argc, char** argv) {
  try {
    return RunGame(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "game: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "game: stopped by an unknown error\n");
  }
  return 1;
}
