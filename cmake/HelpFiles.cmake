# The language file and the help manual lie beside the program in the build tree, as
# they do in an installation. configure_file copies them again whenever they change.
foreach(delivered "English.lan" "Gridora Creator Help.html")
  configure_file("${PROJECT_SOURCE_DIR}/data/delivered/${delivered}" "${CMAKE_BINARY_DIR}/${delivered}" COPYONLY)
endforeach()
