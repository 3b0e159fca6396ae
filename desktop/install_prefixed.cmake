# SPDX-License-Identifier: GPL-3.0-or-later
# Run at install time: writes the menu entry and the man page for this install's prefix, and the
# changelog, and installs them (DESTDIR honoured). The TALVENOR_* variables come from desktop/CMakeLists.txt.

set(prefix "${CMAKE_INSTALL_PREFIX}")
set(TALVENOR_FULL_DATADIR "${prefix}/${TALVENOR_INSTALL_DATADIR}")
set(TALVENOR_FULL_DOCDIR "${prefix}/${TALVENOR_INSTALL_DOCDIR}")
set(executable "${prefix}/${TALVENOR_INSTALL_GAMESDIR}/talvenor")

# A desktop entry's Exec may quote a path with spaces; the other characters the format reserves
# would need escapes that launchers disagree on.
if(executable MATCHES "[\"'`$\\\\<>~|&;*?#()]")
  message(FATAL_ERROR "talvenor: the menu entry cannot name ${executable}; choose a plainer PREFIX")
elseif(executable MATCHES " ")
  set(TALVENOR_EXEC "\"${executable}\"")
else()
  set(TALVENOR_EXEC "${executable}")
endif()

# One staging folder per destination, so that installs running side by side stay apart.
string(MD5 key "$ENV{DESTDIR}|${prefix}")
set(stage "${TALVENOR_STAGE_DIR}/${key}")
configure_file("${TALVENOR_DESKTOP_IN}" "${stage}/${TALVENOR_ID}.desktop" @ONLY)
configure_file("${TALVENOR_MAN_IN}" "${stage}/talvenor.6" @ONLY)
configure_file("${TALVENOR_CHANGELOG_IN}" "${stage}/changelog" @ONLY)
# Installed compressed, without a name or time stamp in the gzip header.
foreach(file talvenor.6 changelog)
  execute_process(COMMAND gzip -9nf "${stage}/${file}" RESULT_VARIABLE gzipped)
  if(NOT gzipped EQUAL 0)
    message(FATAL_ERROR "talvenor: cannot compress ${stage}/${file}")
  endif()
endforeach()

file(INSTALL DESTINATION "${prefix}/${TALVENOR_INSTALL_APPSDIR}" TYPE FILE
  FILES "${stage}/${TALVENOR_ID}.desktop")
file(INSTALL DESTINATION "${prefix}/${TALVENOR_INSTALL_MAN6DIR}" TYPE FILE
  FILES "${stage}/talvenor.6.gz")
file(INSTALL DESTINATION "${prefix}/${TALVENOR_INSTALL_DOCDIR}" TYPE FILE
  FILES "${stage}/changelog.gz")
