// Runs the built plv-config on scratch data folders and compares what it prints.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ConfigTestFiles.h"

namespace {

// Result of one run. The status stays -1 when the tool could not be started or did not exit
// normally, a value that no expected exit code equals.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Makes the text one literal shell word. Nothing is special inside single quotes except the quote
// itself, which is written by closing the string, adding an escaped quote and reopening: it's
// becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class PlvConfigToolTest : public ::testing::Test {
 protected:
  // Runs the tool through the shell and collects both output streams. A pipe from popen carries
  // standard output only, so standard error is sent to a file and read back afterwards. The
  // arguments are inserted as they are for the shell to split, so callers must pass paths through
  // Quote.
  ToolRun Tool(const std::string& arguments) {
    const auto errFile = dir_.path() / "stderr.txt";
    // The redirection truncates the file, so a test that runs the tool several times sees only the
    // messages of the latest run.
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
    // Waits for the tool to end, which makes the error file complete before it is read below. The
    // pipe is drained first, since a tool blocked on a full pipe would never exit.
    const int raw = pclose(pipe);
    // pclose returns a wait status, not an exit code. An exit with 2 is decoded to 2; an end by a
    // signal gives -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream err(errFile);
    std::stringstream text;
    text << err.rdbuf();
    run.err = text.str();
    return run;
  }

  // Already quoted for the command line. It does not create the folder: a test does so by writing
  // a file below it or by calling create_directories.
  std::string Data() const { return Quote((dir_.path() / "data").string()); }

  config_test::ScratchDir dir_;
};

// The field listing when nothing is set: each name, a tab and an empty value, in the order the
// tool prints them. The test below spells out the same order with values, so a new or moved field
// changes both.
const char* const kEmptyFields =
    "AppName\t\nBundleId\t\nUMENG_APPKEY\t\nUMENG_CHANNELID\t\nGA_gameKey\t\nGA_secretKey\t\n"
    "TENJIN_KEY\t\nAdmob_AppID\t\nPALVO_SDK_APPID\t\nPALVO_SDK_APPKEY\t\nPALVO_SDK_INTERID\t\n"
    "PALVO_SDK_REWARDID\t\nPALVO_SDK_SPLASHID\t\nPALVO_SDK_NATIVEID\t\nPALVO_SDK_BANNERID\t\n"
    "PALVO_SDK_NATIVEBANNERID\t\nPALVO_SDK_NATIVESPLASHID\t\nPlayerAge\t\nGameTheme\t\nPrivacyURL\t\n"
    "AgreementURL\t\nMoreGameURL\t\n";

TEST_F(PlvConfigToolTest, PropertiesPrintsPairsThenEveryField) {
  // Without --channel the tool reads the CN folder, and with GooglePlay the GB one. The differing
  // app names show which file was used.
  dir_.Write("data/Configs/CN/plv_config.properties",
             "app_name = Arena\nextra=tab\there\nAD_APPID=77\nga_secretkey=s3cr3t-value\n");
  dir_.Write("data/Configs/GB/plv_config.properties", "app_name=Arena GB\n");
  const ToolRun run = Tool("properties --data-dir " + Data());
  EXPECT_EQ(run.status, 0) << run.err;
  // Pairs under their file keys come first, then "--", then the fields: AD_APPID reappears as
  // PALVO_SDK_APPID, while extra has no field and is listed once. The tab inside its value is
  // printed as a backslash and t, so that a real tab always separates columns.
  const std::string expected =
      "app_name\tArena\nextra\ttab\\there\nAD_APPID\t77\nga_secretkey\ts3c…\n--\n"
      "AppName\tArena\nBundleId\t\nUMENG_APPKEY\t\nUMENG_CHANNELID\t\nGA_gameKey\t\nGA_secretKey\ts3c…\n"
      "TENJIN_KEY\t\nAdmob_AppID\t\nPALVO_SDK_APPID\t77\nPALVO_SDK_APPKEY\t\nPALVO_SDK_INTERID\t\n"
      "PALVO_SDK_REWARDID\t\nPALVO_SDK_SPLASHID\t\nPALVO_SDK_NATIVEID\t\nPALVO_SDK_BANNERID\t\n"
      "PALVO_SDK_NATIVEBANNERID\t\nPALVO_SDK_NATIVESPLASHID\t\nPlayerAge\t\nGameTheme\t\nPrivacyURL\t\n"
      "AgreementURL\t\nMoreGameURL\t\n";
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "") << "no debug lines without --debug";

  const ToolRun gb = Tool("properties --data-dir " + Data() + " --channel GooglePlay");
  EXPECT_EQ(gb.status, 0) << gb.err;
  // A prefix is enough here, as the full listing has been compared above.
  EXPECT_TRUE(gb.out.starts_with("app_name\tArena GB\n--\nAppName\tArena GB\n")) << gb.out;
}

