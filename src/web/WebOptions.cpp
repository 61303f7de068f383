/*
 * Appends each line of a dialog's option text to the given arguments, refusing flags outside
 * `allowed`, then parses everything with the renderer's command-line parser.
 */
#include "WebOptions.h"

#include <algorithm>
#include <sstream>

std::optional<gridora::cli::ParseOutcome> parseDialogOptions(WebState& web, std::vector<std::string> arguments,
                                                             const char* options,
                                                             const std::vector<std::string>& allowed,
                                                             const std::string& dialog)
{
    std::istringstream lines(options);
    for (std::string line; std::getline(lines, line);) {
        // Only lines starting with "--" are checked; values like "A4" pass unchecked.
        const bool option = line.rfind("--", 0) == 0;
        if (option && std::find(allowed.begin(), allowed.end(), line) == allowed.end()) {
            web.text = "unknown " + dialog + " option \"" + line + "\"";
            return std::nullopt;
        }
        arguments.push_back(line);
    }
    return gridora::cli::parseCliArguments(arguments);
}
