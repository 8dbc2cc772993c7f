// The entries the file list gains from the open-file dialog and from a drop, for every toolkit.
#include "FileListEntries.h"

#include "m_Main.h"
#include "platform.h"

namespace FileListEntries {

namespace {

constexpr std::string_view kTrackPatterns = "*.wv;*.wav";

void addDroppedPath(const std::string& path, Additions& added) {
    const std::optional<bool> folder = platform::isDirectory(path);
    if (!folder)
        return;
    if (!*folder) {
        added.add({m_Main::GetFolderPart(path), m_Main::SplitPath(path, 1)});
        return;
    }
    std::vector<std::string> names;
    m_Main::ListFiles(path, std::string(kTrackPatterns), names, false);
    const SharedText tag = path + platform::kSeparator;
    added.entries.reserve(added.entries.size() + names.size());
    for (std::string& name : names) {
        if (!m_Main::CleanString(name).empty())
            added.add({tag, std::move(name)});
    }
}

} // namespace

void Additions::add(ListEntry entry) {
    if (fitsTheListFile(entry))
        entries.push_back(std::move(entry));
    else
        ++leftOut;
}

Additions fromDialogChoice(const f_commdlg::FileDialogResult& chosen) {
    const SharedText tag = m_Main::AddBackslash(chosen.FolderPath);
    Additions added;
    for (const std::string& name : chosen.FileNames)
        added.add({tag, name});
    return added;
}

Additions fromDroppedPaths(const std::vector<std::string>& paths) {
    Additions added;
    for (const std::string& path : paths)
        addDroppedPath(path, added);
    return added;
}

} // namespace FileListEntries
