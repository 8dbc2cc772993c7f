// Sizing of a list view's columns.
#include "m_ListView.h"

#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

namespace m_ListView {

void AutoSizeLastColumn(QTreeView& listView) {
    QHeaderView* header = listView.header();
    const int count = header->count();
    if (count == 0)
        return;
    const int last = count - 1;
    int others = 0;
    for (int column = 0; column < last; ++column)
        others += header->sectionSize(column);
    const int rest = listView.viewport()->width() - others;
    // The last column takes the width the viewport leaves after the other columns, but never less
    // than its size hint, so it can reach past the view's right edge.
    header->resizeSection(last, std::max(rest, header->sectionSizeHint(last)));
}

} // namespace m_ListView
