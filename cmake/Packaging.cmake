# Installation of the files only a package needs, and the Debian package itself:
# after a full build, `cpack -G DEB` in the build folder writes
# gridora-creator_<version>_<arch>.deb with both programs (their own install rules are in
# src/shell and src/cli), the delivered files, desktop entry, icon, AppStream metainfo,
# manual pages, bash completion, the projects' MIME type and their thumbnailer.
# Dependencies come from the binaries (dpkg-shlibdeps).
include(GNUInstallDirs)

# Manual pages and the changelog are gzipped at build time; -n leaves out the name and
# time stamp, so the same text always gives the same bytes.
find_program(GRIDORA_GZIP gzip REQUIRED)
set(GRIDORA_PACKAGE_FILES_DIR ${CMAKE_BINARY_DIR}/package-files)
set(gzipped "")
foreach(source IN ITEMS data/man/gridora-creator.1 data/man/gridora-cli.1 data/debian/changelog)
  get_filename_component(name ${source} NAME)
  set(output ${GRIDORA_PACKAGE_FILES_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GRIDORA_PACKAGE_FILES_DIR}
    COMMAND sh -c "\"$0\" -9n -c \"$1\" > \"$2\"" ${GRIDORA_GZIP} ${PROJECT_SOURCE_DIR}/${source} ${output}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  list(APPEND gzipped ${output})
endforeach()
add_custom_target(gridora_package_files ALL DEPENDS ${gzipped})

install(FILES ${GRIDORA_PACKAGE_FILES_DIR}/gridora-creator.1.gz ${GRIDORA_PACKAGE_FILES_DIR}/gridora-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/io.gridora.creator.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Projects as a file type of their own (opened by the program, shown by the thumbnailer).
install(FILES ${PROJECT_SOURCE_DIR}/data/mime/gridora-creator.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/data/thumbnailers/gridora-creator.thumbnailer
        DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
install(FILES ${PROJECT_SOURCE_DIR}/data/bash-completion/gridora-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${GRIDORA_PACKAGE_FILES_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/gridora-creator)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gridora-creator)
set(CPACK_PACKAGE_VENDOR Korvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Korvex <gridora@korvex.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "abstract paintings of black lines and coloured rectangles")
# Lines as they appear in the package's description; an empty line separates paragraphs.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Gridora Creator paints abstract pictures: a white ground cut by black"
  "horizontal and vertical lines into rectangles, some of them filled red, blue,"
  "yellow or black. A handful of shape parameters and colour shares steer each"
  "random painting, which can be edited by hand and saved as BMP, PNG or SVG"
  "pictures and as XML projects. Paintings sized in LEGO or bead baseplates get a"
  "PDF build sheet with the bricks or fuse beads (Artkal S, Hama Midi, Perler) to"
  "buy."
  ""
  "The package holds the desktop program gridora-creator and the command-line"
  "renderer gridora-cli.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian ships programs without their debugging symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
