// Sizing of a list view's columns.
#include "m_ListView.h"

#include <QHeaderView>
#include <QScrollBar>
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
    // Worked out from the list's own size: the viewport of a list not yet shown lags behind it.
    int width = listView.maximumViewportSize().width();
    if (listView.verticalScrollBar()->isVisibleTo(&listView))
        width -= listView.verticalScrollBar()->width();
    const int rest = width - others;
    header->resizeSection(last, std::max(rest, header->sectionSizeHint(last)));
}

} // namespace m_ListView
