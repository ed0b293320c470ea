# Debian packages with `cpack -G DEB` from a build configured for /usr:
#   libinkwright26-1   the shared libraries libinkwright26 and libkeelson
#   libinkwright26-dev headers, CMake package, pkg-config file, inkwright26-demo
#   dropverter         the window, dropconv, dropverter-reg, the converters and their data;
#                      its post-installation step registers it in /etc/tessaline/machine.hive
set(CPACK_PACKAGE_NAME textorra)
set(CPACK_PACKAGE_VENDOR "Tessaline")
set(CPACK_PACKAGE_CONTACT "Textorra developers <textorra@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The summary equal to CPack's default keeps CPack from putting the project's description
# above each package's own synopsis.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Inkwright26 Inkwright26Dev Dropverter)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_INKWRIGHT26_PACKAGE_NAME libinkwright26-1)
set(CPACK_DEBIAN_INKWRIGHT26_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_INKWRIGHT26_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/libinkwright26/triggers)
set(CPACK_DEBIAN_INKWRIGHT26_DESCRIPTION "PDF content stream writer (shared libraries)
This library writes the content streams of PDF pages with one exact byte
format and binds them to the pages of a document of its object-model
library keelson.")

set(CPACK_DEBIAN_INKWRIGHT26DEV_PACKAGE_NAME libinkwright26-dev)
set(CPACK_DEBIAN_INKWRIGHT26DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_INKWRIGHT26DEV_DEPENDS Inkwright26)
# The demo needs only the libraries of libinkwright26-1, which carries their dependencies.
set(CPACK_DEBIAN_INKWRIGHT26DEV_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_INKWRIGHT26DEV_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1 (>= 3.0), libicu-dev, libboost-dev")
set(CPACK_DEBIAN_INKWRIGHT26DEV_DESCRIPTION "PDF content stream writer (development files)
Headers, the CMake package Inkwright26, the pkg-config file inkwright26.pc
and the demonstration program inkwright26-demo.")

set(CPACK_DEBIAN_DROPVERTER_PACKAGE_NAME dropverter)
set(CPACK_DEBIAN_DROPVERTER_PACKAGE_SECTION text)
set(CPACK_DEBIAN_DROPVERTER_PACKAGE_DEPENDS "poppler-data")
set(CPACK_DEBIAN_DROPVERTER_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/dropverter/postinst
    ${PROJECT_SOURCE_DIR}/packaging/debian/dropverter/postrm)
set(CPACK_DEBIAN_DROPVERTER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_DROPVERTER_DESCRIPTION "PDF to Word, Ichitaro, Excel and text converter
Converts the PDF files dropped on its window, or given to dropconv on the
command line, to Word (.doc), Ichitaro (.jtd), Excel 97-2003 (.xls) or
text (.txt) files.")

# Read by cpack: its staging installs do not register (the package's postinst does).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackagingStage.cmake)
# Each package documents its copyright and changes in /usr/share/doc/PACKAGE.
set(_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/debian/changelog > ${_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
  VERBATIM)
add_custom_target(textorra_changelog ALL DEPENDS ${_changelog})
foreach(pair Inkwright26:libinkwright26-1 Inkwright26Dev:libinkwright26-dev Dropverter:dropverter)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${_changelog}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

include(CPack)
