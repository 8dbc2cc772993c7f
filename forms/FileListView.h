// The file list `lvMp3`: the input files of the next job, with the handlers that fill and empty it.
#pragma once

#include "ListEntry.h"

#include <QTreeView>

#include <cstddef>
#include <vector>

class FileListModel;

class FileListView : public QTreeView {
    Q_OBJECT
public:
    explicit FileListView(QWidget* parent = nullptr);

    // The entries in list order, as the job reads them.
    const std::vector<ListEntry>& entries() const;

public slots:
    // Adds what the user chooses in the open-file dialog ("Add Files").
    void addFiles();
    // Removes the selected entries, then marks the current one ("Remove").
    void removeSelected();
    // Removes every entry ("Clear").
    void clearEntries();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void tellLeftOut(std::size_t count);

    FileListModel* m_model;
};
