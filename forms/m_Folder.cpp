// The folder dialog: lets the user pick a folder of the file system.
#include "m_Folder.h"

#include "DialogMemory.h"

#include <QDir>
#include <QFileDialog>

namespace m_Folder {

namespace {

QString askQt(QWidget* owner, const QString& title) {
    DialogMemory::keepWithOurSettings();
    return QFileDialog::getExistingDirectory(owner, title, QString(), QFileDialog::ShowDirsOnly);
}

FolderDialog& folderDialog() {
    static FolderDialog dialog = askQt;
    return dialog;
}

} // namespace

void setFolderDialog(FolderDialog dialog) {
    folderDialog() = dialog ? std::move(dialog) : askQt;
}

QString BrowseForFolder(QWidget* owner, const QString& title) {
    const QString chosen = folderDialog()(owner, title);
    if (chosen.isEmpty())
        return {};
    // cleanPath drops a trailing separator except the one of a root.
    return QDir::toNativeSeparators(QDir::cleanPath(chosen));
}

} // namespace m_Folder
