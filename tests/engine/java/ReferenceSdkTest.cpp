// The reference SDK behind com.palvo.plv.PLVProxyJava: the call contract, the scripted answers on
// the SDK's own thread, and the record of every call.
#include "JvmTestSupport.h"

#include "engine/core/Log.h"
#include "engine/java/JavaMap.h"
#include "engine/java/JavaString.h"
#include "engine/java/JavaVM.h"

#include <gmock/gmock.h>

#include <functional>

namespace enginetest {
namespace {

using engine::JavaValue;
using engine::JClass;
using engine::JObject;
using engine::ProxyArgs;
using ::testing::ElementsAre;

// The control side of the SDK: tests script its answers and read its records through this class,
// while `sdk_` is the interface being tested.
JClass Script() { return JClass::Find("com.palvo.plv.ScriptedSdk"); }

// A setting stays in force until the script is reset, so tests that go through several cases have
// to overwrite what the case before left behind.
void Set(const char* key, const char* value) {
  Script().CallStaticVoid("configure", "(Ljava/lang/String;Ljava/lang/String;)V", key, value);
}

// Fetches the SDK's record as a Java string array and copies it into native strings, in the order
// of the calls.
std::vector<std::string> Calls() {
  JObject array = Script().CallStatic<JObject>("calls", "()[Ljava/lang/String;");
  JNIEnv* env = engine::JavaVM::Env();
  std::vector<std::string> lines;
  const jsize size = env->GetArrayLength(static_cast<jobjectArray>(array.Get()));
  for (jsize i = 0; i < size; ++i) {
    // GetObjectArrayElement creates a new local reference on every pass, so it goes straight into
    // a JObject. Raw references kept for each line would add up in this frame, and JvmTest fails
    // on the warning that follows.
    JObject line = JObject::FromLocal(env, env->GetObjectArrayElement(static_cast<jobjectArray>(array.Get()), i));
    lines.push_back(engine::JavaStringToUtf8(env, static_cast<jstring>(line.Get())));
  }
  return lines;
}

// Names the Java thread that executes this function, so it has to be called from inside a callback
// to tell where the callback arrived. Called from a test body it would name the test's own thread.
std::string ThreadName() {
  return JClass::Find("java.lang.Thread")
      .CallStatic<JObject>("currentThread", "()Ljava/lang/Thread;")
      .Call<std::string>("getName", "()Ljava/lang/String;");
}

// One recording implementation for every callback interface of the SDK: "method(args)", plus the
// name of the Java thread each call arrived on.
JObject Listener(const std::string& iface, Recorder& calls, Recorder* threads = nullptr) {
  // `iface` is the bare interface name and the package is put in front here. The recorders are
  // held by reference and by pointer, not copied, so they must outlive the last answer the SDK
  // sends to this proxy. That is why tests wait for the SDK before their recorders go out of
  // scope.
  return engine::MakeJavaProxy("com.palvo.plv.idal." + iface,
                               [&calls, threads](std::string_view method, const ProxyArgs& a) -> JavaValue {
    // Recorded before the line itself, so a test that has seen a line in `calls` also finds its
    // thread name.
    if (threads) threads->Add(ThreadName());
    std::string line(method);
    auto flag = [&](std::size_t i) { return std::string(a.Bool(i) ? "true" : "false"); };
    // Arguments are read by position and type, so each method needs the branch that matches its
    // Java signature. Two interfaces share the name onResult and only the argument count tells
    // them apart: the two-argument form must be tested first, or the last branch would ask it for
    // a third argument. A method without a branch, such as onShow or onClosed, is recorded by its
    // name alone.
    if (method == "onLoadFail" || method == "onShowFail" || method == "onCall")
      line += "(" + std::to_string(a.Int(0)) + "," + a.String(1) + ")";
    else if (method == "onReward")
      line += "(" + a.String(0) + "," + std::to_string(a.Int(1)) + "," + flag(2) + ")";
    else if (method == "onResult" && a.Size() == 2)
      line += "(" + flag(0) + "," + a.String(1) + ")";
    else if (method == "onResult")
      line += "(" + flag(0) + "," + a.String(1) + "," + a.String(2) + ")";
    else if (method == "onFunctionSwitchResult")
      line += "(" + a.String(0) + "," + flag(1) + ")";
    calls.Add(line);
    return {};
  });
}

class ReferenceSdkTest : public JvmTest {
 protected:
  // The base comes first: it checks that the VM runs before any Java call is made, and it marks
  // the output so that warnings from the reset count against this test as well. The reset then
  // clears what an earlier test scripted or recorded, which matters because the SDK object is
  // shared by the whole process.
  void SetUp() override {
    JvmTest::SetUp();
    Script().CallStaticVoid("reset", "()V");
    sdk_ = JClass::Find("com.palvo.plv.PLVProxyJava").CallStatic<JObject>("getInstance", "()Lcom/palvo/plv/PLVProxyJava;");
    ASSERT_TRUE(sdk_);
  }
  void TearDown() override {
    // Answers still under way must finish before the reset, or they could run into the next test's
    // script. The base comes last, so its search for warnings also covers these late callbacks and
    // the reset. The argument is spelled as std::int64_t because J in the signature stands for a
    // Java long.
    EXPECT_TRUE(Script().CallStatic<bool>("awaitIdle", "(J)Z", std::int64_t{10000}));
    Script().CallStaticVoid("reset", "()V");
    JvmTest::TearDown();
  }
  // Waits until the SDK has no answers left to give. The wait in TearDown comes too late for
  // recorders that are locals of a test, as those are destroyed when the test body ends, so tests
  // with listeners call this themselves.
  bool AwaitIdle() { return Script().CallStatic<bool>("awaitIdle", "(J)Z", std::int64_t{10000}); }

