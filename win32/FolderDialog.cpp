// The folder dialog: lets the user pick a folder of the file system.
#include "FolderDialog.h"

#include <shlobj.h>

namespace m_Folder {

namespace {

// Room for the longest path the system gives, and then some.
constexpr std::size_t kPathBufferLength = 512;

std::string askSystem(HWND owner, const std::string& title) {
    BROWSEINFOA request{};
    request.hwndOwner = owner;
    request.lpszTitle = title.c_str();
    request.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderA(&request);
    if (chosen == nullptr)
        return {};
    std::string path(kPathBufferLength, ' ');
    const bool found = ::SHGetPathFromIDListA(chosen, path.data());
    ::CoTaskMemFree(chosen);
    if (!found)
        return {};
    path.resize(path.find('\0'));
    return path;
}

FolderDialog& folderDialog() {
    static FolderDialog dialog = askSystem;
    return dialog;
}

} // namespace

std::string BrowseForFolder(HWND owner, const std::string& title) {
    return folderDialog()(owner, title);
}

void setFolderDialog(FolderDialog dialog) {
    folderDialog() = dialog ? std::move(dialog) : FolderDialog(askSystem);
}

} // namespace m_Folder
