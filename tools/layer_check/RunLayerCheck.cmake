# Runs layer_check on a fixture tree and passes only if it exits with the
# expected status and prints exactly the expected lines: every expected line
# must appear (no fault goes unreported) and no other line may (nothing is
# reported that should not be, such as an include inside a comment).
#
#   cmake -DCHECKER=<layer_check> -DROOT=<tree> -DLAYERS=<layers file>
#         -DEXPECTED=<file of expected lines> -DEXIT=<status> -P RunLayerCheck.cmake

foreach(var CHECKER ROOT LAYERS EXPECTED EXIT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunLayerCheck.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(COMMAND "${CHECKER}" "${ROOT}" "${LAYERS}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
message("${out}${err}")

set(problems "")
if(NOT status STREQUAL EXIT)
  string(APPEND problems "layer_check exited with ${status}, expected ${EXIT}\n")
endif()

string(REGEX REPLACE "\n$" "" out "${out}")
string(REPLACE "\n" ";" actual "${out}")
file(STRINGS "${EXPECTED}" expected)

foreach(line IN LISTS expected)
  list(FIND actual "${line}" at)
  if(at EQUAL -1)
    string(APPEND problems "not reported: ${line}\n")
  endif()
endforeach()
foreach(line IN LISTS actual)
  list(FIND expected "${line}" at)
  if(at EQUAL -1)
    string(APPEND problems "reported but not expected: ${line}\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "${problems}")
endif()
