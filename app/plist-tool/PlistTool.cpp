// plist-tool dump FILE
//   Prints the value tree of FILE (XML or binary) as canonical JSON on standard output.
// plist-tool convert --to xml|binary [--share] IN OUT
//   Reads IN (XML or binary) and writes it to OUT in the chosen encoding. OUT is replaced
//   whole or not at all (OUT may be IN): a write that fails half way leaves it as it was.
//   Binary to XML is converted as it is read, without holding the value tree. --share
//   (binary output) writes each distinct text, number, date and data object once.
// plist-tool --help | -h
//   Prints the usage on standard output.
//
// A failure prints one line on standard error naming the file and the error, writes nothing
// else and exits with status 1; a malformed command line prints one line saying what is
// wrong and exits with status 2. Only regular files are read (a FIFO or device is refused).
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/plist-tool/ConversionHeap.h"
#include "sdk/plist/PLVPlist.h"
#include "sdk/plist/PlistJson.h"

namespace {

constexpr const char* kUsage =
    "usage: plist-tool dump FILE\n"
    "       plist-tool convert --to xml|binary [--share] IN OUT\n";
constexpr const char* kUsageLine =
    "usage: plist-tool dump FILE | plist-tool convert --to xml|binary [--share] IN OUT";

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "plist-tool: %s (%s)\n", OneLine(problem).c_str(), kUsageLine);
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "plist-tool: %s\n", OneLine(message).c_str());
  return 1;
}

// Runs `step`, turning whatever it throws into the one failure line, prefixed with `file`.
template <class Step>
int Guarded(const std::string& file, Step step) {
  try {
    return step();
  } catch (const std::exception& error) {
    return Fail(file + ": " + error.what());
  }
}

int Dump(const std::string& file) {
  std::string json;
  if (const int status = Guarded(file, [&] {
        json = Palvo::PlistToCanonicalJson(Palvo::PLVPlist::readPlist(file)) + "\n";
        return 0;
      }))
    return status;
  std::fwrite(json.data(), 1, json.size(), stdout);
  std::fflush(stdout);
  if (std::ferror(stdout)) return Fail("cannot write standard output");
  return 0;
}

// The value tree of a conversion, kept until the process ends: freeing a large tree entry by
// entry takes longer than writing it, and the system takes the memory back at exit anyway.
Palvo::PlistValue* gConverted = nullptr;

int Convert(std::string_view encoding, bool share, const std::string& in, const std::string& out) {
  std::error_code sizeError;
  const std::uintmax_t inputSize = std::filesystem::file_size(in, sizeError);
  if (!sizeError) plist_tool::PrepareHeap(static_cast<std::size_t>(inputSize));
  std::vector<std::uint8_t> bytes;
  if (const int status = Guarded(in, [&] {
        bytes = Palvo::PLVPlist::readBytes(in);
        return 0;
      }))
    return status;
  if (encoding == "xml" && Palvo::PLVPlist::getPlistType(bytes) == Palvo::plistType::Binary) {
    // Reading and writing go together: a fault of the output is an Io error, any other one
    // is the input's.
    try {
      Palvo::PLVPlist::writeXmlFromBinary(bytes, std::filesystem::path(out));
      return 0;
    } catch (const Palvo::PlistError& error) {
      return Fail((error.kind() == Palvo::PlistErrorKind::Io ? out : in) + ": " + error.what());
    }
  }
  gConverted = new Palvo::PlistValue;
  Palvo::PlistValue& value = *gConverted;
  if (const int status = Guarded(in, [&] {
        value = Palvo::PLVPlist::readPlist(std::move(bytes));
        return 0;
      }))
    return status;
  return Guarded(out, [&] {
    if (encoding == "xml") {
      Palvo::PLVPlist::writeXml(value, std::filesystem::path(out));
    } else {
      Palvo::PLVPlist::writeBinary(value, std::filesystem::path(out), Palvo::BinaryWriteOptions{.shareValues = share});
    }
    return 0;
  });
}

int Run(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  if (command.empty()) return UsageError("a command is required");
  if (command == "dump") {
    if (argc != 3) return UsageError("dump takes one FILE");
    return Dump(argv[2]);
  }
  if (command == "convert") {
    if (argc < 3 || std::string_view(argv[2]) != "--to") return UsageError("convert needs --to xml|binary");
    if (argc < 4) return UsageError("--to needs xml or binary");
    const std::string_view encoding = argv[3];
    if (encoding != "xml" && encoding != "binary")
      return UsageError("unknown encoding '" + std::string(encoding) + "' (xml or binary)");
    int next = 4;
    const bool share = argc > next && std::string_view(argv[next]) == "--share";
    if (share) {
      if (encoding != "binary") return UsageError("--share is for binary output");
      ++next;
    }
    if (argc != next + 2) return UsageError("convert takes IN and OUT");
    return Convert(encoding, share, argv[next], argv[next + 1]);
  }
  return UsageError("unknown command '" + std::string(command) + "'");
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write fails (and is reported) instead of killing the process.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    return Fail(error.what());
  } catch (...) {
    return Fail("unexpected error");
  }
}
