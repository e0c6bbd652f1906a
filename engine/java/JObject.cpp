/*
 * Runs Java methods and constructors from C++, checking each call against its text signature
 * before the VM sees it. Lookup parses a signature and caches the method ID in the class's record;
 * InvokeMethod then checks the arguments, converts texts, makes the JNI call and brings the result
 * back as a value, text or global reference. Class records sit in one registry, filled by
 * FindClass (by name) and ClassOf (from an object), and handles point straight at them. The
 * registry has one lock and each class record another for its methods. InitJdkCache has to run
 * first, because class lookup uses its IDs.
 */
#include "engine/java/JObject.h"

#include "engine/java/JavaInternal.h"
#include "engine/java/JavaString.h"
#include "engine/java/JavaVM.h"
#include "engine/java/LocalFrame.h"

#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {
namespace detail {

namespace {

// One character per parameter or result of a parsed signature: the JNI primitive codes, plus
// 'T' for java.lang.String, 'O' for Object or CharSequence (may hold a String) and 'L' for any
// other reference type or array.
char ReferenceCode(std::string_view descriptor) {
  if (descriptor == "Ljava/lang/String;") return 'T';
  if (descriptor == "Ljava/lang/Object;" || descriptor == "Ljava/lang/CharSequence;") return 'O';
  return 'L';
}

// Reads one type descriptor at `i`; returns its code or 0 when malformed.
char ParseType(std::string_view sig, std::size_t& i) {
  if (i >= sig.size()) return 0;
  const std::size_t start = i;
  switch (sig[i]) {
    case 'Z': case 'B': case 'C': case 'S': case 'I': case 'J': case 'F': case 'D': case 'V':
      return sig[i++];
    case 'L': {
      const std::size_t end = sig.find(';', i);
      // Refuses a class descriptor without its ';' and the empty name in "L;".
      if (end == std::string_view::npos || end == i + 1) return 0;
      // Steps past the ';' first, so the substring below includes it, as the descriptors in
      // ReferenceCode do.
      i = end + 1;
      return ReferenceCode(sig.substr(start, i - start));
    }
    case '[':
      while (i < sig.size() && sig[i] == '[') ++i;
      // ParseType accepts 'V' by itself, so "[V", an array of void, has to be refused here.
      if (i < sig.size() && sig[i] == 'V') return 0;
      // The recursive call validates the element type and moves `i` past it. Its code is dropped:
      // "[I" and "[Ljava/lang/String;" both give 'L', so an array of strings is not mistaken for
      // text.
      return ParseType(sig, i) ? 'L' : 0;
    default:
      return 0;
  }
}

// Example: "(ILjava/lang/String;[I)Z" parses to params "ITL" and result 'Z'. One character per
// parameter makes params.size() the argument count.
struct ParsedSignature {
  bool valid = false;
  std::string params;
  char result = 0;
};

// Every early return leaves `valid` false, whatever was collected so far; callers look at `valid`
// before the rest.
ParsedSignature Parse(std::string_view sig) {
  ParsedSignature parsed;
  if (sig.empty() || sig[0] != '(') return parsed;
  std::size_t i = 1;
  while (i < sig.size() && sig[i] != ')') {
    const char code = ParseType(sig, i);
    // Void is a result only, never a parameter.
    if (!code || code == 'V') return parsed;
    parsed.params += code;
  }
  if (i >= sig.size()) return parsed;
  ++i;
  parsed.result = ParseType(sig, i);
  // The whole text must be used up: "()VX" yields result 'V' but stops at index 3 of 4, so it is
  // malformed.
  parsed.valid = parsed.result != 0 && i == sig.size();
  return parsed;
}

// The match is exact, with no widening: an int32 does not fit 'J'. No kind maps to 'B', 'C' or
// 'S', so a method with a byte, char or short parameter resolves but its calls are refused.
bool ArgFits(JavaKind kind, char code) {
  switch (kind) {
    case JavaKind::Bool: return code == 'Z';
    case JavaKind::Int: return code == 'I';
    case JavaKind::Long: return code == 'J';
    case JavaKind::Float: return code == 'F';
    case JavaKind::Double: return code == 'D';
    case JavaKind::String: return code == 'T' || code == 'O';
    case JavaKind::Object: return code == 'T' || code == 'O' || code == 'L';
    case JavaKind::Void: return false;
  }
  return false;
}

// Void matches 'V' alone, so a result cannot be dropped by accident: asking for void from a method
// that returns 'Z' is refused.
bool ResultFits(JavaKind kind, char code) {
  if (kind == JavaKind::Void) return code == 'V';
  if (kind == JavaKind::String) return code == 'T' || code == 'O';
  return ArgFits(kind, code);
}

const char* KindName(JavaKind kind) {
  switch (kind) {
    case JavaKind::Void: return "void";
    case JavaKind::Bool: return "bool";
    case JavaKind::Int: return "int32";
    case JavaKind::Long: return "int64";
    case JavaKind::Float: return "float";
    case JavaKind::Double: return "double";
    case JavaKind::String: return "text";
    case JavaKind::Object: return "object";
  }
  return "?";
}

struct MethodKey {
  std::string name;
  std::string signature;
};
// Lets a cached method be found from string views, without building the two strings of a MethodKey
// on each call.
struct MethodKeyView {
  std::string_view name;
  std::string_view signature;
};
// Both this and MethodKeyEqual need is_transparent; without either, find() would not accept a
// MethodKeyView.
struct MethodKeyHash {
  using is_transparent = void;
  std::size_t operator()(const MethodKeyView& k) const {
    const std::size_t a = std::hash<std::string_view>{}(k.name);
    // The shifts make the mix depend on order, so swapping name and signature generally gives
    // another hash.
    return a ^ (std::hash<std::string_view>{}(k.signature) + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
  }
  // Hashes through the view so that an owned key and a view of the same text land in the same
  // bucket.
  std::size_t operator()(const MethodKey& k) const { return (*this)(MethodKeyView{k.name, k.signature}); }
};
struct MethodKeyEqual {
  using is_transparent = void;
  static MethodKeyView View(const MethodKey& k) { return {k.name, k.signature}; }
  static MethodKeyView View(const MethodKeyView& k) { return k; }
  template <typename A, typename B> bool operator()(const A& a, const B& b) const {
    return View(a).name == View(b).name && View(a).signature == View(b).signature;
  }
};

using MethodTable = std::unordered_map<MethodKey, MethodInfo, MethodKeyHash, MethodKeyEqual>;

// `mutex` guards both containers. `all` holds every registered class, `byName` only the first one
// registered under a name.
struct ClassRegistry {
  std::mutex mutex;
  std::unordered_map<std::string, ClassData*> byName;
  std::vector<ClassData*> all;
};

ClassRegistry& Registry() {
  // Allocated once and never deleted, so class records remain reachable even while static objects
  // are being destroyed.
  static ClassRegistry* registry = new ClassRegistry();
  return *registry;
}

// Makes "java/lang/String" and "java.lang.String" share one registry entry, in the form
// Class.forName expects.
std::string DottedName(std::string_view name) {
  std::string dotted(name);
  for (char& c : dotted)
    if (c == '/') c = '.';
  return dotted;
}

// Read without a lock, so InitJdkCache must have finished before other threads use it.
Jdk g_jdk;

jclass GlobalClass(JNIEnv* env, const char* name, std::string& error) {
  jclass local = env->FindClass(name);
  if (!local || env->ExceptionCheck()) {
    // A pending Java exception must be cleared before the next lookup, since most JNI functions
    // may not be called while one is pending.
    env->ExceptionClear();
    // Keeps the first failure only; later ones often just follow from it.
    if (error.empty()) error = std::string("JDK class missing: ") + name;
    return nullptr;
  }
  // FindClass gives a local reference, valid only on this thread and until the native call
  // returns; the cache needs a global one.
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

jmethodID MethodOf(JNIEnv* env, jclass cls, bool isStatic, const char* name, const char* sig,
                   std::string& error) {
  // The class lookup that failed has already put its message in `error`.
  if (!cls) return nullptr;
  jmethodID id = isStatic ? env->GetStaticMethodID(cls, name, sig) : env->GetMethodID(cls, name, sig);
  if (!id || env->ExceptionCheck()) {
    env->ExceptionClear();
    if (error.empty()) error = std::string("JDK method missing: ") + name + sig;
    return nullptr;
  }
  return id;
}

jfieldID FieldOf(JNIEnv* env, jclass cls, const char* name, const char* sig, std::string& error) {
  if (!cls) return nullptr;
  jfieldID id = env->GetFieldID(cls, name, sig);
  if (!id || env->ExceptionCheck()) {
    env->ExceptionClear();
    if (error.empty()) error = std::string("JDK field missing: ") + name;
    return nullptr;
  }
  return id;
}

}  // namespace

// One Java class as the handles see it. `cls` and `name` are set before the record is registered
// and not changed afterwards, so they are read without `mutex`, which guards the two method
// tables.
struct ClassData {
  jclass cls = nullptr;  // global reference, kept for the process
  std::string name;      // dotted binary name
  std::mutex mutex;
  MethodTable methods;
  MethodTable staticMethods;
};

const Jdk& JdkCache() { return g_jdk; }

// Returns the first failure, or an empty string when everything was found. It runs to the end even
// after a failure, because the helpers accept the null class an earlier step left behind. Each
// class must come before its methods and fields.
std::string InitJdkCache(JNIEnv* env, jobject classLoader) {
  std::string e;
  Jdk& j = g_jdk;
  j.objectClass = GlobalClass(env, "java/lang/Object", e);
  j.stringClass = GlobalClass(env, "java/lang/String", e);
  j.classClass = GlobalClass(env, "java/lang/Class", e);
  j.objectToString = MethodOf(env, j.objectClass, false, "toString", "()Ljava/lang/String;", e);
  j.classGetName = MethodOf(env, j.classClass, false, "getName", "()Ljava/lang/String;", e);
  j.classForName = MethodOf(env, j.classClass, true, "forName",
                            "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;", e);
  j.booleanClass = GlobalClass(env, "java/lang/Boolean", e);
  j.integerClass = GlobalClass(env, "java/lang/Integer", e);
  j.longClass = GlobalClass(env, "java/lang/Long", e);
  j.floatClass = GlobalClass(env, "java/lang/Float", e);
  j.doubleClass = GlobalClass(env, "java/lang/Double", e);
  j.booleanValueOf = MethodOf(env, j.booleanClass, true, "valueOf", "(Z)Ljava/lang/Boolean;", e);
  j.integerValueOf = MethodOf(env, j.integerClass, true, "valueOf", "(I)Ljava/lang/Integer;", e);
  j.longValueOf = MethodOf(env, j.longClass, true, "valueOf", "(J)Ljava/lang/Long;", e);
  j.floatValueOf = MethodOf(env, j.floatClass, true, "valueOf", "(F)Ljava/lang/Float;", e);
  j.doubleValueOf = MethodOf(env, j.doubleClass, true, "valueOf", "(D)Ljava/lang/Double;", e);
  // The `value` fields inside the box classes, which let a boxed number be read without calling a
  // Java method.
  j.booleanField = FieldOf(env, j.booleanClass, "value", "Z", e);
  j.integerField = FieldOf(env, j.integerClass, "value", "I", e);
  j.longField = FieldOf(env, j.longClass, "value", "J", e);
  j.floatField = FieldOf(env, j.floatClass, "value", "F", e);
  j.doubleField = FieldOf(env, j.doubleClass, "value", "D", e);
  j.hashMapClass = GlobalClass(env, "java/util/HashMap", e);
  j.hashMapNew = MethodOf(env, j.hashMapClass, false, "<init>", "(I)V", e);
  j.hashMapPut = MethodOf(env, j.hashMapClass, false, "put",
                          "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;", e);
  j.stringWriterClass = GlobalClass(env, "java/io/StringWriter", e);
  j.printWriterClass = GlobalClass(env, "java/io/PrintWriter", e);
  j.stringWriterNew = MethodOf(env, j.stringWriterClass, false, "<init>", "()V", e);
  j.printWriterNew = MethodOf(env, j.printWriterClass, false, "<init>", "(Ljava/io/Writer;)V", e);
  j.throwableClass = GlobalClass(env, "java/lang/Throwable", e);
  j.printStackTrace =
      MethodOf(env, j.throwableClass, false, "printStackTrace", "(Ljava/io/PrintWriter;)V", e);
  j.throwableGetMessage =
      MethodOf(env, j.throwableClass, false, "getMessage", "()Ljava/lang/String;", e);
  // Stored as given, without making a reference, so the caller must pass one that stays valid for
  // as long as classes are looked up, on every thread that does so.
  j.classLoader = classLoader;
  return e;
}

namespace {

// The caller must hold the registry's mutex; nothing is locked here. `local` stays the caller's to
// delete. With `byName` false the record can be found only by class identity, through `all`.
ClassData* Register(JNIEnv* env, jclass local, std::string name, bool byName) {
  auto* data = new ClassData();
  data->cls = static_cast<jclass>(env->NewGlobalRef(local));
  data->name = std::move(name);
  ClassRegistry& registry = Registry();
  registry.all.push_back(data);
  if (byName) registry.byName.emplace(data->name, data);
  return data;
}

// Finds the method once per class, name and signature. A missing method throws (after logging
// the NoSuchMethodError) or, with `logMissing` false, gives null and logs nothing.
const MethodInfo* Lookup(ClassData* cls, bool isStatic, std::string_view name, std::string_view sig,
                         bool logMissing) {
  MethodTable& table = isStatic ? cls->staticMethods : cls->methods;
  {
    std::lock_guard lock(cls->mutex);
    auto found = table.find(MethodKeyView{name, sig});
    if (found != table.end()) return &found->second;
  }
  // From here to the insert the lock is not held. Looking up an ID can initialise the class and so
  // run Java code, which may call back into this function for the same class and would deadlock on
  // the mutex.
  ParsedSignature parsed = Parse(sig);
  std::string where = cls->name + "." + std::string(name) + std::string(sig);
  if (!parsed.valid) throw JavaException(where + ": malformed signature");
  JNIEnv* env = JavaVM::Env();
  // JNI needs null-terminated strings, which a string_view does not promise.
  const std::string nameZ(name), sigZ(sig);
  jmethodID id = isStatic ? env->GetStaticMethodID(cls->cls, nameZ.c_str(), sigZ.c_str())
                          : env->GetMethodID(cls->cls, nameZ.c_str(), sigZ.c_str());
  if (!id || env->ExceptionCheck()) {
    if (logMissing) ThrowPendingJavaException(env, where);
    env->ExceptionClear();
    // A miss is not cached, so asking again for an optional method repeats the JNI lookup.
    return nullptr;
  }
  std::lock_guard lock(cls->mutex);
  // Nodes of an unordered_map keep their address, so the pointer outlives later inserts.
  auto [it, inserted] = table.try_emplace(MethodKey{nameZ, sigZ});
  // Another thread may have added the same method while the lock was free. Its record is kept
  // unchanged, because pointers to it may already be in use.
  if (inserted)
    it->second = MethodInfo{id, std::move(parsed.params), parsed.result, isStatic, std::move(where)};
  return &it->second;
}

// The local references one call makes, deleted when the call ends (also when it throws).
class CallLocals {
 public:
  static constexpr std::size_t kCapacity = 16;
  explicit CallLocals(JNIEnv* env) : env_(env) {}
  ~CallLocals() {
    for (std::size_t i = 0; i < count_; ++i) env_->DeleteLocalRef(refs_[i]);
  }
  CallLocals(const CallLocals&) = delete;
  CallLocals& operator=(const CallLocals&) = delete;
  /// Returns `ref`; deletes it at the end when `own` (a local frame owns it otherwise).
  jobject Keep(jobject ref, bool own) {
    if (own && ref && count_ < kCapacity) refs_[count_++] = ref;
    return ref;
  }

