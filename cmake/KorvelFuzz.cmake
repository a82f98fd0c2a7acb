# libFuzzer support (KORVEL_FUZZ): every object is compiled with libFuzzer's coverage
# instrumentation, and korvel_add_fuzzer() adds one target with libFuzzer's main and its
# ctest run (label "fuzz").
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "KORVEL_FUZZ needs clang (configure with CC=clang CXX=clang++)")
endif()
add_compile_options(-fsanitize=fuzzer-no-link)

# korvel_add_fuzzer(NAME SOURCES... LIBS libs...): the libFuzzer program fuzz_NAME and its
# ctest runs, labelled "fuzz": fuzz_NAME fuzzes for a few seconds from fuzz/corpus/NAME,
# writing what it finds to a scratch folder in the build tree (emptied first), and
# fuzz_NAME_regressions replays every input of fuzz/regressions/NAME.
set(KORVEL_FUZZ_SECONDS 5 CACHE STRING "How long ctest runs each fuzz target")
function(korvel_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(target fuzz_${name})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} korvel_warnings)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)

  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/scratch/${name})
  add_test(NAME ${target}
           COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${target}> -DSCRATCH=${scratch}
                   -DCORPUS=${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}
                   -DSECONDS=${KORVEL_FUZZ_SECONDS} -P ${PROJECT_SOURCE_DIR}/cmake/FuzzBriefly.cmake)
  set_tests_properties(${target} PROPERTIES LABELS fuzz)

  file(GLOB regressions CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/regressions/${name}/*)
  if(regressions)
    add_test(NAME ${target}_regressions COMMAND ${target} ${regressions})
    set_tests_properties(${target}_regressions PROPERTIES LABELS fuzz)
  endif()
endfunction()
