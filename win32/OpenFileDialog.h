// The open-file dialog on screen: the system's dialog, run from the module's request record and
// centred by a short-lived window hook.
#pragma once

#include "f_commdlg.h"

#include <windows.h>

#include <commdlg.h>

#include <functional>
#include <string_view>

namespace f_commdlg {

// Lets the user choose one or several files. `filterText` holds description and pattern items
// separated by "|" or NUL; the dialog sits in the middle of `owner` when centreOverOwner, else in
// the middle of the screen.
FileDialogResult ShowOpenDialog(HWND owner, std::string_view filterText, bool centreOverOwner);

// Runs the dialog with the request record as ShowOpenDialog prepared it.
FileDialogResult RunFileDialog(HWND owner, bool centreOverOwner);

// The modal run of the dialog: GetOpenFileNameW unless a test answers it.
using DialogRunner = std::function<BOOL(OPENFILENAMEW& request)>;
// An empty runner restores the system's dialog.
void setDialogRunner(DialogRunner runner);

// The hooks that centre the dialog at its first activation and then remove themselves.
LRESULT CALLBACK CenterOnOwnerHook(int code, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK CenterOnScreenHook(int code, WPARAM wParam, LPARAM lParam);

} // namespace f_commdlg
