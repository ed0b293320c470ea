# Configures the project twice, as a plain Release build and with TEXTORRA_WERROR=ON, and reads
# the compile commands: the plain build never turns warnings into errors, the other one always.
cmake_minimum_required(VERSION 3.25)

# The compile commands of a configuration: sets <prefix>_count (commands) and
# <prefix>_werror (commands with -Werror).
function(configure_and_count name prefix)
  set(build ${WORK_DIR}/${name})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G Ninja -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_C_COMPILER=${C_COMPILER} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring ${name} failed (${result}):\n${out}\n${err}")
  endif()
  file(READ ${build}/compile_commands.json commands)
  string(JSON count LENGTH "${commands}")
  set(werror 0)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON command GET "${commands}" ${index} command)
    if(command MATCHES " -Werror( |$)")
      math(EXPR werror "${werror} + 1")
    endif()
  endforeach()
  set(${prefix}_count ${count} PARENT_SCOPE)
  set(${prefix}_werror ${werror} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
configure_and_count(plain plain)
configure_and_count(strict strict -DTEXTORRA_WERROR=ON)
file(REMOVE_RECURSE ${WORK_DIR})

if(plain_count LESS 50 OR NOT strict_count EQUAL plain_count)
  message(FATAL_ERROR "unexpected compile commands: ${plain_count} plain, ${strict_count} strict")
endif()
if(NOT plain_werror EQUAL 0)
  message(FATAL_ERROR "a plain build makes warnings errors in ${plain_werror} of "
                      "${plain_count} compile commands")
endif()
if(NOT strict_werror EQUAL strict_count)
  message(FATAL_ERROR "TEXTORRA_WERROR=ON makes warnings errors in only ${strict_werror} of "
                      "${strict_count} compile commands")
endif()
message(STATUS "warnings are errors in ${strict_werror} commands when asked, in none otherwise")
