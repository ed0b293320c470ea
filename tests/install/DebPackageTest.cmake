# Builds the Debian packages of the build tree with cpack and checks them as a distribution
# would: names, metadata, contents, the registration step and lintian without errors.
cmake_minimum_required(VERSION 3.25)

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${out}\n${err}")
  endif()
  set(step_output "${out}${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
run_step("cpack" cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
         -D CPACK_PACKAGING_INSTALL_PREFIX=/usr)

set(expected_packages libinkwright26-1 libinkwright26-dev dropverter)
foreach(package IN LISTS expected_packages)
  file(GLOB deb ${WORK_DIR}/${package}_*.deb)
  if(NOT deb)
    message(FATAL_ERROR "no package ${package} was built")
  endif()
  set(deb_${package} ${deb})
endforeach()

function(expect_in what text pattern)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what} lacks ${pattern}:\n${text}")
  endif()
endfunction()

# Metadata: each package depends on what it uses.
run_step("dpkg-deb -f" dpkg-deb -f ${deb_libinkwright26-1} Depends Section)
expect_in("libinkwright26-1" "${step_output}" "libicu72")
expect_in("libinkwright26-1" "${step_output}" "Section: libs")
run_step("dpkg-deb -f" dpkg-deb -f ${deb_libinkwright26-dev} Depends)
expect_in("libinkwright26-dev" "${step_output}" "libinkwright26-1 \\(= ")
run_step("dpkg-deb -f" dpkg-deb -f ${deb_dropverter} Depends)
foreach(dependency libqpdf libpoppler libsqlite3 libqt6widgets6 poppler-data)
  expect_in("dropverter" "${step_output}" "${dependency}")
endforeach()

# Contents.
run_step("dpkg-deb -c" dpkg-deb -c ${deb_libinkwright26-1})
expect_in("libinkwright26-1" "${step_output}" "/usr/lib/[^ ]*libinkwright26\\.so\\.1")
expect_in("libinkwright26-1" "${step_output}" "/usr/lib/[^ ]*libkeelson\\.so\\.1")
run_step("dpkg-deb -c" dpkg-deb -c ${deb_libinkwright26-dev})
foreach(file include/inkwright26/PDFContentByte.h Inkwright26Config.cmake inkwright26.pc
             bin/inkwright26-demo)
  expect_in("libinkwright26-dev" "${step_output}" "${file}")
endforeach()
run_step("dpkg-deb -c" dpkg-deb -c ${deb_dropverter})
set(dropverter_contents "${step_output}")
foreach(file bin/dropverter bin/dropconv bin/dropverter-reg dropverter/Outdoc.exe
             dropverter/Outxls.exe dropverter/manual/setting.html man1/dropconv.1.gz
             completions/dropconv applications/dropverter.desktop doc/dropverter/copyright)
  expect_in("dropverter" "${dropverter_contents}" "${file}")
endforeach()
if(dropverter_contents MATCHES "machine\\.hive")
  message(FATAL_ERROR "the package carries a registration hive:\n${dropverter_contents}")
endif()

# The post-installation step registers, and the unpacked programs find what it wrote.
run_step("dpkg-deb -e" dpkg-deb -e ${deb_dropverter} ${WORK_DIR}/control)
file(READ ${WORK_DIR}/control/postinst postinst)
expect_in("postinst" "${postinst}" "dropverter-reg register")
run_step("dpkg-deb -x" dpkg-deb -x ${deb_dropverter} ${WORK_DIR}/root)
unset(ENV{DROPVERTER_MACHINE_HIVE})
run_step("register" ${WORK_DIR}/root/usr/bin/dropverter-reg register)
run_step("query" ${WORK_DIR}/root/usr/bin/dropverter-reg query
         "HKLM\\Software\\Tessaline\\TextorraDD\\3.0\\AppID" AppPath)
expect_in("the registration" "${step_output}" "${WORK_DIR}/root/usr/lib/[^\n]*dropverter/")

# lintian reports no errors (warnings are allowed).
execute_process(COMMAND lintian --fail-on error ${deb_libinkwright26-1} ${deb_libinkwright26-dev}
                        ${deb_dropverter}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lintian found errors (${result}):\n${out}\n${err}")
endif()
