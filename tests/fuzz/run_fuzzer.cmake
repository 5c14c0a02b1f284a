# Runs a fuzzer on a fresh copy of its seed corpus, so that the sources stay as they are; inputs that
# fail are kept in the work folder's artifacts.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/artifacts")
file(GLOB seeds "${SEEDS}/*")
file(COPY ${seeds} DESTINATION "${WORK}/corpus")
execute_process(COMMAND "${FUZZER}" ${OPTIONS} -dict=${DICTIONARY} -artifact_prefix=${WORK}/artifacts/ "${WORK}/corpus"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The fuzzer failed (${result}); the failing input is in ${WORK}/artifacts")
endif()
