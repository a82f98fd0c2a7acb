# Every test program compiles against one precompiled header of GoogleTest and the standard
# library headers tests use most: most of a test file's compile time is spent in those.
set(KORVEL_TEST_PCH_SOURCE ${CMAKE_CURRENT_LIST_DIR}/TestPch.cpp)
function(korvel_test_pch)
  if(TARGET korvel_test_pch)
    return()
  endif()
  add_library(korvel_test_pch OBJECT ${KORVEL_TEST_PCH_SOURCE})
  target_link_libraries(korvel_test_pch PRIVATE GTest::gtest GTest::gmock korvel_warnings)
  target_compile_definitions(korvel_test_pch PRIVATE KORVEL_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
                                                     KORVEL_ASSETS="${KORVEL_ASSET_DIR}")
  target_precompile_headers(
    korvel_test_pch
    PRIVATE
    <gtest/gtest.h>
    <gmock/gmock.h>
    <algorithm>
    <array>
    <chrono>
    <cstdint>
    <filesystem>
    <functional>
    <map>
    <memory>
    <optional>
    <set>
    <sstream>
    <string>
    <string_view>
    <thread>
    <vector>)
endfunction()

# korvel_add_test(NAME SOURCES... LIBS libs... [POSTGRES]): one GoogleTest program; each test
# case runs in its own process through gtest_discover_tests, so singletons start clean. With
# POSTGRES its tests use the run's one PostgreSQL cluster (tests/support/TestPostgres.cpp).
function(korvel_add_test name)
  cmake_parse_arguments(ARG "POSTGRES" "" "SOURCES;LIBS;LABELS" ${ARGN})
  korvel_test_pch()
  add_executable(${name} ${ARG_SOURCES})
  target_precompile_headers(${name} REUSE_FROM korvel_test_pch)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock
                                        korvel_warnings)
  target_compile_definitions(${name} PRIVATE KORVEL_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
                                             KORVEL_ASSETS="${KORVEL_ASSET_DIR}")
  # Tests read the generated assets (KORVEL_ASSETS): build the tree before them.
  if(TARGET korvel_assets)
    add_dependencies(${name} korvel_assets)
  endif()
  set(properties)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(ARG_POSTGRES)
    list(APPEND properties FIXTURES_REQUIRED korvel_postgres ENVIRONMENT
         "KORVEL_TEST_POSTGRES=${KORVEL_TEST_POSTGRES_FILE}")
  endif()
  # A parameterised case is named by its own name (a name generator), never by gtest's print of
  # its parameter: a struct prints as its bytes, heap addresses that change every build.
  if(properties)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  endif()
endfunction()

# Every *_test.cpp in DIR becomes its own test program linked with LIBS (and POSTGRES).
function(korvel_add_tests_in dir)
  cmake_parse_arguments(ARG "POSTGRES" "PREFIX" "LIBS;LABELS" ${ARGN})
  set(postgres)
  if(ARG_POSTGRES)
    set(postgres POSTGRES)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  foreach(src IN LISTS sources)
    get_filename_component(stem ${src} NAME_WE)
    korvel_add_test(${ARG_PREFIX}${stem} SOURCES ${src} LIBS ${ARG_LIBS} LABELS ${ARG_LABELS}
                    ${postgres})
  endforeach()
endfunction()
