# Every third-party library the project links, found once for all targets.
# The Debian packages that provide them are installed by scripts/setup.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED CONFIG)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(pugixml REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(fmt REQUIRED CONFIG)
find_package(spdlog REQUIRED CONFIG)
find_package(CLI11 REQUIRED CONFIG)
find_package(SDL2 2.26 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# libzip reads the assets out of one archive (an application package is one).
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET GLOBAL libzip)

# Bullet: its CMake config file carries a relative include path, so go through pkg-config.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Recast/Detour ship neither a .pc nor a CMake config.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(recastnav INTERFACE)
target_include_directories(recastnav SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recastnav INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

# The JDK: Debian has no default-java link unless default-jdk is installed, so derive
# JAVA_HOME from the javac on PATH (following the alternatives links).
if(NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  find_program(JAVAC_EXE javac REQUIRED)
  file(REAL_PATH "${JAVAC_EXE}" _javac_real)
  cmake_path(GET _javac_real PARENT_PATH _jdk_bin)
  cmake_path(GET _jdk_bin PARENT_PATH JAVA_HOME)
endif()
find_package(Java 17 REQUIRED COMPONENTS Development)
# A cross build compiles the Java side with the host's JDK and takes jni.h and libjvm from the
# target's (ARENA_TARGET_JAVA_HOME, set by the toolchain file).
if(CMAKE_CROSSCOMPILING AND ARENA_TARGET_JAVA_HOME)
  set(JAVA_HOME ${ARENA_TARGET_JAVA_HOME})
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
include(UseJava)

if(ARENA_BUILD_TESTS)
  find_package(GTest REQUIRED CONFIG)
endif()
if(ARENA_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED CONFIG)
endif()
