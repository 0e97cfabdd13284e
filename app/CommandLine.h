#pragma once
// key=value options of the command line ("quiet", "Uninstall", "TARGETDIR", "NUM").
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quenx {

// Keys compare by exact, case-sensitive code-unit order; operator[] inserts an absent key with an
// empty value, which the road selection relies on for "quiet".
using CommandLineOptions = std::map<std::wstring, std::wstring>;

// Splits the text after the program path into words (blanks split, quoted stretches do not).
std::vector<std::wstring> SplitCommandWords(std::wstring_view text);

// Fills `options` (cleared first) from the full command line of the process, program path included.
void ParseCommandLine(std::wstring_view commandLine, CommandLineOptions& options);

// A folder option as given: leading and trailing double quotes removed, then trailing backslashes.
std::wstring UnquoteFolderOption(std::wstring_view value);

} // namespace quenx
