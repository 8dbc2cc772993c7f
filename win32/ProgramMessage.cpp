// The program's message box: one OK button, no icon, the program's title as caption.
#include "ProgramMessage.h"

#include "WideText.h"
#include "f_INI.h"

namespace ProgramMessage {

namespace {

void showReal(HWND owner, const std::string& text) {
    ::MessageBoxW(owner, platform::widen(text).c_str(),
                  platform::widen(f_INI::kProgramTitle).c_str(), MB_OK);
}

Shower& current() {
    static Shower shower = showReal;
    return shower;
}

} // namespace

void show(HWND owner, const std::string& text) {
    current()(owner, text);
}

void setShower(Shower shower) {
    current() = shower ? std::move(shower) : Shower(showReal);
}

} // namespace ProgramMessage
