# Runs at install time (install(SCRIPT) in Install.cmake): writes Tambrel's
# menu entry with the app's full path under the install prefix, since a
# user's ~/.local/bin is not always on the desktop session's PATH.
set(exec "${CMAKE_INSTALL_PREFIX}/${TAMBREL_BINDIR}/Tambrel")
# The desktop entry format: inside double quotes \ " ` $ take a backslash;
# the key file then doubles every backslash.
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
set(TAMBREL_DESKTOP_EXEC "\"${exec}\"")
configure_file("${TAMBREL_DESKTOP_TEMPLATE}" "${TAMBREL_DESKTOP_STAGING}/tambrel.desktop" @ONLY)
file(INSTALL "${TAMBREL_DESKTOP_STAGING}/tambrel.desktop"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${TAMBREL_DATADIR}/applications")
