// The entries of the file list as a Qt model: one column "Files" that shows each file's name.
#include "FileListModel.h"

#include "ShownText.h"
#include "WindowDescription.h"

#include <algorithm>
#include <iterator>

void FileListModel::append(std::vector<ListEntry> added) {
    if (added.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
    // Into an empty list the entries come over whole, with no copy of any of them.
    if (m_entries.empty())
        m_entries = std::move(added);
    else
        m_entries.insert(m_entries.end(), std::make_move_iterator(added.begin()),
                         std::make_move_iterator(added.end()));
    endInsertRows();
}

// One reset instead of a removal per run of rows: Qt's cost for each removal grows with the
// persistent indexes a large selection has left, so a scattered selection took seconds.
void FileListModel::removeMarked(const std::vector<bool>& marked) {
    if (std::find(marked.begin(), marked.end(), true) == marked.end())
        return;
    beginResetModel();
    std::size_t kept = 0;
    for (std::size_t row = 0; row < m_entries.size(); ++row) {
        if (row < marked.size() && marked[row])
            continue;
        if (kept != row)
            m_entries[kept] = std::move(m_entries[row]);
        ++kept;
    }
    m_entries.resize(kept);
    endResetModel();
}

void FileListModel::clear() {
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const std::string& text = m_entries[static_cast<std::size_t>(index.row())].Text;
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return shownText(WindowDescription::kFileListHeader);
    return {};
}
