// Hands a link to the user's mail program or browser through the shell.
#include "LinkOpener.h"

#include "SystemRoutine.h"

#include <shellapi.h>

namespace LinkOpener {

namespace {

void openWithShell(HWND window, const std::string& target) {
    static auto* const execute =
        systemRoutine<decltype(::ShellExecuteA)>("shell32.dll", "ShellExecuteA");
    execute(window, "Open", target.c_str(), "", "", SW_SHOWNORMAL);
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
