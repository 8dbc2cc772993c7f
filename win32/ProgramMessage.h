// The program's message box: one OK button, no icon, the program's title as caption.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace ProgramMessage {

// Shows the text (in the ANSI code page) and waits for OK.
void show(HWND owner, const std::string& text);

// Who shows the text instead of a real message box; an empty function restores the real one.
using Shower = std::function<void(HWND owner, const std::string& text)>;
void setShower(Shower shower);

} // namespace ProgramMessage
