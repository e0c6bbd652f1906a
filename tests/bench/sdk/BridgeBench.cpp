// The Android bridge's costs on a desktop JVM, in one run:
//  - guarded bridge calls against the same Java calls made raw, with cached method IDs
//    (isRewardAdReady; a call with one short string), with their ratios;
//  - Java-to-native proxy callbacks (log only, queued, direct with arguments);
//  - JVM start-up, bridge start-up (class, SDK object, every method ID) and the RSS.
// The Java side is QuietSdk from the bridge test fixtures: the contract's methods without the
// reference SDK's call record, so both sides of each ratio run the same Java code.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/java/JObject.h"
#include "engine/java/JavaProxy.h"
#include "engine/java/JavaVM.h"
#include "sdk/bridge/PLVNativeInterfaceAndroid.h"
#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/proxy/AndroidBannerADPLVAdCallback.h"
#include "sdk/proxy/AndroidPLVCommonCalllback.h"
#include "sdk/proxy/AndroidRewardADPLVAdCallback.h"
#include "sdk/util/StaticOtherConfig.h"

namespace {

using Clock = std::chrono::steady_clock;

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

engine::JObject NewQuietSdk() {
  return engine::JClass::Find("com.palvo.bridgetest.QuietSdk").New("()V");
}

// --- isRewardAdReady ------------------------------------------------------------------------

void BM_RawIsRewardAdReady(benchmark::State& state) {
  JNIEnv* env = engine::JavaVM::Env();
  const engine::JObject sdk = NewQuietSdk();
  jclass cls = env->GetObjectClass(sdk.Get());
  const jmethodID id = env->GetMethodID(cls, "isRewardAdReady", "()Z");
  env->DeleteLocalRef(cls);
  int ready = 0;
  for (auto _ : state) {
    ready += env->CallBooleanMethod(sdk.Get(), id);
    if (env->ExceptionCheck()) env->ExceptionClear();
  }
  benchmark::DoNotOptimize(ready);
}
BENCHMARK(BM_RawIsRewardAdReady)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BridgeIsRewardAdReady(benchmark::State& state) {
  Palvo::PLVNativeInterfaceAndroid bridge(NewQuietSdk());
  int ready = 0;
  for (auto _ : state) ready += bridge.isRewardAdReady();
  benchmark::DoNotOptimize(ready);
}
BENCHMARK(BM_BridgeIsRewardAdReady)->Repetitions(5)->ReportAggregatesOnly(true);

// --- one short string ---------------------------------------------------------------------

const char* const kLevel = "level-12";

void BM_RawOneString(benchmark::State& state) {
  JNIEnv* env = engine::JavaVM::Env();
  const engine::JObject sdk = NewQuietSdk();
  jclass cls = env->GetObjectClass(sdk.Get());
  const jmethodID id = env->GetMethodID(cls, "levelStart", "(Ljava/lang/String;)V");
  env->DeleteLocalRef(cls);
  for (auto _ : state) {
    jstring text = env->NewStringUTF(kLevel);
    env->CallVoidMethod(sdk.Get(), id, text);
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(text);
  }
}
BENCHMARK(BM_RawOneString)->Repetitions(5)->ReportAggregatesOnly(true);

// The same with the text made through UTF-16, as the bridge makes it (modified UTF-8 would
// mangle characters outside the Basic Multilingual Plane).
void BM_RawOneStringUtf16(benchmark::State& state) {
  JNIEnv* env = engine::JavaVM::Env();
  const engine::JObject sdk = NewQuietSdk();
  jclass cls = env->GetObjectClass(sdk.Get());
  const jmethodID id = env->GetMethodID(cls, "levelStart", "(Ljava/lang/String;)V");
  env->DeleteLocalRef(cls);
  const jchar units[] = {'l', 'e', 'v', 'e', 'l', '-', '1', '2'};
  for (auto _ : state) {
    jstring text = env->NewString(units, 8);
    env->CallVoidMethod(sdk.Get(), id, text);
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(text);
  }
}
BENCHMARK(BM_RawOneStringUtf16)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BridgeOneString(benchmark::State& state) {
  Palvo::PLVNativeInterfaceAndroid bridge(NewQuietSdk());
  const std::string level = kLevel;
  for (auto _ : state) bridge.LevelStart(level);
}
BENCHMARK(BM_BridgeOneString)->Repetitions(5)->ReportAggregatesOnly(true);

// --- Java -> native proxy callbacks -------------------------------------------------------

constexpr int kCallbacksPerIteration = 1000;

template <typename Proxy>
void JavaCallsProxy(benchmark::State& state, const char* driverMethod, const char* signature,
                    bool drainQueue) {
  Palvo::StaticOtherConfig::IsDebugLog = false;
  const engine::JObject proxy = engine::MakeJavaProxy(std::make_shared<Proxy>());
  const engine::JClass driver = engine::JClass::Find("com.palvo.bridgetest.BenchDriver");
  for (auto _ : state) {
    driver.CallStaticVoid(driverMethod, signature, proxy, kCallbacksPerIteration);
    if (drainQueue) {
      state.PauseTiming();
      engine::MainThread::BeginFrame();
      engine::MainThread::RunPending();
      state.ResumeTiming();
    }
  }
  state.counters["per_callback"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kCallbacksPerIteration,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Palvo::StaticOtherConfig::IsDebugLog = true;
}

void BM_JavaToNativeLogOnly(benchmark::State& state) {
  JavaCallsProxy<Palvo::AndroidBannerADPLVAdCallback>(
      state, "shows", "(Lcom/palvo/plv/idal/IPLVAdCallback;I)V", false);
}
BENCHMARK(BM_JavaToNativeLogOnly);

void BM_JavaToNativeQueued(benchmark::State& state) {
  int clicks = 0;
  Palvo::PLVSDKCallback::SetRewardClickCallback([&clicks] { ++clicks; });
  JavaCallsProxy<Palvo::AndroidRewardADPLVAdCallback>(
      state, "clicks", "(Lcom/palvo/plv/idal/IPLVRewardADCallback;I)V", true);
  Palvo::PLVSDKCallback::ClearAll();
  benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_JavaToNativeQueued);

void BM_JavaToNativeDirect(benchmark::State& state) {
  JavaCallsProxy<Palvo::AndroidPLVCommonCalllback>(
      state, "calls", "(Lcom/palvo/plv/idal/PLVCalllback;I)V", false);
}
BENCHMARK(BM_JavaToNativeDirect);

// --- bridge start-up (warm: classes loaded, VM up) ----------------------------------------

void BM_BridgeStartUpWarm(benchmark::State& state) {
  for (auto _ : state) {
    Palvo::PLVNativeInterfaceAndroid bridge;
    benchmark::DoNotOptimize(bridge.HasMethod(Palvo::PLVJavaMethod::init));
  }
}
BENCHMARK(BM_BridgeStartUpWarm)->Unit(benchmark::kMicrosecond);

// Keeps each run's mean time per iteration (or per callback) so the ratios can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Repeated benchmarks report aggregates only: keep their median.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const auto perCallback = run.counters.find("per_callback");
      nanoseconds_[run.run_name.function_name] =
          perCallback != run.counters.end()
              ? perCallback->second.value * 1e9
              : run.GetAdjustedRealTime() *
                    (run.time_unit == benchmark::kMicrosecond ? 1e3 : 1.0);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Ns(const std::string& name) const {
    const auto found = nanoseconds_.find(name);
    return found == nanoseconds_.end() ? 0.0 : found->second;
  }

 private:
  std::map<std::string, double> nanoseconds_;
};

std::string ExecutableDir() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const long rssBefore = ResidentKilobytes();

