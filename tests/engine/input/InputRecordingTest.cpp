// The recording file: what is written reads back the same; malformed files are refused with
// the line that is wrong; a write goes through a temporary file and never leaves half a file.
#include "engine/input/InputRecording.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using engine::InputRecording;
using engine::PointerAction;

namespace {

// One recording with something in each section, shared by the round-trip and write tests. It has
// to satisfy the parser's own rules: events stay in frame order and the last one, on frame 12,
// lies before endFrame 20. The step is left at its default.
InputRecording Sample() {
  InputRecording r;
  r.SetField("seed", "4294967295");
  r.SetField("build", "0123456789abcdef");
  // The value contains spaces, so reading it back shows that a field keeps the rest of its line
  // and not just one word.
  r.SetField("args", "--autoplay 2 --start-level 3");
  // The explicit zero for frame 9 is not the same as having no entry: a frame without one, such as
  // 8, falls back to the step.
  r.frameTimes = {{7, 0.0212f}, {9, 0.0f}};
  // Positions with no short decimal form must come back bit for bit.
  r.events = {{0, PointerAction::Down, -1, {270.0f, 480.0f}, 0},
              {0, PointerAction::Move, -1, {270.1f, 1.0f / 3.0f}, 0},
              {12, PointerAction::Up, -1, {-0.0f, 959.99994f}, 0},
              {12, PointerAction::Down, 3, {1e-7f, 12345.678f}, 2}};
  r.checkpoints = {{12, "9f3c01d2e4b5a6c7", "level 1 (map Meadow) won"}};
  r.endFrame = 20;
  return r;
}

// Compares exactly, with no tolerance, because the text form must not lose a bit of any float. The
// ASSERT on the sizes keeps the loop from indexing past the end of b, but it leaves only this
// helper; the calling test carries on.
void ExpectSame(const InputRecording& a, const InputRecording& b) {
  EXPECT_EQ(a.fields, b.fields);
  EXPECT_EQ(a.step, b.step);
  EXPECT_EQ(a.frameTimes, b.frameTimes);
  ASSERT_EQ(a.events.size(), b.events.size());
  for (std::size_t i = 0; i < a.events.size(); ++i) {
    EXPECT_EQ(a.events[i], b.events[i]) << "event " << i;
    // -0.0f == 0.0f is true, so a lost minus sign would pass an ordinary float comparison. The
    // third event of Sample has x = -0.0f for this check.
    EXPECT_EQ(std::signbit(a.events[i].position.x), std::signbit(b.events[i].position.x));
  }
  EXPECT_EQ(a.checkpoints, b.checkpoints);
  EXPECT_EQ(a.endFrame, b.endFrame);
}

// Gives each test its own empty folder, so a test can list dir and treat an unexpected entry as a
// leftover of the write.
class RecordingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(::testing::TempDir()) /
          ("input_rec_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that ended before TearDown may have left, since the folder name is the
    // same on each run.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // A file that cannot be opened gives an empty string, which then fails the comparison with the
  // expected contents.
  static std::string Slurp(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::filesystem::path dir;
};

TEST(InputRecordingTest, TextReadsBackExactly) {
  const InputRecording r = Sample();
  std::string error;
  // The "t" stands for the file name and is what error messages start with, as in "t:2:".
  const auto back = engine::ParseInputRecording(engine::FormatInputRecording(r), "t", error);
  ASSERT_TRUE(back) << error;
  ExpectSame(r, *back);
  EXPECT_EQ(back->FrameTime(7), 0.0212f);
  EXPECT_EQ(back->FrameTime(8), 1.0f / 60.0f);
  EXPECT_EQ(back->FrameTime(9), 0.0f);
}

TEST(InputRecordingTest, MalformedFilesAreRefusedWithTheirLine) {
  const std::string head = "arena-input 1\n";
  struct Row {
    std::string text;
    std::string error;
  };
  // Most rows break one rule just past its limit. Frames count from 0, so "end 5" allows frames 0
  // to 4 and an event on frame 5 is refused. -1000000.1 still lies outside as a float, because
  // floats near a million are 0.0625 apart and it rounds to -1000000.125. Words such as nan fail
  // as a malformed record, while 1e9 is a readable number that fails the range check.
  const std::vector<Row> rows = {
      {"", "empty file"},
      {"arena-input 2\nend 1\n", "t:1: not an input recording"},
      {head + "ev 1 down -1 10 10 0\n", "incomplete"},
      {head + "ev 1 down -1 10 10\nend 5\n", "t:2: expected \"ev"},
      {head + "ev 1 down -1 10 10 7\nend 5\n", "t:2: button must be"},
      {head + "ev 1 down -1 10 10 3\nend 5\n", "t:2: button must be"},
      {head + "ev 1 down -1 10 10 x\nend 5\n", "t:2: button must be"},
      {head + "ev 1 move -4 1 10\nend 5\n", "t:2: pointer id"},
      {head + "ev 1 move 64 1 10\nend 5\n", "t:2: pointer id"},
      {head + "ev 1 move -1 1 -1000000.1\nend 5\n", "t:2: position off any screen"},
      {head + "ev 1 move -1 10 10 0\nend 5\n", "t:2: expected \"ev"},
      {head + "ev 1 hover -1 10 10\nend 5\n", "t:2: expected \"ev"},
      {head + "ev 1x move -1 10 10\nend 5\n", "t:2: expected \"ev"},
      {head + "ev 1 move -1 nan 10\nend 5\n", "t:2: expected \"ev"},
      {head + "ev 1 move -1 inf 10\nend 5\n", "t:2: expected \"ev"},
      {head + "ev 1 move -1 1e9 10\nend 5\n", "t:2: position off any screen"},
      {head + "ev 1 move 99 1 10\nend 5\n", "t:2: pointer id"},
      {head + "ev -1 move -1 1 10\nend 5\n", "t:2: negative frame"},
      {head + "ev 3 move -1 1 1\nev 2 move -1 1 1\nend 5\n", "t:3: events out of frame order"},
      {head + "ev 5 move -1 1 1\nend 5\n", "after the last frame"},
      {head + "dt 3 0.1\ndt 3 0.1\nend 5\n", "t:3: frame times out of order"},
      {head + "dt 3 -0.1\nend 5\n", "t:2: expected \"dt"},
      {head + "step 0\nend 5\n", "t:2: step must be"},
      {head + "step 1.01\nend 5\n", "t:2: step must be"},
      {head + "dt 3 1.01\nend 5\n", "t:2: expected \"dt"},
      {head + "cp 4\nend 5\n", "t:2: expected \"cp"},
      {head + "cp 4 d1 x\ncp 3 d2 y\nend 5\n", "t:3: checkpoints out of frame order"},
      {head + "end\n", "t:2: expected \"end FRAMES\""},
      {head + "end 5\nev 1 move -1 1 1\n", "t:3: text after \"end\""},
      {head + "jump 1\nend 5\n", "t:2: unknown record \"jump\""},
      {head + "field\nend 5\n", "t:2: field without a name"},
      {head + std::string(5000, 'x') + "\nend 5\n", "t:2: line longer than 4096 bytes"},
  };
  // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it. The error string
  // is new for each row and cannot carry over a message from the previous one.
  for (const Row& row : rows) {
    std::string error;
    EXPECT_FALSE(engine::ParseInputRecording(row.text, "t", error)) << row.text;
    EXPECT_NE(error.find(row.error), std::string::npos) << "got: " << error << "\nwanted: " << row.error;
  }
}

TEST_F(RecordingFileTest, AWriteReplacesTheTargetWholeAndLeavesNoTemporaryFile) {
  // The stream on the next line is a temporary that is destroyed within its block, so the old
  // contents are flushed and closed before the write begins.
  const auto target = dir / "run.rec";
  { std::ofstream(target) << "old contents\n"; }
  std::string error;
  ASSERT_TRUE(engine::WriteInputRecording(target.string(), Sample(), error)) << error;
  EXPECT_EQ(Slurp(target), engine::FormatInputRecording(Sample()));
  // The count is needed beside the name check: a loop over an empty folder would check nothing and
  // pass.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "run.rec");
  }
  EXPECT_EQ(files, 1);
  const auto back = engine::ReadInputRecording(target.string(), error);
  ASSERT_TRUE(back) << error;
  ExpectSame(Sample(), *back);
}

TEST_F(RecordingFileTest, AFailedWriteLeavesTheTargetAsItWas) {
  // The target is a folder: the rename cannot replace it, and nothing is left behind.
  const auto target = dir / "busy";
  // The subfolder makes the target non-empty, and finding it afterwards shows that the folder was
  // not cleared to make room.
  std::filesystem::create_directories(target / "inside");
  std::string error;
  EXPECT_FALSE(engine::WriteInputRecording(target.string(), Sample(), error));
  // Failing at the rename, the last step, means the temporary file had already been written, so
  // the cleanup is really exercised.
  EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
  for (const auto& entry : std::filesystem::directory_iterator(dir)) EXPECT_EQ(entry.path().filename(), "busy");
  // A folder that does not exist: nothing is created.
  EXPECT_FALSE(engine::WriteInputRecording((dir / "no" / "run.rec").string(), Sample(), error));
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

TEST_F(RecordingFileTest, FieldsThatWouldBreakTheLineFormatAreNotWritten) {
  InputRecording r = Sample();
  // Written as it stands, this value would put "lines" on a line of its own, which the parser
  // would refuse as an unknown record.
  r.SetField("args", "two\nlines");
  std::string error;
  EXPECT_FALSE(engine::WriteInputRecording((dir / "x.rec").string(), r, error));
  EXPECT_FALSE(std::filesystem::exists(dir / "x.rec"));
}

// Each range is closed where its message says: the values on its edges read back as written.
TEST(InputRecordingTest, ValuesOnTheEdgesOfTheirRangesAreAccepted) {
  const std::string head = "arena-input 1\n";
  struct Row {
    const char* what;
    std::string text;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*check)(const InputRecording& r);
  };
  // These rows sit just inside limits that the malformed rows cross: ids -3 and 63 pass where -4
  // and 64 fail. In the last row "field note " is 11 bytes, so 4085 more make exactly 4096; the
  // line break is not counted.
  const std::vector<Row> rows = {
      {"a step of one second", head + "step 1\nend 1\n", [](const InputRecording& r) { EXPECT_EQ(r.step, 1.0f); }},
      {"frame times of zero and one second", head + "dt 0 0\ndt 1 1\nend 2\n",
       [](const InputRecording& r) {
         EXPECT_EQ(r.FrameTime(0), 0.0f);
         EXPECT_EQ(r.FrameTime(1), 1.0f);
       }},
      {"the middle button", head + "ev 0 down -1 1 1 2\nend 1\n",
       [](const InputRecording& r) { EXPECT_EQ(r.events.at(0).button, 2); }},
      {"the lowest and highest pointer ids", head + "ev 0 down -3 1 1 0\nev 0 down 63 1 1 0\nend 1\n",
       [](const InputRecording& r) {
         EXPECT_EQ(r.events.at(0).pointerId, -3);
         EXPECT_EQ(r.events.at(1).pointerId, 63);
       }},
      {"positions a million pixels out", head + "ev 0 move -1 -1000000 1000000\nev 0 move -1 1000000 -1000000\nend 1\n",
       [](const InputRecording& r) {
         // One million is exactly representable as a float, so plain equality is right here.
         EXPECT_EQ(r.events.at(0).position, glm::vec2(-1.0e6f, 1.0e6f));
         EXPECT_EQ(r.events.at(1).position, glm::vec2(1.0e6f, -1.0e6f));
       }},
      {"events, checkpoints and frame times on frame 0", head + "dt 0 0.5\nev 0 move -1 1 1\ncp 0 d0 start\nend 1\n",
       [](const InputRecording& r) {
         EXPECT_EQ(r.events.at(0).frame, 0);
         EXPECT_EQ(r.checkpoints.at(0).frame, 0);
       }},
      {"an event in the last frame", head + "ev 4 move -1 1 1\nend 5\n",
       [](const InputRecording& r) { EXPECT_EQ(r.events.at(0).frame, 4); }},
      {"two checkpoints in one frame", head + "cp 3 d1 first\ncp 3 d2 second\nend 5\n",
       [](const InputRecording& r) { EXPECT_EQ(r.checkpoints.at(1).label, "second"); }},
      {"a line of 4096 bytes", head + "field note " + std::string(4096 - 11, 'n') + "\nend 1\n",
       [](const InputRecording& r) { EXPECT_EQ(r.Field("note")->size(), 4096u - 11); }},
  };
  for (const Row& row : rows) {
    // A failure inside a check is reported at the lambda's line; the trace adds which row it was.
    SCOPED_TRACE(row.what);
    std::string error;
    const auto r = engine::ParseInputRecording(row.text, "t", error);
    // Must be ASSERT, since the check dereferences r. A refused row therefore ends the test and
    // the later rows do not run.
    ASSERT_TRUE(r) << error;
    row.check(*r);
  }
}

TEST_F(RecordingFileTest, AFileOverTheSizeLimitIsRefusedUnread) {
  // A sparse file: its size is over the limit without a byte of it on the disk.
  const auto file = dir / "huge.rec";
  { std::ofstream(file) << "arena-input 1\nend 1\n"; }
  // One byte over the limit: 256 << 20 is 268435456, so the file becomes 268435457 bytes long. It
  // still starts with a valid recording.
  std::filesystem::resize_file(file, (std::uintmax_t{256} << 20) + 1);
  std::string error;
  EXPECT_FALSE(engine::ReadInputRecording(file.string(), error));
  // The whole message is compared; it carries no line number, as the refusal comes from the size
  // and not from parsing.
  EXPECT_EQ(error, file.string() + ": larger than 256 MiB");
}

TEST_F(RecordingFileTest, AWriteThatFailsMidwayLeavesTheTargetAsItWas) {
  // The disk fills up while the temporary file is written: at once for a large recording, which
  // the file writes straight through, only when its buffer goes out for a small one.
  struct Row {
    const char* what;
    int moves;
  };
  // With 2000 extra moves the text runs to tens of kilobytes. With none it is only a few hundred
  // bytes, so the failure may not show until the file is flushed or closed, and the writer has to
  // notice it there too.
  for (const Row& row : {Row{"written straight through", 2000}, Row{"held in the file's buffer", 0}}) {
    SCOPED_TRACE(row.what);
    const auto target = dir / "run.rec";
    { std::ofstream(target) << "old contents\n"; }
    InputRecording r = Sample();
    // Frame 12 is also the frame of Sample's last event, so the added moves keep the frame order.
    for (int i = 0; i < row.moves; ++i) r.events.push_back({12, PointerAction::Move, -1, {270.1f, 480.3f}, 0});
    // Guards the test itself: a text of 200 bytes or less would fit under the limit and the write
    // would rightly succeed.
    ASSERT_GT(engine::FormatInputRecording(r).size(), 200u);
    std::string error;
    {
      // Kept in its own block so that the limit covers only the write under test, not the next
      // row's setup of the target.
      test_support::FileSizeLimit limit(200);
      EXPECT_FALSE(engine::WriteInputRecording(target.string(), r, error));
    }
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(Slurp(target), "old contents\n");
    for (const auto& entry : std::filesystem::directory_iterator(dir)) EXPECT_EQ(entry.path().filename(), "run.rec");
  }
}

}  // namespace
