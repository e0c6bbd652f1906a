package com.palvo.engine;

import java.lang.ref.PhantomReference;
import java.lang.ref.ReferenceQueue;
import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.util.Collections;
import java.util.HashSet;
import java.util.Set;

/**
 * Forwards every interface method of a {@link Proxy} to a native implementation, named by a
 * handle into the engine's registry (never a raw pointer). Object's own methods are answered
 * here with identity semantics, so that proxies behave in sets and maps. When the handler has
 * been garbage collected, a daemon thread tells the native side to let its implementation go.
 */
public final class NativeInvocationHandler implements InvocationHandler {
  private static final Object[] NO_ARGUMENTS = new Object[0];

  private static final ReferenceQueue<NativeInvocationHandler> collected = new ReferenceQueue<>();
  // Keeps each release record reachable until the collector has queued it.
  private static final Set<Release> pending = Collections.synchronizedSet(new HashSet<>());
  private static Thread releaser;

  private final long handle;
  private final Class<?> iface;

  private NativeInvocationHandler(Class<?> iface, long handle) {
    this.iface = iface;
    this.handle = handle;
  }

  /** Makes a proxy implementing {@code iface} whose calls go to the native {@code handle}. */
  public static Object create(Class<?> iface, long handle) {
    NativeInvocationHandler handler = new NativeInvocationHandler(iface, handle);
    Object proxy =
        Proxy.newProxyInstance(iface.getClassLoader(), new Class<?>[] {iface}, handler);
    pending.add(new Release(handler, handle));
    startReleaser();
    return proxy;
  }

  @Override
  public Object invoke(Object proxy, Method method, Object[] args) {
    if (method.getDeclaringClass() == Object.class) {
      return objectMethod(proxy, method.getName(), args);
    }
    Object result = nativeInvoke(handle, method.getName(), args == null ? NO_ARGUMENTS : args);
    return adapt(result, method.getReturnType());
  }

  private Object objectMethod(Object proxy, String name, Object[] args) {
    switch (name) {
      case "equals":
        return proxy == args[0];
      case "hashCode":
        return System.identityHashCode(proxy);
      default:
        return iface.getName() + "@native#" + (handle & 0xFFFFFFFFL);
    }
  }

  // Fits a native result to the declared return type: null becomes false or 0 for primitive
  // types (a null there would be a NullPointerException in the caller), numbers are widened or
  // narrowed to the declared kind.
  private static Object adapt(Object result, Class<?> type) {
    if (type == void.class) return null;
    if (!type.isPrimitive()) return result;
    if (type == boolean.class) return result instanceof Boolean ? result : Boolean.FALSE;
    if (type == char.class) return result instanceof Character ? result : Character.valueOf('\0');
    Number n = result instanceof Number ? (Number) result : Integer.valueOf(0);
    if (type == int.class) return n.intValue();
    if (type == long.class) return n.longValue();
    if (type == float.class) return n.floatValue();
    if (type == double.class) return n.doubleValue();
    if (type == short.class) return n.shortValue();
    return n.byteValue();
  }

  private static synchronized void startReleaser() {
    if (releaser != null) return;
    releaser = new Thread(NativeInvocationHandler::releaseCollected, "native-proxy-releaser");
    releaser.setDaemon(true);
    releaser.start();
  }

  private static void releaseCollected() {
    while (true) {
      try {
        Release release = (Release) collected.remove();
        pending.remove(release);
        nativeRelease(release.handle);
      } catch (InterruptedException stop) {
        return;
      }
    }
  }

  private static final class Release extends PhantomReference<NativeInvocationHandler> {
    final long handle;

    Release(NativeInvocationHandler handler, long handle) {
      super(handler, collected);
      this.handle = handle;
    }
  }

  // An instance method, so that this handler stays reachable while the native side runs.
  private native Object nativeInvoke(long handle, String method, Object[] args);

  private static native void nativeRelease(long handle);
}
