# The package test (cmake -P): builds the Debian package from the build folder BUILD_DIR
# with cpack, then checks its contents list, its control fields and lintian's verdict.
# The programs must be built already; nothing is installed on this machine.
foreach(tool dpkg-deb dpkg-shlibdeps lintian)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR "${tool} not found: install the packages dpkg-dev and lintian (scripts/install-deps.sh)")
  endif()
endforeach()

set(out ${BUILD_DIR}/package-test)
file(REMOVE_RECURSE ${out})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${out}
                RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
file(GLOB debs ${out}/*.deb)
list(LENGTH debs count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack failed (status ${status}, ${count} packages):\n${log}")
endif()
message(STATUS "Package: ${debs}")

execute_process(COMMAND dpkg-deb --contents ${debs} OUTPUT_VARIABLE contents COMMAND_ERROR_IS_FATAL ANY)
set(missing "")
foreach(path IN ITEMS
    usr/bin/gridora-creator
    usr/bin/gridora-cli
    usr/lib/gridora-creator/gridora-sheet.so
    usr/share/applications/gridora-creator.desktop
    usr/share/icons/hicolor/scalable/apps/gridora-creator.svg
    usr/share/metainfo/io.gridora.creator.metainfo.xml
    usr/share/man/man1/gridora-creator.1.gz
    usr/share/man/man1/gridora-cli.1.gz
    usr/share/bash-completion/completions/gridora-cli
    usr/share/mime/packages/gridora-creator.xml
    usr/share/thumbnailers/gridora-creator.thumbnailer
    usr/share/doc/gridora-creator/copyright
    usr/share/doc/gridora-creator/changelog.gz
    usr/share/gridora-creator/English.lan
    "usr/share/gridora-creator/Gridora Creator Help.html"
    usr/share/gridora-creator/Artwork.dll)
  # dpkg-deb lists "<mode> <owner> <size> <date> <time> ./<path>", one per line.
  string(FIND "${contents}" " ./${path}\n" at)
  if(at EQUAL -1)
    list(APPEND missing "${path}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "Missing from the package: ${missing}\nContents:\n${contents}")
endif()

foreach(field Package Section Depends)
  execute_process(COMMAND dpkg-deb --field ${debs} ${field} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set(${field} "${value}")
endforeach()
if(NOT Package STREQUAL "gridora-creator" OR NOT Section STREQUAL "graphics")
  message(FATAL_ERROR "Package \"${Package}\", section \"${Section}\"")
endif()
# Found from the binaries: the C library and Qt's widgets at least.
if(NOT Depends MATCHES "(^|, )libc6 " OR NOT Depends MATCHES "(^|, )libqt6widgets6")
  message(FATAL_ERROR "Depends lacks libc6 or libqt6widgets6: ${Depends}")
endif()

execute_process(COMMAND lintian --fail-on error --tag-display-limit 0 ${debs}
                RESULT_VARIABLE status OUTPUT_VARIABLE verdict ERROR_VARIABLE verdict)
message(STATUS "lintian:\n${verdict}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian found errors")
endif()
