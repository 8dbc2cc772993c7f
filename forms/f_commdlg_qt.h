// The open-file dialog on screen: Qt's file dialog, run from the module's request record.
#pragma once

#include "f_commdlg.h"

#include <functional>
#include <string_view>

class QFileDialog;
class QString;
class QWidget;

namespace f_commdlg {

// Lets the user choose one or several files. `filterText` holds description and pattern
// items separated by "|" or NUL; the dialog sits in the middle of `owner` when
// centreOverOwner, else in the middle of the screen.
FileDialogResult ShowOpenDialog(QWidget* owner, std::string_view filterText, bool centreOverOwner);

// Runs the dialog with the request record as ShowOpenDialog prepared it.
FileDialogResult RunFileDialog(QWidget* owner, bool centreOverOwner);

// Runs the modal dialog and returns its QDialog::DialogCode; tests answer the dialog here.
using DialogRunner = std::function<int(QFileDialog& dialog)>;
// An empty runner restores the real modal run.
void setDialogRunner(DialogRunner runner);

// Asks whether a typed file that does not exist shall be created; true for yes.
using CreateQuestion = std::function<bool(QWidget* dialog, const QString& path)>;
// An empty question restores the real message box.
void setCreateQuestion(CreateQuestion question);

} // namespace f_commdlg
