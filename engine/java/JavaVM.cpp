/*
 * Brings one Java VM into the process, by loading libjvm and creating it or by adopting the VM
 * that loaded this library, and hands each thread its JNIEnv. A single VmState holds the VM
 * pointer, the running flag and the set-up error; starting, adopting and shutting down change it
 * under its mutex, while Env and Raw read only its atomics. Start checks the jars, finds libjvm,
 * assembles the options, creates the VM and then, like AdoptLoadedVM, finishes by caching a class
 * loader and registering native methods. Env works only once one of these has run, and attaches
 * the calling thread on first use.
 */
#include "engine/java/JavaVM.h"

#include "engine/java/JarCheck.h"

#include "engine/java/JavaException.h"
#include "engine/java/JavaInternal.h"
#include "engine/java/JavaString.h"
#include "engine/java/VmReservations.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>
#include <system_error>

#ifndef __ANDROID__
#include <dlfcn.h>
#endif

namespace engine {

namespace {

// `running` stays true when the VM exists but set-up failed, with `setUpError` telling the two
// cases apart. `created` is never reset, so it outlives Shutdown.
struct VmState {
  std::mutex mutex;  // Start, Shutdown and AdoptLoadedVM
  std::atomic<::JavaVM*> vm{nullptr};
  std::atomic<bool> running{false};
  bool created = false;  // a VM existed once: HotSpot cannot create a second one
  std::string setUpError;  // the VM runs but the engine's set-up failed: Start keeps failing
  std::function<void(std::string_view)> outputSink;
};

// Leaked on purpose: threads still detach and handles still release during static destruction.
VmState& State() {
  static VmState* state = new VmState();
  return *state;
}

// The calling thread's env. A thread this code attached is detached when it ends, so it never
// holds the VM's thread list (and Shutdown) hostage.
struct ThreadAttachment {
  // Null until Start, AdoptLoadedVM or the first Env call on this thread fills it in.
  JNIEnv* env = nullptr;
  bool attachedHere = false;
  ~ThreadAttachment() {
    VmState& state = State();
    ::JavaVM* vm = state.vm.load();
    // After Shutdown there is no VM to detach from, so both the pointer and the flag are tested. A
    // thread that Java or other code attached has attachedHere false and is left alone.
    if (attachedHere && vm && state.running.load()) vm->DetachCurrentThread();
  }
};
thread_local ThreadAttachment t_attachment;

// The VM calls this in place of vfprintf for its own messages. The text is formatted here and
// passed whole to the output sink; the return value keeps vfprintf's meaning, the length or a
// negative error.
extern "C" jint JNICALL ForwardVmOutput(FILE*, const char* format, va_list args) {
  char small[1024];
  va_list copy;
  // Formatting consumes a va_list, so the first attempt uses a copy and `args` stays usable for a
  // second one.
  va_copy(copy, args);
  const int length = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (length < 0) return length;
  std::string text;
  // `length` excludes the terminating zero: 1023 characters still fit in `small`, while 1024 take
  // the other branch, which allocates 1025 bytes for the terminator and then trims back to 1024.
  if (static_cast<std::size_t>(length) < sizeof small) {
    text.assign(small, static_cast<std::size_t>(length));
  } else {
    text.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
  }
  // Read without the mutex: the VM may print while Start holds it during creation, and locking
  // here could then deadlock.
  const auto& sink = State().outputSink;
  if (sink) sink(text);
  return length;
}

// Falls back to the current directory when the link cannot be read.
std::filesystem::path ExecutableDir() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::current_path(error);
  return exe.parent_path();
}

#ifndef __ANDROID__
using CreateJavaVMFn = jint(JNICALL*)(::JavaVM**, void**, void*);

// Paths to try, in order. An explicit libjvmPath is the only candidate when given, so a wrong one
// fails instead of silently picking another JDK. Otherwise JAVA_HOME comes first, then the JDK of
// the first `java` on PATH, then the bare library name, which leaves the search to the dynamic
// linker.
std::vector<std::string> LibjvmCandidates(const JavaVMOptions& options) {
  if (!options.libjvmPath.empty()) return {options.libjvmPath};
  std::vector<std::string> candidates;
  if (const char* home = std::getenv("JAVA_HOME"); home && *home)
    candidates.push_back((std::filesystem::path(home) / "lib/server/libjvm.so").string());
  // The JDK that the `java` on PATH belongs to (following Debian's alternatives links).
  if (const char* path = std::getenv("PATH")) {
    std::string_view rest = path;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string_view dir = rest.substr(0, colon);
      // With "/a:/b" the first round takes "/a" and leaves "/b"; the second finds no colon, takes
      // "/b" and leaves nothing, which ends the loop.
      rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
      if (dir.empty()) continue;
      std::error_code error;
      const auto java = std::filesystem::canonical(std::filesystem::path(dir) / "java", error);
      if (error) continue;
      // The resolved path ends in bin/java, so two parents up is the JDK's root: /opt/jdk/bin/java
      // gives /opt/jdk/lib/server/libjvm.so.
      candidates.push_back((java.parent_path().parent_path() / "lib/server/libjvm.so").string());
      break;
    }
  }
  candidates.push_back("libjvm.so");
  return candidates;
}

