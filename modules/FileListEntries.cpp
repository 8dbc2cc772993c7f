// The entries the file list gains from the open-file dialog and from a drop, for every toolkit.
#include "FileListEntries.h"

#include "Translation.h"
#include "m_Main.h"
#include "platform.h"

#include <algorithm>
#include <iterator>

namespace FileListEntries {

namespace {

// Used for both the folder listing and the dialog filter's first entry.
constexpr std::string_view kTrackPatterns = "*.wv;*.wav";

void addDroppedPath(const std::string& path, Additions& added) {
    // No answer means the path's kind could not be told, so it adds nothing.
    const std::optional<bool> folder = platform::isDirectory(path);
    if (!folder)
        return;
    if (!*folder) {
        added.add({m_Main::GetFolderPart(path), m_Main::SplitPath(path, 1)});
        return;
    }
    std::vector<std::string> names;
    m_Main::ListFiles(path, std::string(kTrackPatterns), names, false);
    // Every track of the folder shares this one tag, the folder plus a separator.
    const SharedText tag = path + platform::kSeparator;
    added.entries.reserve(added.entries.size() + names.size());
    for (std::string& name : names) {
        // Names that CleanString leaves empty are skipped.
        if (!m_Main::CleanString(name).empty())
            added.add({tag, std::move(name)});
    }
}

} // namespace

std::string addFilesFilter() {
    return translated("WavPack and Wave files (*.wv,*.wav)") + "|" + std::string(kTrackPatterns) +
           "|" + translated("Wave files (*.wav)") + "|*.wav|" + translated("WavPack files (*.wv)") +
           "|*.wv|" + translated("All files (*.*)") + "|*.*";
}

void Additions::add(ListEntry entry) {
    // An entry whose path the list file can't carry is only counted in leftOut.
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

std::optional<int> rowAfterRemoval(const std::vector<bool>& marked, int current) {
    // A current row outside the list gives nothing.
    if (current < 0 || static_cast<std::size_t>(current) >= marked.size())
        return std::nullopt;
    const auto from = marked.begin() + current;
    auto stays = std::find(from, marked.end(), false);
    if (stays == marked.end()) {
        // Nothing stays from the current row onwards, so the search goes backwards from the row
        // just before it.
        const auto before = std::find(std::make_reverse_iterator(from), marked.rend(), false);
        if (before == marked.rend())
            return std::nullopt;
        // base() points one past the element the reverse iterator names, so prev gives that
        // element.
        stays = std::prev(before.base());
    }
    // The new row is the count of staying rows before it: for marked {no, yes, yes, no} and
    // current 1, the next staying row is 3, with one staying row before it, so the result is 1.
    return static_cast<int>(std::count(marked.begin(), stays, false));
}

} // namespace FileListEntries
