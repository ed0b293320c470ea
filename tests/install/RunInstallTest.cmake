# Installs the Inkwright26 components (libraries, development files) of BUILD_DIR into WORK_DIR/prefix and proves the install:
# shared-object names and exported symbols, a consumer built with find_package and one built
# from pkg-config's flags, each drawing a PDF that qpdf accepts, and the installed demo.
cmake_minimum_required(VERSION 3.25)

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${out}\n${err}")
  endif()
  set(step_output "${out}${err}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(libdir ${prefix}/${LIBDIR})
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

foreach(component Inkwright26 Inkwright26Dev)
  run_step("cmake --install ${component}" ${CMAKE_COMMAND} --install ${BUILD_DIR}
           --prefix ${prefix} --component ${component})
endforeach()

foreach(file include/inkwright26/inkwright26.h include/keelson/keelson.h
             ${LIBDIR}/pkgconfig/inkwright26.pc ${LIBDIR}/cmake/Inkwright26/Inkwright26Config.cmake
             bin/inkwright26-demo)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The public headers include Boost, so the package asks for it: the CMake package finds it, and
# the pkg-config file names the folder its headers are in.
file(READ ${prefix}/${LIBDIR}/cmake/Inkwright26/Inkwright26Config.cmake config)
if(NOT config MATCHES "find_dependency\\(Boost[ )]")
  message(FATAL_ERROR "Inkwright26Config.cmake does not look for Boost:\n${config}")
endif()
set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
run_step("pkg-config boost_includedir" pkg-config --variable=boost_includedir inkwright26)
string(STRIP "${step_output}" boost_includedir)
if(boost_includedir STREQUAL "" OR NOT EXISTS ${boost_includedir}/boost/array.hpp)
  message(FATAL_ERROR "inkwright26.pc names no Boost headers: '${boost_includedir}'")
endif()

# Shared-object names carry the major version.
foreach(library inkwright26 keelson)
  run_step("readelf lib${library}" readelf -d ${libdir}/lib${library}.so)
  if(NOT step_output MATCHES "Library soname: \\[lib${library}\\.so\\.1\\]")
    message(FATAL_ERROR "lib${library}.so has no SONAME lib${library}.so.1:\n${step_output}")
  endif()
endforeach()

# Public classes are exported; the library's internals are not.
run_step("nm libinkwright26" nm -DC --defined-only ${libdir}/libinkwright26.so)
foreach(symbol "Keelson::ByteBuffer::formatNumber" "Keelson::PDFContentByte::moveTo"
               "Keelson::PDFContents::outputContents")
  string(FIND "${step_output}" "${symbol}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "libinkwright26.so does not export ${symbol}")
  endif()
endforeach()
foreach(hidden formatFast formatExact writeScaled)
  string(FIND "${step_output}" "${hidden}" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "libinkwright26.so exports its internal ${hidden}")
  endif()
endforeach()
run_step("nm libkeelson" nm -DC --defined-only ${libdir}/libkeelson.so)
string(FIND "${step_output}" "Keelson::detail::" found)
if(NOT found EQUAL -1)
  message(FATAL_ERROR "libkeelson.so exports internal Keelson::detail symbols")
endif()

set(flags "")
if(SANITIZE)
  set(flags "-fsanitize=address,undefined")
endif()

# A consumer through find_package.
run_step("consumer configure" ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer-build
         -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${prefix}
         -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_CXX_FLAGS=${flags}")
run_step("consumer build" ${CMAKE_COMMAND} --build ${WORK_DIR}/consumer-build)
run_step("consumer run" ${WORK_DIR}/consumer-build/consumer ${WORK_DIR}/cmake-consumer.pdf)
run_step("qpdf --check of the consumer's PDF" qpdf --check ${WORK_DIR}/cmake-consumer.pdf)

# A consumer through pkg-config.
run_step("pkg-config" pkg-config --cflags --libs inkwright26)
string(STRIP "${step_output}" pkg_flags)
separate_arguments(pkg_flags UNIX_COMMAND "${pkg_flags}")
separate_arguments(extra UNIX_COMMAND "${flags}")
run_step("pkg-config consumer build" ${CXX_COMPILER} ${extra} ${CONSUMER_DIR}/main.cpp
         -o ${WORK_DIR}/pc-consumer ${pkg_flags} -Wl,-rpath,${libdir})
run_step("pkg-config consumer run" ${WORK_DIR}/pc-consumer ${WORK_DIR}/pc-consumer.pdf)
run_step("qpdf --check of the pkg-config consumer's PDF" qpdf --check ${WORK_DIR}/pc-consumer.pdf)

# The installed demo finds its libraries beside it.
run_step("installed demo" ${prefix}/bin/inkwright26-demo ${WORK_DIR}/demo.pdf)
run_step("qpdf --check of the demo" qpdf --check ${WORK_DIR}/demo.pdf)

file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "Inkwright26 package installed and used successfully")
