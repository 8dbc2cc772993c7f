// Text-file, temporary-folder, path and text-cleaning helpers that the whole program shares.
#pragma once

#include "Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m_Main {

// The one value of a flag that counts as True.
constexpr int kTrue = -1;

// Writes the text and CR LF to the file: appended when appendFlag is kTrue, else replacing it.
Status WriteTextFile(std::string_view text, const std::string& path, int appendFlag);

// The temporary folder, ending in its separator; empty when none is usable (then `whyEmpty`,
// when given, receives the reason).
std::string GetTempDir(std::string* whyEmpty = nullptr);

// Whether a plain file (file given) or any entry of the folder (folder alone) is there. An absent
// argument is std::nullopt, which is not the same as an empty one.
bool FileExists(const std::optional<std::string>& file,
                const std::optional<std::string>& folder = std::nullopt);

// Trims blanks, then leading and trailing NUL, CR and LF, then blanks again: each step once.
std::string CleanString(std::string_view text);

// Whether the text holds a line feed or a carriage return anywhere: the job's files take one
// path or text per line, so such a text would split in two.
bool holdsLineBreak(std::string_view text);

// The path with a separator at its end.
std::string AddBackslash(std::string_view path);

// The folder part of the path, ending in a separator, or the empty text.
std::string GetFolderPart(std::string_view path);

// Part of the path: 1 the name, 2 its base, 3 its extension, 4 "." and the extension.
std::string SplitPath(std::string_view path, int part);

// Lists the names in one folder that match the ";"-separated wildcard patterns, pattern after
// pattern; sub-folders only when includeFolders, as "$DIR$" and their name. `result` is replaced
// and always ends in one empty element. A name holding a line break comes whole, never cleaned,
// so that the caller can tell it.
void ListFiles(std::string folder, const std::string& patterns, std::vector<std::string>& result,
               bool includeFolders);

} // namespace m_Main
