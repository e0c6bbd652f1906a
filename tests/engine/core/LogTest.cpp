/*
 * Checks what reaches a LogCapture, which collects log lines for as long as it exists: levels and
 * exact text, the global on/off switch, nested captures, lines from several threads and an
 * embedded NUL.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(Log, CapturesExactLinesWithLevelsAndTheSwitchSilencesEverything) {
  engine::LogCapture outer;
  {
    engine::LogCapture inner;
    engine::Log::Info("[PLVSDKNative] InitSDK");
    engine::Log::Warning("careful");
    // Lines logged while the switch is off are dropped for good, not held until it is on again.
    engine::Log::SetEnabled(false);
    engine::Log::Error("hidden");
    engine::Log::SetEnabled(true);
    engine::Log::Error("shown");
    const auto entries = inner.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].message, "[PLVSDKNative] InitSDK");
    EXPECT_EQ(entries[0].level, engine::LogLevel::Info);
    EXPECT_EQ(entries[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(inner.Messages(engine::LogLevel::Error), std::vector<std::string>{"shown"});
    EXPECT_EQ(inner.Count("hidden"), 0u);
  }
  engine::Log::Info("after inner");
  // Three lines from the inner block plus "after inner"; "hidden" reached neither capture.
  EXPECT_EQ(outer.Entries().size(), 4u);  // nested captures each see their own lifetime
  EXPECT_EQ(outer.CountContaining("PLVSDK"), 1u);
}

TEST(Log, LinesFromManyThreadsAreAllCaptured) {
  engine::LogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 200; ++i) engine::Log::Info("tick");
    });
  // Joined before counting, so that all 4 x 200 lines are in.
  for (auto& th : threads) th.join();
  EXPECT_EQ(capture.Count("tick"), 800u);
}

// A NUL inside a message would end the line wherever it is printed as C text.
TEST(Log, ANulInsideAMessageIsWrittenVisibly) {
  engine::LogCapture capture;
  // The length is given because a plain C string would stop at the NUL: 36 characters, the NUL and
  // "tail" make 41.
  engine::Log::Warning(std::string("no function is called Function_wangz\0tail", 41));
  engine::Log::Info("plain");
  EXPECT_EQ(capture.Messages(engine::LogLevel::Warning),
            std::vector<std::string>{"no function is called Function_wangz\\0tail"});
  EXPECT_EQ(capture.Messages(engine::LogLevel::Info), std::vector<std::string>{"plain"});
}
