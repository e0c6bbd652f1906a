// Conformance against Python's plistlib, an independent implementation: it writes property
// lists of every kind in both encodings and we read them; we write them back in both
// encodings and plistlib reads ours. Both sides compare the canonical JSON of the values.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "sdk/plist/PLVPlist.h"
#include "sdk/plist/PlistJson.h"
#include "tests/sdk/plist/PlistTestSupport.h"

namespace Palvo {
namespace {

namespace fs = std::filesystem;
using namespace plist_test;

// Exchanges property lists with a Python script through one temporary directory. The suite setup
// runs the script once to generate the cases; the tests then read them, compare their canonical
// JSON, and write copies that a second script run checks. The directory, the success flag and the
// script's output are static and shared, so each test first asserts that generation worked and
// shows the script's output if it did not.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Shorten(const std::string& text) {
  return text.size() > 300 ? text.substr(0, 300) + "..." : text;
}

class PlistConformance : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes that run at the same time out of each other's files.
    directory_ = new fs::path(fs::temp_directory_path() /
                              ("plist_conformance_" + std::to_string(::getpid())));
    // Ids are reused, and leftover .json files from an earlier process would be picked up as
    // cases.
    fs::remove_all(*directory_);
    generated_ = Script("generate", output_) == 0;
  }

  static void TearDownTestSuite() {
    fs::remove_all(*directory_);
    delete directory_;
    directory_ = nullptr;
  }

  // Runs the plistlib script with `command`; returns its exit status and its output.
  static int Script(const std::string& command, std::string& output) {
    // Kept outside the case directory, so the log never appears among the files that the tests
    // list there. The shell also opens it before the script starts, whether or not that directory
    // exists yet.
    const fs::path log = fs::temp_directory_path() / ("plist_script_" + std::to_string(::getpid()));
    // The quotes keep paths with spaces in one argument. 2>&1 has to come after the redirection to
    // the log, or error text such as a Python traceback would miss the file.
    const std::string line = std::string("'") + PLIST_PYTHON + "' '" + PLIST_TEST_SOURCE_DIR +
                             "/plist_conformance.py' " + command + " '" + directory_->string() +
                             "' > '" + log.string() + "' 2>&1";
    const int status = std::system(line.c_str());
    output = ReadText(log);
    fs::remove(log);
    // std::system returns a wait status, not an exit code. A script ended by a signal gives -1,
    // which no caller takes for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The case names: every <case>.json the script wrote.
  static std::vector<std::string> Cases() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(*directory_)) {
      if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    // Directory iteration has no defined order; sorting keeps failure output comparable between
    // runs.
    std::sort(names.begin(), names.end());
    return names;
  }

  static fs::path* directory_;
  static bool generated_;
  static std::string output_;
};

fs::path* PlistConformance::directory_ = nullptr;
bool PlistConformance::generated_ = false;
std::string PlistConformance::output_;

TEST_F(PlistConformance, ReadsWhatPlistlibWrites) {
  ASSERT_TRUE(generated_) << output_;
  const std::vector<std::string> cases = Cases();
  ASSERT_GT(cases.size(), 50u);
  for (const std::string& name : cases) {
    const std::string expected = ReadText(*directory_ / (name + ".json"));
    for (const char* extension : {".xml", ".bin"}) {
      SCOPED_TRACE(name + extension);
      std::string actual;
      try {
        actual = PlistToCanonicalJson(PLVPlist::readPlist(*directory_ / (name + extension)));
      } catch (const PlistError& error) {
        ADD_FAILURE() << error.what();
        continue;
      }
      EXPECT_EQ(actual, expected) << Shorten(actual) << "\nagainst\n" << Shorten(expected);
    }
    // Converted without a tree, the binary file gives the document the tree gives.
    SCOPED_TRACE(name + " streamed to XML");
    const std::vector<std::uint8_t> binary = PLVPlist::readBytes(*directory_ / (name + ".bin"));
    std::ostringstream streamed;
    PLVPlist::writeXmlFromBinary(binary, streamed);
    EXPECT_EQ(streamed.str(), PLVPlist::writeXml(PLVPlist::readBinary(binary)));
  }
}

// Our XML, our binary in both layouts; the shared layout is about as small as plistlib's,
// which shares scalars too (and containers met twice, which ours writes again).
TEST_F(PlistConformance, PlistlibReadsWhatWeWrite) {
  ASSERT_TRUE(generated_) << output_;
  for (const std::string& name : Cases()) {
    SCOPED_TRACE(name);
    PLVPlist::writeXml(PLVPlist::readPlist(*directory_ / (name + ".xml")),
                       *directory_ / (name + ".ours.xml"));
    const PlistValue value = PLVPlist::readPlist(*directory_ / (name + ".bin"));
    PLVPlist::writeBinary(value, *directory_ / (name + ".ours.bin"));
    PLVPlist::writeBinary(value, *directory_ / (name + ".ours.shared.bin"), BinaryWriteOptions{.shareValues = true});
    if (name != "shared_containers") {
      EXPECT_LE(fs::file_size(*directory_ / (name + ".ours.shared.bin")),
                fs::file_size(*directory_ / (name + ".bin")) * 11 / 10 + 2);
    }
  }
  std::string output;
  EXPECT_EQ(Script("check", output), 0) << output;
}

TEST_F(PlistConformance, IntegersBeyondThirtyTwoBitsAreRefused) {
  ASSERT_TRUE(generated_) << output_;
  int refused = 0;
  for (const auto& entry : fs::directory_iterator(*directory_)) {
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    if (entry.path().filename().string().rfind("refuse_", 0) != 0) continue;
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(CatchPlistError([&] { PLVPlist::readPlist(entry.path()); }).kind(),
              PlistErrorKind::Range);
    ++refused;
  }
  // The exact count makes missing files fail the test; the loop alone would pass with none.
  EXPECT_EQ(refused, 10);
}

}  // namespace
}  // namespace Palvo
