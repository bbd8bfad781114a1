# cmake -P script: installs BUILD_DIR into PREFIX, then checks the exact list
# of installed files, that the programs carry no symbol table, and that the
# manual pages name the project's version.
set(programs drovane drovane-sim)
set(expected
  ${BIN_DIR}/drovane
  ${BIN_DIR}/drovane-sim
  ${MAN_DIR}/man1/drovane-sim.1
  ${MAN_DIR}/man1/drovane.1
  ${DOC_DIR}/linux.md
  ${DOC_DIR}/macos.md
  ${DOC_DIR}/protocol.md
  ${DOC_DIR}/simulator.md)

set(failures "")
macro(fail text)
  string(APPEND failures "  ${text}\n")
endmacro()

file(REMOVE_RECURSE ${PREFIX})
# An install that goes elsewhere would leave PREFIX empty and say why only
# through the environment.
unset(ENV{DESTDIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${log}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  string(REPLACE ";" "\n    " installed_lines "${installed}")
  string(REPLACE ";" "\n    " expected_lines "${expected}")
  fail("installed:\n    ${installed_lines}\n  expected:\n    ${expected_lines}")
endif()

foreach(program ${programs})
  set(file ${PREFIX}/${BIN_DIR}/${program})
  if(NOT EXISTS ${file})
    continue()
  endif()
  if(READELF)
    execute_process(COMMAND ${READELF} -S -W ${file} RESULT_VARIABLE status OUTPUT_VARIABLE sections)
    if(NOT status EQUAL 0)
      fail("${program}: readelf could not read it")
    elseif(sections MATCHES "[ \t]\\.symtab[ \t]")
      fail("${program}: has a symbol table")
    endif()
  elseif(STRIP)
    # No ELF reader (a Mach-O host): a stripped program is one that
    # stripping again leaves as it is.
    file(COPY_FILE ${file} ${file}.again)
    execute_process(COMMAND ${STRIP} ${file}.again)
    file(SHA256 ${file} before)
    file(SHA256 ${file}.again after)
    file(REMOVE ${file}.again)
    if(NOT before STREQUAL after)
      fail("${program}: not stripped")
    endif()
  endif()
endforeach()

foreach(program ${programs})
  set(page ${PREFIX}/${MAN_DIR}/man1/${program}.1)
  if(EXISTS ${page})
    file(STRINGS ${page} title REGEX "^\\.TH ")
    string(FIND "${title}" "\"${program} ${VERSION}\"" at)
    if(at EQUAL -1)
      fail("${program}.1: its title line does not name ${program} ${VERSION}: ${title}")
    endif()
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "install layout:\n${failures}")
endif()
