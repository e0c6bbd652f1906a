// Sanitizer settings that every test binary with an embedded JVM needs, built in so that they
// hold however the binary is run (CTest's ENV entries as well as by hand). Without a sanitizer
// these functions are never called.
//  - AddressSanitizer: HotSpot leaks by design, so LeakSanitizer is off. HotSpot's SIGSEGV
//    handler is installed after ASan's and takes precedence, which is what it needs.
//  - ThreadSanitizer: libjvm is not instrumented, so its synchronisation is invisible; everything
//    inside it and the JDK's own native libraries is suppressed (the same list as
//    tests/tsan.supp).

extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "detect_leaks=0";
}

extern "C" __attribute__((used, visibility("default"))) const char* __tsan_default_suppressions() {
  return "called_from_lib:libjvm.so\n"
         "race:libjvm.so\n"
         "called_from_lib:libjimage.so\n"
         "race:libjimage.so\n"
         "called_from_lib:libjava.so\n"
         "race:libjava.so\n"
         "called_from_lib:jvm/*/libzip.so\n"
         "race:jvm/*/libzip.so\n";
}
