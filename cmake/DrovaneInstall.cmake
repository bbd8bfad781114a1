# What `cmake --install` puts in place.
include(GNUInstallDirs)
install(TARGETS drovane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES docs/drovane.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 OPTIONAL)
