// The file list `lvMp3`: the input files of the next job, with the handlers that fill and empty it.
#include "FileListView.h"

#include "FileListEntries.h"
#include "FileListModel.h"
#include "MessageBox.h"
#include "ShownText.h"
#include "WindowDescription.h"
#include "f_commdlg_qt.h"
#include "m_ListView.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

bool carriesFiles(const QDropEvent& event) {
    return event.mimeData()->hasUrls();
}

// The path of a dropped local file with the exact bytes its URL encodes: a name that is not UTF-8
// would not come through a QString. A host is kept in front, as Qt's own reading keeps it.
std::string localPath(const QUrl& url) {
    QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!url.host().isEmpty())
        path.prepend("//" + url.host(QUrl::FullyEncoded).toLatin1());
    return path.toStdString();
}

} // namespace

FileListView::FileListView(QWidget* parent) : QTreeView(parent), m_model(new FileListModel(this)) {
    setObjectName(WindowDescription::kFileListName);
    setAccessibleName(shownText(WindowDescription::kFileListHeader));
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    setDragDropMode(DropOnly);
    // The column keeps the width it is given; AutoSizeLastColumn does the filling, so the list
    // never needs a horizontal scroll bar.
    header()->setStretchLastSection(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

const std::vector<ListEntry>& FileListView::entries() const {
    return m_model->entries();
}

void FileListView::addFiles() {
    FileListEntries::Additions additions = FileListEntries::fromDialogChoice(
        f_commdlg::ShowOpenDialog(window(), FileListEntries::addFilesFilter(), false));
    m_model->append(std::move(additions.entries));
    // An empty list has no current item to deselect and no column worth sizing.
    if (m_model->rowCount() != 0) {
        selectionModel()->select(currentIndex(),
                                 QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        m_ListView::AutoSizeLastColumn(*this);
    }
    tellLeftOut(additions.leftOut);
}

void FileListView::removeSelected() {
    std::vector<bool> marked(static_cast<std::size_t>(m_model->rowCount()), false);
    for (const QItemSelectionRange& range : selectionModel()->selection())
        std::fill(marked.begin() + range.top(), marked.begin() + range.bottom() + 1, true);
    const std::optional<int> current =
        FileListEntries::rowAfterRemoval(marked, currentIndex().row());
    m_model->removeMarked(marked);
    if (current) {
        const QModelIndex index = m_model->index(*current, 0);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    m_ListView::AutoSizeLastColumn(*this);
}

void FileListView::clearEntries() {
    m_model->clear();
    m_ListView::AutoSizeLastColumn(*this);
}

void FileListView::dragEnterEvent(QDragEnterEvent* event) {
    if (carriesFiles(*event))
        event->acceptProposedAction();
}

void FileListView::dragMoveEvent(QDragMoveEvent* event) {
    if (carriesFiles(*event))
        event->acceptProposedAction();
}

// The drop is read but not accepted, so the source is told nothing was moved or copied.
void FileListView::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.push_back(localPath(url));
    }
    FileListEntries::Additions additions = FileListEntries::fromDroppedPaths(paths);
    m_model->append(std::move(additions.entries));
    m_ListView::AutoSizeLastColumn(*this);
    // The drag source waits until the drop returns, so the message comes after it.
    QMetaObject::invokeMethod(
        this, [this, count = additions.leftOut] { tellLeftOut(count); }, Qt::QueuedConnection);
}

// The visible width also changes when the vertical scroll bar comes or goes; the column follows.
bool FileListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize)
        m_ListView::AutoSizeLastColumn(*this);
    return QTreeView::viewportEvent(event);
}

void FileListView::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && !event->isAutoRepeat()) {
        removeSelected();
        return;
    }
    QTreeView::keyReleaseEvent(event);
}

// One message for all the files a drop or a dialog left out.
void FileListView::tellLeftOut(std::size_t count) {
    if (count > 0)
        MessageBox::show(window(), QString::fromStdString(leftOutForLineBreaks(count)));
}
