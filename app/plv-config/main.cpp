// plv-config: dumps what the SDK configuration loaders read.
//
//   plv-config properties --data-dir DIR [--channel NAME]   the pairs of the channel's
//       properties file (key<TAB>value), a line "--", then every StaticStringsKey field
//       (Field<TAB>value) in declaration order
//   plv-config get --data-dir DIR --channel NAME KEY         GetConfigByKey's answer
//   plv-config plist FILE                                    the pairs of a property list
//       (key<TAB>kind<TAB>value)
//
// --debug lets the SDK's debug lines through to standard error. Texts are printed with
// backslash, tab, line feed and carriage return escaped (\\ \t \n \r), so every pair stays on
// one line with exactly its tab separators.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "sdk/config/PLVLoadConfig.h"
#include "sdk/config/PLVLoadPlistConfig.h"
#include "sdk/config/StaticStringsKey.h"
#include "sdk/enums/PLVEnums.h"
#include "sdk/util/StaticOtherConfig.h"

namespace {

using namespace Palvo;

std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

const char* KindColumn(PlistKind kind) {
  switch (kind) {
    case PlistKind::Null: return "null";
    case PlistKind::Boolean: return "bool";
    case PlistKind::Integer32: return "int32";
    case PlistKind::Integer64: return "int64";
    case PlistKind::Real32: return "real32";
    case PlistKind::Real64: return "real64";
    case PlistKind::Text: return "string";
    case PlistKind::Date: return "date";
    case PlistKind::Data: return "data";
    case PlistKind::Array: return "array";
    case PlistKind::Dictionary: return "dict";
  }
  return "unknown";
}

// Accepts exactly the member names of AppChannel.
std::string CheckChannel(const std::string& name) {
  if (ParseEnum<AppChannel>(name)) return {};
  std::string names;
  for (const auto& member : EnumMembers<AppChannel>()) names += (names.empty() ? "" : ", ") + std::string(member.name);
  return "unknown channel '" + name + "' (one of: " + names + ")";
}

void PrintProperties(AppChannel channel, bool fixedChannel) {
  const std::vector<PlayerPrefPair> pairs =
      fixedChannel ? PLVLoadConfig::ParseAndroidConfig() : PLVLoadConfig::ParseAndroidConfig(channel);
  for (const PlayerPrefPair& pair : pairs) std::cout << Escaped(pair.Key) << '\t' << Escaped(pair.ValueText()) << '\n';
  std::cout << "--\n";
  for (const auto& field : StaticStringsKey::Fields()) std::cout << field.name << '\t' << Escaped(*field.value) << '\n';
}

void PrintPlist(const std::string& file) {
  for (const PlayerPrefPair& pair : PLVLoadPlistConfig::GetAllFromPlist(file)) {
    const PlistKind kind = pair.Value ? pair.Value->kind() : PlistKind::Null;
    std::cout << Escaped(pair.Key) << '\t' << KindColumn(kind) << '\t' << Escaped(pair.ValueText()) << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Dumps the SDK configuration as its loaders read it."};
  app.require_subcommand(1);
  bool debug = false;
  app.add_flag("--debug", debug, "write the SDK's debug lines to standard error");
  app.fallthrough();

  std::string dataDir;
  std::string channelName;
  std::string key;
  std::string plistFile;

  CLI::App* properties = app.add_subcommand("properties", "the pairs of a channel's properties file and the key table");
  properties->add_option("--data-dir", dataDir, "the application's data folder")->required()->check(CLI::ExistingDirectory);
  properties->add_option("--channel", channelName, "AppChannel member name (default: the fixed channel GW002)")
      ->check(CheckChannel);

  CLI::App* get = app.add_subcommand("get", "GetConfigByKey for one key");
  get->add_option("--data-dir", dataDir, "the application's data folder")->required()->check(CLI::ExistingDirectory);
  get->add_option("--channel", channelName, "AppChannel member name")->required()->check(CheckChannel);
  get->add_option("KEY", key, "the key, matched exactly")->required();

  CLI::App* plist = app.add_subcommand("plist", "the pairs of a property-list configuration file");
  plist->add_option("FILE", plistFile, "the property list (XML or binary)")->required()->check(CLI::ExistingFile);

  CLI11_PARSE(app, argc, argv);

  StaticOtherConfig::IsDebugLog = debug;
  if (!dataDir.empty()) engine::Application::SetDataPath(dataDir);
  const AppChannel channel = ParseEnum<AppChannel>(channelName).value_or(AppChannel::GW002);

  try {
    if (properties->parsed()) {
      PrintProperties(channel, channelName.empty());
    } else if (get->parsed()) {
      std::cout << Escaped(PLVLoadConfig::GetConfigByKey(key, channel)) << '\n';
    } else {
      PrintPlist(plistFile);
    }
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "plv-config: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
