# ferrule's command line: "--help" or "--version" as the only argument answers on standard output and
# exits 0; any other arguments name a file to open, so the workbench starts (and here, on Qt's
# offscreen platform, waits behind its "File not found." box until the time-out ends it).
# Run by ctest (app/CMakeLists.txt) with FERRULE, BUILT (the program's folder), VERSION and SCRATCH.

file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND ${FERRULE} --version OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
                WORKING_DIRECTORY ${SCRATCH} TIMEOUT 30)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "ferrule ${VERSION}\n" OR NOT err STREQUAL "")
  message(SEND_ERROR "--version: exit ${rc}, stdout '${out}', stderr '${err}'")
endif()

execute_process(COMMAND ${FERRULE} --help OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
                WORKING_DIRECTORY ${SCRATCH} TIMEOUT 30)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(SEND_ERROR "--help: exit ${rc}, stderr '${err}'")
endif()
string(FIND "${out}" "Usage: ferrule [FILE]\n" at)
if(NOT at EQUAL 0)
  message(SEND_ERROR "--help does not begin with the usage line:\n${out}")
endif()
# The options, then the files of this build: the help file and the examples beside the program.
foreach(line "  --help     show this text and exit\n" "  --version  show the version and exit\n"
        "Help file: ${BUILT}/ferrule.HLP\n" "Examples:  ${BUILT}/examples\n"
        "Settings:  ferrule.INI in the current folder\n")
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "--help lacks '${line}':\n${out}")
  endif()
endforeach()

# Not alone, or not spelt exactly so: a file name, as every other command line.
foreach(args "--version;--version" "--help;x" "-h" "--Version")
  execute_process(COMMAND ${FERRULE} ${args} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
                  WORKING_DIRECTORY ${SCRATCH} TIMEOUT 2)
  if(rc EQUAL 0 OR NOT out STREQUAL "")
    message(SEND_ERROR "'${args}' answered as an option: exit ${rc}, '${out}'")
  endif()
endforeach()