TEST_F(PlvConfigToolTest, DebugLinesGoToStandardErrorWithSecretsMasked) {
  dir_.Write("data/Configs/CN/plv_config.properties", "ga_secretkey=s3cr3t-value\n");
  const ToolRun run = Tool("--debug properties --data-dir " + Data());
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("----------- config content begin-----------"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("ga_secretkey   -   s3c…"), std::string::npos) << run.err;
  // The full secret must be absent from the whole of standard error, not only from the line
  // checked above.
  EXPECT_EQ(run.err.find("s3cr3t-value"), std::string::npos);
  EXPECT_TRUE(run.out.starts_with("ga_secretkey\ts3c…\n--\n")) << "the dump masks secrets as the debug lines do";
}

// The four secrets, as file keys in any letter case and as StaticStringsKey fields, are
// masked in both listings unless --show-secrets; other keys and `get` print what they hold.
TEST_F(PlvConfigToolTest, SecretsAreListedMaskedUnlessAskedFor) {
  // Keys are listed in the spelling of the file, yet still reach their fields: GA_SecretKey fills
  // GA_secretKey. The last key is similar in name but not a secret, so it must stay readable.
  dir_.Write("data/Configs/CN/plv_config.properties",
             "GA_SecretKey=c2EagyO6ZUrhjF==\ntenjin_api_key=tenjin-0123456789\nad_appkey=appkey-abcdefgh\n"
             "um_app_key=umeng-key-xyz\nga_gamekey=public-game-key\n");
  const auto plistFile = dir_.Write("c.plist", R"(<plist><dict>
    <key>ga_secretkey</key><string>plist-secret-value</string>
    <key>app_name</key><string>Arena</string>
  </dict></plist>)");
  // Texts that must and must not occur in standard output for one command line.
  struct Row {
    std::string arguments;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // The visible part of each masked value here is a quarter of its length, rounded down: 15
  // characters show 3, and 16 show 4. The --show-secrets switch is tried both after and before the
  // subcommand. With it, the absence of any ellipsis in the second row proves that nothing is
  // masked.
  const Row rows[] = {
      {"properties --data-dir " + Data(),
       {"GA_SecretKey\tc2Vj…\n", "tenjin_api_key\ttenj…\n", "ad_appkey\tapp…\n", "um_app_key\tume…\n",
        "ga_gamekey\tpublic-game-key\n", "GA_secretKey\tc2Vj…\n", "TENJIN_KEY\ttenj…\n",
        "PALVO_SDK_APPKEY\tapp…\n", "UMENG_APPKEY\tume…\n"},
       {"c2EagyO6ZUrhjF==", "tenjin-0123456789", "appkey-abcdefgh", "umeng-key-xyz"}},
      {"properties --show-secrets --data-dir " + Data(),
       {"GA_SecretKey\tc2EagyO6ZUrhjF==\n", "GA_secretKey\tc2EagyO6ZUrhjF==\n", "TENJIN_KEY\ttenjin-0123456789\n"},
       {"…"}},
      {"plist " + Quote(plistFile.string()), {"ga_secretkey\tstring\tplis…\n", "app_name\tstring\tArena\n"},
       {"plist-secret-value"}},
      {"--show-secrets plist " + Quote(plistFile.string()), {"ga_secretkey\tstring\tplist-secret-value\n"}, {}},
      {"get --data-dir " + Data() + " --channel GW002 GA_SecretKey", {"c2EagyO6ZUrhjF==\n"}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments);
    const ToolRun run = Tool(row.arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const std::string& text : row.present) EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
    for (const std::string& text : row.absent) EXPECT_EQ(run.out.find(text), std::string::npos) << text << "\n" << run.out;
  }
}

// The command-line parser: help on standard output with status 0; a malformed command line
// is one line naming the fault on standard error with status 2; a failure is status 1.
TEST_F(PlvConfigToolTest, CommandLines) {
  // The data folder must exist, because a missing one is an error in itself and would hide the
  // fault each row is about.
  std::filesystem::create_directories(dir_.path() / "data");
  const auto broken = dir_.Write("broken.plist", "<plist><dict><key>a</key></dict></plist>");
  struct Row {
    std::string arguments;
    int status;
    std::string errContains;  // "": standard error stays empty and the usage is printed
  };
  // The two plist rows mark the line between the statuses: a path that does not exist is refused
  // as a bad command line with 2, while an existing file that fails to parse gives 1.
  const Row rows[] = {
      {"--help", 0, ""},
      {"properties --help", 0, ""},
      {"--bogus", 2, "--bogus"},
      {"properties --data-dir " + Data() + " --bogus", 2, "--bogus"},
      {"", 2, "a subcommand is required"},
      {"frob", 2, "frob"},
      {"get --data-dir " + Data() + " plx_age", 2, "--channel"},
      {"properties --data-dir " + Data() + " --channel Nowhere", 2, "unknown channel 'Nowhere'"},
      {"plist " + Quote(broken.string()), 1, broken.string() + ": "},
      {"plist " + Quote((dir_.path() / "absent.plist").string()), 2, "absent.plist"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments);
    const ToolRun run = Tool(row.arguments);
    EXPECT_EQ(run.status, row.status) << run.err;
    if (row.errContains.empty()) {
      EXPECT_EQ(run.err, "");
      EXPECT_NE(run.out.find("Usage"), std::string::npos) << run.out;
      continue;
    }
    EXPECT_EQ(run.out, "");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(run.err.rfind("plv-config: ", 0), 0u) << run.err;
    // The first line feed must be the last character. Empty text would pass as well, because npos
    // equals 0 - 1 in unsigned arithmetic, but the prefix check above already fails for it.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
    EXPECT_NE(run.err.find(row.errContains), std::string::npos) << run.err;
    // The search is case-sensitive: the row without arguments expects the wording with a small "a"
    // and must not also carry the capitalised sentence.
    EXPECT_EQ(run.err.find("A subcommand is required"), std::string::npos) << run.err;
  }
}

TEST_F(PlvConfigToolTest, MissingFileStillPrintsTheEmptyTable) {
  // Only the folder is made. A missing configuration file is not a failure, so the status is 0 and
  // the pair list before the separator is empty.
  std::filesystem::create_directories(dir_.path() / "data");
  const ToolRun run = Tool("properties --data-dir " + Data() + " --channel None");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string("--\n") + kEmptyFields);
}

