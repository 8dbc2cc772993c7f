// The folder dialog: lets the user pick a folder of the file system.
#include "FolderDialog.h"

#include "SystemRoutine.h"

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
    static auto* const browse =
        systemRoutine<decltype(::SHBrowseForFolderA)>("shell32.dll", "SHBrowseForFolderA");
    static auto* const pathOf =
        systemRoutine<decltype(::SHGetPathFromIDListA)>("shell32.dll", "SHGetPathFromIDListA");
    static auto* const release =
        systemRoutine<decltype(::CoTaskMemFree)>("ole32.dll", "CoTaskMemFree");
    PIDLIST_ABSOLUTE chosen = browse(&request);
    if (chosen == nullptr)
        return {};
    std::string path(kPathBufferLength, ' ');
    const bool found = pathOf(chosen, path.data());
    release(chosen);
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
