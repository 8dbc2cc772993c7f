// The entries of the file list as a Qt model: one column "Files" that shows each file's name.
#pragma once

#include "ListEntry.h"

#include <QAbstractListModel>

#include <vector>

class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // The entries in list order.
    const std::vector<ListEntry>& entries() const { return m_entries; }

    // Adds the entries after the last one.
    void append(std::vector<ListEntry> added);
    // Removes the rows whose flag is set.
    void removeMarked(const std::vector<bool>& marked);
    // Removes every entry.
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<ListEntry> m_entries;
};
