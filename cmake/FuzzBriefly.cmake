# cmake -DFUZZER=PROGRAM -DSCRATCH=DIR -DCORPUS=DIR -DSECONDS=N -P FuzzBriefly.cmake
# Runs one fuzz target for N seconds from the seeds in CORPUS, which it only reads: new inputs
# go to SCRATCH, emptied first, and a crashing input to SCRATCH/artifacts/. Fails when the
# target finds a crash, a leak or a time-out.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/corpus ${SCRATCH}/artifacts)
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=30 -print_final_stats=1
                        -artifact_prefix=${SCRATCH}/artifacts/ ${SCRATCH}/corpus ${CORPUS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the input is in ${SCRATCH}/artifacts/")
endif()
