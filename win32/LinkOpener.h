// Hands a link to the user's mail program or browser through the shell.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace LinkOpener {

// Opens the target with the verb "Open"; a target nothing can open is ignored.
void open(HWND window, const std::string& target);

// Who opens links instead of the shell (tests watch it); an empty function restores the shell.
using Opener = std::function<void(HWND window, const std::string& target)>;
void setOpener(Opener opener);

} // namespace LinkOpener
