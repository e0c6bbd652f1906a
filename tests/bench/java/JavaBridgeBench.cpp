// Costs of the JNI support: VM start-up and memory (printed once), a raw cached JNI call against
// the same call through the wrappers, text conversion, maps, and Java -> native proxy calls.
#include "engine/java/JObject.h"
#include "engine/java/JavaMap.h"
#include "engine/java/JavaProxy.h"
#include "engine/java/JavaString.h"
#include "engine/java/JavaVM.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Times calls across the JNI boundary in pairs, so that the cost of the engine's wrappers can be
// read against hand-written JNI. main starts the VM first, because the benchmark bodies take their
// environment, classes and objects from it, and shuts it down after the last one. The raw variants
// fetch their ids once through Raw and clear exceptions themselves, while the wrapper variants
// pass method names and signatures on each call. Setup stays outside the timed loops, and resident
// memory is read from /proc, which ties the program to Linux.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  // The label is six characters long, so for "VmRSS:  5120 kB" stol gets "  5120 kB", skips the
  // blanks and stops at the unit, giving 5120.
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  // Reached when the file cannot be opened or has no such line; the printouts then show -1.
  return -1;
}

engine::JClass Fixture() { return engine::JClass::Find("com.palvo.enginetest.Fixture"); }

// A method id stays valid only while its class is loaded, so the class reference is kept next to
// the ids.
struct RawIds {
  jclass cls;
  jmethodID addInt, length;
};

RawIds Raw(JNIEnv* env) {
  jclass local = env->FindClass("com/palvo/enginetest/Fixture");  // system class path here
  // FindClass returns a local reference, which is bound to this thread and frame. The global one
  // outlives both and keeps the class loaded.
  RawIds ids{static_cast<jclass>(env->NewGlobalRef(local)), nullptr, nullptr};
  env->DeleteLocalRef(local);
  ids.addInt = env->GetMethodID(ids.cls, "addInt", "(II)I");
  ids.length = env->GetStaticMethodID(ids.cls, "length", "(Ljava/lang/String;)I");
  return ids;
}