// Loads libjvm and returns its JNI_CreateJavaVM, or nullptr with `error` set.
CreateJavaVMFn LoadLibjvm(const JavaVMOptions& options, std::string& error) {
  std::string reasons;
  for (const std::string& candidate : LibjvmCandidates(options)) {
    void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
      // dlerror clears its message when read, so it is called once and the result kept.
      const char* why = dlerror();
      reasons += (reasons.empty() ? "" : "; ") + std::string(why ? why : candidate);
      continue;
    }
    if (auto create = reinterpret_cast<CreateJavaVMFn>(dlsym(library, "JNI_CreateJavaVM")))
      return create;
    reasons += (reasons.empty() ? "" : "; ") + candidate + " has no JNI_CreateJavaVM";
  }
  error = "no usable libjvm (" + reasons + ")";
  return nullptr;
}
#endif

// java.net.URLClassLoader over `paths`, parented to the platform loader so that the system
// class path plays no part: the same position as native code on Android.
jobject NewPrivateClassLoader(JNIEnv* env, const std::vector<std::string>& paths) {
  jclass fileClass = env->FindClass("java/io/File");
  jclass uriClass = env->FindClass("java/net/URI");
  jclass urlClass = env->FindClass("java/net/URL");
  jclass loaderClass = env->FindClass("java/net/URLClassLoader");
  jclass baseLoaderClass = env->FindClass("java/lang/ClassLoader");
  ThrowIfJavaException(env, "private class loader classes");
  jmethodID fileNew = env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V");
  jmethodID toUri = env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;");
  jmethodID toUrl = env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;");
  jmethodID loaderNew =
      env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;Ljava/lang/ClassLoader;)V");
  // This method exists since Java 9. On an older VM the lookup raises a Java exception, which the
  // check below turns into a failed Start.
  jmethodID platformLoader =
      env->GetStaticMethodID(baseLoaderClass, "getPlatformClassLoader", "()Ljava/lang/ClassLoader;");
  ThrowIfJavaException(env, "private class loader methods");
  jobjectArray urls = env->NewObjectArray(static_cast<jsize>(paths.size()), urlClass, nullptr);
  ThrowIfJavaException(env, "private class loader URLs");
  for (std::size_t i = 0; i < paths.size(); ++i) {
    jstring path = NewJavaString(env, paths[i]);
    jobject file = env->NewObject(fileClass, fileNew, path);
    ThrowIfJavaException(env, "new File");
    jobject uri = env->CallObjectMethod(file, toUri);
    ThrowIfJavaException(env, "File.toURI");
    // Going through a URI escapes characters such as spaces, and gives a directory the trailing
    // slash by which URLClassLoader tells it from a jar.
    jobject url = env->CallObjectMethod(uri, toUrl);
    ThrowIfJavaException(env, "URI.toURL");
    env->SetObjectArrayElement(urls, static_cast<jsize>(i), url);
    ThrowIfJavaException(env, "URL[] element");
  }
  jobject parent = env->CallStaticObjectMethod(baseLoaderClass, platformLoader);
  ThrowIfJavaException(env, "ClassLoader.getPlatformClassLoader");
  jobject loader = env->NewObject(loaderClass, loaderNew, urls, parent);
  ThrowIfJavaException(env, "new URLClassLoader");
  return loader;
}

// The loader that reads java.class.path, which Start sets when no private loader is asked for.
jobject SystemClassLoader(JNIEnv* env) {
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  ThrowIfJavaException(env, "java.lang.ClassLoader");
  jmethodID get =
      env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
  ThrowIfJavaException(env, "ClassLoader.getSystemClassLoader");
  jobject loader = env->CallStaticObjectMethod(loaderClass, get);
  ThrowIfJavaException(env, "ClassLoader.getSystemClassLoader");
  return loader;
}

