# The Debian package, built by CPack from the install rules (`cpack -G DEB` in a build folder;
# scripts/package does it in build-package/). The libraries the package depends on are computed by
# dpkg-shlibdeps from the installed programs; only what no library names is listed by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbelia)
set(CPACK_PACKAGE_VENDOR "Orbelia")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${ORBELIA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "client de chat en français")
# The long description, lines under 80 characters; CPack indents them and marks the blank line.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Orbelia est un client de bureau pour le service de chat : le salon en cours\n"
    "avec la liste de ses membres, une fenêtre par conversation privée, la liste\n"
    "des salons, la recherche de connectés et les amis, dans une seule fenêtre à\n"
    "onglets. Il garde des listes de protection, filtre les nouvelles\n"
    "conversations privées et propose des modes de présence, des macros, des\n"
    "smileys, des sons, des statistiques et des habillages.\n"
    "\n"
    "Le paquet contient aussi orbelia-server, un service de chat local pour les\n"
    "essais, la démonstration et les réseaux locaux, avec son unité systemd.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORBELIA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORBELIA_HOMEPAGE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see, because no program links it (CPack adds the computed libraries to
# this list):
# - libsecret-1-0: QtKeychain opens the Secret Service library only when a password is read or
#   saved (dlopen), so its own package does not name it. Without it every saved password stays in
#   ID.qel, enciphered with the program's key: the package depends on it so that the keyring is used.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsecret-1-0")
# - hunspell-fr: the French dictionary of the spell check is data read from /usr/share/hunspell, not a
#   library. Without it nothing is underlined and the program works as before, hence a recommendation.
# - fonts-noto-color-emoji: the colour smileys are drawn with this font; the program falls back to
#   text pictures without it.
# - gnome-keyring | kwalletmanager (suggested): a Secret Service for desktops that have none.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji, hunspell-fr")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring | kwalletmanager")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
