// The renderer's in-process runs in these tests load the build sheet module this build
// made (the test program lives in another folder than the renderer it looks beside).
#include <cstdlib>

namespace {

[[maybe_unused]] const bool moduleNamed = ::setenv("GRIDORA_SHEET_MODULE", GRIDORA_SHEET_MODULE_FILE, 0) == 0;

} // namespace
