// One entry of the file list: the file's name and the folder that holds it.
#pragma once

#include <string>

struct ListEntry {
    std::string Tag;  // the folder, ending in the separator
    std::string Text; // the file name without its folder
};
