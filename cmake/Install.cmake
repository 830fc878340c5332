# `cmake --install` into a prefix (FHS layout) and the Debian package made from it by CPack.
include(GNUInstallDirs)

set(VENDARO_SHARE ${CMAKE_INSTALL_DATADIR}/vendaro)
# The office's libraries find their own neighbours (libreglo.so) only when loaded from the
# office's folder, so the installed program keeps that folder in its search path.
set_target_properties(vendaro PROPERTIES INSTALL_RPATH ${VENDARO_LO_PROGRAM})
install(TARGETS vendaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The pristine data folder of a new shop: the program seeds each user's own folder from it.
install(DIRECTORY ${VENDARO_SHOP_SEED_DIR}/ DESTINATION ${VENDARO_SHARE}/baza)
# The sample shop, a whole application folder to copy and start with VENDARO_HOME.
install(DIRECTORY ${VENDARO_SEED_DIR}/ DESTINATION ${VENDARO_SHARE}/sample/baza)
install(FILES ${CMAKE_BINARY_DIR}/help.html DESTINATION ${VENDARO_SHARE})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vendaro.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The release date, for the man page and the software centres, is the one the newest entry of
# the Debian changelog carries (its first trailer line), as YYYY-MM-DD.
set(VENDARO_CHANGELOG ${CMAKE_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VENDARO_CHANGELOG})
file(STRINGS ${VENDARO_CHANGELOG} VENDARO_TRAILER REGEX "^ -- " LIMIT_COUNT 1)
if(NOT VENDARO_TRAILER MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: no date in the newest entry's trailer line")
endif()
set(VENDARO_RELEASE_DAY ${CMAKE_MATCH_1})
set(VENDARO_RELEASE_YEAR ${CMAKE_MATCH_3})
set(VENDARO_MONTHS Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND VENDARO_MONTHS ${CMAKE_MATCH_2} VENDARO_RELEASE_MONTH)
if(VENDARO_RELEASE_MONTH LESS 0)
  message(FATAL_ERROR "packaging/changelog: no such month ${CMAKE_MATCH_2}")
endif()
math(EXPR VENDARO_RELEASE_MONTH "${VENDARO_RELEASE_MONTH} + 1" OUTPUT_FORMAT DECIMAL)
if(VENDARO_RELEASE_MONTH LESS 10)
  set(VENDARO_RELEASE_MONTH 0${VENDARO_RELEASE_MONTH})
endif()
set(VENDARO_RELEASE_DATE ${VENDARO_RELEASE_YEAR}-${VENDARO_RELEASE_MONTH}-${VENDARO_RELEASE_DAY})

# The software centres' description of the program (AppStream).
configure_file(${CMAKE_SOURCE_DIR}/packaging/vendaro.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/org.vendaro.Vendaro.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/org.vendaro.Vendaro.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vendaro.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vendaro-256.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME vendaro.png)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vendaro)

set(VENDARO_DOC ${CMAKE_INSTALL_DATADIR}/doc/vendaro)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${VENDARO_DOC})
# Debian wants the changelog and the man page compressed, reproducibly (no name, no time).
set(VENDARO_GZ ${CMAKE_BINARY_DIR}/packaging)
# The man page names the version and the release date of this build.
configure_file(${CMAKE_SOURCE_DIR}/packaging/vendaro.1.in ${VENDARO_GZ}/vendaro.1 @ONLY)
add_custom_command(
  OUTPUT ${VENDARO_GZ}/changelog.gz ${VENDARO_GZ}/vendaro.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VENDARO_GZ}
  COMMAND gzip -9nc ${VENDARO_CHANGELOG} > ${VENDARO_GZ}/changelog.gz
  COMMAND gzip -9nc ${VENDARO_GZ}/vendaro.1 > ${VENDARO_GZ}/vendaro.1.gz
  DEPENDS ${VENDARO_CHANGELOG} ${VENDARO_GZ}/vendaro.1)
add_custom_target(packaging_files ALL DEPENDS ${VENDARO_GZ}/changelog.gz ${VENDARO_GZ}/vendaro.1.gz)
install(FILES ${VENDARO_GZ}/changelog.gz DESTINATION ${VENDARO_DOC})
install(FILES ${VENDARO_GZ}/vendaro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vendaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vendaro developers <vendaro@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "price list, warehouse and orders of a computer shop")
set(CPACK_PACKAGE_DESCRIPTION
    "Desktop program for a small firm that sells computers, parts and\n\
appliances. One operator keeps the price list, the warehouse, clients and\n\
their orders in it, and turns them into printed orders, price lists, price\n\
tags, business documents and a web page on which a customer puts a\n\
computer together. LibreOffice Calc does the spreadsheet work. The\n\
interface is in Russian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The linked libraries come from dpkg-shlibdeps; what the program loads or starts by name is
# listed here: the Qt platform plugins and translations, the office with its Russian pack, the
# fonts of the templates, the print client, the help viewer and the outside record editor.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, libreoffice-calc, libreoffice-l10n-ru, \
fonts-dejavu-core, fonts-liberation2, cups-client, xdg-utils, sqlitebrowser")
include(CPack)