void BM_RawCachedIntCall(benchmark::State& state) {
  JNIEnv* env = engine::JavaVM::Env();
  const RawIds ids = Raw(env);
  // The wrapper only builds the object here, before the loop, so its cost is not part of the raw
  // figure.
  engine::JObject fixture = Fixture().New("(Ljava/lang/String;)V", "bench");
  jint sum = 0;
  for (auto _ : state) {
    sum += env->CallIntMethod(fixture.Get(), ids.addInt, 1, 2);
    // The check belongs to the price of a raw call: most JNI functions must not be called while an
    // exception is pending.
    if (env->ExceptionCheck()) env->ExceptionClear();
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RawCachedIntCall);

void BM_WrapperIntCall(benchmark::State& state) {
  engine::JObject fixture = Fixture().New("(Ljava/lang/String;)V", "bench");
  std::int32_t sum = 0;
  // Name and signature go in on each pass, so whatever the wrapper does to resolve them is part of
  // the measured time.
  for (auto _ : state) sum += fixture.Call<std::int32_t>("addInt", "(II)I", 1, 2);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_WrapperIntCall);

// One short text argument: the raw form with NewStringUTF (wrong outside the BMP, shown for
// its cost), the raw UTF-16 form, and the wrapper.
void BM_RawStringCallModifiedUtf8(benchmark::State& state) {
  JNIEnv* env = engine::JavaVM::Env();
  const RawIds ids = Raw(env);
  jint sum = 0;
  for (auto _ : state) {
    jstring s = env->NewStringUTF("abcdefgh");
    sum += env->CallStaticIntMethod(ids.cls, ids.length, s);
    if (env->ExceptionCheck()) env->ExceptionClear();
    // Control does not return to Java between passes, so nothing else would release the string and
    // local references would pile up with each iteration.
    env->DeleteLocalRef(s);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RawStringCallModifiedUtf8);

void BM_RawStringCallUtf16(benchmark::State& state) {
  JNIEnv* env = engine::JavaVM::Env();
  const RawIds ids = Raw(env);
  jint sum = 0;
  for (auto _ : state) {
    // Apart from this conversion the loop equals the NewStringUTF one, so the difference between
    // the two results is the cost of the conversion.
    jstring s = engine::NewJavaString(env, "abcdefgh");
    sum += env->CallStaticIntMethod(ids.cls, ids.length, s);
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(s);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RawStringCallUtf16);

void BM_WrapperStringCall(benchmark::State& state) {
  const engine::JClass fixture = Fixture();
  std::int32_t sum = 0;
  for (auto _ : state) sum += fixture.CallStatic<std::int32_t>("length", "(Ljava/lang/String;)I", "abcdefgh");
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_WrapperStringCall);

void BM_WrapperStringRoundTrip(benchmark::State& state) {
  const engine::JClass fixture = Fixture();
  // Mixes UTF-8 sequences of one, two, three and four bytes: 18 bytes here, 11 units in UTF-16,
  // where the four-byte character needs a surrogate pair.
  const std::string text = "w\xC3\xB6rld \xF0\x9F\x98\x80 \xE4\xB8\xAD\xE6\x96\x87";
  std::size_t size = 0;
  for (auto _ : state)
    size += fixture.CallStatic<std::string>("echo", "(Ljava/lang/String;)Ljava/lang/String;", text).size();
  benchmark::DoNotOptimize(size);
}
BENCHMARK(BM_WrapperStringRoundTrip);

void BM_ClassFindCached(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::JClass::Find("com.palvo.enginetest.Fixture").Get());
}
BENCHMARK(BM_ClassFindCached);

void BM_HashMapTenEntries(benchmark::State& state) {
  std::map<std::string, std::string> entries;
  for (int i = 0; i < 10; ++i) entries["key" + std::to_string(i)] = "value" + std::to_string(i);
  // The temporary map object dies at the end of the statement, so letting go of it is timed along
  // with building it.
  for (auto _ : state) benchmark::DoNotOptimize(engine::NewJavaHashMap(entries).Get());
}
BENCHMARK(BM_HashMapTenEntries);

// Java calls Listener.add through the proxy; one benchmark iteration is one call.
void BM_JavaToNativeProxyCall(benchmark::State& state) {
  engine::JObject proxy = engine::MakeJavaProxy(
      "com.palvo.enginetest.Listener", [](std::string_view, const engine::ProxyArgs& args) -> engine::JavaValue {
        return args.Int(0) + args.Int(1);
      });
  const engine::JClass driver = engine::JClass::Find("com.palvo.enginetest.Driver");
  // Batching spreads the cost of the outer call into Java over many callbacks. The counters below
  // take each iteration as 1000 of them.
  constexpr int kBatch = 1000;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        driver.CallStatic<std::int64_t>("repeat", "(Lcom/palvo/enginetest/Listener;I)J", proxy, kBatch));
  state.SetItemsProcessed(state.iterations() * kBatch);
  // The rate divides the callbacks by the time and the inversion turns that into time per
  // callback: 1,000,000 in 0.5 s is 2,000,000 per second, inverted 0.0000005 s, or 500 ns.
  state.counters["ns_per_callback"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kBatch),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_JavaToNativeProxyCall);

}  // namespace

int main(int argc, char** argv) {
  // Resolving the executable's own link finds the fixture jar beside it, whatever the working
  // directory is.
  const std::string dir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  const long rssBefore = ResidentKilobytes();
  const auto start = std::chrono::steady_clock::now();
  engine::JavaVMOptions options;
  options.classPath = {engine::JavaVM::DefaultJarPath(), dir + "/engine-java-fixtures.jar"};
  const engine::JavaVMStartResult started = engine::JavaVM::Start(options);
  const auto started_at = std::chrono::steady_clock::now();
  if (!started) {
    std::fprintf(stderr, "no JVM: %s\n", started.error.c_str());
    return 1;
  }
  // The first call loads and initialises the class: part of what a game waits for.
  Fixture().CallStaticVoid("touch", "()V");
  const auto firstCall = std::chrono::steady_clock::now();
  using ms = std::chrono::duration<double, std::milli>;
  // Both times count from the same start, so the second includes the first: 80 ms for the VM and 5
  // ms for the call print as 80.0 and 85.0.
  std::printf("JVM start: %.1f ms, first call done at %.1f ms; RSS %ld kB before, %ld kB after\n",
              ms(started_at - start).count(), ms(firstCall - start).count(), rssBefore, ResidentKilobytes());

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("RSS after the benchmarks: %ld kB\n", ResidentKilobytes());
  benchmark::Shutdown();
  const auto shutdownStart = std::chrono::steady_clock::now();
  const bool destroyed = engine::JavaVM::Shutdown();
  std::printf("DestroyJavaVM: %s in %.1f ms\n", destroyed ? "ok" : "failed",
              ms(std::chrono::steady_clock::now() - shutdownStart).count());
  return 0;
}
