# Cross build for 64-bit ARM Linux (the phone's processor) with Debian's cross toolchain
# (crossbuild-essential-arm64). The arm64 libraries come from a sysroot of unpacked Debian
# packages that scripts/arm64-setup.sh makes in the user's cache (or where ARENA_ARM64_SYSROOT
# says). Executables run under qemu-user with that sysroot as their library root, which is
# how CTest runs the tests (and test discovery) on an x86 machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(DEFINED ENV{ARENA_ARM64_SYSROOT})
  set(ARENA_ARM64_SYSROOT $ENV{ARENA_ARM64_SYSROOT})
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(ARENA_ARM64_SYSROOT "$ENV{XDG_CACHE_HOME}/capture-arena/arm64-sysroot")
else()
  set(ARENA_ARM64_SYSROOT "$ENV{HOME}/.cache/capture-arena/arm64-sysroot")
endif()
if(NOT EXISTS "${ARENA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")
  message(FATAL_ERROR "no arm64 sysroot at ${ARENA_ARM64_SYSROOT}: run scripts/arm64-setup.sh")
endif()
set(CMAKE_SYSROOT "${ARENA_ARM64_SYSROOT}")

# Libraries, headers and package configs from the sysroot only; programs (javac, pkg-config)
# from the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${ARENA_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${ARENA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${ARENA_ARM64_SYSROOT}/usr/share/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})

# The JNI headers and libjvm of the target's JDK (the Java tools stay the host's).
set(ARENA_TARGET_JAVA_HOME "${ARENA_ARM64_SYSROOT}/usr/lib/jvm/java-17-openjdk-arm64")

# The emulator sees the sysroot as /, so JAVA_HOME is the JDK's path inside it; ARENA_EMULATOR
# tells a test that it runs emulated. ARENA_EMULATOR_ENV also goes to the tests that start an
# arm64 program from a shell, which binfmt_misc hands to the emulator without the emulator
# command (scripts/arm64-setup.sh).
set(ARENA_EMULATOR_ENV "QEMU_LD_PREFIX=${ARENA_ARM64_SYSROOT}" "JAVA_HOME=/usr/lib/jvm/java-17-openjdk-arm64"
    "ARENA_EMULATOR=qemu-user")
find_program(ARENA_QEMU_AARCH64 qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env ${ARENA_EMULATOR_ENV} ${ARENA_QEMU_AARCH64})
# For scripts that run a built program as CTest does (scripts/test-arm64.sh).
set(ARENA_EMULATOR_COMMAND "${CMAKE_CROSSCOMPILING_EMULATOR}" CACHE INTERNAL "")
