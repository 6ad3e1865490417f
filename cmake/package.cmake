# The Debian package of both programs: cpack -G DEB in a build directory.
# The version is the client's own.
file(STRINGS ${PROJECT_SOURCE_DIR}/client/settings/config.h quarn_version_line
     REGEX "Program_Version = \"[^\"]+\"")
string(REGEX REPLACE ".*Program_Version = \"([^\"]+)\".*" "\\1" QUARN_VERSION "${quarn_version_line}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarn)
set(CPACK_PACKAGE_VERSION ${QUARN_VERSION})
set(CPACK_PACKAGE_VENDOR "QUARN developers")
set(CPACK_PACKAGE_CONTACT "QUARN developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player's desk and order checker for German Atlantis")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "quarn reads the turn's computer report of the play-by-mail game Atlantis\n"
    "(German edition), keeps a map of the world across turns, shows it in a\n"
    "text terminal with the report's lists, and lets the player edit the\n"
    "orders of every unit and write the orders file.  orakel checks an orders\n"
    "file and reports errors and warnings line by line.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries (the wide-character ncurses among them) as
# dpkg-shlibdeps finds them in the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
