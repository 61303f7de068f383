/*
 * Runs the bash completion script for gridora-cli in a bash child process and compares its replies
 * with the lists the program itself gives. Those lists are the bead ranges, the paper names, the
 * settings keys and the options found in cli::usageText. The script keeps these lists by hand, so
 * these checks fail when one of them drifts from the code.
 */
#include "CliOptions.h"
#include "TestPaths.h"

#include "plates/BeadColours.h"
#include "print/PrintGeometry.h"
#include "settings/SettingKeys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using namespace gridora;

namespace {

// gridora::test::DataDir locates the data folder of the build.
const std::string Script = std::string(gridora::test::DataDir) + "/bash-completion/gridora-cli";

// What the completion offers after `words` (the word being completed last), one per line.
std::vector<std::string> completions(const std::vector<std::string>& words)
{
    // The script path becomes $0, and "gridora-cli" plus the words become the positional
    // arguments. COMP_WORDS thus holds the command line, COMP_CWORD indexes its last word (the one
    // being completed), and the reply is printed one entry per line.
    std::string command = "bash -c 'source \"$0\" && COMP_WORDS=(\"${@}\") && COMP_CWORD=$(($# - 1)) && "
                          "_gridora_cli && printf \"%s\\n\" \"${COMPREPLY[@]}\"' '" + Script + "' gridora-cli";
    // Each word is wrapped in single quotes so blanks and backslashes reach bash as typed.
    for (const std::string& w : words)
        command += " '" + w + "'";
    // pclose closes the pipe when the pointer goes out of scope; a failed popen leaves it null and
    // the loop reads nothing.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<std::string> lines;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) {
        std::string line(buffer);
        // The trailing newline is stripped and blank lines are dropped.
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// A word as bash escapes it in a reply: blanks with a backslash.
std::string escaped(std::string word)
{
    for (std::size_t at = word.find(' '); at != std::string::npos; at = word.find(' ', at + 2))
        word.insert(at, "\\");
    return word;
}

} // namespace

// The script lists the ranges, keys and options by hand; these catch a list left behind.
TEST(BashCompletion, OffersTheProgramsRangesKeysAndOptions)
{
    std::vector<std::string> ranges;
    for (const BeadRange& range : beadRanges())
        ranges.push_back(escaped(range.id));
    EXPECT_EQ(completions({"--beads", ""}), ranges);
    EXPECT_EQ(completions({"--beads", "hama\\ m"}), (std::vector<std::string>{"Hama\\ Midi"}));

    std::vector<std::string> papers;
    // Splits paperNameList at each ", "; when no comma is left, the last name runs to the end.
    for (std::size_t at = 0, comma = 0; comma != std::string::npos; at = comma + 2) {
        comma = paperNameList().find(", ", at);
        papers.push_back(paperNameList().substr(at, comma - at));
    }
    EXPECT_EQ(completions({"--poster", ""}), papers);
    EXPECT_EQ(completions({"--paper", "le"}), (std::vector<std::string>{"Letter", "Legal"}));

    std::vector<std::string> keys;
    for (const SettingKey& key : settingKeysInSaveOrder())
        keys.push_back(escaped(std::string(key.name) + "="));
    EXPECT_EQ(completions({"--set", ""}), keys);

    // Every option of the usage text, and nothing else.
    std::vector<std::string> options;
    const std::string usage = cli::usageText();
    // Options are the words after a newline and two blanks in the usage text.
    const std::regex option("\n  (--[a-z-]+)");
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it)
        options.push_back((*it)[1]);
    std::vector<std::string> offered = completions({"--"});
    // Both lists are sorted since their order is not part of the check.
    std::sort(options.begin(), options.end());
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, options);
}
