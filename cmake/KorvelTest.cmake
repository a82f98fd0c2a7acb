# korvel_add_test(NAME SOURCES... LIBS libs...): one GoogleTest program; each test case runs
# in its own process through gtest_discover_tests, so singletons start clean.
function(korvel_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock
                                        korvel_warnings)
  target_compile_definitions(${name} PRIVATE KORVEL_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
                                             KORVEL_ASSETS="${KORVEL_ASSET_DIR}")
  # Tests read the generated assets (KORVEL_ASSETS): build the tree before them.
  if(TARGET korvel_assets)
    add_dependencies(${name} korvel_assets)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# Every *_test.cpp in DIR becomes its own test program linked with LIBS.
function(korvel_add_tests_in dir)
  cmake_parse_arguments(ARG "" "PREFIX" "LIBS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  foreach(src IN LISTS sources)
    get_filename_component(stem ${src} NAME_WE)
    korvel_add_test(${ARG_PREFIX}${stem} SOURCES ${src} LIBS ${ARG_LIBS} LABELS ${ARG_LABELS})
  endforeach()
endfunction()