  JObject sdk_;
};

TEST_F(ReferenceSdkTest, GetInstanceAlwaysReturnsTheSameObject) {
  JObject again = JClass::Find("com.palvo.plv.PLVProxyJava").CallStatic<JObject>("getInstance", "()Lcom/palvo/plv/PLVProxyJava;");
  // IsSameObject compares the Java objects. Comparing the native handles would say nothing, since
  // two different handles can refer to one object.
  EXPECT_TRUE(again.IsSameObject(sdk_));
}

// Every method of the contract exists with its exact Java signature and is recorded as it came.
TEST_F(ReferenceSdkTest, EveryContractMethodIsRecordedWithItsArguments) {
  Recorder unused;
  // std::map sorts its keys, so the order b, a written here is already lost before Java sees the
  // entries. The expected lines show {a=1, b=2}.
  JObject map = engine::NewJavaHashMap(std::map<std::string, std::string>{{"b", "2"}, {"a", "1"}});
  // One call into the SDK and the exact line it must leave in the record.
  struct Case {
    std::function<void()> call;
    const char* line;
  };
  const JObject& s = sdk_;
  // The signature string selects the Java overload, so names such as onEvent, showRewardAd and
  // getUserSource appear once for each form. The expected lines follow Java's way of printing:
  // 100.f becomes 100.0, a missing listener becomes null, and a proxy appears under its interface
  // name. Return values are dropped here, as other tests check them. A new contract method needs
  // its exact signature and its recorded line in this table.
  const Case cases[] = {
      {[&] { s.CallVoid("setKinroSDKVersion", "(Ljava/lang/String;Ljava/lang/String;)V", "KinroSDK", "3.0.1"); }, "setKinroSDKVersion(KinroSDK,3.0.1)"},
      {[&] { s.Call<std::string>("getChannel", "()Ljava/lang/String;"); }, "getChannel()"},
      {[&] { s.CallVoid("purchasedRemoveAds", "()V"); }, "purchasedRemoveAds()"},
      {[&] { s.CallVoid("hideNative", "()V"); }, "hideNative()"},
      {[&] { s.Call<bool>("isNativeReady", "()Z"); }, "isNativeReady()"},
      {[&] { s.CallVoid("showNative", "(Ljava/lang/String;FFFF)V", "Native_Stage_Success", 100.f, 100.f, 400.f, 200.f); }, "showNative(Native_Stage_Success,100.0,100.0,400.0,200.0)"},
      {[&] { s.CallVoid("showBannerAd", "(I)V", 1); }, "showBannerAd(1)"},
      {[&] { s.CallVoid("hideBannerAd", "()V"); }, "hideBannerAd()"},
      {[&] { s.CallVoid("showInterstitialAd", "()V"); }, "showInterstitialAd()"},
      {[&] { s.CallVoid("showInterstitialAd", "(Ljava/lang/String;I)V", "IV_Success", 0); }, "showInterstitialAd(IV_Success,0)"},
      {[&] { s.CallVoid("showRewardAd", "(Ljava/lang/String;I)V", "RV_GetBox", -1); }, "showRewardAd(RV_GetBox,-1)"},
      {[&] { s.CallVoid("setShowSDKRewardTips", "(Z)V", true); }, "setShowSDKRewardTips(true)"},
      {[&] { s.CallVoid("showRewardAd", "(Ljava/lang/String;ILjava/util/HashMap;)V", "RV_GetTips", 2, map); }, "showRewardAd(RV_GetTips,2,{a=1, b=2})"},
      {[&] { s.CallVoid("showVideoAd", "(Ljava/lang/String;I)V", "RV_GetTips", -1); }, "showVideoAd(RV_GetTips,-1)"},
      {[&] { s.Call<bool>("isBannerAdReady", "()Z"); }, "isBannerAdReady()"},
      {[&] { s.Call<bool>("isInterstitialAdReady", "()Z"); }, "isInterstitialAdReady()"},
      {[&] { s.Call<bool>("isRewardAdReady", "()Z"); }, "isRewardAdReady()"},
      {[&] { s.Call<bool>("isVideoAdReady", "()Z"); }, "isVideoAdReady()"},
      {[&] { s.CallVoid("setBannerAdCallback", "(Lcom/palvo/plv/idal/IPLVAdCallback;)V", Listener("IPLVAdCallback", unused)); }, "setBannerAdCallback(IPLVAdCallback)"},
      {[&] { s.CallVoid("setInterstitalAdCallback", "(Lcom/palvo/plv/idal/IPLVAdCallback;)V", nullptr); }, "setInterstitalAdCallback(null)"},
      {[&] { s.CallVoid("setRewardAdCallback", "(Lcom/palvo/plv/idal/IPLVRewardADCallback;)V", Listener("IPLVRewardADCallback", unused)); }, "setRewardAdCallback(IPLVRewardADCallback)"},
      {[&] { s.CallVoid("setVideoAdCallback", "(Lcom/palvo/plv/idal/IPLVAdCallback;)V", nullptr); }, "setVideoAdCallback(null)"},
      {[&] { s.CallVoid("loadInterstitialAD", "()V"); }, "loadInterstitialAD()"},
      {[&] { s.CallVoid("loadRewardAD", "()V"); }, "loadRewardAD()"},
      {[&] { s.CallVoid("loadVideoAD", "()V"); }, "loadVideoAD()"},
      {[&] { s.CallVoid("onEvent", "(Ljava/lang/String;)V", "e"); }, "onEvent(e)"},
      {[&] { s.CallVoid("onEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", "e", "k", "v"); }, "onEvent(e,k,v)"},
      {[&] { s.CallVoid("onEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", "e", "k1", "v1", "k2", "v2"); }, "onEvent(e,k1,v1,k2,v2)"},
      {[&] { s.CallVoid("onEvent", "(Ljava/lang/String;Ljava/util/HashMap;)V", "e", map); }, "onEvent(e,{a=1, b=2})"},
      {[&] { s.CallVoid("levelStart", "(Ljava/lang/String;)V", "3"); }, "levelStart(3)"},
      {[&] { s.CallVoid("levelEnd", "(Ljava/lang/String;I)V", "3", 1); }, "levelEnd(3,1)"},
      {[&] { s.CallVoid("LogTrackingEvent", "(I)V", 2); }, "LogTrackingEvent(2)"},
      {[&] { s.Call<std::int32_t>("getConfigInt", "(Ljava/lang/String;I)I", "k", 7); }, "getConfigInt(k,7)"},
      {[&] { s.Call<std::string>("getConfigString", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", "k", "d"); }, "getConfigString(k,d)"},
      {[&] { s.Call<bool>("getConfigBool", "(Ljava/lang/String;Z)Z", "k", false); }, "getConfigBool(k,false)"},
      {[&] { s.CallVoid("review", "()V"); }, "review()"},
      {[&] { s.CallVoid("openPrivacy", "()V"); }, "openPrivacy()"},
      {[&] { s.CallVoid("openAgreement", "()V"); }, "openAgreement()"},
      {[&] { s.CallVoid("openPrivacyDialog", "()V"); }, "openPrivacyDialog()"},
      {[&] { s.CallVoid("moreGames", "()V"); }, "moreGames()"},
      {[&] { s.CallVoid("shake", "(J)V", std::int64_t{40}); }, "shake(40)"},
      {[&] { s.CallVoid("cancelShake", "()V"); }, "cancelShake()"},
      {[&] { s.CallVoid("dialogTips", "(Ljava/lang/String;)V", "t\xC3\xAFtle"); }, "dialogTips(t\xC3\xAFtle)"},
      {[&] { s.CallVoid("openUrlBrowser", "(Ljava/lang/String;)V", "https://a.example/x"); }, "openUrlBrowser(https://a.example/x)"},
      {[&] { s.CallVoid("openWebUrl", "(Ljava/lang/String;)V", "u"); }, "openWebUrl(u)"},
      {[&] { s.CallVoid("pushMsg", "()V"); }, "pushMsg()"},
      {[&] { s.CallVoid("setEnableLog", "(Z)V", false); }, "setEnableLog(false)"},
      {[&] { s.CallVoid("localShareTxt", "(Ljava/lang/String;)V", "share"); }, "localShareTxt(share)"},
      {[&] { s.Call<bool>("showPictureCross", "()Z"); }, "showPictureCross()"},
      {[&] { s.CallVoid("removePictureCross", "()V"); }, "removePictureCross()"},
      {[&] { s.Call<bool>("showMoreGameIcon", "()Z"); }, "showMoreGameIcon()"},
      {[&] { s.CallVoid("removeMoreGameIcon", "()V"); }, "removeMoreGameIcon()"},
      {[&] { s.CallVoid("registNotification", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;)V", "id", "body", "date", 3, "title", "sub"); }, "registNotification(id,body,date,3,title,sub)"},
      {[&] { s.CallVoid("removeAllNotifications", "()V"); }, "removeAllNotifications()"},
      {[&] { s.CallVoid("removeNotification", "(Ljava/lang/String;)V", "id"); }, "removeNotification(id)"},
      {[&] { s.CallVoid("setPlvCallback", "(Lcom/palvo/plv/idal/PLVCalllback;)V", Listener("PLVCalllback", unused)); }, "setPlvCallback(PLVCalllback)"},
      {[&] { s.CallVoid("getUserSource", "(Lcom/palvo/plv/idal/UserSourceCallback;)V", Listener("UserSourceCallback", unused)); }, "getUserSource(UserSourceCallback)"},
      {[&] { s.CallVoid("getUserSource", "(Lcom/palvo/plv/idal/UserSourceCallbackWithType;)V", Listener("UserSourceCallbackWithType", unused)); }, "getUserSource(UserSourceCallbackWithType)"},
      {[&] { s.CallVoid("setGameSwitchListener", "(Ljava/lang/String;Lcom/palvo/plv/idal/GameFunctionSwitchCallback;)V", "Function_wangz@Function_bing", Listener("GameFunctionSwitchCallback", unused)); }, "setGameSwitchListener(Function_wangz@Function_bing,GameFunctionSwitchCallback)"},
      {[&] { s.CallVoid("init", "(Lcom/palvo/plv/idal/IPLVProxyCallback;)V", Listener("IPLVProxyCallback", unused)); }, "init(IPLVProxyCallback)"},
  };
  std::vector<std::string> expected;
  // The calls run in table order and the expected list grows along with them, so the comparison of
  // the full lists finds a missing, extra or reordered record. It also relies on the reset in
  // SetUp, which leaves the record empty, and on getInstance not being recorded, since SetUp calls
  // it after that reset.
  for (const Case& c : cases) {
    c.call();
    expected.push_back(c.line);
  }
  // The record is read without waiting for the SDK thread, because a call must already be in it
  // when it returns. Only the answers come later.
  EXPECT_EQ(Calls(), expected);
  ASSERT_TRUE(AwaitIdle());  // the answers to `unused` end before it does
}

TEST_F(ReferenceSdkTest, InitAnswersOnTheSdkThreadThenSendsTheCommonCallback) {
  Recorder init, initThreads, common;
  // Registered before init, because the common callback follows the init answer without any
  // further call from the test.
  sdk_.CallVoid("setPlvCallback", "(Lcom/palvo/plv/idal/PLVCalllback;)V", Listener("PLVCalllback", common));
  sdk_.CallVoid("init", "(Lcom/palvo/plv/idal/IPLVProxyCallback;)V", Listener("IPLVProxyCallback", init, &initThreads));
  // The common callback is the last one to arrive, so waiting for it means that the init answer
  // and its thread name are already there. Waiting for `init` instead would leave the check of
  // `common` to chance.
  ASSERT_TRUE(common.WaitFor(1));
  EXPECT_THAT(init.Lines(), ElementsAre("onInitSuccess"));
  EXPECT_THAT(initThreads.Lines(), ElementsAre("plv-sdk"));
  EXPECT_THAT(common.Lines(), ElementsAre("onCall(990001,online parameters ready)"));
}

TEST_F(ReferenceSdkTest, InitCanBeScriptedToFail) {
  Set("init", "fail");
  Recorder init, common;
  sdk_.CallVoid("setPlvCallback", "(Lcom/palvo/plv/idal/PLVCalllback;)V", Listener("PLVCalllback", common));
  sdk_.CallVoid("init", "(Lcom/palvo/plv/idal/IPLVProxyCallback;)V", Listener("IPLVProxyCallback", init));
  // Waits for idle and not for a line count: that no common callback comes can be told only once
  // the SDK has nothing left to send.
  ASSERT_TRUE(AwaitIdle());
  EXPECT_THAT(init.Lines(), ElementsAre("onInitFail"));
  EXPECT_TRUE(common.Lines().empty());
}

// Runs one rewarded advertisement for each script and compares the complete list of answers. A
// refused reward still shows and closes the advertisement, so the flag in onReward is the only
// difference. A failed show replaces the whole sequence with a single onShowFail.
TEST_F(ReferenceSdkTest, RewardedAdvertisementAnswersFollowTheScript) {
  struct Case {
    const char* name;
    const char* reward;
    const char* showFail;
    std::vector<std::string> answers;
  };
  // The show is requested with -1, while onReward is expected to carry 0. In the last case the
  // scripted value 58 comes back as the first argument of onShowFail, and the reward setting no
  // longer has a say.
  const Case cases[] = {
      {"granted", "true", "", {"onShow", "onReward(RV_GetBox,0,true)", "onClosed"}},
      {"not granted", "false", "", {"onShow", "onReward(RV_GetBox,0,false)", "onClosed"}},
      {"show fails", "true", "58", {"onShowFail(58,reward show failed)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both settings are written on every pass because they outlive it. Otherwise a case would run
    // with the values of the one before.
    Set("reward", c.reward);
    Set("rewardShowFail", c.showFail);
    // A fresh recorder for each pass, registered in place of the previous one. The wait below must
    // finish before this one is destroyed at the end of the pass.
    Recorder reward;
    sdk_.CallVoid("setRewardAdCallback", "(Lcom/palvo/plv/idal/IPLVRewardADCallback;)V",
                  Listener("IPLVRewardADCallback", reward));
    sdk_.CallVoid("showRewardAd", "(Ljava/lang/String;I)V", "RV_GetBox", -1);
    ASSERT_TRUE(AwaitIdle());
    EXPECT_EQ(reward.Lines(), c.answers);
  }
}

// The same two recorders stay registered over both rounds, so the final lists show the order
// across them: the interstitial first closes normally, then fails to show, then loads. The video
// listener takes part only in the first round and must hear nothing of the second.
TEST_F(ReferenceSdkTest, InterstitialAndVideoCloseOrFailToShow) {
  Recorder inter, video;
  sdk_.CallVoid("setInterstitalAdCallback", "(Lcom/palvo/plv/idal/IPLVAdCallback;)V", Listener("IPLVAdCallback", inter));
  sdk_.CallVoid("setVideoAdCallback", "(Lcom/palvo/plv/idal/IPLVAdCallback;)V", Listener("IPLVAdCallback", video));
  sdk_.CallVoid("showInterstitialAd", "(Ljava/lang/String;I)V", "IV_Success", 0);
  sdk_.CallVoid("showVideoAd", "(Ljava/lang/String;I)V", "RV_GetTips", -1);
  // The answers come on the SDK's own thread. Without this wait the failure scripted next could
  // still reach the first interstitial.
  ASSERT_TRUE(AwaitIdle());
  Set("interShowFail", "59");
  sdk_.CallVoid("showInterstitialAd", "()V");
  // Loading is answered with onLoaded even though showing is scripted to fail, so the failure
  // setting applies to the show alone.
  sdk_.CallVoid("loadInterstitialAD", "()V");
  ASSERT_TRUE(AwaitIdle());
  EXPECT_THAT(inter.Lines(), ElementsAre("onShow", "onClosed", "onShowFail(59,interstitial show failed)", "onLoaded"));
  EXPECT_THAT(video.Lines(), ElementsAre("onShow", "onClosed"));
}

TEST_F(ReferenceSdkTest, ReadinessFollowsTheScriptPerKind) {
  struct Case {
    const char* key;
    const char* value;
    bool banner, inter, reward, video, native;
  };
  // The rows build on each other, as settings stay in place between them. The last row overrides
  // the general setting for rewarded advertisements only: with ready=false left over from the
  // second row, just that kind reports ready. Reordering the rows changes what they test.
  const Case cases[] = {
      {"ready", "true", true, true, true, true, true},
      {"ready", "false", false, false, false, false, false},
      {"ready.reward", "true", false, false, true, false, false},  // with ready still false
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    Set(c.key, c.value);
    EXPECT_EQ(sdk_.Call<bool>("isBannerAdReady", "()Z"), c.banner);
    EXPECT_EQ(sdk_.Call<bool>("isInterstitialAdReady", "()Z"), c.inter);
    EXPECT_EQ(sdk_.Call<bool>("isRewardAdReady", "()Z"), c.reward);
    EXPECT_EQ(sdk_.Call<bool>("isVideoAdReady", "()Z"), c.video);
    EXPECT_EQ(sdk_.Call<bool>("isNativeReady", "()Z"), c.native);
  }
}

TEST_F(ReferenceSdkTest, OnlineParametersOrTheDefaults) {
  // Scripted under the prefix "online." but asked for without it: online.level is read as "level".
  Set("online.level", "5");
  Set("online.bad", "five");
  Set("online.name", "w\xC3\xB6rld");
  Set("online.on", "TRUE");
  EXPECT_EQ(sdk_.Call<std::int32_t>("getConfigInt", "(Ljava/lang/String;I)I", "level", 1), 5);
  EXPECT_EQ(sdk_.Call<std::int32_t>("getConfigInt", "(Ljava/lang/String;I)I", "missing", 9), 9);
  // The parameter exists, but "five" is not a number, so the caller's default of 3 comes back and
  // not an error or zero.
  EXPECT_EQ(sdk_.Call<std::int32_t>("getConfigInt", "(Ljava/lang/String;I)I", "bad", 3), 3);
  EXPECT_EQ(sdk_.Call<std::string>("getConfigString", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", "name", "d"), "w\xC3\xB6rld");
  EXPECT_EQ(sdk_.Call<std::string>("getConfigString", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", "missing", "d"), "d");
  // The default is false here, so the true must come from the scripted "TRUE", which shows that
  // letter case does not matter.
  EXPECT_TRUE(sdk_.Call<bool>("getConfigBool", "(Ljava/lang/String;Z)Z", "on", false));
  EXPECT_TRUE(sdk_.Call<bool>("getConfigBool", "(Ljava/lang/String;Z)Z", "missing", true));
  // Text that is neither true nor false also yields the default. Had "five" been taken as false,
  // the default of true would have exposed it.
  EXPECT_TRUE(sdk_.Call<bool>("getConfigBool", "(Ljava/lang/String;Z)Z", "bad", true));
}

TEST_F(ReferenceSdkTest, ChannelAndSettingsFromEveryEntry) {
  EXPECT_EQ(sdk_.Call<std::string>("getChannel", "()Ljava/lang/String;"), "default");
  // The other form of configure takes key and value as one string, joined by an equals sign.
  Script().CallStaticVoid("configure", "(Ljava/lang/String;)V", "channel=GooglePlay");
  EXPECT_EQ(sdk_.Call<std::string>("getChannel", "()Ljava/lang/String;"), "GooglePlay");
  // -Dplv.fromProperty=yes and PLV_SCRIPT were given when the VM started; reset reads them again.
  Script().CallStaticVoid("reset", "()V");
  auto get = [](const char* key) {
    return Script().CallStatic<std::string>("get", "(Ljava/lang/String;)Ljava/lang/String;", key);
  };
  // The system property plv.fromProperty arrives as the setting fromProperty, without its prefix.
  // PLV_SCRIPT holds several settings separated by semicolons: "fromEnv=1;online.envKey=42" gives
  // fromEnv the value 1 and the online parameter envKey the value 42.
  EXPECT_EQ(get("fromProperty"), "yes");
  EXPECT_EQ(get("fromEnv"), "1");
  EXPECT_EQ(sdk_.Call<std::int32_t>("getConfigInt", "(Ljava/lang/String;I)I", "envKey", 0), 42);
  // The channel configured above is gone after the reset, so a reset drops what a test has set and
  // keeps only what the VM was started with.
  EXPECT_EQ(sdk_.Call<std::string>("getChannel", "()Ljava/lang/String;"), "default");
}

TEST_F(ReferenceSdkTest, UserSourceAnswersBothInterfaces) {
  // One setting feeds both interfaces. Its parts are the flag and two texts: the plain callback
  // receives the first two, and the callback with a type receives all three.
  Set("userSource", "false,facebook,summer");
  Recorder plain, withType;
  sdk_.CallVoid("getUserSource", "(Lcom/palvo/plv/idal/UserSourceCallback;)V", Listener("UserSourceCallback", plain));
  sdk_.CallVoid("getUserSource", "(Lcom/palvo/plv/idal/UserSourceCallbackWithType;)V",
                Listener("UserSourceCallbackWithType", withType));
  ASSERT_TRUE(AwaitIdle());
  EXPECT_THAT(plain.Lines(), ElementsAre("onResult(false,facebook)"));
  EXPECT_THAT(withType.Lines(), ElementsAre("onResult(false,facebook,summer)"));
}

// The keys are sent as one string joined by @, and each comes back in a call of its own, in the
// order sent. Function_wangz has no script entry and is answered with false, while Function_bing
// follows its setting.
TEST_F(ReferenceSdkTest, FunctionSwitchesAnswerEveryKeyAsSentAndCanFireAgain) {
  Set("switch.Function_bing", "true");
  Recorder switches;
  sdk_.CallVoid("setGameSwitchListener", "(Ljava/lang/String;Lcom/palvo/plv/idal/GameFunctionSwitchCallback;)V",
                "Function_wangz@Function_bing", Listener("GameFunctionSwitchCallback", switches));
  ASSERT_TRUE(AwaitIdle());
  // Fires the registered listener by hand, with the arguments given as text and separated by
  // commas. Function_IA was never asked for, and firing twice shows that the listener stays
  // registered after its first answers.
  for (int i = 0; i < 2; ++i)
    Script().CallStaticVoid("fireWith", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", "switch",
                            "onFunctionSwitchResult", "Function_IA,true");
  ASSERT_TRUE(AwaitIdle());
  EXPECT_THAT(switches.Lines(),
              ElementsAre("onFunctionSwitchResult(Function_wangz,false)", "onFunctionSwitchResult(Function_bing,true)",
                          "onFunctionSwitchResult(Function_IA,true)", "onFunctionSwitchResult(Function_IA,true)"));
}

// The calls follow each other without a wait, so the init answer may still be pending when the
// pause is requested. The recorded order must nevertheless be the order of the calls. Focus
// changes arrive at the listener that was given to init.
TEST_F(ReferenceSdkTest, FocusChangesArriveInOrder) {
  Recorder init;
  sdk_.CallVoid("init", "(Lcom/palvo/plv/idal/IPLVProxyCallback;)V", Listener("IPLVProxyCallback", init));
  Script().CallStaticVoid("pause", "()V");
  Script().CallStaticVoid("resume", "()V");
  Script().CallStaticVoid("fireWith", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", "init", "pauseGame", "");
  ASSERT_TRUE(AwaitIdle());
  EXPECT_THAT(init.Lines(), ElementsAre("onInitSuccess", "onPause", "onResume", "pauseGame"));
}

// Four Java threads call one listener 2000 times each, 8000 calls in all. Each call carries its
// sequence number and a text that identifies its thread, so the results can be sorted by sender.
TEST_F(ReferenceSdkTest, StormThroughAKeptListener) {
  std::mutex mutex;
  std::map<std::string, std::vector<int>> seen;
  JObject common = engine::MakeJavaProxy("com.palvo.plv.idal.PLVCalllback",
                                         [&](std::string_view, const ProxyArgs& a) -> JavaValue {
                                           // The arguments are read before the lock is taken, so
                                           // the threads compete only for the short append to the
                                           // shared map.
                                           const int seq = a.Int(0);
                                           std::string thread = a.String(1);
                                           std::lock_guard lock(mutex);
                                           seen[thread].push_back(seq);
                                           return {};
                                         });
  sdk_.CallVoid("setPlvCallback", "(Lcom/palvo/plv/idal/PLVCalllback;)V", common);
  Script().CallStaticVoid("storm", "(Ljava/lang/String;Ljava/lang/String;II)V", "common", "onCall", 4, 2000);
  ASSERT_TRUE(AwaitIdle());
  // The callbacks are finished by now, but taking the mutex again orders their writes before these
  // reads on the C++ side as well.
  std::lock_guard lock(mutex);
  ASSERT_EQ(seen.size(), 4u);
  for (const auto& [thread, seqs] : seen) {
    // The size is checked first, so the loop below never reads past the end.
    ASSERT_EQ(seqs.size(), 2000u) << thread;
    // The entry at position i must be i, which rules out lost, repeated and swapped calls within
    // one thread. Nothing is required of the order between threads, as they run at the same time.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(seqs[i], i) << thread;
  }
}

TEST_F(ReferenceSdkTest, ListenerFailureIsRecordedAndTheSdkKeepsAnswering) {
  // Atomic because the count goes up on the SDK's thread and is read on the test's thread.
  std::atomic<int> calls{0};
  JObject failing = engine::MakeJavaProxy("com.palvo.plv.idal.IPLVAdCallback",
                                          [&](std::string_view method, const ProxyArgs&) -> JavaValue {
                                            // Counted before the throw, so the call that fails is
                                            // included in the total of two.
                                            ++calls;
                                            if (method == "onShow") throw std::runtime_error("game broke");
                                            return {};
                                          });
  sdk_.CallVoid("setInterstitalAdCallback", "(Lcom/palvo/plv/idal/IPLVAdCallback;)V", failing);
  engine::LogCapture log;
  sdk_.CallVoid("showInterstitialAd", "()V");
  ASSERT_TRUE(AwaitIdle());
  // Sent only after the failed show has been dealt with. An answer to this request proves that the
  // SDK's thread survived the exception and that the listener is still registered.
  sdk_.CallVoid("loadInterstitialAD", "()V");
  ASSERT_TRUE(AwaitIdle());
  EXPECT_EQ(calls.load(), 2);  // onShow threw (so no onClosed), then onLoaded still arrived
  JObject errors = Script().CallStatic<JObject>("errors", "()[Ljava/lang/String;");
  // Exactly one entry: the exception from onShow was recorded once, and the later onLoaded added
  // nothing.
  EXPECT_EQ(engine::JavaVM::Env()->GetArrayLength(static_cast<jobjectArray>(errors.Get())), 1);
}

}  // namespace
}  // namespace enginetest
