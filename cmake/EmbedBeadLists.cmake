# Writes OUTPUT, a C++ source that holds the text of every *.csv in INPUT_DIR, sorted by
# file name, for embeddedBeadLists() (src/plates/BeadListData.h). Run with cmake -P.
file(GLOB lists RELATIVE "${INPUT_DIR}" "${INPUT_DIR}/*.csv")
list(SORT lists)
set(delimiter "beadlist")
set(entries "")
foreach(name IN LISTS lists)
  file(READ "${INPUT_DIR}/${name}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${INPUT_DIR}/${name} holds \")${delimiter}\"\", which ends the embedded text")
  endif()
  string(APPEND entries "    {\"${name}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()
list(LENGTH lists count)
set(source "// Generated from data/beads/*.csv by cmake/EmbedBeadLists.cmake; do not edit.
#include \"plates/BeadListData.h\"

#include <array>

namespace gridora {

namespace {
const std::array<EmbeddedBeadList, ${count}> Lists{{
${entries}}};
} // namespace

std::span<const EmbeddedBeadList> embeddedBeadLists() { return Lists; }

} // namespace gridora
")
file(WRITE "${OUTPUT}" "${source}")
