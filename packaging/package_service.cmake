# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by cpack on the files it has staged: the package installs the program under its own
# prefix, not the build's, and the bus must start it from there.
set(prefix ${CPACK_PACKAGING_INSTALL_PREFIX})
set(service
    ${CPACK_TEMPORARY_DIRECTORY}${prefix}/${CPACK_DORUN_DATADIR}/dbus-1/services/org.example.dorun.service)
file(READ ${service} text)
string(REGEX REPLACE "\nExec=[^\n]*\n" "\nExec=${prefix}/${CPACK_DORUN_BINDIR}/dorun\n" text "${text}")
file(WRITE ${service} "${text}")