// Caches the JDK pieces and the loader, then registers the engine's natives. Error text or "".
std::string FinishSetUp(JNIEnv* env, jobject loaderLocal) {
  // The local reference dies with the caller's frame and is valid on one thread only; the cache
  // needs a global one that every thread can use.
  jobject loader = env->NewGlobalRef(loaderLocal);
  env->DeleteLocalRef(loaderLocal);
  if (std::string error = detail::InitJdkCache(env, loader); !error.empty()) return error;
  return detail::RegisterProxyNatives(env);
}

}  // namespace

// Problems are returned as text, not thrown. While a VM runs, a further call ignores its options
// and repeats the first outcome; after Shutdown it is refused.
JavaVMStartResult JavaVM::Start(const JavaVMOptions& options) {
#ifdef __ANDROID__
  (void)options;
  if (IsRunning()) return {true, {}};
  return {false, "on Android the VM comes from JNI_OnLoad"};
#else
  VmState& state = State();
  std::lock_guard lock(state.mutex);
  // Tested before `created`, which is also true while the VM runs. A failure before creation, such
  // as a missing jar, sets neither, so Start can be tried again.
  if (state.running.load()) return {state.setUpError.empty(), state.setUpError};
  if (state.created) return {false, "the Java VM was already started once in this process"};

  std::vector<std::string> classPath = options.classPath;
  if (classPath.empty()) classPath.push_back(DefaultJarPath());
  for (const std::string& entry : classPath) {
    std::error_code error;
    if (!std::filesystem::exists(entry, error)) return {false, "jar not found: " + entry};
    // A damaged jar would otherwise surface as a class that cannot be found.
    if (std::filesystem::is_regular_file(entry, error)) {
      if (const std::string why = CheckJarReadable(entry); !why.empty())
        return {false, "jar is unreadable: " + entry + " " + why};
    }
  }

  std::string error;
  CreateJavaVMFn create = LoadLibjvm(options, error);
  if (!create) return {false, error};

  // First, so the caller's options and ARENA_JVM_OPTIONS override them.
  const VmReservations reservations = ReservationsFor(AddressSpaceLimit());
  if (!reservations.fits) return {false, reservations.note};
  std::vector<std::string> texts = reservations.options;
  if (!options.privateClassLoader) {
    std::string joined;
    // Entries "a.jar" and "classes" become "a.jar:classes".
    for (const std::string& entry : classPath) joined += (joined.empty() ? "" : ":") + entry;
    texts.push_back("-Djava.class.path=" + joined);
  }
  // For a repeated option HotSpot takes the last one, so the environment wins over the caller's
  // options.
  texts.insert(texts.end(), options.vmOptions.begin(), options.vmOptions.end());
  const std::vector<std::string> fromEnvironment = VmOptionsFromEnvironment();
  texts.insert(texts.end(), fromEnvironment.begin(), fromEnvironment.end());
  std::vector<JavaVMOption> vmOptions;
  // The VM options point into the strings of `texts`, which must not change or grow until the VM
  // has been created.
  for (std::string& text : texts) vmOptions.push_back({text.data(), nullptr});
  // Stored before creation because the VM can already print while it starts.
  state.outputSink = options.outputSink;
  if (state.outputSink) {
    static char hookName[] = "vfprintf";
    vmOptions.push_back({hookName, reinterpret_cast<void*>(&ForwardVmOutput)});
  }
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(vmOptions.size());
  args.options = vmOptions.data();
  // An option the VM does not know makes creation fail instead of being dropped unnoticed.
  args.ignoreUnrecognized = JNI_FALSE;

  ::JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  const jint created = create(&vm, reinterpret_cast<void**>(&env), &args);
  if (created != JNI_OK) return {false, "JNI_CreateJavaVM failed with code " + std::to_string(created)};
  state.created = true;
  state.vm.store(vm);
  // Set after the pointer, so a thread that sees `running` also sees the VM.
  state.running.store(true);
  t_attachment.env = env;  // the creating thread was attached by the VM itself

  // The creating thread never returns to Java: keep the set-up's local references in a frame.
  if (env->PushLocalFrame(64) != JNI_OK) return {false, "Java VM started but has no memory"};
  try {
    jobject loader = options.privateClassLoader ? NewPrivateClassLoader(env, classPath)
                                                : SystemClassLoader(env);
    error = FinishSetUp(env, loader);
  } catch (const JavaException& e) {
    error = e.what();
  }
  env->PopLocalFrame(nullptr);
  if (!error.empty()) {
    // The VM cannot be replaced, so it stays up and the text is kept for later calls to Start.
    state.setUpError = "Java VM started but unusable: " + error;
    return {false, state.setUpError};
  }
  return {true, {}, reservations.note};
#endif
}

