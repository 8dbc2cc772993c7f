// The entries of the file list as a Qt model: one column "Files" that shows each file's name.
#include "FileListModel.h"

#include <algorithm>
#include <iterator>

void FileListModel::append(std::vector<ListEntry> added) {
    if (added.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
    m_entries.insert(m_entries.end(), std::make_move_iterator(added.begin()),
                     std::make_move_iterator(added.end()));
    endInsertRows();
}

// Rows that stay slide down over the gap the removed ones leave, so each entry moves at most
// once however scattered the marked rows are; the views hear of each run as it goes.
void FileListModel::removeMarked(const std::vector<bool>& marked) {
    const auto flagged = [&marked](std::size_t row) { return row < marked.size() && marked[row]; };
    const std::size_t count = m_entries.size();
    std::size_t kept = 0; // m_entries[0, kept) stay, in order
    std::size_t next = 0; // m_entries[next, count) are still to be looked at
    while (next < count) {
        std::size_t runStart = next;
        while (runStart < count && !flagged(runStart))
            ++runStart;
        if (kept != next)
            std::move(m_entries.begin() + next, m_entries.begin() + runStart,
                      m_entries.begin() + kept);
        kept += runStart - next;
        std::size_t runEnd = runStart;
        while (runEnd < count && flagged(runEnd))
            ++runEnd;
        next = runEnd;
        if (runStart == runEnd)
            continue;
        m_gapStart = kept;
        m_gapEnd = runStart;
        beginRemoveRows({}, static_cast<int>(kept), static_cast<int>(kept + runEnd - runStart) - 1);
        m_gapEnd = runEnd;
        endRemoveRows();
    }
    m_entries.resize(kept);
    m_gapStart = m_gapEnd = 0;
}

void FileListModel::clear() {
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size() - (m_gapEnd - m_gapStart));
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const std::string& text = entryAt(index.row()).Text;
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("Files");
    return {};
}

const ListEntry& FileListModel::entryAt(int row) const {
    const auto position = static_cast<std::size_t>(row);
    return m_entries[position < m_gapStart ? position : position + (m_gapEnd - m_gapStart)];
}
