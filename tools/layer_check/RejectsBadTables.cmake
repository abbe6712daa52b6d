# Runs layer_check with bad arguments and with broken layer tables: each run
# must stop with exit status 2 and a message on stderr, before checking any
# file. A table that is quietly half-read could let a layer skip its checks
# (a misspelt name on a noqt line would leave that layer free to use Qt).
#
#   cmake -DCHECKER=<layer_check> -DROOT=<tree> -DWORK=<scratch folder> -P RejectsBadTables.cmake

set(tables
  "misspelt layer on a noqt line|layer machine machine/**\nnoqt machne\n"
  "misspelt layer on an allow line|layer machine machine/**\nlayer models devices/**\nallow models: machin\n"
  "allow line without a colon|layer machine machine/**\nlayer models devices/**\nallow models machine\n"
  "layer line without a pattern|layer machine\n"
  "unknown directive|layer machine machine/**\nforbid machine\n"
  "no layer at all|# nothing but a comment\n"
)

set(problems "")
function(expect_rejected what)
  execute_process(COMMAND "${CHECKER}" ${ARGN}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status STREQUAL 2 OR err STREQUAL "" OR out MATCHES "layer_check: [0-9]+ files")
    set(problems "${problems}${what}: exit ${status}, stderr '${err}', stdout '${out}'\n" PARENT_SCOPE)
  endif()
endfunction()

file(MAKE_DIRECTORY "${WORK}")
set(n 0)
foreach(entry IN LISTS tables)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} what)
  math(EXPR start "${bar} + 1")
  string(SUBSTRING "${entry}" ${start} -1 text)
  math(EXPR n "${n} + 1")
  set(table "${WORK}/bad_table_${n}.txt")
  file(WRITE "${table}" "${text}")
  expect_rejected("${what}" "${ROOT}" "${table}")
endforeach()

expect_rejected("missing layers file" "${ROOT}" "${WORK}/no_such_table.txt")
expect_rejected("source root that is no folder" "${WORK}/no_such_folder" "${ROOT}/layers.txt")
expect_rejected("one argument only" "${ROOT}")

if(problems)
  message(FATAL_ERROR "${problems}")
endif()
