// The folder dialog: lets the user pick a folder of the file system.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace m_Folder {

// Shows a folder dialog owned by `owner` and gives the chosen folder, or an empty text on cancel.
using FolderDialog = std::function<QString(QWidget* owner, const QString& title)>;

// Replaces the folder dialog (tests answer it); an empty function restores Qt's dialog.
void setFolderDialog(FolderDialog dialog);

// The full path of the folder the user picks: a root keeps its separator, any other folder has
// none. The empty text when the user cancels or the choice has no path.
QString BrowseForFolder(QWidget* owner, const QString& title);

} // namespace m_Folder
