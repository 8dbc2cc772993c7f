// Sizing of a list view's columns.
#pragma once

class QTreeView;

namespace m_ListView {

// Makes the last column fill the rest of the list's width (never narrower than its header).
void AutoSizeLastColumn(QTreeView& listView);

} // namespace m_ListView
