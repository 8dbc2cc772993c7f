// The folder dialog: lets the user pick a folder of the file system.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace m_Folder {

// The full path of the folder the user picks in the system's folder dialog owned by `owner`: a
// drive's root keeps its separator, any other folder has none. The empty text when the user
// cancels or the choice has no path of the file system.
std::string BrowseForFolder(HWND owner, const std::string& title);

// Shows the dialog and gives the path as BrowseForFolder does; tests answer it here.
using FolderDialog = std::function<std::string(HWND owner, const std::string& title)>;
// An empty function restores the system's dialog.
void setFolderDialog(FolderDialog dialog);

} // namespace m_Folder
