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
// one line with exactly its tab separators. The secrets (ga_secretkey, tenjin_api_key,
// ad_appkey, um_app_key and their StaticStringsKey fields) are listed masked as the debug
// lines show them, unless --show-secrets is given; `get KEY` prints what was asked for.
//
// --help prints the usage on standard output (status 0); a malformed command line is one
// line on standard error (status 2); a failure is one line naming the file (status 1).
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

std::string Shown(const std::string& value, bool secret, bool showSecrets) {
  return Escaped(secret && !showSecrets ? PLVLoadConfig::MaskedSecret(value) : value);
}

void PrintProperties(AppChannel channel, bool fixedChannel, bool showSecrets) {
  const std::vector<PlayerPrefPair> pairs =
      fixedChannel ? PLVLoadConfig::ParseAndroidConfig() : PLVLoadConfig::ParseAndroidConfig(channel);
  for (const PlayerPrefPair& pair : pairs)
    std::cout << Escaped(pair.Key) << '\t' << Shown(pair.ValueText(), PLVLoadConfig::IsSecretKey(pair.Key), showSecrets)
              << '\n';
  std::cout << "--\n";
  for (const auto& field : StaticStringsKey::Fields())
    std::cout << field.name << '\t' << Shown(*field.value, PLVLoadConfig::IsSecretField(*field.value), showSecrets)
              << '\n';
}

void PrintPlist(const std::string& file, bool showSecrets) {
  for (const PlayerPrefPair& pair : PLVLoadPlistConfig::GetAllFromPlist(file)) {
    const PlistKind kind = pair.Value ? pair.Value->kind() : PlistKind::Null;
    std::cout << Escaped(pair.Key) << '\t' << KindColumn(kind) << '\t'
              << Shown(pair.ValueText(), PLVLoadConfig::IsSecretKey(pair.Key), showSecrets) << '\n';
  }
}

// A malformed command line: one line, status 2.
int UsageError(const std::string& message) {
  std::string line = message;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  std::cerr << "plv-config: " << line << " (see plv-config --help)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Dumps the SDK configuration as its loaders read it."};
  // At most one subcommand; its absence is checked after parsing, so that an unknown
  // argument is reported as such rather than as a missing subcommand.
  app.require_subcommand(0, 1);
  bool debug = false;
  bool showSecrets = false;
  app.add_flag("--debug", debug, "write the SDK's debug lines to standard error");
  app.add_flag("--show-secrets", showSecrets, "list the secret keys in full instead of masked");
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

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);  // the usage on standard output, status 0
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    return UsageError(error.what());
  }
  if (!properties->parsed() && !get->parsed() && !plist->parsed())
    return UsageError("a subcommand is required (properties, get or plist)");

  StaticOtherConfig::IsDebugLog = debug;
  if (!dataDir.empty()) engine::Application::SetDataPath(dataDir);
  const AppChannel channel = ParseEnum<AppChannel>(channelName).value_or(AppChannel::GW002);

  // What is being read, for a failure that does not say so itself.
  const std::string reading = plist->parsed() ? plistFile : "the configuration under " + dataDir;
  try {
    if (properties->parsed()) {
      PrintProperties(channel, channelName.empty(), showSecrets);
    } else if (get->parsed()) {
      std::cout << Escaped(PLVLoadConfig::GetConfigByKey(key, channel)) << '\n';
    } else {
      PrintPlist(plistFile, showSecrets);
    }
  } catch (const std::exception& e) {
    std::cout.flush();
    std::string line = e.what();
    for (char& c : line)
      if (c == '\n' || c == '\r') c = ' ';
    std::cerr << "plv-config: " << reading << ": " << line << '\n';
    return 1;
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "plv-config: cannot write standard output\n";
    return 1;
  }
  return 0;
}
