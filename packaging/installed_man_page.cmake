# Run by `cmake --install` and CPack: ardevo(1) names the folders of the prefix it is installed
# under, which may differ from the one the build was configured with (--prefix, a package).
# The caller sets ARDEVO_MAN_SOURCE, ARDEVO_MAN_WORK and the ARDEVO_INSTALL_* folders.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(ARDEVO_DATADIR "${prefix}/${ARDEVO_INSTALL_DATADIR}/ardevo")
set(ARDEVO_DOCDIR "${prefix}/${ARDEVO_INSTALL_DOCDIR}")
# A folder of its own, as two installs of one build may run side by side (the tests do).
string(RANDOM LENGTH 12 tag)
set(work "${ARDEVO_MAN_WORK}/install-${tag}")
configure_file("${ARDEVO_MAN_SOURCE}" "${work}/ardevo.1" @ONLY)
execute_process(COMMAND gzip -9 -n -f "${work}/ardevo.1" COMMAND_ERROR_IS_FATAL ANY)
file(INSTALL "${work}/ardevo.1.gz" DESTINATION "${prefix}/${ARDEVO_INSTALL_MANDIR}/man1")
file(REMOVE_RECURSE "${work}")
