# Installs libinkwright26 and libkeelson with their headers as the CMake package Inkwright26
# (target Inkwright26::inkwright26, which brings Inkwright26::keelson) and as inkwright26.pc.
include(CMakePackageConfigHelpers)

set(INKWRIGHT26_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Inkwright26)

install(TARGETS keelson inkwright26
  EXPORT Inkwright26Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Inkwright26
          NAMELINK_COMPONENT Inkwright26Dev
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Inkwright26Dev
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Inkwright26
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/../include/keelson
                  ${CMAKE_CURRENT_SOURCE_DIR}/../include/inkwright26
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT Inkwright26Dev
  FILES_MATCHING PATTERN "*.h")
install(EXPORT Inkwright26Targets
  NAMESPACE Inkwright26::
  DESTINATION ${INKWRIGHT26_CMAKE_DIR}
  COMPONENT Inkwright26Dev)

configure_package_config_file(${CMAKE_CURRENT_SOURCE_DIR}/Inkwright26Config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/Inkwright26Config.cmake
  INSTALL_DESTINATION ${INKWRIGHT26_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/Inkwright26ConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
# The .pc file finds the prefix from its own place, so the package can be installed anywhere.
file(RELATIVE_PATH INKWRIGHT26_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
list(GET Boost_INCLUDE_DIRS 0 INKWRIGHT26_BOOST_INCLUDE_DIR)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/inkwright26.pc.in
  ${CMAKE_CURRENT_BINARY_DIR}/inkwright26.pc @ONLY)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/Inkwright26Config.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/Inkwright26ConfigVersion.cmake
  DESTINATION ${INKWRIGHT26_CMAKE_DIR}
  COMPONENT Inkwright26Dev)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/inkwright26.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT Inkwright26Dev)
