#pragma once

#include "CliOptions.h"

#include <string>

namespace gridora::cli {

// Why two files of one run are the same file: an output that is also an input (--settings,
// --read) or another output. Names are compared in their absolute form with links and
// "." and ".." resolved, and files that exist by identity (two links to one file are one
// file). Empty when every output is a file of its own.
std::string sameFileError(const CliOptions& options);

} // namespace gridora::cli
