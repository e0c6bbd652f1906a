#pragma once
// The process's one Java virtual machine. On desktop it is started through the invocation API
// (libjvm is loaded at run time, so a machine without Java only makes Start fail); on Android
// the VM comes from JNI_OnLoad. Every thread reaches it through Env(): a native thread is
// attached on its first call (as a daemon, so shutting down never waits for it) and detached
// when it ends.
#include <jni.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct JavaVMOptions {
  /// Jars or folders for the class path. Empty: DefaultJarPath().
  std::vector<std::string> classPath;
  /// Load the class path through a URLClassLoader of our own instead of the system class path.
  /// FindClass then fails on natively attached threads, as on Android; JClass::Find still works.
  bool privateClassLoader = false;
  /// libjvm to load. Empty: $JAVA_HOME/lib/server/libjvm.so, then the JDK of the `java` on PATH,
  /// then the dynamic loader's own search.
  std::string libjvmPath;
  /// Extra VM options, e.g. "-Xcheck:jni", "-Xmx64m", "-Dplv.channel=GooglePlay". The options
  /// in the environment variable ARENA_JVM_OPTIONS (separated by spaces) follow them, so any
  /// executable's VM can be run under the JNI checker without a rebuild. An option the VM does
  /// not know makes Start fail with the VM's reason.
  std::vector<std::string> vmOptions;
  /// Receives every text the VM prints (including -Xcheck:jni warnings), possibly from any
  /// thread. Empty: the VM prints to stdout as usual. Must not call into Java.
  std::function<void(std::string_view)> outputSink;
};

/// Outcome of JavaVM::Start: `ok`, or the reason in one line for the caller to log. (Start logs
/// nothing itself, except a Java exception met while setting up a VM that did start.)
struct JavaVMStartResult {
  bool ok = false;
  std::string error;
  /// Set when the VM was sized to an address-space limit (VmReservations.h): one line to warn.
  std::string warning{};
  explicit operator bool() const { return ok; }
};

class JavaVM {
 public:
  /// Starts the VM once per process. Later calls return the first outcome while it runs. A
  /// failure before the VM was created (no libjvm, no jar, a jar that does not read as a zip
  /// archive: "jar is unreadable: PATH ...") leaves the process free to try again.
  /// Call it from the thread that will stay (the main thread): that thread stays attached.
  static JavaVMStartResult Start(const JavaVMOptions& options = {});
  /// True between a successful Start (or JNI_OnLoad) and Shutdown.
  static bool IsRunning();
  /// The calling thread's JNIEnv, attaching the thread once if it is not a Java thread.
  /// Throws JavaException when no VM is running.
  static JNIEnv* Env();
  /// The raw VM pointer (nullptr when none runs).
  static ::JavaVM* Raw();
  /// Destroys the VM (it waits for non-daemon Java threads). The VM cannot be started again in
  /// this process; handles released afterwards are dropped without touching Java.
  /// Returns false when no VM was running or DestroyJavaVM failed.
  static bool Shutdown();
  /// Where the project's jar is looked for: $ARENA_JAR, else "arena.jar" beside the executable.
  static std::string DefaultJarPath();
  /// The options of $ARENA_JVM_OPTIONS, split at spaces (empty when it is not set).
  static std::vector<std::string> VmOptionsFromEnvironment();
  /// The class loader every JClass::Find goes through (a global reference; null when not running).
  static jobject ClassLoader();

  /// Android: adopts the VM handed to JNI_OnLoad and caches the class loader of the calling
  /// thread (the application's), then registers the engine's native methods.
  static bool AdoptLoadedVM(::JavaVM* vm);
};

}  // namespace engine
