// The entries the file list gains from the open-file dialog and from a drop, for every toolkit.
#include "FileListEntries.h"

#include "m_Main.h"
#include "platform.h"

namespace FileListEntries {

namespace {

constexpr std::string_view kTrackPatterns = "*.wv;*.wav";

void addDroppedPath(const std::string& path, std::vector<ListEntry>& added) {
    const std::optional<bool> folder = platform::isDirectory(path);
    if (!folder)
        return;
    if (!*folder) {
        added.push_back({m_Main::GetFolderPart(path), m_Main::SplitPath(path, 1)});
        return;
    }
    std::vector<std::string> names;
    m_Main::ListFiles(path, std::string(kTrackPatterns), names, false);
    const std::string tag = path + platform::kSeparator;
    for (std::string& name : names) {
        if (!m_Main::CleanString(name).empty())
            added.push_back({tag, std::move(name)});
    }
}

} // namespace

std::vector<ListEntry> fromDialogChoice(const f_commdlg::FileDialogResult& chosen) {
    const std::string tag = m_Main::AddBackslash(chosen.FolderPath);
    std::vector<ListEntry> added;
    for (const std::string& name : chosen.FileNames)
        added.push_back({tag, name});
    return added;
}

std::vector<ListEntry> fromDroppedPaths(const std::vector<std::string>& paths) {
    std::vector<ListEntry> added;
    for (const std::string& path : paths)
        addDroppedPath(path, added);
    return added;
}

} // namespace FileListEntries