 private:
  JNIEnv* env_;
  jobject refs_[kCapacity];
  std::size_t count_ = 0;
};

// JNI reads the argument array by the method's signature without checking it, so a wrong count or
// type has to be caught here, before the call.
void CheckArgs(const MethodInfo& m, const CallArg* args, std::size_t count, JavaKind result) {
  // The count comes first because the loop below indexes m.params by argument.
  if (m.params.size() != count)
    throw JavaException(m.where + ": " + std::to_string(count) + " arguments given, the signature takes " +
                        std::to_string(m.params.size()));
  for (std::size_t i = 0; i < count; ++i)
    if (!ArgFits(args[i].kind, m.params[i]))
      throw JavaException(m.where + ": argument " + std::to_string(i + 1) + " is " + KindName(args[i].kind) +
                          ", the signature wants " + m.params[i]);
  if (!ResultFits(result, m.result))
    throw JavaException(m.where + ": result asked as " + KindName(result) + ", the signature returns " +
                        m.result);
}

}  // namespace

const MethodInfo* ResolveMethod(ClassData* cls, bool isStatic, std::string_view name,
                                std::string_view signature, bool logMissing) {
  if (!cls) throw JavaException("method " + std::string(name) + " looked up on an empty class handle");
  return Lookup(cls, isStatic, name, signature, logMissing);
}

const std::string& MethodDescription(const MethodInfo* method) {
  static const std::string none = "an unresolved method";
  return method ? method->where : none;
}

void Invoke(ClassData* cls, jobject target, std::string_view name, std::string_view signature,
            const CallArg* args, std::size_t count, JavaKind result, CallResult& out) {
  if (!cls) throw JavaException("call of " + std::string(name) + " on an empty class handle");
  // A null target is what selects the static table. With `logMissing` true a missing method
  // throws, so `m` is not null below.
  const MethodInfo* m = Lookup(cls, target == nullptr, name, signature, true);
  InvokeMethod(cls, m, target, args, count, result, out, false);
}

// Shared by Invoke and JMethod. All checks run before any local reference is made, and `out`
// receives only the member that fits the result. Text arguments become Java strings here; other
// arguments are passed on as they are.
void InvokeMethod(ClassData* cls, const MethodInfo* method, jobject target, const CallArg* args,
                  std::size_t count, JavaKind result, CallResult& out, bool callerReports) {
  if (!method) throw JavaException("call of an unresolved method");
  const MethodInfo& m = *method;
  const bool isStatic = m.isStatic;
  if (!isStatic && !target) ThrowNullTarget(m.where);
  CheckArgs(m, args, count, result);
  JNIEnv* env = JavaVM::Env();
#ifndef NDEBUG
  // A target of another class would be undefined behaviour in the VM; checked builds say so.
  if (!isStatic && !env->IsInstanceOf(target, cls->cls))
    throw JavaException(m.where + ": the target is not a " + cls->name);
#endif

  // Up to 16 arguments stay on the stack; only longer lists allocate.
  jvalue values[16];
  std::vector<jvalue> many;
  jvalue* v = values;
  if (count > 16) {
    many.resize(count);
    v = many.data();
  }
  // Every local reference of the call (converted texts, the result) is deleted when it ends.
  // Deleting them one by one is much cheaper than a local frame; a frame is needed only when a
  // call could make more than the sixteen local references JNI guarantees.
  CallLocals locals(env);
  // With a frame present, Keep records nothing and the frame frees the references, so none is
  // deleted twice.
  std::optional<LocalFrame> frame;
  // The extra 1 is the result. 15 arguments and a result make 16 references, which CallLocals can
  // just hold; 16 arguments make 17 and get a frame with room for 20.
  if (count + 1 > CallLocals::kCapacity) frame.emplace(env, static_cast<jint>(count + 4));
  for (std::size_t i = 0; i < count; ++i)
    v[i] = args[i].kind == JavaKind::String ? jvalue{.l = locals.Keep(NewJavaString(env, args[i].text), !frame)}
                                            : args[i].value;

  jclass c = cls->cls;
  jobject objectResult = nullptr;
  // The method's own result code picks the JNI function, not the requested kind; CheckArgs has
  // made sure the two agree.
  switch (m.result) {
    case 'V':
      isStatic ? env->CallStaticVoidMethodA(c, m.id, v) : env->CallVoidMethodA(target, m.id, v);
      break;
    case 'Z':
      out.value.z = isStatic ? env->CallStaticBooleanMethodA(c, m.id, v) : env->CallBooleanMethodA(target, m.id, v);
      break;
    case 'I':
      out.value.i = isStatic ? env->CallStaticIntMethodA(c, m.id, v) : env->CallIntMethodA(target, m.id, v);
      break;
    case 'J':
      out.value.j = isStatic ? env->CallStaticLongMethodA(c, m.id, v) : env->CallLongMethodA(target, m.id, v);
      break;
    case 'F':
      out.value.f = isStatic ? env->CallStaticFloatMethodA(c, m.id, v) : env->CallFloatMethodA(target, m.id, v);
      break;
    case 'D':
      out.value.d = isStatic ? env->CallStaticDoubleMethodA(c, m.id, v) : env->CallDoubleMethodA(target, m.id, v);
      break;
    default:  // reference results ('T', 'O', 'L'); ResultFits already refused primitives
      objectResult = isStatic ? env->CallStaticObjectMethodA(c, m.id, v) : env->CallObjectMethodA(target, m.id, v);
      // Handed over before the exception check, so the reference is also released when a throw
      // follows.
      locals.Keep(objectResult, !frame);
      break;
  }
  // Must come before the result is used: after a Java exception the returned value means nothing,
  // and the conversions below make further JNI calls.
  if (env->ExceptionCheck()) {
    if (callerReports) ThrowPendingJavaExceptionUnlogged(env);
    ThrowPendingJavaException(env, m.where);
  }
  if (result == JavaKind::String) {
    // A method declared to return Object or CharSequence may give something else, and treating
    // that as a jstring would be undefined. Code 'T' needs no test, as its signature already
    // promises a String.
    if (objectResult && m.result == 'O' && !env->IsInstanceOf(objectResult, g_jdk.stringClass))
      throw JavaException(m.where + ": the result is not a String");
    out.text = JavaStringToUtf8(env, static_cast<jstring>(objectResult));
  } else if (result == JavaKind::Object && objectResult) {
    // The local reference goes away when this function ends, so the caller gets a global one and
    // has to release it. A null result leaves out.object untouched.
    out.object = env->NewGlobalRef(objectResult);
  }
}

// Returns a new global reference that the caller owns. Texts and the new object live in a local
// frame, which also frees them when something throws.
jobject Construct(ClassData* cls, std::string_view signature, const CallArg* args, std::size_t count) {
  if (!cls) throw JavaException("construction on an empty class handle");
  const MethodInfo& m = *Lookup(cls, false, "<init>", signature, true);
  // To JNI a constructor is an instance method named "<init>" that returns void, so a signature
  // ending in anything but 'V' is refused.
  CheckArgs(m, args, count, JavaKind::Void);
  JNIEnv* env = JavaVM::Env();
  // One element more than needed, so data() points at real storage even without arguments.
  std::vector<jvalue> v(count + 1);
  LocalFrame frame(env, static_cast<jint>(count + 4));
  for (std::size_t i = 0; i < count; ++i)
    v[i] = args[i].kind == JavaKind::String ? jvalue{.l = NewJavaString(env, args[i].text)} : args[i].value;
  jobject made = env->NewObjectA(cls->cls, m.id, v.data());
  if (env->ExceptionCheck() || !made) ThrowPendingJavaException(env, m.where);
  return env->NewGlobalRef(made);
}

// Finds the record by walking all registered classes, so the cost grows with their number;
// JObject::RuntimeClass keeps the answer to avoid repeating it. The lock covers both search and
// registration, which keeps one record per class when two threads meet the same new class.
ClassData* ClassOf(jobject object) {
  JNIEnv* env = JavaVM::Env();
  jclass local = env->GetObjectClass(object);
  ClassRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  for (ClassData* data : registry.all) {
    // Two references to one class can have different values, so they are compared through JNI and
    // not with ==.
    if (env->IsSameObject(data->cls, local)) {
      env->DeleteLocalRef(local);
      return data;
    }
  }
  std::string name = ClassNameOf(env, local);
  // Two loaders may define classes of one name: only the first owns the name.
  const bool nameFree = registry.byName.find(name) == registry.byName.end();
  ClassData* data = Register(env, local, std::move(name), nameFree);
  env->DeleteLocalRef(local);
  return data;
}

void ThrowNullTarget(std::string_view name) {
  throw JavaException("call of " + std::string(name) + " on a null Java object");
}

CallArg MakeArg(const JObject& v) { return MakeArg(v.Get()); }

}  // namespace detail

// --- JClass ----------------------------------------------------------------------------------

namespace {

JClass FindClass(std::string_view name, bool logMissing) {
  const std::string dotted = detail::DottedName(name);
  detail::ClassRegistry& registry = detail::Registry();
  {
    std::lock_guard lock(registry.mutex);
    auto found = registry.byName.find(dotted);
    if (found != registry.byName.end()) return JClass(found->second);
  }
  JNIEnv* env = JavaVM::Env();
  const detail::Jdk& jdk = detail::JdkCache();
  // Frees the name, the class and any exception object on every way out; Register makes its own
  // global reference before that.
  LocalFrame frame(env, 8);
  jstring javaName = NewJavaString(env, dotted);
  // Uses Class.forName with the stored loader because what env->FindClass can see depends on the
  // calling thread's Java frames, and a natively attached thread may miss application classes.
  // JNI_TRUE runs the static initialisers now, while the registry is unlocked, so they may look up
  // classes themselves.
  auto cls = static_cast<jclass>(
      env->CallStaticObjectMethod(jdk.classClass, jdk.classForName, javaName, JNI_TRUE, jdk.classLoader));
  if (env->ExceptionCheck() || !cls) {
    if (logMissing) detail::ThrowPendingJavaException(env, "JClass::Find(" + dotted + ")");
    env->ExceptionClear();
    // The failure is not remembered; a later call searches again.
    return JClass();
  }
  std::lock_guard lock(registry.mutex);
  auto found = registry.byName.find(dotted);
  if (found != registry.byName.end()) return JClass(found->second);  // another thread was first
  return JClass(detail::Register(env, cls, dotted, true));
}

}  // namespace

JClass JClass::Find(std::string_view name) { return FindClass(name, true); }

JClass JClass::TryFind(std::string_view name) { return FindClass(name, false); }

jclass JClass::Get() const { return data_ ? data_->cls : nullptr; }

const std::string& JClass::Name() const {
  // Static, so the returned reference stays valid for an empty handle too.
  static const std::string empty;
  return data_ ? data_->name : empty;
}

detail::ClassData* JClass::Data() const { return data_; }

// --- JObject ---------------------------------------------------------------------------------

JObject JObject::FromLocal(JNIEnv* env, jobject local) {
  if (!local) return {};
  // The global reference is made before the local one is deleted, so the object is never without a
  // reference in between. The caller must not use `local` afterwards.
  JObject result = AdoptGlobal(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return result;
}

// Unlike FromLocal, leaves `ref` with the caller, who still has to release it.
JObject JObject::FromRef(jobject ref) {
  if (!ref) return {};
  return AdoptGlobal(JavaVM::Env()->NewGlobalRef(ref));
}

// Takes over the reference without making another; the result deletes it, so the caller must not.
JObject JObject::AdoptGlobal(jobject global) noexcept {
  JObject result;
  result.ref_ = global;
  return result;
}

JObject::~JObject() { Reset(); }

// Relaxed order is enough because no other thread may use either object during a move. Clearing
// `other` keeps its destructor from deleting the reference that moved here.
JObject::JObject(JObject&& other) noexcept
    : ref_(other.ref_), class_(other.class_.load(std::memory_order_relaxed)) {
  other.ref_ = nullptr;
  other.class_.store(nullptr, std::memory_order_relaxed);
}

JObject& JObject::operator=(JObject&& other) noexcept {
  // Without this test a self-move would release the reference and then keep the emptied value.
  if (this != &other) {
    Reset();
    ref_ = other.ref_;
    class_.store(other.class_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    other.ref_ = nullptr;
    other.class_.store(nullptr, std::memory_order_relaxed);
  }
  return *this;
}

void JObject::Reset() noexcept {
  if (!ref_) return;
  // After Shutdown the reference died with the VM; there is nothing left to release.
  if (JavaVM::IsRunning()) {
    // Reset is noexcept and runs in the destructor, so an exception from Env() that escaped would
    // terminate the process.
    try {
      JavaVM::Env()->DeleteGlobalRef(ref_);
    } catch (...) {
    }
  }
  ref_ = nullptr;
  class_.store(nullptr, std::memory_order_relaxed);
}

JObject JObject::Clone() const {
  JObject copy = FromRef(ref_);
  // The copy refers to the same object, so a class already found holds for it too and saves the
  // registry search. An empty object gives an empty copy.
  copy.class_.store(class_.load(std::memory_order_relaxed), std::memory_order_relaxed);
  return copy;
}

// Needs a non-empty object. Two threads may both find the cache empty and search, which is
// harmless because ClassOf gives both the same record. Release and acquire make the record's
// contents visible along with the pointer.
detail::ClassData* JObject::RuntimeClass() const {
  detail::ClassData* cls = class_.load(std::memory_order_acquire);
  if (!cls) {
    cls = detail::ClassOf(ref_);
    class_.store(cls, std::memory_order_release);
  }
  return cls;
}

bool JObject::IsSameObject(const JObject& other) const {
  // Two empty objects count as the same; an empty and a non-empty one do not.
  if (!ref_ || !other.ref_) return ref_ == other.ref_;
  return JavaVM::Env()->IsSameObject(ref_, other.ref_) == JNI_TRUE;
}

bool JObject::IsInstanceOf(const JClass& cls) const {
  // JNI itself treats null as an instance of every class, so an empty object has to be answered
  // here.
  if (!ref_ || !cls) return false;
  return JavaVM::Env()->IsInstanceOf(ref_, cls.Get()) == JNI_TRUE;
}

}  // namespace engine
