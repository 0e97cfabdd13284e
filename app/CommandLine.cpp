/*
 * Turns the process command line into a map of key=value options. The quoted program path is
 * dropped first. The rest is split at blanks, with quoted stretches kept whole, and each word is
 * cut at its last '='. UnquoteFolderOption then cleans a folder value taken from that map.
 */
#include "app/CommandLine.h"

#include "framework/Text.h"

namespace quenx {
namespace {

// Drops a quoted program path: everything up to and including the second double quote.
std::wstring_view SkipProgramPath(std::wstring_view line)
{
    const auto first = line.find(L'"');
    // Without a pair of quotes the line comes back whole, so an unquoted program path stays as a
    // first word; ParseCommandLine skips it only when it holds no '='.
    if (first == std::wstring_view::npos) return line;
    const auto second = line.find(L'"', first + 1);
    if (second == std::wstring_view::npos) return line;
    return line.substr(second + 1);
}

} // namespace

std::vector<std::wstring> SplitCommandWords(std::wstring_view text)
{
    std::vector<std::wstring> words;
    std::wstring word;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // Only a blank splits words. A quote with a partner copies the whole quoted stretch into
        // the current word, so TARGETDIR="C:\My Apps" stays one word.
        if (c == L'"') {
            const auto close = text.find(L'"', i + 1);
            if (close != std::wstring_view::npos) {
                word.append(text.substr(i, close - i + 1));  // both quotes stay in the word
                i = close;
                continue;
            }
            word.push_back(c);  // no partner further on: an ordinary character
        } else if (c == L' ') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

void ParseCommandLine(std::wstring_view commandLine, CommandLineOptions& options)
{
    options.clear();
    const std::wstring rest = Trim(SkipProgramPath(commandLine));
    for (const auto& raw : SplitCommandWords(rest)) {
        const std::wstring word = Trim(raw);
        // The last '=' splits, so a=b=c gives key "a=b" and value "c". Words with no '=' or with
        // an empty side are dropped, and a repeated key keeps its last value.
        const auto equals = word.find_last_of(L'=');
        if (equals == std::wstring::npos) continue;
        std::wstring key = Trim(std::wstring_view(word).substr(0, equals));
        std::wstring value = Trim(std::wstring_view(word).substr(equals + 1));
        if (key.empty() || value.empty()) continue;
        options[std::move(key)] = std::move(value);
    }
}

std::wstring UnquoteFolderOption(std::wstring_view value)
{
    while (!value.empty() && value.front() == L'"') value.remove_prefix(1);
    while (!value.empty() && value.back() == L'"') value.remove_suffix(1);
    // Example: "C:\Apps\" loses both quotes and then its trailing backslash, giving C:\Apps.
    return TrimTrailing(value, L'\\');
}

} // namespace quenx
