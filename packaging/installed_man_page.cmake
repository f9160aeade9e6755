# Run by `cmake --install` and CPack: the pages in ARDEVO_MAN_SOURCES (NAME.SECTION.in) name
# folders of the prefix they are installed under, which may differ from the one the build was
# configured with (--prefix, a package).
# The caller sets ARDEVO_MAN_SOURCES, ARDEVO_MAN_WORK and the ARDEVO_INSTALL_* folders.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(ARDEVO_DATADIR "${prefix}/${ARDEVO_INSTALL_DATADIR}/ardevo")
set(ARDEVO_DOCDIR "${prefix}/${ARDEVO_INSTALL_DOCDIR}")
# A folder of its own, as two installs of one build may run side by side (the tests do).
string(RANDOM LENGTH 12 tag)
set(work "${ARDEVO_MAN_WORK}/install-${tag}")
foreach(source IN LISTS ARDEVO_MAN_SOURCES)
  cmake_path(GET source STEM LAST_ONLY page)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section "${page}")
  configure_file("${source}" "${work}/${page}" @ONLY)
  execute_process(COMMAND gzip -9 -n -f "${work}/${page}" COMMAND_ERROR_IS_FATAL ANY)
  file(INSTALL "${work}/${page}.gz" DESTINATION "${prefix}/${ARDEVO_INSTALL_MANDIR}/man${section}")
endforeach()
file(REMOVE_RECURSE "${work}")
