# Installs the whole build into WORK_DIR/prefix as `cmake --install` does for a user and proves
# the Dropverter side of it: the programs, the installation folder with the converters, base2/
# and the manual, the desktop entry and icon, the sample PDFs, the registration in the
# machine-wide hive of the prefix, and a conversion of an installed sample with the installed
# dropconv and converters.
cmake_minimum_required(VERSION 3.25)

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${out}\n${err}")
  endif()
  set(step_output "${out}${err}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# The installed programs run with per-user state of their own: not the desktop's lock, home or
# temporary folder.
foreach(place home runtime tmp)
  file(MAKE_DIRECTORY ${WORK_DIR}/${place})
  file(CHMOD ${WORK_DIR}/${place} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
set(ENV{HOME} ${WORK_DIR}/home)
set(ENV{XDG_CONFIG_HOME} ${WORK_DIR}/home/.config)
set(ENV{XDG_RUNTIME_DIR} ${WORK_DIR}/runtime)
set(ENV{TMPDIR} ${WORK_DIR}/tmp)
run_step("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(folder ${prefix}/${INSTALL_FOLDER})
foreach(file bin/dropverter bin/dropconv bin/dropverter-reg bin/inkwright26-demo
             ${INSTALL_FOLDER}/Outdoc.exe ${INSTALL_FOLDER}/Outjtd.exe
             ${INSTALL_FOLDER}/Outxls.exe ${INSTALL_FOLDER}/Outtxt.exe
             ${INSTALL_FOLDER}/manual/control.html ${INSTALL_FOLDER}/manual/etc.html
             ${INSTALL_FOLDER}/manual/setting.html
             share/applications/dropverter.desktop
             share/icons/hicolor/scalable/apps/dropverter.svg
             share/dropverter/samples/quotation.pdf share/dropverter/samples/inkwright26-demo.pdf
             share/man/man1/dropverter.1.gz share/man/man1/dropconv.1.gz
             share/man/man1/dropverter-reg.1.gz
             share/bash-completion/completions/dropconv
             share/bash-completion/completions/dropverter-reg
             etc/tessaline/machine.hive)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(NOT IS_DIRECTORY ${folder}/base2)
  message(FATAL_ERROR "not installed: ${INSTALL_FOLDER}/base2/")
endif()
file(READ ${prefix}/share/applications/dropverter.desktop desktop)
if(NOT desktop MATCHES "\nExec=dropverter\n" OR NOT desktop MATCHES "\nIcon=dropverter\n")
  message(FATAL_ERROR "the desktop entry does not start dropverter with its icon:\n${desktop}")
endif()

# The registration names the installation folder and the version; the installed programs
# find their hive beside themselves, with no DROPVERTER_MACHINE_HIVE.
unset(ENV{DROPVERTER_MACHINE_HIVE})
set(ENV{DROPVERTER_USER_HIVE} ${WORK_DIR}/user.hive)
set(ENV{XDG_RUNTIME_DIR} ${WORK_DIR})
set(ENV{TMPDIR} ${WORK_DIR})
run_step("query AppID" ${prefix}/bin/dropverter-reg query
         "HKLM\\Software\\Tessaline\\TextorraDD\\3.0\\AppID")
string(REPLACE "+" "\\+" folder_pattern "${folder}/")
if(NOT step_output MATCHES "AppPath +REG_SZ +${folder_pattern}\n")
  message(FATAL_ERROR "AppPath does not name ${folder}/:\n${step_output}")
endif()
if(NOT step_output MATCHES "MinorVersion +REG_SZ +R[0-9]")
  message(FATAL_ERROR "no MinorVersion registered:\n${step_output}")
endif()

# The installed programs convert an installed sample.
file(MAKE_DIRECTORY ${WORK_DIR}/convert)
file(COPY ${prefix}/share/dropverter/samples/quotation.pdf DESTINATION ${WORK_DIR}/convert)
run_step("dropconv" ${prefix}/bin/dropconv --format txt --same-folder --no-ask
         ${WORK_DIR}/convert/quotation.pdf)
if(NOT EXISTS ${WORK_DIR}/convert/quotation.txt)
  message(FATAL_ERROR "dropconv wrote no quotation.txt:\n${step_output}")
endif()
file(SIZE ${WORK_DIR}/convert/quotation.txt size)
if(size EQUAL 0)
  message(FATAL_ERROR "quotation.txt is empty")
endif()

# A copy of the installed tree moved elsewhere works after one registration command.
set(moved ${WORK_DIR}/moved/tree)
file(MAKE_DIRECTORY ${WORK_DIR}/moved)
run_step("move" ${CMAKE_COMMAND} -E copy_directory ${prefix} ${moved})
file(REMOVE_RECURSE ${prefix})
run_step("register the moved tree" ${moved}/bin/dropverter-reg register)
run_step("query moved AppID" ${moved}/bin/dropverter-reg query
         "HKLM\\Software\\Tessaline\\TextorraDD\\3.0\\AppID" AppPath)
string(REPLACE "+" "\\+" moved_pattern "${moved}/${INSTALL_FOLDER}/")
if(NOT step_output MATCHES "AppPath +REG_SZ +${moved_pattern}\n")
  message(FATAL_ERROR "the moved tree's hive does not name ${moved}/${INSTALL_FOLDER}/:\n${step_output}")
endif()
file(REMOVE ${WORK_DIR}/convert/quotation.txt)
run_step("dropconv of the moved tree" ${moved}/bin/dropconv --format txt --same-folder --no-ask
         ${WORK_DIR}/convert/quotation.pdf)
if(NOT EXISTS ${WORK_DIR}/convert/quotation.txt)
  message(FATAL_ERROR "the moved dropconv wrote no quotation.txt:\n${step_output}")
endif()
