// Hands a link to the user's mail program or browser through the shell.
#include "LinkOpener.h"

#include "SystemRoutine.h"
#include "WideText.h"

#include <shellapi.h>

namespace LinkOpener {

namespace {

void openWithShell(HWND window, const std::string& target) {
    static auto* const execute =
        systemRoutine<decltype(::ShellExecuteW)>("shell32.dll", "ShellExecuteW");
    execute(window, L"Open", platform::widen(target).c_str(), L"", L"", SW_SHOWNORMAL);
}

Opener& current() {
    static Opener opener = openWithShell;
    return opener;
}

} // namespace

void open(HWND window, const std::string& target) {
    current()(window, target);
}

void setOpener(Opener opener) {
    current() = opener ? std::move(opener) : Opener(openWithShell);
}

} // namespace LinkOpener
