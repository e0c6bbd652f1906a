// plist-tool as a user runs it: its output streams and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "sdk/plist/PLVPlist.h"
#include "tests/sdk/plist/PlistTestSupport.h"

namespace Palvo {
namespace {

namespace fs = std::filesystem;

// Runs the plist-tool executable through the shell and checks its exit status, its two output
// streams and the files it leaves behind. Each test uses the fixture, whose scratch directory
// holds the inputs, the converted outputs and the captured streams. Tool() runs one command line
// there and hands back the result as a ToolRun. Expected conversions come from calling the library
// in the test process, so the tool is held to what the library reads and writes. Calls of Tool()
// must follow one another, because each overwrites the same two capture files.
struct ToolRun {
  // The exit code, or -1 when the shell itself did not exit normally; no test expects -1, so that
  // case fails the status check.
  int status;
  std::string out;
  std::string err;
};

// Returns the bytes unchanged, line ends included. A file that cannot be opened gives an empty
// string, the same as an empty file, so tests that need a file to be absent ask fs::exists
// instead.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the tool is started on it. Existing contents are replaced.
  std::ofstream(path, std::ios::binary) << text;
}

class PlistTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart. Within one process the
    // tests take turns, and TearDown clears the directory between them.
    dir_ = fs::temp_directory_path() / ("plist_tool_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // `shellPrefix` runs before the tool in the same shell (e.g. "ulimit -f 64; ").
  ToolRun Tool(const std::string& arguments, const std::string& shellPrefix = "") {
    // The arguments are pasted in as they stand and split by the shell, so file names in them have
    // to be quoted already, which Path() does.
    const std::string line = shellPrefix + std::string("'") + PLIST_TOOL + "' " + arguments + " > '" +
                             (dir_ / "out").string() + "' 2> '" + (dir_ / "err").string() + "'";
    // std::system waits for the shell to finish, so both capture files are complete when they are
    // read below. It returns a wait status, not an exit code, hence the macros.
    const int status = std::system(line.c_str());
    return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(dir_ / "out"),
               ReadText(dir_ / "err")};
  }

  // Quoted for the shell, so a blank in the temporary directory's name does not split the
  // argument. Use dir_ / name for file-system calls, where the quotes would become part of the
  // name.
  std::string Path(const char* name) { return "'" + (dir_ / name).string() + "'"; }

  fs::path dir_;
};

// Brings together a non-ASCII letter, quotes, a line break inside a string, a null, a date with a
// fraction and an empty dictionary.
constexpr const char* kSample =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\"><dict>\n"
    "  <key>name</key><string>Ar\xC3\xA9na \"q\"\n</string>\n"
    "  <key>list</key><array><integer>-3</integer><real>0.1</real><real>1e20</real>"
    "<true/><null/><date>2020-01-02T03:04:05.678Z</date><data>AAH/</data></array>\n"
    "  <key>empty</key><dict/>\n"
    "</dict></plist>\n";

