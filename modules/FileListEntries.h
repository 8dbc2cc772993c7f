// The entries the file list gains from the open-file dialog and from a drop, for every toolkit.
#pragma once

#include "ListEntry.h"
#include "f_commdlg.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace FileListEntries {

// The filter "Add Files" offers, most useful first.
inline constexpr std::string_view kAddFilesFilter =
    "WavPack and Wave files (*.wv,*.wav)|*.wv;*.wav|"
    "Wave files (*.wav)|*.wav|"
    "WavPack files (*.wv)|*.wv|"
    "All files (*.*)|*.*";

// The entries one drop or one dialog adds, and how many files it had to leave out because the
// job's list file could not carry their paths.
struct Additions {
    std::vector<ListEntry> entries;
    std::size_t leftOut = 0;

    void add(ListEntry entry);
};

// One entry per chosen name, all tagged with the dialog's folder ending in a separator.
Additions fromDialogChoice(const f_commdlg::FileDialogResult& chosen);

// In the order of the drop: a folder gives the tracks that lie directly in it, anything else is
// taken as a file whatever its type; a path that vanished gives nothing.
Additions fromDroppedPaths(const std::vector<std::string>& paths);

} // namespace FileListEntries
