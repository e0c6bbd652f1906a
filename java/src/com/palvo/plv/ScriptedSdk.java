package com.palvo.plv;

import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.Map;
import java.util.TreeMap;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ScheduledThreadPoolExecutor;
import java.util.concurrent.TimeUnit;

/**
 * The script and the record of the reference SDK behind {@link PLVProxyJava}.
 *
 * <p>Settings (all text): {@code channel} (what getChannel answers, default "default"),
 * {@code init} ("success" or "fail"), {@code reward} ("true"/"false": isReward of onReward),
 * {@code rewardShowFail} and {@code interShowFail} (a code: onShowFail with that code instead of
 * showing; empty: show), {@code ready} (readiness answers, default "true"; {@code ready.reward},
 * {@code ready.interstitial}, {@code ready.banner}, {@code ready.video}, {@code ready.native}
 * override it per kind), {@code online.KEY} (online parameter values), {@code userSource}
 * ("true,organic" or "false,facebook,summer": organic flag, source, campaign name),
 * {@code switch.KEY} (a function switch: "true"/"false", default false), {@code common} (code of
 * the common callback sent after a successful init, default 990001; "none": no call),
 * {@code commonMsg}, {@code delayMs} (delay of every answer, default 10).
 *
 * <p>Settings come from {@link #configure}, from system properties "plv.KEY" and from the
 * environment variable PLV_SCRIPT ("KEY=VALUE;KEY=VALUE"), read at start and at {@link #reset}.
 *
 * <p>Answers run on the SDK's own thread ("plv-sdk"), one after another, after the delay. Every
 * call the SDK receives is recorded as "method(arg1,arg2)".
 */
public final class ScriptedSdk {
  private ScriptedSdk() {}

  private static final Map<String, String> settings = new ConcurrentHashMap<>();
  private static final Map<String, Object> listeners = new ConcurrentHashMap<>();
  private static final ArrayList<String> calls = new ArrayList<>();
  private static final ArrayList<String> errors = new ArrayList<>();
  private static final Object idle = new Object();
  private static int outstanding; // guarded by idle

  private static final ScheduledThreadPoolExecutor answers =
      new ScheduledThreadPoolExecutor(
          1,
          task -> {
            Thread thread = new Thread(task, "plv-sdk");
            thread.setDaemon(true);
            return thread;
          });

  static {
    reset();
  }

  // --- script -------------------------------------------------------------------------------

  /** Sets one setting; the command line's "--java KEY=VALUE" ends here. */
  public static void configure(String key, String value) {
    if (value == null) settings.remove(key);
    else settings.put(key, value);
  }

  /** "KEY=VALUE" in one text. */
  public static void configure(String keyValue) {
    int equals = keyValue.indexOf('=');
    if (equals <= 0) throw new IllegalArgumentException("expected KEY=VALUE: " + keyValue);
    configure(keyValue.substring(0, equals), keyValue.substring(equals + 1));
  }

  /**
   * Why "KEY=VALUE" is not a setting this script knows, in one line, or null when it is one: an
   * unknown key, or a value of the wrong kind (a flag that is neither "true" nor "false", a code
   * that is not a number).
   */
  public static String check(String keyValue) {
    int equals = keyValue.indexOf('=');
    if (equals <= 0) return "expected KEY=VALUE: " + keyValue;
    String key = keyValue.substring(0, equals);
    String value = keyValue.substring(equals + 1).trim();
    switch (key) {
      case "channel":
      case "commonMsg":
        return null;
      case "init":
        return value.equals("success") || value.equals("fail")
            ? null
            : "init must be \"success\" or \"fail\", not \"" + value + "\"";
      case "reward":
      case "ready":
      case "ready.reward":
      case "ready.interstitial":
      case "ready.banner":
      case "ready.video":
      case "ready.native":
        return isFlag(value) ? null : key + " must be \"true\" or \"false\", not \"" + value + "\"";
      case "rewardShowFail":
      case "interShowFail":
        return value.isEmpty() || isInt(value) ? null : key + " must be a code (a number) or empty";
      case "common":
        return value.equals("none") || isInt(value) ? null : "common must be a code or \"none\"";
      case "delayMs":
        return isInt(value) && Integer.parseInt(value) >= 0 ? null : "delayMs must be a number of 0 or more";
      case "userSource":
        {
          String[] parts = value.split(",", -1);
          return (parts.length == 2 || parts.length == 3) && isFlag(parts[0])
              ? null
              : "userSource must be \"true|false,SOURCE[,CAMPAIGN]\"";
        }
      default:
        if (key.startsWith("online.") && key.length() > 7) return null;
        if (key.startsWith("switch.") && key.length() > 7)
          return isFlag(value) ? null : key + " must be \"true\" or \"false\", not \"" + value + "\"";
        return "unknown setting \"" + key + "\"";
    }
  }

