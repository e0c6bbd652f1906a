#pragma once
// Runs the game executable (GAME_EXE) with arguments and collects its status and output.
#include <gtest/gtest.h>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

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
  std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> lines;
    std::istringstream in(out);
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

inline GameRun RunGame(const std::string& args) {
  const auto dir = std::filesystem::path(::testing::TempDir());
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string tag = test ? test->name() : "suite";  // null in a suite's set-up
  const std::string unique = tag + "_" + std::to_string(::getpid());  // ctest runs tests side by side
  const auto out = dir / (unique + "_out.txt");
  const auto err = dir / (unique + "_err.txt");
  const std::string command =
      std::string("'") + GAME_EXE + "' " + args + " > '" + out.string() + "' 2> '" + err.string() + "'";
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
