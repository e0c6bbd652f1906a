// Reads and writes on several threads at once share no state (run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "sdk/plist/PLVPlist.h"
#include "tests/sdk/plist/PlistTestSupport.h"

namespace Palvo {
namespace {

// A document of its own for each thread, so that a mix-up would show.
PlistValue DocumentFor(int thread) {
  PlistDictionary dictionary;
  dictionary.Add("thread", thread);
  PlistArray items;
  for (int i = 0; i < 200 + 50 * thread; ++i) items.push_back(PlistValue("t" + std::to_string(thread) + "_" + std::to_string(i)));
  dictionary.Add("items", std::move(items));
  dictionary.Add("real", 0.5 * thread);
  return PlistValue(std::move(dictionary));
}

TEST(PlistThreads, ConcurrentReadsAndWritesStayApart) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 100;
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &mismatches] {
      const PlistValue document = DocumentFor(t);
      const std::vector<std::uint8_t> binary = PLVPlist::writeBinary(document);
      const std::string xml = PLVPlist::writeXml(document);
      for (int round = 0; round < kRounds; ++round) {
        if (PLVPlist::writeBinary(document) != binary) ++mismatches;
        if (PLVPlist::readBinary(binary) != document) ++mismatches;
        if (PLVPlist::readPlistSource(xml) != document) ++mismatches;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace Palvo
