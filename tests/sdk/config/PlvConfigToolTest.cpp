// Runs the built plv-config on scratch data folders and compares what it prints.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ConfigTestFiles.h"

namespace {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class PlvConfigToolTest : public ::testing::Test {
 protected:
  ToolRun Tool(const std::string& arguments) {
    const auto errFile = dir_.path() / "stderr.txt";
    const std::string command = Quote(PLV_CONFIG_EXE) + " " + arguments + " 2>" + Quote(errFile.string());
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
      ADD_FAILURE() << "cannot start " << command;
      return run;
    }
    char buffer[4096];
    std::size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream err(errFile);
    std::stringstream text;
    text << err.rdbuf();
    run.err = text.str();
    return run;
  }

  std::string Data() const { return Quote((dir_.path() / "data").string()); }

  config_test::ScratchDir dir_;
};

const char* const kEmptyFields =
    "AppName\t\nBundleId\t\nUMENG_APPKEY\t\nUMENG_CHANNELID\t\nGA_gameKey\t\nGA_secretKey\t\n"
    "TENJIN_KEY\t\nAdmob_AppID\t\nPALVO_SDK_APPID\t\nPALVO_SDK_APPKEY\t\nPALVO_SDK_INTERID\t\n"
    "PALVO_SDK_REWARDID\t\nPALVO_SDK_SPLASHID\t\nPALVO_SDK_NATIVEID\t\nPALVO_SDK_BANNERID\t\n"
    "PALVO_SDK_NATIVEBANNERID\t\nPALVO_SDK_NATIVESPLASHID\t\nPlayerAge\t\nGameTheme\t\nPrivacyURL\t\n"
    "AgreementURL\t\nMoreGameURL\t\n";

TEST_F(PlvConfigToolTest, PropertiesPrintsPairsThenEveryField) {
  dir_.Write("data/Configs/CN/plv_config.properties",
             "app_name = Arena\nextra=tab\there\nAD_APPID=77\nga_secretkey=s3cr3t-value\n");
  dir_.Write("data/Configs/GB/plv_config.properties", "app_name=Arena GB\n");
  const ToolRun run = Tool("properties --data-dir " + Data());
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string expected =
      "app_name\tArena\nextra\ttab\\there\nAD_APPID\t77\nga_secretkey\ts3cr3t-value\n--\n"
      "AppName\tArena\nBundleId\t\nUMENG_APPKEY\t\nUMENG_CHANNELID\t\nGA_gameKey\t\nGA_secretKey\ts3cr3t-value\n"
      "TENJIN_KEY\t\nAdmob_AppID\t\nPALVO_SDK_APPID\t77\nPALVO_SDK_APPKEY\t\nPALVO_SDK_INTERID\t\n"
      "PALVO_SDK_REWARDID\t\nPALVO_SDK_SPLASHID\t\nPALVO_SDK_NATIVEID\t\nPALVO_SDK_BANNERID\t\n"
      "PALVO_SDK_NATIVEBANNERID\t\nPALVO_SDK_NATIVESPLASHID\t\nPlayerAge\t\nGameTheme\t\nPrivacyURL\t\n"
      "AgreementURL\t\nMoreGameURL\t\n";
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "") << "no debug lines without --debug";

  const ToolRun gb = Tool("properties --data-dir " + Data() + " --channel GooglePlay");
  EXPECT_EQ(gb.status, 0) << gb.err;
  EXPECT_TRUE(gb.out.starts_with("app_name\tArena GB\n--\nAppName\tArena GB\n")) << gb.out;
}

TEST_F(PlvConfigToolTest, DebugLinesGoToStandardErrorWithSecretsMasked) {
  dir_.Write("data/Configs/CN/plv_config.properties", "ga_secretkey=s3cr3t-value\n");
  const ToolRun run = Tool("--debug properties --data-dir " + Data());
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("----------- config content begin-----------"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("ga_secretkey   -   s3c…"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("s3cr3t-value"), std::string::npos);
  EXPECT_TRUE(run.out.starts_with("ga_secretkey\ts3cr3t-value\n--\n")) << "the dump itself shows values whole";
}

TEST_F(PlvConfigToolTest, MissingFileStillPrintsTheEmptyTable) {
  std::filesystem::create_directories(dir_.path() / "data");
  const ToolRun run = Tool("properties --data-dir " + Data() + " --channel None");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string("--\n") + kEmptyFields);
}

TEST_F(PlvConfigToolTest, GetAnswersExactKeyOnly) {
  dir_.Write("data/Configs/GB/plv_config.properties", "AD_APPID = x7\nplx_age=13\n");
  const std::pair<std::string, std::string> rows[] = {
      {"plx_age", "13\n"}, {"AD_APPID", "x7\n"}, {"ad_appid", "\n"}, {"absent", "\n"}};
  for (const auto& [key, expected] : rows) {
    const ToolRun run = Tool("get --data-dir " + Data() + " --channel GooglePlay " + Quote(key));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected) << key;
  }
}

TEST_F(PlvConfigToolTest, PlistPrintsKindsAndNarrowedReals) {
  const auto file = dir_.Write("c.plist", R"(<plist><dict>
    <key>ratio</key><real>0.1</real>
    <key>name</key><string>Arena</string>
    <key>age</key><integer>12</integer>
    <key>on</key><true/>
    <key>list</key><array><real>0.1</real></array>
  </dict></plist>)");
  const ToolRun run = Tool("plist " + Quote(file.string()));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "ratio\treal32\t0.1\nname\tstring\tArena\nage\tint32\t12\non\tbool\tTrue\n"
            "list\tarray\t[0.1]\n");
}

TEST_F(PlvConfigToolTest, BadInputFailsWithMessage) {
  std::filesystem::create_directories(dir_.path() / "data");
  const auto broken = dir_.Write("broken.plist", "<plist><dict><key>a</key></dict></plist>");
  const std::string rows[] = {
      "properties --data-dir " + Data() + " --channel Nowhere",
      "properties --data-dir " + Quote((dir_.path() / "absent").string()),
      "get --data-dir " + Data() + " plx_age",  // no channel
      "plist " + Quote((dir_.path() / "absent.plist").string()),
      "plist " + Quote(broken.string()),
      "",
  };
  for (const std::string& arguments : rows) {
    const ToolRun run = Tool(arguments);
    EXPECT_NE(run.status, 0) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    EXPECT_NE(run.err, "") << arguments;
  }
}

}  // namespace
