// SIGINT and SIGTERM end a headless run with 130 and 143 after the save hook, between frames
// or, when the frame never ends, from the watcher. Child processes are ended from outside;
// the waits only guard against a child that never ends.
#include "engine/core/Engine.h"
#include "engine/render/RunLoop.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

extern char** environ;

namespace {

struct Child {
  pid_t pid = -1;
  int out = -1;  // its stdout
};

Child Spawn(const std::string& mode, const std::string& hookFile) {
  Child child;
  int fds[2];
  if (pipe(fds) != 0) return child;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::string program = SIGNAL_CHILD;
  char* argv[] = {program.data(), const_cast<char*>(mode.c_str()), const_cast<char*>(hookFile.c_str()), nullptr};
  if (posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv, environ) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  child.out = fds[0];
  return child;
}

// Reads the child's output until `word` appears (false when the child ends or a minute passes).
bool WaitFor(const Child& child, const std::string& word) {
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (seen.find(word) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{child.out, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(child.out, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  return seen.find(word) != std::string::npos;
}

// The child's exit status; -1 when it did not end within a minute (it is then killed).
int ExitStatus(const Child& child) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(child.pid, &status, WNOHANG) == child.pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    poll(nullptr, 0, 20);
  }
  kill(child.pid, SIGKILL);
  waitpid(child.pid, &status, 0);
  return -1;
}

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SignalExitTest, AChildRunEndsWithTheSignalsStatusAfterItsSaveHook) {
  struct Case {
    const char* mode;
    int signal;
    int status;
    const char* hookRanOn;  // "" when no hook ran
  };
  const Case cases[] = {
      {"frames", SIGTERM, 143, "main"},
      {"frames", SIGINT, 130, "main"},
      {"stuck", SIGTERM, 143, "watcher"},  // the frame never ends: the watcher saves and ends it
      {"stuck", SIGINT, 130, "watcher"},
      {"nohook", SIGTERM, 143, ""},
  };
  const auto dir = std::filesystem::temp_directory_path() / ("arena-signal-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " signal " + std::to_string(c.signal));
    const auto hookFile = dir / (std::string(c.mode) + std::to_string(c.signal));
    const Child child = Spawn(c.mode, hookFile.string());
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(WaitFor(child, "ready"));
    kill(child.pid, c.signal);
    EXPECT_EQ(ExitStatus(child), c.status);
    close(child.out);
    EXPECT_EQ(Contents(hookFile), c.hookRanOn);
  }
  std::filesystem::remove_all(dir);
}

TEST(SignalExitTest, ASignalBetweenFramesEndsTheRunWithItsStatusAndRunsTheHookOnce) {
  engine::Engine::Reset();
  engine::RunOptions options;
  options.headless = true;
  options.frames = 1000;
  int saves = 0;
  options.beforeSignalExit = [&] { ++saves; };
  int frames = 0;
  engine::RunReport report;
  const int status = engine::RunLoop(
      options,
      [&] {
        if (++frames == 3) raise(SIGTERM);
      },
      &report);
  engine::Engine::Reset();
  EXPECT_EQ(status, 143);
  EXPECT_EQ(report.signal, SIGTERM);
  EXPECT_EQ(report.framesRun, 3);  // the frame the signal came in ends; no frame starts after it
  EXPECT_EQ(saves, 1);

  // The handlers are gone with the run: the next run is not ended by the last one's signal.
  options.frames = 4;
  EXPECT_EQ(engine::RunLoop(options, {}, &report), 0);
  EXPECT_EQ(report.framesRun, 4);
  EXPECT_EQ(report.signal, 0);
  EXPECT_EQ(saves, 1);
}

}  // namespace
