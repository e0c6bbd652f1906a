# Small helpers so that every folder declares its targets the same way.

# Include roots. Headers are included by their path from the project root
# ("engine/core/GameObject.h"), but no target sees the root itself: each library gets an include
# root of its own in the build tree, build/include/<target>/, holding links to the folders (or
# single headers) it owns only, e.g. build/include/engine_core/engine/core -> engine/core. The
# root is a public include path, so a target sees its own headers and those of the libraries it
# links, directly or through them, and nothing else: a header of a folder it does not depend on
# is not found, and the wrong include fails the build instead of slipping through.
set(ARENA_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# arena_include_root(TARGET [FOLDERS ...] [HEADERS ...]): makes TARGET's root and exports it.
# FOLDERS and HEADERS are paths from the project root; HEADERS is for a folder that two targets
# share. The root is made anew on every configure, so a folder that changes owner leaves no
# stale link behind (removing a link never touches what it points to).
function(arena_include_root name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;HEADERS" ${ARGN})
  set(root ${ARENA_INCLUDE_ROOTS}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(path IN LISTS ARG_FOLDERS ARG_HEADERS)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${path})
      message(FATAL_ERROR "${name}: ${path} does not exist")
    endif()
    cmake_path(GET path PARENT_PATH parent)
    file(MAKE_DIRECTORY ${root}/${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${root})
  else()
    target_include_directories(${name} PUBLIC ${root})
  endif()
endfunction()

# The folder of the calling CMakeLists.txt, from the project root.
function(_arena_this_folder out)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# arena_library(NAME SOURCES ... [DEPS ...] [PRIVATE_DEPS ...] [FOLDERS ...] [HEADERS ...]): one
# library per source folder. It owns the calling folder unless FOLDERS or HEADERS say otherwise.
# DEPS are public (the libraries whose headers this one includes); PRIVATE_DEPS stay behind it.
function(arena_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS;FOLDERS;HEADERS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  if(NOT ARG_FOLDERS AND NOT ARG_HEADERS)
    _arena_this_folder(ARG_FOLDERS)
  endif()
  arena_include_root(${name} FOLDERS ${ARG_FOLDERS} HEADERS ${ARG_HEADERS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# arena_headers(NAME [DEPS ...] [FOLDERS ...]): a header-only folder, as an interface library
# that dependents link like any other. It owns the calling folder unless FOLDERS says otherwise.
function(arena_headers name)
  cmake_parse_arguments(ARG "" "" "DEPS;FOLDERS" ${ARGN})
  add_library(${name} INTERFACE)
  if(NOT ARG_FOLDERS)
    _arena_this_folder(ARG_FOLDERS)
  endif()
  arena_include_root(${name} FOLDERS ${ARG_FOLDERS})
  target_link_libraries(${name} INTERFACE ${ARG_DEPS})
endfunction()

# The tests' own headers ("tests/game/battle/BattleWorld.h") come from one root holding tests/
# alone: arena_test and arena_benchmark link it, and so does any other test executable that
# includes a test header. What a test needs of the libraries it gets by linking them, as any
# other target.
add_library(arena_test_headers INTERFACE)
arena_include_root(arena_test_headers FOLDERS tests)

# For tests that play whole game sessions (tests/ui/support/GameSession): under AddressSanitizer,
# LeakSanitizer's exit-time scan crashes on a thread's dynamic TLS block ("Tracer caught signal
# 11" after the tests passed), so they run without leak checking; every other check still runs.
set(ARENA_GAME_SESSION_TEST_ENV "ASAN_OPTIONS=detect_leaks=0")

# arena_test(NAME SOURCES... DEPS ... [ENV ...]): a GoogleTest executable registered with CTest.
function(arena_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;ENV;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} arena_test_headers GTest::gtest_main GTest::gmock)
  # Each label gets a build target of its own (e.g. `tsan_tests`), so CI can build just those.
  foreach(label IN LISTS ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY ARENA_LABEL_TARGETS_${label} ${name})
    set_property(GLOBAL APPEND PROPERTY ARENA_LABELS ${label})
  endforeach()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS)
  # The properties are set by a script CTest runs after the discovered tests are defined:
  # gtest_discover_tests(PROPERTIES) would pass only the first entry of each list (the
  # environment, the labels) and read the others as property names.
  set(test_env "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ARENA_ASSETS=${PROJECT_SOURCE_DIR}/assets;${ARG_ENV}")
  set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(GENERATE OUTPUT ${properties_file} CONTENT
"if(${name}_TESTS)
  set_tests_properties(\${${name}_TESTS} PROPERTIES
    ENVIRONMENT [==[${test_env}]==]
    TIMEOUT ${ARG_TIMEOUT}
    LABELS [==[${ARG_LABELS}]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()

# arena_benchmark(NAME SOURCES... DEPS ...): a Google Benchmark executable (not a CTest test).
function(arena_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} arena_test_headers benchmark::benchmark)
endfunction()
