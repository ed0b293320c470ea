# Configuration stops with a message naming what is missing, instead of leaving a library or
# the desktop program out without a word: a source folder without its CMakeLists.txt, and the
# desktop program asked for without Qt 6.
cmake_minimum_required(VERSION 3.25)

# Configures the copy of the sources in ${WORK_DIR}/source; sets configure_result and
# configure_output.
function(configure_copy)
  file(REMOVE_RECURSE ${WORK_DIR}/build)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/source -B ${WORK_DIR}/build -G Ninja
            -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_C_COMPILER=${C_COMPILER} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(configure_result ${result} PARENT_SCOPE)
  set(configure_output "${out}${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/source)
# The sources without the version-control data, build folders and the installed copy.
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" source_pattern "${SOURCE_DIR}")
file(COPY ${SOURCE_DIR}/ DESTINATION ${WORK_DIR}/source
     REGEX "^${source_pattern}/(\\.git|build[^/]*|out)$" EXCLUDE)
if(NOT EXISTS ${WORK_DIR}/source/tests/build/CMakeLists.txt OR EXISTS ${WORK_DIR}/source/build)
  message(FATAL_ERROR "the copy of ${SOURCE_DIR} is not the sources alone")
endif()

foreach(folder keelson/fonts frontend/about tools/dropconv tests/support)
  set(listfile ${WORK_DIR}/source/${folder}/CMakeLists.txt)
  file(RENAME ${listfile} ${listfile}.away)
  configure_copy()
  file(RENAME ${listfile}.away ${listfile})
  string(REPLACE "\n  " " " output "${configure_output}")
  if(configure_result EQUAL 0 OR NOT output MATCHES "source/${folder}")
    message(FATAL_ERROR "without ${folder}/CMakeLists.txt the configuration "
                        "(${configure_result}) does not stop naming it:\n${configure_output}")
  endif()
endforeach()

configure_copy(-DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON)
if(configure_result EQUAL 0 OR NOT configure_output MATCHES "Qt 6 Widgets not found")
  message(FATAL_ERROR "without Qt 6 the configuration (${configure_result}) does not stop "
                      "with a message:\n${configure_output}")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "every missing folder and a missing Qt 6 stop the configuration")