  engine::JavaVMOptions options;
  options.classPath = {engine::JavaVM::DefaultJarPath(), ExecutableDir() + "/sdk-bridge-fixtures.jar"};
  // A phone-sized heap: without a cap the young generation grows with the calls' garbage
  // strings and the RSS says more about the collector than about the bridge.
  options.vmOptions = {"-Xmx64m"};
  const Clock::time_point vmStart = Clock::now();
  const engine::JavaVMStartResult started = engine::JavaVM::Start(options);
  const double vmMs = MillisecondsSince(vmStart);
  if (!started) {
    std::fprintf(stderr, "no JVM: %s\n", started.error.c_str());
    return 1;
  }
  const long rssVm = ResidentKilobytes();
  engine::MainThread::MarkCurrentThreadAsMain();

  // The first bridge: loads PLVProxyJava, asks for the SDK object, resolves every method ID.
  const Clock::time_point bridgeStart = Clock::now();
  auto firstBridge = std::make_unique<Palvo::PLVNativeInterfaceAndroid>();
  const double bridgeMs = MillisecondsSince(bridgeStart);
  firstBridge.reset();
  const long rssBridge = ResidentKilobytes();

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const double readyRatio =
      reporter.Ns("BM_BridgeIsRewardAdReady") / reporter.Ns("BM_RawIsRewardAdReady");
  const double stringRatio = reporter.Ns("BM_BridgeOneString") / reporter.Ns("BM_RawOneString");
  std::printf("\nJVM start-up                    %8.1f ms\n", vmMs);
  std::printf("bridge start-up, first (cold)   %8.2f ms   (target <= 5 ms)\n", bridgeMs);
  std::printf("isRewardAdReady bridge / raw    %8.2f      (target <= 1.3; %.0f / %.0f ns)\n",
              readyRatio, reporter.Ns("BM_BridgeIsRewardAdReady"),
              reporter.Ns("BM_RawIsRewardAdReady"));
  std::printf("one short string bridge / raw   %8.2f      (target <= 2; %.0f / %.0f ns, raw with "
              "NewStringUTF)\n",
              stringRatio, reporter.Ns("BM_BridgeOneString"), reporter.Ns("BM_RawOneString"));
  std::printf("one short string bridge / raw16 %8.2f      (raw with NewString from UTF-16)\n",
              reporter.Ns("BM_BridgeOneString") / reporter.Ns("BM_RawOneStringUtf16"));
  std::printf("Java->native log-only callback  %8.0f ns   (target <= 1000 ns)\n",
              reporter.Ns("BM_JavaToNativeLogOnly"));
  std::printf("Java->native queued callback    %8.0f ns\n", reporter.Ns("BM_JavaToNativeQueued"));
  std::printf("Java->native direct callback    %8.0f ns\n", reporter.Ns("BM_JavaToNativeDirect"));
  std::printf("RSS before JVM %ld kB, after JVM %ld kB, after the first bridge %ld kB, "
              "at the end %ld kB (-Xmx64m)\n",
              rssBefore, rssVm, rssBridge, ResidentKilobytes());
  benchmark::Shutdown();
  return 0;
}