  private static boolean isFlag(String value) {
    return value.equals("true") || value.equals("false");
  }

  private static boolean isInt(String value) {
    try {
      Integer.parseInt(value);
      return true;
    } catch (NumberFormatException e) {
      return false;
    }
  }

  public static void set(String key, String value) {
    configure(key, value);
  }

  public static String get(String key) {
    return settings.get(key);
  }

  /** Defaults, then system properties and PLV_SCRIPT; forgets calls, errors and listeners. */
  public static void reset() {
    settings.clear();
    settings.put("channel", "default");
    settings.put("init", "success");
    settings.put("reward", "true");
    settings.put("ready", "true");
    settings.put("userSource", "true,organic");
    settings.put("common", "990001");
    settings.put("commonMsg", "online parameters ready");
    settings.put("delayMs", "10");
    for (String name : System.getProperties().stringPropertyNames()) {
      if (name.startsWith("plv.")) configure(name.substring(4), System.getProperty(name));
    }
    String script = System.getenv("PLV_SCRIPT");
    if (script != null) {
      for (String part : script.split(";")) {
        if (!part.isEmpty()) configure(part);
      }
    }
    listeners.clear();
    clear();
  }

  // --- record -------------------------------------------------------------------------------

  /** Every call received since the last clear, as "method(arg1,arg2)". */
  public static String[] calls() {
    synchronized (calls) {
      return calls.toArray(new String[0]);
    }
  }

  /** The recorded calls of one method name, in order. */
  public static String[] callsOf(String method) {
    ArrayList<String> matching = new ArrayList<>();
    for (String line : calls()) {
      if (line.startsWith(method + "(")) matching.add(line);
    }
    return matching.toArray(new String[0]);
  }

  /** Exceptions thrown by listeners while the SDK answered, as "method: exception". */
  public static String[] errors() {
    synchronized (errors) {
      return errors.toArray(new String[0]);
    }
  }

  public static void clear() {
    synchronized (calls) {
      calls.clear();
    }
    synchronized (errors) {
      errors.clear();
    }
  }

  static void record(String method, Object... args) {
    StringBuilder line = new StringBuilder(method).append('(');
    for (int i = 0; i < args.length; i++) {
      if (i > 0) line.append(',');
      line.append(describe(args[i]));
    }
    line.append(')');
    synchronized (calls) {
      calls.add(line.toString());
    }
  }

  // Listeners by the name of their interface, maps in key order, everything else as text.
  private static String describe(Object arg) {
    if (arg == null) return "null";
    if (arg instanceof Map) return new TreeMap<>((Map<?, ?>) arg).toString();
    if (arg instanceof String || arg instanceof Number || arg instanceof Boolean) return arg.toString();
    Class<?>[] interfaces = arg.getClass().getInterfaces();
    return interfaces.length > 0 ? interfaces[0].getSimpleName() : arg.getClass().getSimpleName();
  }

  // --- listeners and answers ----------------------------------------------------------------

  /**
   * Listener names: "init", "banner", "interstitial", "reward", "video", "common",
   * "userSource", "userSourceWithType", "switch". Null when none was handed over.
   */
  public static Object listener(String name) {
    return listeners.get(name);
  }

  static void keep(String name, Object listener) {
    if (listener == null) listeners.remove(name);
    else listeners.put(name, listener);
  }

  /** Calls {@code method} of a kept listener on the SDK's thread after the delay. */
  public static void fire(String listener, String method, Object... args) {
    later(() -> fireNow(listener, method, args));
  }

  /** Calls {@code method} of a kept listener at once on the calling thread. */
  public static void fireNow(String listener, String method, Object... args) {
    Object target = listeners.get(listener);
    if (target == null) throw new IllegalStateException("no listener " + listener);
    Method m = find(target, method, args.length);
    try {
      m.invoke(target, args);
    } catch (ReflectiveOperationException e) {
      Throwable cause = e.getCause() != null ? e.getCause() : e;
      synchronized (errors) {
        errors.add(method + ": " + cause);
      }
    }
  }

  /**
   * {@link #fire} with the arguments as one comma-separated text, each converted to the
   * parameter type of {@code method} (int, long, boolean, float, double or String), e.g.
   * fireWith("switch", "onFunctionSwitchResult", "Function_IA,true"). Handy from native code.
   */
  public static void fireWith(String listener, String method, String args) {
    Object[] converted = convert(listener, method, args);
    later(() -> fireNow(listener, method, converted));
  }

  /** {@link #fireWith} at once on the calling thread. */
  public static void fireNowWith(String listener, String method, String args) {
    fireNow(listener, method, convert(listener, method, args));
  }

