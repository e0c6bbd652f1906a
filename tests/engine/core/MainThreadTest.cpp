#include "EngineFixture.h"

#include "engine/core/MainThread.h"

#include <atomic>
#include <thread>

using engine::MainThread;

TEST_F(EngineTest, PostedActionsRunInALaterFrameInOrder) {
  std::vector<int> ran;
  MainThread::Post([&] { ran.push_back(1); });
  MainThread::Post([&] {
    ran.push_back(2);
    MainThread::Post([&] { ran.push_back(3); });  // waits for the next frame
  });
  EXPECT_TRUE(ran.empty());
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(EngineTest, ManyThreadsPostEachActionRunsOnceOnMainThreadInPerThreadOrder) {
  MainThread::MarkCurrentThreadAsMain();
  constexpr int kThreads = 8, kPerThread = 5000;
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> offMain{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i)
        MainThread::Post([&, t, i] {
          if (!MainThread::IsMainThread()) ++offMain;
          seen[t].push_back(i);
        });
    });
  go = true;
  int total = 0;
  for (int frame = 0; frame < 100000 && total < kThreads * kPerThread; ++frame) {
    Frames(1);
    total = 0;
    for (auto& s : seen) total += static_cast<int>(s.size());
  }
  for (auto& th : threads) th.join();
  Frames(2);
  EXPECT_EQ(offMain.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread)) << t;
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i);
  }
}

// Posts keep coming from another thread while the main thread runs frames and shuts the engine
// down between them (no instance exists for a while after each Shutdown): every action runs
// once, in posting order, on the main thread.
TEST(MainThreadAcrossShutdown, PostsFromAnotherThreadDuringShutdownsAllRunOnceInOrder) {
  MainThread::MarkCurrentThreadAsMain();
  // A bounded number of posts: a poster left free to post until the shutdowns are done would
  // outrun a slow (sanitized, loaded) main thread without end.
  constexpr int kShutdowns = 50;
  constexpr int kPosts = 20000;
  std::vector<int> seen;
  std::atomic<int> offMain{0};
  std::atomic<bool> done{false};
  std::thread poster([&] {
    for (int i = 0; i < kPosts; ++i) {
      MainThread::Post([&, i] {
        if (!MainThread::IsMainThread()) ++offMain;
        seen.push_back(i);
      });
      if (i % 64 == 0) std::this_thread::yield();  // lets the shutdowns fall between posts
    }
    done = true;
  });
  for (int shutdowns = 0; shutdowns < kShutdowns || !done.load(); ++shutdowns) {
    engine::Engine::Step(1.0f / 64.0f);
    engine::Engine::Shutdown();
  }
  poster.join();
  engine::Engine::Step(1.0f / 64.0f);  // runs what was posted since the last frame began
  engine::Engine::Shutdown();
  EXPECT_EQ(offMain.load(), 0);
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kPosts));
  for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[static_cast<std::size_t>(i)], i);
}
