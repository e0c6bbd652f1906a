// Every method of every callback interface, called by Java through the proxy object: the name
// and arguments reach the right operation, which writes its line and serves its slot, queued
// or direct.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BridgeJvm.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/java/JavaProxy.h"
#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/enums/EnumText.h"
#include "sdk/enums/PLVEnums.h"
#include "sdk/proxy/AndroidBannerADPLVAdCallback.h"
#include "sdk/proxy/AndroidFunctionSwitchCalllback.h"
#include "sdk/proxy/AndroidInterADPLVAdCallback.h"
#include "sdk/proxy/AndroidPLVCommonCalllback.h"
#include "sdk/proxy/AndroidPLVUserSourceCalllback.h"
#include "sdk/proxy/AndroidPLVUserSourceCalllbackWithCampaignName.h"
#include "sdk/proxy/AndroidProxyCallback.h"
#include "sdk/proxy/AndroidRewardADPLVAdCallback.h"
#include "sdk/util/StaticOtherConfig.h"

namespace Palvo {
namespace {

// Fills every registry slot with a callback that records its slot, arguments and thread.
class SlotSpy {
 public:
  // Stores a recording callback in each registry slot. The closures hold a pointer to this object,
  // so the slots have to be cleared before the spy goes away; the fixture's TearDown does that.
  void Arm() {
    Record(PLVSDKCallback::mInitCallback, "init");
    Record(PLVSDKCallback::mGameFocusCallback, "focus");
    Record(PLVSDKCallback::mRewardClickCallback, "rewardClick");
    Record(PLVSDKCallback::mInterAdCallback, "inter");
    Record(PLVSDKCallback::mRewardCallback, "reward");
    Record(PLVSDKCallback::mRewardShowFailedCallback, "rewardFailed");
    PLVSDKCallback::SetPLVCommonCallback([this](CommonCallbackCode code, const std::string& msg) {
      Add("common(" + std::to_string(static_cast<int>(code)) + "," + msg + ")");
    });
    PLVSDKCallback::SetPLVUserSourceCallback([this](bool organic, const std::string& source) {
      Add("userSource(" + std::string(organic ? "true" : "false") + "," + source + ")");
    });
    // This setter is overloaded with the two-argument one above, and the number of lambda
    // parameters picks the overload. The recorded names differ, so a row shows which of the two
    // slots was served.
    PLVSDKCallback::SetPLVUserSourceCallback(
        [this](bool organic, const std::string& source, const std::string& campaign) {
          Add("userSourceWithCampaign(" + std::string(organic ? "true" : "false") + "," + source +
              "," + campaign + ")");
        });
    PLVSDKCallback::SetFunctionSwitchCalllback([this](FunctionType function, bool on) {
      Add("switch(" + ToString(function) + "," + (on ? "true" : "false") + ")");
    });
  }

  /// What ran since the last call, e.g. "inter@main" or "common(990002,x)@java".
  std::string Take() {
    // Entries arrive from the main thread and from the calling Java thread, so reading and
    // emptying the list share the lock that Add takes.
    std::lock_guard lock(mutex_);
    std::string all;
    // Entries are joined by one space in the order they ran. An empty result means no callback
    // ran, which is what "" stands for in the tables below.
    for (const std::string& entry : fired_) all += (all.empty() ? "" : " ") + entry;
    // Emptying the list keeps two calls apart: the first Take of a row sees only direct callbacks,
    // the second only those of the frame that followed.
    fired_.clear();
    return all;
  }

 private:
  // The name is captured by value because the parameter is gone by the time the slot fires.
  void Record(CallbackSlot<void()>& slot, std::string name) {
    slot.Store([this, name] { Add(name); });
  }
  // Overload for slots that carry a flag, with the value made part of the entry: "focus" called
  // with false on the main thread is recorded as "focus(false)@main".
  void Record(CallbackSlot<void(bool)>& slot, std::string name) {
    slot.Store([this, name](bool value) { Add(name + "(" + (value ? "true" : "false") + ")"); });
  }
  // Runs inside the callback itself, so the thread it asks about is the one that served the slot.
  // That suffix is how the tables tell queued work from direct work.
  void Add(std::string entry) {
    entry += engine::MainThread::IsMainThread() ? "@main" : "@java";
    std::lock_guard lock(mutex_);
    fired_.push_back(std::move(entry));
  }

