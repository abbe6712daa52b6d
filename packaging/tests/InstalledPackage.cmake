# Installs the package into a scratch root with dpkg -x and runs both programs from there: the
# workbench finds its help file and examples in the root's share/ferrule, ferrule-cli checks an
# installed example lab; the desktop entry, the metainfo, the file type and the manual pages of the
# root pass their tools. Run by ctest (packaging/CMakeLists.txt) with DEB_DIR, ROOT and VERSION.

# Runs a command; sets out, err and rc in the caller.
function(run)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE o ERROR_VARIABLE e RESULT_VARIABLE r TIMEOUT 60)
  set(out "${o}" PARENT_SCOPE)
  set(err "${e}" PARENT_SCOPE)
  set(rc "${r}" PARENT_SCOPE)
endfunction()

file(GLOB debs "${DEB_DIR}/ferrule_${VERSION}_*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one ferrule_${VERSION}_<arch>.deb in ${DEB_DIR}, found: ${debs}")
endif()
file(REMOVE_RECURSE "${ROOT}")
file(MAKE_DIRECTORY "${ROOT}")
run(dpkg -x ${debs} ${ROOT})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg -x failed: ${err}")
endif()

set(share "${ROOT}/usr/share")
foreach(file
    usr/share/ferrule/ferrule.HLP
    usr/share/applications/ferrule.desktop
    usr/share/icons/hicolor/scalable/apps/ferrule.svg
    usr/share/metainfo/org.example.ferrule.metainfo.xml
    usr/share/mime/packages/ferrule.xml
    usr/share/man/man1/ferrule.1.gz
    usr/share/man/man1/ferrule-cli.1.gz
    usr/share/doc/ferrule/copyright
    usr/share/doc/ferrule/changelog.gz
    usr/share/ferrule/examples/traffic_lights.asm
    usr/share/ferrule/examples/labs/count_to_ten.toml
    usr/share/ferrule/examples/labs/count_to_ten/correct.asm)
  if(NOT EXISTS "${ROOT}/${file}")
    message(SEND_ERROR "the package lacks /${file}")
  endif()
endforeach()
# Only the two programs are commands.
file(GLOB commands RELATIVE "${ROOT}/usr/bin" "${ROOT}/usr/bin/*")
if(NOT commands STREQUAL "ferrule;ferrule-cli")
  message(SEND_ERROR "/usr/bin holds ${commands}, not ferrule and ferrule-cli")
endif()

run(${ROOT}/usr/bin/ferrule --version)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "ferrule ${VERSION}\n")
  message(SEND_ERROR "ferrule --version: exit ${rc}, '${out}' '${err}'")
endif()
run(${ROOT}/usr/bin/ferrule --help)
if(NOT rc EQUAL 0)
  message(SEND_ERROR "ferrule --help: exit ${rc}, ${err}")
endif()
foreach(line "Help file: ${share}/ferrule/ferrule.HLP\n" "Examples:  ${share}/ferrule/examples\n")
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "ferrule --help does not name the installed file '${line}':\n${out}")
  endif()
endforeach()

run(${ROOT}/usr/bin/ferrule-cli --version)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "ferrule-cli ${VERSION}\n")
  message(SEND_ERROR "ferrule-cli --version: exit ${rc}, '${out}' '${err}'")
endif()

set(lab "${share}/ferrule/examples/labs/count_to_ten")
run(${ROOT}/usr/bin/ferrule-cli check ${lab}.toml ${lab})
string(FIND "${out}" "2 sources, 3 cases: 4 passed, 2 failed\n" at)
if(NOT rc EQUAL 1 OR at EQUAL -1)
  message(SEND_ERROR "ferrule-cli check on the installed lab: exit ${rc}\n${out}${err}")
endif()

run(desktop-file-validate ${share}/applications/ferrule.desktop)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(SEND_ERROR "desktop-file-validate: ${out}${err}")
endif()
run(appstreamcli validate --no-net ${share}/metainfo/org.example.ferrule.metainfo.xml)
if(NOT rc EQUAL 0)
  message(SEND_ERROR "appstreamcli validate: ${out}${err}")
endif()

# The file type: *.asm (any case) and *.ASM are text/x-asm, a kind of text/plain.
set(mime "${ROOT}/mime-check/mime")
file(MAKE_DIRECTORY "${mime}/packages")
file(COPY "${share}/mime/packages/ferrule.xml" DESTINATION "${mime}/packages")
run(${CMAKE_COMMAND} -E env XDG_DATA_DIRS=${ROOT}/mime-check update-mime-database ${mime})
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(SEND_ERROR "update-mime-database: ${err}")
endif()
file(READ "${mime}/globs2" globs)
file(READ "${mime}/subclasses" subclasses)
foreach(pattern ":text/x-asm:*.asm\n" ":text/x-asm:*.ASM:cs\n")
  string(FIND "${globs}" "${pattern}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "globs2 lacks ${pattern}:\n${globs}")
  endif()
endforeach()
string(FIND "${subclasses}" "text/x-asm text/plain\n" at)
if(at EQUAL -1)
  message(SEND_ERROR "text/x-asm is no sub-class of text/plain:\n${subclasses}")
endif()

# ferrule-cli(1) keeps step with the program: every long option its --help names is in the page.
run(${ROOT}/usr/bin/ferrule-cli --help)
string(REGEX MATCHALL "--[a-z][a-z-]*" options "${out}${err}")
list(REMOVE_DUPLICATES options)
if(NOT options)
  message(SEND_ERROR "ferrule-cli --help names no option:\n${out}${err}")
endif()
set(ENV{MANWIDTH} 200)
run(man -l ${share}/man/man1/ferrule-cli.1.gz)
foreach(option ${options})
  string(FIND "${out}" "${option}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "ferrule-cli(1) lacks ${option}, which ferrule-cli --help names")
  endif()
endforeach()

# Each manual page renders without a warning and names its program.
foreach(page ferrule ferrule-cli)
  set(ENV{MANWIDTH} 80)
  run(man --warnings -E UTF-8 -l -Tutf8 -Z ${share}/man/man1/${page}.1.gz)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(SEND_ERROR "man ${page}: ${err}")
  endif()
  run(man -l ${share}/man/man1/${page}.1.gz)
  if(NOT out MATCHES "\n +${page} +- ")
    message(SEND_ERROR "man -l ${page}.1.gz lacks its NAME line:\n${out}")
  endif()
endforeach()
