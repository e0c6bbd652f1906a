/*
 * Keeps the process-wide application state in file-level variables behind static functions. The
 * two paths are worked out on first request and then remembered, unless a setter has stored one
 * before. g_pathsMutex guards the paths and the URL opener; the pause and quit state has no lock.
 * A pause change runs through the lifecycle broadcast and then the listeners before SetPaused
 * returns, while a quit request is only a flag that stays up until ClearQuitRequest.
 */
#include "engine/core/Application.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>

extern char** environ;

namespace engine {

int Application::targetFrameRate = -1;

namespace {

std::mutex g_pathsMutex;
std::filesystem::path g_dataPath;
std::filesystem::path g_persistentPath;
Application::UrlOpener g_urlOpener = nullptr;

// Main thread only, like the events that change it.
bool g_paused = false;
// Ids only grow and the map is sorted by id, so walking it visits listeners in the order they were
// added.
std::map<int, Application::PauseListener> g_pauseListeners;
int g_nextPauseListener = 1;

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

std::filesystem::path FindAssets() {
  // A non-empty value wins without any check that it exists, so it may also name an archive file.
  if (const char* env = std::getenv("ARENA_ASSETS"); env && *env) return env;
  const auto exeDir = ExecutableDir();
  // The first existing folder wins. With the program in /work/build/bin, the first candidate is
  // /work/build/bin/../../assets, which is /work/assets.
  for (const auto& candidate : {exeDir / ".." / ".." / "assets", exeDir / ".." / "share" / "arena" / "assets",
                                exeDir / "assets", std::filesystem::current_path() / "assets"}) {
    std::error_code ec;
    if (std::filesystem::is_directory(candidate, ec)) return std::filesystem::weakly_canonical(candidate, ec);
  }
  return std::filesystem::current_path() / "assets";
}

std::filesystem::path DefaultPersistentPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "capture-arena";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "capture-arena";
  return std::filesystem::temp_directory_path() / "capture-arena";
}

bool SystemOpenUrl(const std::string& url) {
  // argv form: the URL is one argument to the opener and never reaches a shell.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp searches PATH for the program and returns an error number, with zero meaning
  // success.
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("OpenURL: no system opener available for " + url);
    return false;
  }
  // The opener forks the browser and exits; reap it so no zombie is left behind.
  int status = 0;
  waitpid(pid, &status, 0);
  // Only a normal exit with code 0 counts as success; an opener ended by a signal gives false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::filesystem::path Application::dataPath() {
  std::lock_guard lock(g_pathsMutex);
  // An empty path means "not looked up yet", so storing an empty one makes the next call search
  // again.
  if (g_dataPath.empty()) g_dataPath = FindAssets();
  return g_dataPath;
}

void Application::SetDataPath(std::filesystem::path path) {
  std::lock_guard lock(g_pathsMutex);
  g_dataPath = std::move(path);
}

std::filesystem::path Application::persistentDataPath() {
  std::lock_guard lock(g_pathsMutex);
  if (g_persistentPath.empty()) g_persistentPath = DefaultPersistentPath();
  std::error_code ec;
  // Runs on every call, so a folder deleted meanwhile is made again. An error is dropped and the
  // path is returned anyway.
  std::filesystem::create_directories(g_persistentPath, ec);
  return g_persistentPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
  std::lock_guard lock(g_pathsMutex);
  g_persistentPath = std::move(path);
}

bool g_quitRequested = false;

void Application::Quit() {
  if (!g_quitRequested) Log::Info("Application: quit requested");
  g_quitRequested = true;
}

bool Application::quitRequested() { return g_quitRequested; }

void Application::ClearQuitRequest() { g_quitRequested = false; }

bool Application::isPaused() { return g_paused; }

void Application::SetPaused(bool paused) {
  if (paused == g_paused) return;
  // Stored before anyone is told, so hooks and listeners that ask isPaused() see the new state.
  g_paused = paused;
  Log::Info(paused ? "Application paused (in the background)" : "Application resumed");
  lifecycle::BroadcastApplicationPause(paused);
  // A copy: a listener may add or remove listeners.
  const auto listeners = g_pauseListeners;
  // The count check skips a listener that an earlier one removed during this round. One added
  // during the round is not in the copy.
  for (const auto& [id, listener] : listeners)
    if (listener && g_pauseListeners.count(id)) listener(paused);
}

int Application::AddPauseListener(PauseListener listener) {
  const int id = g_nextPauseListener++;
  g_pauseListeners[id] = std::move(listener);
  return id;
}

void Application::RemovePauseListener(int id) { g_pauseListeners.erase(id); }

bool Application::OpenURL(const std::string& url) {
  UrlOpener opener;
  {
    // The lock covers only the copy, so an opener may itself ask for the paths without
    // deadlocking.
    std::lock_guard lock(g_pathsMutex);
    opener = g_urlOpener;
  }
  return opener ? opener(url) : SystemOpenUrl(url);
}

void Application::SetUrlOpener(UrlOpener opener) {
  std::lock_guard lock(g_pathsMutex);
  g_urlOpener = opener;
}

}  // namespace engine
