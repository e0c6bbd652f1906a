// plist-tool dump FILE
//   Prints the value tree of FILE (XML or binary) as canonical JSON on standard output.
// plist-tool convert --to xml|binary IN OUT
//   Reads IN (XML or binary) and writes it to OUT in the chosen encoding.
//
// A failure prints one line naming the error on standard error, writes nothing else and
// exits with status 1; a malformed command line prints the usage and exits with status 2.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "sdk/plist/PLVPlist.h"
#include "sdk/plist/PlistJson.h"

namespace {

constexpr const char* kUsage =
    "usage: plist-tool dump FILE\n"
    "       plist-tool convert --to xml|binary IN OUT\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int Fail(const std::string& message) {
  std::string line = message;
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::fprintf(stderr, "plist-tool: %s\n", line.c_str());
  return 1;
}

int Dump(const char* file) {
  const std::string json = Palvo::PlistToCanonicalJson(Palvo::PLVPlist::readPlist(file)) + "\n";
  std::fwrite(json.data(), 1, json.size(), stdout);
  std::fflush(stdout);
  if (std::ferror(stdout)) return Fail("cannot write standard output");
  return 0;
}

int Convert(std::string_view encoding, const char* in, const char* out) {
  const Palvo::PlistValue value = Palvo::PLVPlist::readPlist(in);
  if (encoding == "xml") {
    Palvo::PLVPlist::writeXml(value, std::filesystem::path(out));
  } else {
    Palvo::PLVPlist::writeBinary(value, std::filesystem::path(out));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  try {
    if (command == "dump" && argc == 3) return Dump(argv[2]);
    if (command == "convert" && argc == 6 && std::string_view(argv[2]) == "--to") {
      const std::string_view encoding = argv[3];
      if (encoding != "xml" && encoding != "binary") return Usage();
      return Convert(encoding, argv[4], argv[5]);
    }
  } catch (const Palvo::PlistError& error) {
    return Fail(error.what());
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
  return Usage();
}
