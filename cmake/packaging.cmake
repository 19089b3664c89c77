# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package: `cpack -G DEB` in a build tree (or `cpack --preset release`). It holds
# what the install rules install: the binary, the desktop entry and the icon.
set(CPACK_GENERATOR DEB)
# Texts reach CPack as written, quotes and all.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME tavorin)
set(CPACK_PACKAGE_VENDOR "Tavorin")
set(CPACK_PACKAGE_CONTACT "Tavorin-Entwickler <tavorin@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian strips binaries in packages; a release build carries no debug information anyway.
set(CPACK_STRIP_FILES ON)
# Directories as dpkg expects them, whatever the umask of whoever builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The package's texts are read by the organisers, like the program's: German. CPack keeps the
# line breaks, so the lines stay short.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Paarungen für Rundenturniere im Schach")
set(CPACK_PACKAGE_DESCRIPTION
    "Tavorin ist für Schachturnierleiter, die ein Rundenturnier (jeder gegen jeden)
mit 3 bis 16 Spielern ausrichten. Man wählt den Bereich der Spielerzahl, gibt
die Namen in der Reihenfolge der Auslosung ein und blättert durch die Runden:
die Paarungen folgen den Berger-Tabellen, bei ungerader Spielerzahl mit
„spielfrei“. Alle Texte sind deutsch.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": that section means a binary under /usr/games, and this is an organiser's tool.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps. The rest is loaded at run time: libqt6gui6 only
# recommends the platform plugins, without which no window opens; Qt's German translation;
# and the font the design font is mapped to.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation")

include(CPack)