TEST_F(PlvConfigToolTest, GetAnswersExactKeyOnly) {
  dir_.Write("data/Configs/GB/plv_config.properties", "AD_APPID = x7\nplx_age=13\n");
  // Lookup is case-sensitive, unlike the filling of fields. An unknown key prints an empty line
  // with status 0, so the output alone does not tell it from a key with an empty value.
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
  // The columns are key, kind and text. The narrowed real prints as 0.1, not as the longer digits
  // of the float widened to double, and a real inside an array reads the same.
  EXPECT_EQ(run.out,
            "ratio\treal32\t0.1\nname\tstring\tArena\nage\tint32\t12\non\tbool\tTrue\n"
            "list\tarray\t[0.1]\n");
}

TEST_F(PlvConfigToolTest, BadInputFailsWithMessage) {
  std::filesystem::create_directories(dir_.path() / "data");
  const auto broken = dir_.Write("broken.plist", "<plist><dict><key>a</key></dict></plist>");
  // Each row fails for one reason, from an unknown channel to no arguments at all. Only a non-zero
  // status is required here; the exact codes are checked in CommandLines.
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
    // These are expectations, not assertions, so one bad row does not hide the others.
    EXPECT_NE(run.status, 0) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    EXPECT_NE(run.err, "") << arguments;
  }
}

}  // namespace
