// Text-file, temporary-folder, path and text-cleaning helpers that the whole program shares.
#include "m_Main.h"

#include "AsciiText.h"
#include "platform.h"

#include <algorithm>

namespace m_Main {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kWebPrefix = "http://";
constexpr std::string_view kFolderMark = "$DIR$";
constexpr std::string_view kRecycledName = "recycled";

bool isLineBreakOrNul(char c) {
    return c == '\0' || c == '\r' || c == '\n';
}

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool anyPlainFile(const std::string& pattern) {
    const auto found = platform::findFiles(pattern);
    return std::any_of(found.begin(), found.end(), [](const platform::FoundEntry& entry) {
        return !entry.directory && !entry.hidden && !entry.system;
    });
}

std::vector<std::string> splitAt(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (std::size_t start = 0;;) {
        const auto end = text.find(separator, start);
        pieces.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

// The old recycle bin of the 95 family may be a plain file of this name; it is never a track.
bool countsAsFolder(const platform::FoundEntry& entry, std::string_view name) {
    return entry.directory || platform::equalIgnoringCase(name, kRecycledName);
}

} // namespace

Status WriteTextFile(std::string_view text, const std::string& path, int appendFlag) {
    if (appendFlag == kTrue)
        return platform::appendToFile(path, std::string(text) + std::string(kLineEnd));
    // In two pieces: the job's list file can be large, and joining would copy it.
    return platform::replaceFile(path, {text, kLineEnd});
}

std::string GetTempDir(std::string* whyEmpty) {
    const auto folder = platform::temporaryFolder();
    if (!folder) {
        if (whyEmpty)
            *whyEmpty = folder.reason();
        return "";
    }
    return CleanString(folder.value());
}

bool FileExists(const std::optional<std::string>& file, const std::optional<std::string>& folder) {
    if (file && file->empty())
        return false;
    if (!file && folder && folder->empty())
        return false;
    if (!folder)
        return file && anyPlainFile(*file);
    std::string base = *folder;
    if (base.empty() || base.back() != platform::kSeparator)
        base += platform::kSeparator;
    if (!file)
        return platform::anyFileMatches(base + "*");
    return anyPlainFile(base + *file);
}

std::string CleanString(std::string_view text) {
    text = trimBlanks(text);
    while (!text.empty() && isLineBreakOrNul(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isLineBreakOrNul(text.back()))
        text.remove_suffix(1);
    return std::string(trimBlanks(text));
}

// One pass for each character, not a test of both at every position: each entry of a dropped
// folder of many files is checked.
bool holdsLineBreak(std::string_view text) {
    return text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos;
}

std::string AddBackslash(std::string_view path) {
    std::string result(path);
    if (result.empty() || result.back() != platform::kSeparator)
        result += platform::kSeparator;
    return result;
}

namespace {

// How many characters of the path come up to and including its last separator.
std::size_t lengthToLastSeparator(std::string_view path) {
    const auto cut = std::find_if(path.rbegin(), path.rend(), platform::isSeparator);
    return static_cast<std::size_t>(path.rend() - cut);
}

} // namespace

std::string GetFolderPart(std::string_view path) {
    const std::size_t length = lengthToLastSeparator(path);
    if (length == 0)
        return "";
    std::string folder(path.substr(0, length));
    char closing = platform::kSeparator;
    if (folder == kWebPrefix) {
        folder = std::string(path);
        closing = '/';
    } else if (folder.find(kWebPrefix) != std::string::npos) {
        closing = '/';
    }
    if (folder.back() != closing)
        folder += closing;
    return folder;
}

std::string SplitPath(std::string_view path, int part) {
    // The name follows the last separator, even where the folder part gained a closing one the
    // path does not hold ("/" in a Windows path); a web address taken whole has no name.
    const bool wholePathIsFolder = GetFolderPart(path).size() > path.size();
    const std::string_view name = wholePathIsFolder ? "" : path.substr(lengthToLastSeparator(path));
    if (part == 1)
        return std::string(name);
    const auto dot = name.rfind('.');
    const std::string_view base = dot == std::string_view::npos ? name : name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    switch (part) {
    case 2:
        return std::string(base);
    case 3:
        return std::string(extension);
    case 4:
        return "." + std::string(extension);
    default:
        return "";
    }
}

void ListFiles(std::string folder, const std::string& patterns, std::vector<std::string>& result,
               bool includeFolders) {
    result.assign(1, std::string());
    folder = AddBackslash(folder);
    if (!FileExists(std::nullopt, folder))
        return;
    std::vector<std::string> searches;
    for (const std::string& piece : splitAt(patterns, ';'))
        searches.push_back(folder + piece);
    for (std::vector<platform::FoundEntry>& matches : platform::findFilesForEach(searches)) {
        bool firstMatch = true;
        for (platform::FoundEntry& entry : matches) {
            // Only the first match of a search is cleaned; later names keep blanks at their ends.
            // Cleaning a line break off a name would name another file.
            std::string name = firstMatch && !holdsLineBreak(entry.name) ? CleanString(entry.name)
                                                                         : std::move(entry.name);
            firstMatch = false;
            if (name == "." || name == "..")
                continue;
            if (countsAsFolder(entry, name)) {
                if (!includeFolders)
                    continue;
                name.insert(0, kFolderMark);
            }
            result.back() = std::move(name);
            result.emplace_back();
        }
    }
}

} // namespace m_Main
