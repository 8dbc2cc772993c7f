// The entries the file list gains from the open-file dialog and from a drop, for every toolkit.
#pragma once

#include "ListEntry.h"
#include "f_commdlg.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FileListEntries {

// The filter "Add Files" offers, most useful first, its names in the user's language.
std::string addFilesFilter();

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

// Where the current entry is once the marked rows are gone: its own new row when it stays,
// else that of the next entry that stays, else that of the last one before it that stays.
// Nothing when no entry stays or there was no current entry.
std::optional<int> rowAfterRemoval(const std::vector<bool>& marked, int current);

} // namespace FileListEntries