// Must be called on a thread already attached to `vm`, since GetEnv fails otherwise and nothing is
// changed. A repeated call reports how the first adoption went.
bool JavaVM::AdoptLoadedVM(::JavaVM* vm) {
  VmState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.running.load()) return state.setUpError.empty();
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return false;
  state.created = true;
  state.vm.store(vm);
  state.running.store(true);
  t_attachment.env = env;
  // During JNI_OnLoad the calling thread resolves classes with the application's loader:
  // take that loader from the engine's own helper class and keep it for every other thread.
  jclass helper = env->FindClass("com/palvo/engine/NativeInvocationHandler");
  if (!helper) {
    env->ExceptionClear();
    state.setUpError = "the engine's helper class is missing from the application";
    return false;
  }
  jclass classClass = env->FindClass("java/lang/Class");
  jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  // `helper` is itself a java.lang.Class object, so getClassLoader is called directly on it. A
  // null result would mean the bootstrap loader, which cannot see application classes.
  jobject loader = env->CallObjectMethod(helper, getLoader);
  if (env->ExceptionCheck() || !loader) {
    env->ExceptionClear();
    state.setUpError = "no class loader for the engine's helper class";
    return false;
  }
  state.setUpError = FinishSetUp(env, loader);
  return state.setUpError.empty();
}

bool JavaVM::IsRunning() { return State().running.load(std::memory_order_acquire); }

::JavaVM* JavaVM::Raw() { return IsRunning() ? State().vm.load() : nullptr; }

// The first call on a thread asks the VM, attaching the thread if necessary; later calls return
// the cached pointer. Throws JavaException when no VM runs or attaching fails.
JNIEnv* JavaVM::Env() {
  if (!IsRunning()) throw JavaException("no Java VM is running");
  if (t_attachment.env) return t_attachment.env;
  ::JavaVM* vm = State().vm.load();
  JNIEnv* env = nullptr;
  const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (status == JNI_OK) {
    t_attachment.env = env;  // a Java thread, or one attached elsewhere: not ours to detach
    return env;
  }
  if (status != JNI_EDETACHED) throw JavaException("JavaVM::GetEnv failed");
  static char threadName[] = "native thread";
  // Attached as a daemon, so that DestroyJavaVM does not wait for this thread to end.
  JavaVMAttachArgs attach{JNI_VERSION_1_6, threadName, nullptr};
#ifdef __ANDROID__
  const jint attached = vm->AttachCurrentThreadAsDaemon(&env, &attach);
#else
  const jint attached = vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &attach);
#endif
  if (attached != JNI_OK) throw JavaException("AttachCurrentThread failed");
  t_attachment.env = env;
  // Set only after attaching succeeded, so the thread's destructor detaches exactly what was
  // attached here.
  t_attachment.attachedHere = true;
  return env;
}

// Returns false when nothing was running or the VM reports failure. DestroyJavaVM waits for the
// remaining non-daemon Java threads, and the mutex is held meanwhile.
bool JavaVM::Shutdown() {
  VmState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.running.load()) return false;
  // Cleared before the VM goes down, so new Env calls throw and ending threads skip their detach.
  state.running.store(false);
  ::JavaVM* vm = state.vm.load();
  const bool destroyed = vm->DestroyJavaVM() == JNI_OK;
  state.vm.store(nullptr);
  // Only this thread's cache can be reset. Other threads keep their old pointer, but Env tests
  // `running` before using it.
  t_attachment.env = nullptr;
  t_attachment.attachedHere = false;
  return destroyed;
}

// Splits at whitespace with no quoting: "-Xmx64m -Da=b c" gives three options, so a value cannot
// contain a space.
std::vector<std::string> JavaVM::VmOptionsFromEnvironment() {
  std::vector<std::string> options;
  const char* text = std::getenv("ARENA_JVM_OPTIONS");
  if (!text) return options;
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) options.push_back(word);
  return options;
}

std::string JavaVM::DefaultJarPath() {
  // A variable that is set but empty counts as unset.
  if (const char* jar = std::getenv("ARENA_JAR"); jar && *jar) return jar;
  return (ExecutableDir() / "arena.jar").string();
}

// The cache's own global reference, lent to the caller, who must not delete it.
jobject JavaVM::ClassLoader() { return IsRunning() ? detail::JdkCache().classLoader : nullptr; }

}  // namespace engine
