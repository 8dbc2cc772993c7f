// The window classes: the program's own, and the system's its controls are made of; the
// controls' tool tips.
#pragma once

#include "WindowDescription.h"

#include <windows.h>

namespace WindowClass {

// With the program's icon of that resource number, or none for 0.
void registerClass(const wchar_t* name, WNDPROC procedure, int iconId);

// The object a window was made for, given as the last argument of CreateWindowExW: it comes with
// WM_NCCREATE, the first message that carries it, and stays with the window until released.
void* ownerObject(HWND window, UINT message, LPARAM lParam);
void release(HWND window);

// Hands every message from WM_NCCREATE on to `Window::handle` of the object the window was made
// for; earlier messages, and those after its release, get the default handling.
template <class Window>
LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<Window*>(ownerObject(window, message, lParam));
    return self != nullptr ? self->handle(window, message, wParam, lParam)
                           : ::DefWindowProcW(window, message, wParam, lParam);
}

// Registers the class of `Window` once, on its first window.
template <class Window> void registerOnce(const wchar_t* name, int iconId) {
    static const bool registered = (registerClass(name, procedure<Window>, iconId), true);
    (void)registered;
}

// A tip window that belongs to no window: Wine keeps a window that owns a top-most popup out of
// the top-most band. It lifts itself to the top whenever it shows a tip.
HWND createToolTips();
// The control shows the text as its tip; nothing for an empty text.
void addToolTip(HWND toolTips, HWND owner, HWND control, const char* text);

// The system's control class a control of that kind is made of, and its styles.
struct ControlClass {
    const wchar_t* name;
    DWORD style;
    DWORD extendedStyle;
};
ControlClass controlClassOf(WindowDescription::ControlKind kind);

} // namespace WindowClass
