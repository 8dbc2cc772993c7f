// One entry of the file list: the file's name and the folder that holds it.
#pragma once

#include "SharedText.h"
#include "Translation.h"
#include "m_Main.h"

#include <cstddef>
#include <string>

struct ListEntry {
    SharedText Tag;   // the folder, ending in the separator; one copy for all of its files
    std::string Text; // the file name without its folder
};

// The job's list file holds one full path per line, so a file whose path holds a line break
// can't be an entry.
inline bool fitsTheListFile(const ListEntry& entry) {
    return !m_Main::holdsLineBreak(entry.Tag.str()) && !m_Main::holdsLineBreak(entry.Text);
}

// What the list tells when it left files out for holding a line break.
inline std::string leftOutForLineBreaks(std::size_t count) {
    if (count == 1)
        return translated("1 file was not added to the list: its name holds a line break, which "
                          "the job's list of files can't carry.");
    return translated("%1$s files were not added to the list: their names hold a line break, "
                      "which the job's list of files can't carry.",
                      {std::to_string(count)});
}
