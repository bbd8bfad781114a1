# What `cmake --install` puts in place: both programs, their manual pages and
# the documents those pages point to.
include(GNUInstallDirs)

set(DROVANE_PROGRAMS drovane drovane-sim)
install(TARGETS ${DROVANE_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES
  ${PROJECT_SOURCE_DIR}/docs/drovane.1
  ${PROJECT_SOURCE_DIR}/docs/drovane-sim.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES
  ${PROJECT_SOURCE_DIR}/docs/protocol.md
  ${PROJECT_SOURCE_DIR}/docs/simulator.md
  ${PROJECT_SOURCE_DIR}/docs/linux.md
  ${PROJECT_SOURCE_DIR}/docs/macos.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A plain install strips too, not only `--install --strip`: the programs
# ship to hosts, where the symbol table is only weight (a debug build keeps
# its own unstripped copies in the build tree).
if(CMAKE_STRIP)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
    set(bin_dir "\$ENV{DESTDIR}${CMAKE_INSTALL_BINDIR}")
  else()
    set(bin_dir "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
  endif()
  foreach(program ${DROVANE_PROGRAMS})
    install(CODE "
      execute_process(COMMAND \"${CMAKE_STRIP}\" \"${bin_dir}/$<TARGET_FILE_NAME:${program}>\"
                      RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR \"could not strip ${bin_dir}/$<TARGET_FILE_NAME:${program}>\")
      endif()")
  endforeach()
endif()
