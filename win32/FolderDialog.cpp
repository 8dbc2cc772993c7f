// The folder dialog: lets the user pick a folder of the file system.
#include "FolderDialog.h"

#include "SystemRoutine.h"
#include "WideText.h"

#include <shlobj.h>

namespace m_Folder {

namespace {

// Room for the longest path the system gives, and then some.
constexpr std::size_t kPathBufferLength = 512;

// The folder dialog is a COM object, which needs COM started for the thread that shows it.
class ComForThisThread {
public:
    ComForThisThread()
        : m_started(
              SUCCEEDED(systemRoutine<decltype(::CoInitializeEx)>("ole32.dll", "CoInitializeEx")(
                  nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComForThisThread() {
        if (m_started)
            systemRoutine<decltype(::CoUninitialize)>("ole32.dll", "CoUninitialize")();
    }
    ComForThisThread(const ComForThisThread&) = delete;
    ComForThisThread& operator=(const ComForThisThread&) = delete;

private:
    bool m_started;
};

std::string askSystem(HWND owner, const std::string& title) {
    const ComForThisThread com;
    const std::wstring caption = platform::widen(title);
    BROWSEINFOW request{};
    request.hwndOwner = owner;
    request.lpszTitle = caption.c_str();
    request.ulFlags = BIF_RETURNONLYFSDIRS;
    static auto* const browse =
        systemRoutine<decltype(::SHBrowseForFolderW)>("shell32.dll", "SHBrowseForFolderW");
    static auto* const pathOf =
        systemRoutine<decltype(::SHGetPathFromIDListW)>("shell32.dll", "SHGetPathFromIDListW");
    static auto* const release =
        systemRoutine<decltype(::CoTaskMemFree)>("ole32.dll", "CoTaskMemFree");
    PIDLIST_ABSOLUTE chosen = browse(&request);
    if (chosen == nullptr)
        return {};
    std::wstring path(kPathBufferLength, L'\0');
    const bool found = pathOf(chosen, path.data());
    release(chosen);
    if (!found)
        return {};
    return platform::narrow(path.c_str());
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