TEST_F(PlistTool, DumpPrintsCanonicalJson) {
  WriteText(dir_ / "sample.plist", kSample);
  const ToolRun run = Tool("dump " + Path("sample.plist"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The list has seven elements in the XML but six here, because the reader drops the null.
  // Dictionaries print as arrays of pairs, which keeps their order visible.
  EXPECT_EQ(run.out,
            "{\"dict\": [[\"name\", {\"string\": \"Ar\xC3\xA9na \\\"q\\\"\\n\"}], [\"list\", "
            "[{\"int\": -3}, {\"real\": 0.1}, {\"real\": 1e+20}, {\"bool\": true}, "
            "{\"date\": \"2020-01-02T03:04:05.678Z\"}, {\"data\": \"AAH/\"}]], "
            "[\"empty\", {\"dict\": []}]]}\n");
}

TEST_F(PlistTool, ConvertBetweenEncodings) {
  // Binary dates are whole seconds, so this sample's date has no fraction.
  std::string sample = kSample;
  // Turns 03:04:05.678Z into 03:04:05Z; with the fraction left in, the binary file would not read
  // back equal to the original.
  sample.replace(sample.find(".678"), 4, "");
  WriteText(dir_ / "sample.plist", sample);
  ASSERT_EQ(Tool("convert --to binary " + Path("sample.plist") + " " + Path("b.plist")).status, 0);
  ASSERT_EQ(Tool("convert --to xml " + Path("b.plist") + " " + Path("x.plist")).status, 0);
  const PlistValue original = PLVPlist::readPlist(dir_ / "sample.plist");
  EXPECT_EQ(PLVPlist::getPlistType(PLVPlist::writeBinary(original)), plistType::Binary);
  EXPECT_EQ(PLVPlist::readPlist(dir_ / "b.plist"), original);
  EXPECT_EQ(ReadText(dir_ / "x.plist"), PLVPlist::writeXml(original));
  EXPECT_EQ(Tool("dump " + Path("b.plist")).out, Tool("dump " + Path("sample.plist")).out);

  // --share writes the shared layout, which reads as the same values and converts back to
  // the same XML (streamed, from a binary IN).
  ASSERT_EQ(Tool("convert --to binary --share " + Path("sample.plist") + " " + Path("s.plist")).status, 0);
  EXPECT_EQ(PLVPlist::readBytes(dir_ / "s.plist"), PLVPlist::writeBinary(original, BinaryWriteOptions{.shareValues = true}));
  ASSERT_EQ(Tool("convert --to xml " + Path("s.plist") + " " + Path("sx.plist")).status, 0);
  EXPECT_EQ(ReadText(dir_ / "sx.plist"), PLVPlist::writeXml(original));
}

// Inputs of a megabyte and more run with the heap prepared for them: the files are what the
// library writes, and a fault near the end is still one line.
TEST_F(PlistTool, LargeDocumentsConvertAsTheLibraryWrites) {
  // Names do not repeat, since 7919 shares no factor with 100000, while blobs repeat after 1280
  // records (the least common multiple of 40 and 256). The file thus has both distinct and equal
  // values for --share to deal with.
  PlistArray records;
  for (int i = 0; i < 12000; ++i) {
    PlistDictionary record;
    record.Add("id", i);
    record.Add("name", "player " + std::to_string(i * 7919 % 100000));
    record.Add("blob", PlistData(static_cast<std::size_t>(i % 40), static_cast<std::uint8_t>(i)));
    records.push_back(std::move(record));
  }
  const PlistValue value(std::move(records));
  const std::string xml = PLVPlist::writeXml(value);
  // Guards the premise of the test: a smaller document would not count as a large input.
  ASSERT_GT(xml.size(), std::size_t{1} << 20);
  WriteText(dir_ / "big.plist", xml);
  // The order matters: the shared form is written last, so big.bin holds it for the conversion
  // back to XML and for the final comparison. The blank after --share separates it from the file
  // name.
  for (const char* share : {"", "--share "}) {
    SCOPED_TRACE(share);
    ASSERT_EQ(Tool(std::string("convert --to binary ") + share + Path("big.plist") + " " + Path("big.bin")).status, 0);
    EXPECT_EQ(PLVPlist::readBytes(dir_ / "big.bin"),
              PLVPlist::writeBinary(value, BinaryWriteOptions{.shareValues = *share != 0}));
  }
  ASSERT_EQ(Tool("convert --to xml " + Path("big.bin") + " " + Path("back.plist")).status, 0);
  EXPECT_EQ(ReadText(dir_ / "back.plist"), xml);
  ASSERT_EQ(Tool("convert --to xml " + Path("big.plist") + " " + Path("same.plist")).status, 0);
  EXPECT_EQ(ReadText(dir_ / "same.plist"), xml);

  // The last 20 bytes are the line break after the final record, the indented closing array tag,
  // another line break and the closing plist tag (1 + 10 + 1 + 8), so the text stops with two
  // elements still open.
  WriteText(dir_ / "broken.plist", xml.substr(0, xml.size() - 20));
  const ToolRun broken = Tool("convert --to binary " + Path("broken.plist") + " " + Path("big.bin"));
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("broken.plist: XML property list: "), std::string::npos) << broken.err;
  EXPECT_EQ(std::count(broken.err.begin(), broken.err.end(), '\n'), 1) << broken.err;
  // The failed conversion named big.bin as its output, which must still hold the shared form from
  // the loop's second pass.
  EXPECT_EQ(PLVPlist::readBytes(dir_ / "big.bin"), PLVPlist::writeBinary(value, BinaryWriteOptions{.shareValues = true}));
}

TEST_F(PlistTool, ErrorsAreOneLineAndStatusOne) {
  WriteText(dir_ / "foo.plist", "<plist><foo/></plist>");
  WriteText(dir_ / "broken.plist", "<plist><dict><key>a</key></plist>");
  // The explicit length keeps the final zero byte; without it the string would end there, at 9
  // bytes.
  WriteText(dir_ / "bin.plist", std::string("bplist00\xA1\x00", 10));
  struct Row {
    std::string arguments;
    std::string contains;
  };
  const Row rows[] = {
      {"dump " + Path("foo.plist"), "Plist Node `foo' is not supported"},
      {"dump " + Path("broken.plist"), "XML"},
      {"dump " + Path("bin.plist"), "trailer"},
      {"dump " + Path("missing.plist"), "cannot open"},
      {"convert --to xml " + Path("foo.plist") + " " + Path("never.plist"), "not supported"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments);
    const ToolRun run = Tool(row.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // Must come before the next check: on an empty string find gives npos and size() - 1 wraps
    // round to the same number, so silence would pass as one line.
    ASSERT_FALSE(run.err.empty());
    // The first line break is also the last character, so there is exactly one line and it is
    // terminated.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.err.rfind("plist-tool: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(row.contains), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(dir_ / "never.plist"));

  // A value the binary encoding cannot carry (null) leaves no output file behind.
  PlistValue withNull(PlistArray{1, nullptr});
  PLVPlist::writeBinary(PlistValue(PlistArray{1}), dir_ / "ok.plist");
  std::vector<std::uint8_t> bytes = PLVPlist::writeBinary(PlistValue(PlistArray{1, true}));
  // Eight header bytes, three for the array and its two references, two for the integer 1: the
  // object for true is at 13. The assertion stops the test if that layout changes.
  ASSERT_EQ(bytes[13], 0x09);
  bytes[13] = 0x00;  // the "true" object becomes null
  std::ofstream(dir_ / "null.plist", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Shows that the altered file reads well as [1, null], so the failure below comes from writing,
  // not reading.
  EXPECT_EQ(PLVPlist::readPlist(dir_ / "null.plist"), withNull);
  const ToolRun run = Tool("convert --to binary " + Path("null.plist") + " " + Path("out.plist"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("null"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir_ / "out.plist"));
}

// The command-line parser: help on standard output with status 0; a malformed command line
// is one line on standard error with status 2.
TEST_F(PlistTool, CommandLines) {
  struct Row {
    const char* arguments;
    int status;
    const char* errContains;  // nullptr: standard error stays empty
  };
  // The names a and b stand for no existing files; status 2 rather than 1 shows that the command
  // line is refused before a file is opened.
  const Row rows[] = {
      {"--help", 0, nullptr},
      {"-h", 0, nullptr},
      {"", 2, "a command is required"},
      {"dump", 2, "dump takes one FILE"},
      {"dump a b", 2, "dump takes one FILE"},
      {"convert --to json a b", 2, "unknown encoding 'json'"},
      {"convert a b", 2, "convert needs --to"},
      {"convert --to", 2, "--to needs"},
      {"convert --to xml a", 2, "convert takes IN and OUT"},
      {"convert --to xml --share a b", 2, "--share is for binary output"},
      {"convert --to binary --share a", 2, "convert takes IN and OUT"},
      {"frob x", 2, "unknown command 'frob'"},
      {"--bogus", 2, "unknown command '--bogus'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments);
    const ToolRun run = Tool(row.arguments);
    EXPECT_EQ(run.status, row.status);
    if (!row.errContains) {
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out.rfind("usage: plist-tool dump FILE\n", 0), 0u) << run.out;
      continue;
    }
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
    EXPECT_EQ(run.err.rfind("plist-tool: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(row.errContains), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage"), std::string::npos) << run.err;
  }
}

TEST_F(PlistTool, OnlyRegularFilesAreRead) {
  fs::create_directory(dir_ / "folder.plist");
  ASSERT_EQ(mkfifo((dir_ / "pipe.plist").c_str(), 0600), 0);  // nobody writes: a read would block
  // /dev/zero has no end, so reading it whole would not finish. It is outside the scratch
  // directory and therefore passed without Path().
  for (const std::string& file : {std::string("/dev/zero"), Path("folder.plist"), Path("pipe.plist")}) {
    SCOPED_TRACE(file);
    const ToolRun run = Tool("dump " + file);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("is not a regular file"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

TEST_F(PlistTool, AConversionThatFailsHalfWayLeavesTheOldFileWhole) {
  // About 200 KB of XML; the file-size limit (64 blocks of 512 bytes) stops the write at 32 KB.
  PlistArray items;
  for (int i = 0; i < 5000; ++i) items.emplace_back(std::string("item number ") + std::to_string(i));
  PLVPlist::writeXml(PlistValue(std::move(items)), dir_ / "in.plist");
  const std::string input = ReadText(dir_ / "in.plist");
  // Keeps the document well above the 32768 bytes the limit allows, so that the write has to fail.
  ASSERT_GT(input.size(), 100000u);
  WriteText(dir_ / "old.plist", "the old OUT");

  PLVPlist::writeBinary(PLVPlist::readPlist(dir_ / "in.plist"), dir_ / "in.bin");
  const std::string binary = ReadText(dir_ / "in.bin");

  struct Row {
    const char* what;
    const char* in;
    std::string out;
    std::string before;
  };
  // Rows share old.plist, and in.plist is both an input and an output, so each row relies on the
  // earlier ones having left the files intact.
  const Row rows[] = {{"OUT is IN", "in.plist", "in.plist", input},
                      {"OUT is another file", "in.plist", "old.plist", "the old OUT"},
                      {"streamed from binary, OUT is IN", "in.bin", "in.bin", binary},
                      {"streamed from binary", "in.bin", "old.plist", "the old OUT"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The limit lasts only as long as this shell. Passing it raises SIGXFSZ, which by default ends
    // the process, so status 1 with a message shows that the tool handles the failed write itself.
    const ToolRun run = Tool("convert --to xml " + Path(row.in) + " " + Path(row.out.c_str()), "ulimit -f 64; ");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(row.out), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(ReadText(dir_ / row.out), row.before);
  }
  // No temporary file is left behind, and without the limit the same conversion goes through.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  // OUT is IN again, this time with success: in.plist becomes binary, and the last check compares
  // it with the XML text saved earlier.
  EXPECT_EQ(Tool("convert --to binary " + Path("in.plist") + " " + Path("in.plist")).status, 0);
  EXPECT_EQ(PLVPlist::getPlistType(PLVPlist::writeBinary(PLVPlist::readPlist(dir_ / "in.plist"))), plistType::Binary);
  EXPECT_EQ(PLVPlist::readPlistSource(input), PLVPlist::readPlist(dir_ / "in.plist"));
}

TEST_F(PlistTool, FailuresNameTheFileBeingRead) {
  WriteText(dir_ / "foo.plist", "<plist><foo/></plist>");
  const ToolRun dump = Tool("dump " + Path("foo.plist"));
  // The message carries the bare path, without the shell quotes that Path() adds.
  EXPECT_NE(dump.err.find((dir_ / "foo.plist").string() + ": "), std::string::npos) << dump.err;
  const ToolRun convert = Tool("convert --to xml " + Path("foo.plist") + " " + Path("x.plist"));
  EXPECT_NE(convert.err.find((dir_ / "foo.plist").string() + ": "), std::string::npos) << convert.err;
}

TEST_F(PlistTool, UsageErrorsAreStatusTwo) {
  for (const char* arguments : {"", "dump", "convert --to json a b", "convert a b", "frob x"}) {
    SCOPED_TRACE(arguments);
    const ToolRun run = Tool(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage"), std::string::npos);
  }
}

}  // namespace
}  // namespace Palvo