  private static Object[] convert(String listener, String method, String args) {
    Object target = listeners.get(listener);
    if (target == null) throw new IllegalStateException("no listener " + listener);
    String[] parts = args.isEmpty() ? new String[0] : args.split(",", -1);
    Class<?>[] types = find(target, method, parts.length).getParameterTypes();
    Object[] converted = new Object[parts.length];
    for (int i = 0; i < parts.length; i++) {
      String p = parts[i];
      Class<?> t = types[i];
      if (t == int.class) converted[i] = Integer.parseInt(p.trim());
      else if (t == long.class) converted[i] = Long.parseLong(p.trim());
      else if (t == boolean.class) converted[i] = Boolean.parseBoolean(p.trim());
      else if (t == float.class) converted[i] = Float.parseFloat(p.trim());
      else if (t == double.class) converted[i] = Double.parseDouble(p.trim());
      else converted[i] = p;
    }
    return converted;
  }

  public static void pause() {
    fire("init", "onPause");
  }

  public static void resume() {
    fire("init", "onResume");
  }

  /**
   * {@code threads} threads call {@code method(int seq, String thread)} of a kept listener
   * {@code perThread} times each at once (seq 0..perThread-1, thread "0".."threads-1"), e.g.
   * storm("common", "onCall", 8, 1000). Returns at once; {@link #awaitIdle} waits for the end.
   */
  public static void storm(String listener, String method, int threads, int perThread) {
    Object target = listeners.get(listener);
    if (target == null) throw new IllegalStateException("no listener " + listener);
    Method m = find(target, method, 2);
    for (int t = 0; t < threads; t++) {
      final String name = Integer.toString(t);
      begin();
      Thread thread =
          new Thread(
              () -> {
                try {
                  for (int seq = 0; seq < perThread; seq++) m.invoke(target, seq, name);
                } catch (ReflectiveOperationException e) {
                  synchronized (errors) {
                    errors.add(method + ": " + (e.getCause() != null ? e.getCause() : e));
                  }
                } finally {
                  end();
                }
              },
              "plv-storm-" + t);
      thread.setDaemon(true);
      thread.start();
    }
  }

  /** Waits until every scheduled answer and storm has finished; false on timeout. */
  public static boolean awaitIdle(long timeoutMs) throws InterruptedException {
    long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(timeoutMs);
    synchronized (idle) {
      while (outstanding > 0) {
        long left = deadline - System.nanoTime();
        if (left <= 0) return false;
        TimeUnit.NANOSECONDS.timedWait(idle, left);
      }
    }
    return true;
  }

  private static Method find(Object target, String method, int arity) {
    Class<?> type = target.getClass();
    for (Class<?> iface : type.getInterfaces()) {
      for (Method m : iface.getMethods()) {
        if (m.getName().equals(method) && m.getParameterCount() == arity) return m;
      }
    }
    for (Method m : type.getMethods()) {
      if (m.getName().equals(method) && m.getParameterCount() == arity) return m;
    }
    throw new IllegalArgumentException("no method " + method + " with " + arity + " arguments");
  }

  private static void begin() {
    synchronized (idle) {
      outstanding++;
    }
  }

  private static void end() {
    synchronized (idle) {
      outstanding--;
      idle.notifyAll();
    }
  }

  /** Runs {@code answer} on the SDK's thread after the configured delay. */
  static void later(Runnable answer) {
    begin();
    answers.schedule(
        () -> {
          try {
            answer.run();
          } catch (RuntimeException e) {
            synchronized (errors) {
              errors.add("answer: " + e);
            }
          } finally {
            end();
          }
        },
        delayMs(),
        TimeUnit.MILLISECONDS);
  }

  // --- typed settings -----------------------------------------------------------------------

  static long delayMs() {
    try {
      return Math.max(0, Long.parseLong(settings.getOrDefault("delayMs", "10").trim()));
    } catch (NumberFormatException e) {
      return 10;
    }
  }

  static boolean flag(String key, boolean fallback) {
    String value = settings.get(key);
    if (value == null) return fallback;
    return value.trim().equalsIgnoreCase("true");
  }

  static String text(String key, String fallback) {
    return settings.getOrDefault(key, fallback);
  }

  /** The code of a "...ShowFail" setting, or null when showing should succeed. */
  static Integer failCode(String key) {
    String value = settings.get(key);
    if (value == null || value.trim().isEmpty()) return null;
    try {
      return Integer.parseInt(value.trim());
    } catch (NumberFormatException e) {
      return 57;
    }
  }

  static boolean ready(String kind) {
    String specific = settings.get("ready." + kind);
    return specific != null ? specific.trim().equalsIgnoreCase("true") : flag("ready", true);
  }
}
