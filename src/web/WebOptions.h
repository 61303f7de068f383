#pragma once

// The options a dialog of the page sends, read as the renderer reads them (WebOptions.cpp).

#include "WebState.h"

#include "CliOptions.h"

#include <optional>
#include <string>
#include <vector>

// Parses `arguments` (the output option and its file) followed by the dialog's `options`,
// one a line ("--paper", "A4", "--pen", "0.3"), with the renderer's parser. Nothing, with
// the reason in web.text, when the page sent an option outside `allowed`; else the
// renderer's outcome, whose error the caller reports.
std::optional<gridora::cli::ParseOutcome> parseDialogOptions(WebState& web, std::vector<std::string> arguments,
                                                             const char* options,
                                                             const std::vector<std::string>& allowed,
                                                             const std::string& dialog);
