# Small helpers so that every folder declares its targets the same way.

# arena_library(NAME SOURCES... [DEPS ...]): one library per source folder.
# Headers are included by their path from the project root ("engine/core/GameObject.h").
function(arena_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# arena_test(NAME SOURCES... DEPS ... [ENV ...]): a GoogleTest executable registered with CTest.
function(arena_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;ENV;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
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
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
