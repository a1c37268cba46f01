# Runs one harness script with the real binary in a fresh store folder, and compares what it prints
# (standard output) with the .expected file beside it, and its trace with the .trace file beside it,
# when there are such files.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${BIN} --headless --script ${SCRIPT} --store ${WORK}/store --seed 7 --trace ${WORK}/trace.txt
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} exited with ${code}\n${out}\n${err}")
endif()
string(REGEX REPLACE "\\.script$" ".expected" expected_file ${SCRIPT})
if(EXISTS ${expected_file})
  file(READ ${expected_file} expected)
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "output of ${SCRIPT} differs from ${expected_file}\n--- got ---\n${out}\n--- expected ---\n${expected}")
  endif()
endif()
string(REGEX REPLACE "\\.script$" ".trace" trace_file ${SCRIPT})
if(EXISTS ${trace_file})
  file(READ ${trace_file} expected_trace)
  file(READ ${WORK}/trace.txt trace)
  if(NOT trace STREQUAL expected_trace)
    message(FATAL_ERROR "trace of ${SCRIPT} differs from ${trace_file}\n--- got ---\n${trace}\n--- expected ---\n${expected_trace}")
  endif()
endif()
