#pragma once
// Runs the game executable (GAME_EXE) with arguments and collects its status and output.
#include <gtest/gtest.h>
#include <cstdio>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct GameRun {
  int status = -1;
  std::string out;
  std::string err;

  /// The lines of standard output that start with `prefix`.
  std::vector<std::string> LinesStartingWith(const std::string& prefix) const { return Starting(out, prefix); }
  /// The lines of standard error that start with `prefix`.
  std::vector<std::string> ErrLinesStartingWith(const std::string& prefix) const { return Starting(err, prefix); }

 private:
  static std::vector<std::string> Starting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
  }
};

inline std::string SlurpFile(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

/// Runs the game with `args`; `environment` ("NAME=value ...") is set for it alone.
inline GameRun RunGame(const std::string& args, const std::string& environment = "") {
  const auto dir = std::filesystem::path(::testing::TempDir());
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string tag = test ? test->name() : "suite";  // null in a suite's set-up
  const std::string unique = tag + "_" + std::to_string(::getpid());  // ctest runs tests side by side
  const auto out = dir / (unique + "_out.txt");
  const auto err = dir / (unique + "_err.txt");
  const std::string command =
      (environment.empty() ? std::string() : "env " + environment + " ") + "'" + GAME_EXE + "' " + args + " > '" + out.string() + "' 2> '" + err.string() + "'";
  GameRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = SlurpFile(out);
  run.err = SlurpFile(err);
  std::error_code ignored;  // the captures are read; leave nothing behind in the shared temp folder
  std::filesystem::remove(out, ignored);
  std::filesystem::remove(err, ignored);
  return run;
}

extern char** environ;

// A game process started in the background, its output going to files.
class Background {
 public:
  Background(const std::filesystem::path& dir, const std::string& name, const std::vector<std::string>& args)
      : out_(dir / (name + "_out.txt")), err_(dir / (name + "_err.txt")) {
    std::vector<std::string> argv = {GAME_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, GAME_EXE, &files, nullptr, raw.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
  }
  ~Background() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }

  /// Waits up to `seconds` for `text` in standard output (or error); false when it never came.
  bool WaitFor(const std::string& text, bool inStderr, double seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (SlurpFile(inStderr ? err_ : out_).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  void Signal(int signal) const { ::kill(pid_, signal); }
  /// The raw wait status.
  int Wait() {
    int status = 0;
    if (pid_ > 0) ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }
  std::string Out() const { return SlurpFile(out_); }
  std::string Err() const { return SlurpFile(err_); }

 private:
  std::filesystem::path out_, err_;
  pid_t pid_ = -1;
};