  std::mutex mutex_;
  std::vector<std::string> fired_;
};

// Builds the callback object for a table name and wraps it in a Java proxy. An unknown name makes
// at() throw, so a misspelt row fails instead of testing nothing.
engine::JObject MakeProxy(const std::string& kind) {
  const std::map<std::string, std::function<std::shared_ptr<engine::JavaInterface>()>> makers = {
      {"proxy", [] { return std::make_shared<AndroidProxyCallback>(); }},
      {"inter", [] { return std::make_shared<AndroidInterADPLVAdCallback>(); }},
      {"reward", [] { return std::make_shared<AndroidRewardADPLVAdCallback>(); }},
      {"banner", [] { return std::make_shared<AndroidBannerADPLVAdCallback>(); }},
      {"common", [] { return std::make_shared<AndroidPLVCommonCalllback>(); }},
      {"userSource", [] { return std::make_shared<AndroidPLVUserSourceCalllback>(); }},
      {"userSourceWithCampaign",
       [] { return std::make_shared<AndroidPLVUserSourceCalllbackWithCampaignName>(); }},
      {"switch", [] { return std::make_shared<AndroidFunctionSwitchCalllback>(); }},
  };
  return engine::MakeJavaProxy(makers.at(kind)());
}

// Calls `method` on the proxy from the Java side through a static helper. `spec` lists the
// arguments as type letter and value, so "I:58|S:x" is an int followed by a string, and an empty
// text means no arguments.
std::string InvokeFromJava(const engine::JObject& proxy, const std::string& method,
                           const std::string& spec) {
  return engine::JClass::Find("com.palvo.bridgetest.Probe")
      .CallStatic<std::string>("invoke", "(Ljava/lang/Object;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                               proxy, method, spec);
}

// Takes messages of every level in the order written, so comparing the whole list also catches a
// line too many.
std::vector<std::string> Lines(const engine::LogCapture& log) {
  std::vector<std::string> lines;
  for (const engine::LogEntry& entry : log.Entries()) lines.push_back(entry.message);
  return lines;
}

class ProxyDispatch : public bridgetest::BridgeJvmTest {
 protected:
  void SetUp() override {
    // The base class goes first, before a frame is run or a slot is touched.
    BridgeJvmTest::SetUp();
    StaticOtherConfig::IsDebugLog = true;
    // Runs work still queued from before, so it cannot fire into the spy of this test. The slots
    // are cleared only after that.
    bridgetest::RunFrame();
    PLVSDKCallback::ClearAll();
  }
  void TearDown() override {
    // Queued callbacks run while the spy still exists. Clearing the slots next drops the closures
    // that point to it, before the fixture is destroyed.
    bridgetest::RunFrame();
    PLVSDKCallback::ClearAll();
    BridgeJvmTest::TearDown();
  }
  SlotSpy spy;
};

TEST_F(ProxyDispatch, EveryInterfaceMethod) {
  // One call from Java and its three visible effects: the lines it logs, the callbacks run at once
  // and the callbacks run by the next frame.
  struct Row {
    const char* proxy;
    const char* method;
    const char* args;  // "I:58|S:text|Z:true"
    // All messages of the call and of the frame after it, in order; an empty list demands that
    // nothing is logged.
    std::vector<std::string> lines;
    const char* direct;  // what ran at once on the Java thread
    const char* queued;  // what ran in the next frame
  };
  // Some pairs are easy to mix up. onInitFail serves the same init slot as onInitSuccess. Closing
  // an interstitial serves its slot, while closing a rewarded ad serves none. The interstitial
  // codes 57, 58 and 59 differ only in the second log line and all serve the inter slot. The
  // proxy, inter and reward callbacks wait for the main thread, whereas common, userSource,
  // userSourceWithCampaign and switch run directly on the Java thread.
  const std::vector<Row> rows = {
      {"proxy", "onInitSuccess", "", {"onInitSuccess in AndroidProxyCallback"}, "", "init@main"},
      {"proxy", "onInitFail", "", {"onInitFail"}, "", "init@main"},
      {"proxy", "onPause", "", {"onPause"}, "", "focus(false)@main"},
      {"proxy", "onResume", "", {"onResume"}, "", "focus(true)@main"},
      {"proxy", "pauseGame", "", {"pauseGame"}, "", "focus(false)@main"},
      {"proxy", "resumeGame", "", {"resumeGame"}, "", "focus(true)@main"},

      {"inter", "onClosed", "", {"onClosed"}, "", "inter@main"},
      {"inter", "onClicked", "", {"onClicked"}, "", ""},
      {"inter", "onSkip", "", {"onSkip"}, "", ""},
      {"inter", "onLoaded", "", {"onLoaded"}, "", ""},
      {"inter", "onLoadFail", "I:3|S:no fill", {"onLoadFail"}, "", ""},
      {"inter", "onShow", "", {"onShow"}, "", ""},
      {"inter", "onShowFail", "I:58|S:x", {"onShowFail", "iv show failed - AdIsNotReady"}, "", "inter@main"},
      {"inter", "onShowFail", "I:59|S:x", {"onShowFail", "iv show failed - AdIsReadyCannotShow"}, "", "inter@main"},
      {"inter", "onShowFail", "I:57|S:x", {"onShowFail", "iv show failed - AdShowFailReal"}, "", "inter@main"},

      {"reward", "onClosed", "", {"AndroidRewardADPLVAdCallback onClosed"}, "", ""},
      {"reward", "onClicked", "", {"AndroidRewardADPLVAdCallback onClicked"}, "", "rewardClick@main"},
      {"reward", "onSkip", "", {"AndroidRewardADPLVAdCallback onSkip"}, "", ""},
      {"reward", "onLoaded", "", {"AndroidRewardADPLVAdCallback onLoaded"}, "", ""},
      {"reward", "onLoadFail", "I:3|S:no fill",
       {"AndroidRewardADPLVAdCallback onLoadFail, code : 3 , msg : no fill"}, "", ""},
      {"reward", "onShow", "", {"AndroidRewardADPLVAdCallback onShow"}, "", ""},
      {"reward", "onShowFail", "I:58|S:not ready",
       {"AndroidRewardADPLVAdCallback onShowFail, code : 58 , msg : not ready"}, "", "rewardFailed@main"},
      {"reward", "onReward", "S:RV_GetBox|I:0|Z:false",
       {"onReward, msg : RV_GetBox , code : 0 , isReward : False"}, "", "reward(false)@main"},
      {"reward", "onReward", "S:RV_GetBox|I:1|Z:true",
       {"onReward, msg : RV_GetBox , code : 1 , isReward : True"}, "", "reward(true)@main"},

      {"banner", "onClosed", "", {"onClosed"}, "", ""},
      {"banner", "onClicked", "", {"onClicked"}, "", ""},
      {"banner", "onSkip", "", {"onSkip"}, "", ""},
      {"banner", "onLoaded", "", {"onLoaded"}, "", ""},
      {"banner", "onLoadFail", "I:4|S:gone", {"onLoadFail, code : 4 , msg : gone"}, "", ""},
      {"banner", "onShow", "", {"onShow"}, "", ""},
      {"banner", "onShowFail", "I:58|S:hidden", {"onShowFail, code : 58 , msg : hidden"}, "", ""},

      {"common", "onCall", "I:990002|S:failed", {"PLVCallback onCall, code : 990002 , msg : failed"},
       "common(990002,failed)@java", ""},
      {"userSource", "onResult", "Z:true|S:organic",
       {"PLVCallback onCall, isOrganic : True , userSource : organic"}, "userSource(true,organic)@java", ""},
      {"userSourceWithCampaign", "onResult", "Z:false|S:fb|S:summer",
       {"PLVCallback onCall, isOrganic : False , userSource : fb , campaignName : summer"},
       "userSourceWithCampaign(false,fb,summer)@java", ""},
      {"switch", "onFunctionSwitchResult", "S:Function_IP|Z:true", {}, "switch(Function_IP,true)@java", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.proxy) + "." + row.method + "(" + row.args + ")");
    const engine::JObject proxy = MakeProxy(row.proxy);
    // Arming again for each row keeps it independent of what earlier rows left in the slots.
    spy.Arm();
    // Capture starts after the proxy is made, so only lines from the call and its frame are
    // counted.
    engine::LogCapture log;
    // The test below expects the same answer for a method the proxy lacks, so this check does not
    // prove dispatch; the slots and the log lines do.
    EXPECT_EQ(InvokeFromJava(proxy, row.method, row.args), "probe");
    // Has to come before RunFrame, or queued callbacks would be counted as direct ones.
    EXPECT_EQ(spy.Take(), row.direct);
    bridgetest::RunFrame();
    EXPECT_EQ(spy.Take(), row.queued);
    // Compared after the frame, so a line written by queued work would show up too.
    EXPECT_EQ(Lines(log), row.lines);
  }
}

// A method is matched by its argument count as well as its name: onResult exists here with two
// arguments, and a call with three must not reach it.
TEST_F(ProxyDispatch, AMethodTheProxyDoesNotKnowIsLoggedAndAnsweredWithNull) {
  // A proxy serving an interface whose onResult has grown a third argument.
  const engine::JObject proxy = engine::MakeJavaProxy(std::make_shared<AndroidPLVUserSourceCalllback>(
      "com.palvo.plv.idal.UserSourceCallbackWithType"));
  spy.Arm();
  engine::LogCapture log;
  EXPECT_EQ(InvokeFromJava(proxy, "onResult", "Z:true|S:organic|S:summer"), "probe");
  // The frame runs before the spy is read, so the empty result rules out both a direct and a
  // queued callback.
  bridgetest::RunFrame();
  EXPECT_EQ(spy.Take(), "");
  // The error names the class, the method and the count, here the three parts of
  // "Z:true|S:organic|S:summer".
  EXPECT_EQ(log.Messages(engine::LogLevel::Error),
            std::vector<std::string>{
                "[Error] AndroidPLVUserSourceCalllback has no method onResult taking 3 arguments"});
}

}  // namespace
}  // namespace Palvo
