// The open-file dialog on screen: the system's dialog, run from the module's request record and
// centred by a short-lived window hook.
#include "OpenFileDialog.h"

#include "SystemRoutine.h"
#include "WideText.h"
#include "WindowPlacement.h"

#include <algorithm>
#include <string>
#include <utility>

namespace f_commdlg {

namespace {

// What lives for the whole run beside the request record: the owner the hook centres over, and
// the hook to remove.
struct DialogState {
    HWND owner = nullptr;
    HHOOK hook = nullptr;
};

DialogState& state() {
    static DialogState dialogState;
    return dialogState;
}

BOOL askSystem(OPENFILENAMEW& request) {
    static auto* const ask =
        systemRoutine<decltype(::GetOpenFileNameW)>("comdlg32.dll", "GetOpenFileNameW");
    return ask(&request);
}

DialogRunner& dialogRunner() {
    static DialogRunner runner = askSystem;
    return runner;
}

WindowRect rectOf(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// Moves the dialog without sizing, activating or lifting it, and removes the hook.
LRESULT centre(int code, WPARAM wParam, bool overOwner) {
    if (code != HCBT_ACTIVATE)
        return 0;
    const auto dialog = reinterpret_cast<HWND>(wParam);
    const WindowPosition place = overOwner
                                     ? centreOverOwner(rectOf(state().owner), rectOf(dialog))
                                     : centreOnScreen(m_Main::screenOf(dialog), rectOf(dialog));
    ::SetWindowPos(dialog, nullptr, place.x, place.y, 0, 0,
                   SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
    ::UnhookWindowsHookEx(std::exchange(state().hook, nullptr));
    return 0;
}

// The file buffer up to and including the pair of NULs that closes a multiple choice.
std::wstring usedPart(const std::wstring& buffer) {
    const std::size_t end = buffer.find(std::wstring_view(L"\0\0", 2));
    return end == std::wstring::npos ? buffer : buffer.substr(0, end + 2);
}

// The dialog's answer in the program's text; the offset of the file name counts bytes then.
DialogReply replyOf(const std::wstring& file, WORD fileOffset, const wchar_t* title) {
    const std::wstring used = usedPart(file);
    const std::size_t offset = std::min<std::size_t>(fileOffset, used.size());
    return {true, platform::narrow(used), platform::narrow(used.substr(0, offset)).size(),
            platform::narrow(title)};
}

HINSTANCE instanceOf(HWND owner) {
    if (owner == nullptr)
        return ::GetModuleHandleW(nullptr);
    return reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(owner, GWLP_HINSTANCE));
}

} // namespace

LRESULT CALLBACK CenterOnOwnerHook(int code, WPARAM wParam, LPARAM) {
    return centre(code, wParam, true);
}

LRESULT CALLBACK CenterOnScreenHook(int code, WPARAM wParam, LPARAM) {
    return centre(code, wParam, false);
}

FileDialogResult ShowOpenDialog(HWND owner, std::string_view filterText, bool centreOverOwner) {
    prepareRequest(requestRecord(), filterText);
    return RunFileDialog(owner, centreOverOwner);
}

FileDialogResult RunFileDialog(HWND owner, bool centreOverOwner) {
    DialogRequest& request = requestRecord();
    setRunOptions(request);
    state().owner = owner;
    std::wstring file(request.fileBufferLength, L'\0');
    std::wstring title(request.fileTitleLength, L'\0');
    const std::wstring filter = platform::widen(request.filter);
    const std::wstring caption = platform::widen(request.title);
    OPENFILENAMEW record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = owner;
    record.lpstrFilter = filter.c_str();
    record.nFilterIndex = request.filterIndex;
    record.lpstrFile = file.data();
    record.nMaxFile = static_cast<DWORD>(file.size());
    record.lpstrFileTitle = title.data();
    record.nMaxFileTitle = static_cast<DWORD>(title.size());
    record.lpstrTitle = caption.c_str();
    record.Flags = request.flags;
    state().hook =
        ::SetWindowsHookExW(WH_CBT, centreOverOwner ? CenterOnOwnerHook : CenterOnScreenHook,
                            instanceOf(owner), ::GetCurrentThreadId());
    const BOOL chosen = dialogRunner()(record);
    // A dialog that never came up leaves its hook behind.
    if (state().hook != nullptr)
        ::UnhookWindowsHookEx(std::exchange(state().hook, nullptr));
    if (!chosen)
        return readReply({});
    request.filterIndex = record.nFilterIndex;
    return readReply(replyOf(file, record.nFileOffset, title.c_str()));
}

void setDialogRunner(DialogRunner runner) {
    dialogRunner() = runner ? std::move(runner) : DialogRunner(askSystem);
}

} // namespace f_commdlg
