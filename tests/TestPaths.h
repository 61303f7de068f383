#pragma once

// Paths of the source and build trees that tests read. They are defined in a source file
// generated for each test program (gridora_test_paths in tests/CMakeLists.txt), so that no
// path of this clone reaches the other test sources' command lines: their compiled objects
// are then the same in every clone, and a compiler cache can share them.
namespace gridora::test {

extern const char* const DataDir;           // the repository's data folder
extern const char* const TestsDir;          // the repository's tests folder
extern const char* const CliProgram;        // gridora-cli of this build
extern const char* const RccProgram;        // Qt's resource compiler
extern const char* const ArtworkLibrary;    // the delivered slide-show library of this build
extern const char* const DeliveredDataDir;  // data/delivered

} // namespace gridora::test
