// The file list `lvMp3`: the input files of the next job, with the handlers that fill and empty it.
#include "FileList.h"

#include "FileListEntries.h"
#include "OpenFileDialog.h"
#include "ProgramMessage.h"
#include "SystemRoutine.h"
#include "WideText.h"
#include "WindowDescription.h"

#include <commctrl.h>
#include <shellapi.h>

namespace m_ListView {

void AutoSizeLastColumn(HWND listView) {
    HWND header = ListView_GetHeader(listView);
    const int count = Header_GetItemCount(header);
    ::SendMessageW(listView, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(count - 1),
                   LVSCW_AUTOSIZE_USEHEADER);
}

} // namespace m_ListView

namespace {

constexpr UINT_PTR kSubclassId = 1;

int rowCount(HWND list) {
    return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

int nextRow(HWND list, int after, UINT flags) {
    return static_cast<int>(
        ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(after), MAKELPARAM(flags, 0)));
}

// The list view gives no row's length, only as much of it as the buffer holds: the buffer, reused
// for every row, grows until a row fits with room to spare.
std::string rowText(HWND list, int row, std::wstring& buffer) {
    for (;;) {
        LVITEMW item{};
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        const auto length = static_cast<std::size_t>(::SendMessageW(
            list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
        if (length + 1 < buffer.size())
            return platform::narrow(std::wstring_view(buffer.data(), length));
        buffer.resize(buffer.size() * 2);
    }
}

void setRowState(HWND list, int row, UINT state, UINT mask) {
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&item));
}

std::vector<std::string> droppedPaths(HDROP dropped) {
    static auto* const query =
        systemRoutine<decltype(::DragQueryFileW)>("shell32.dll", "DragQueryFileW");
    std::vector<std::string> paths;
    const UINT count = query(dropped, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        std::wstring path(query(dropped, index, nullptr, 0) + 1, L'\0');
        path.resize(query(dropped, index, path.data(), static_cast<UINT>(path.size())));
        paths.push_back(platform::narrow(path));
    }
    return paths;
}

// Each row deleted moves every row after it, so many rows deep in a long list go faster by
// making the list anew from the rows that stay: the rows to move against the rows to make.
bool cheaperToRefill(const std::vector<bool>& marked) {
    std::size_t moves = 0;
    for (std::size_t row = 0; row < marked.size(); ++row)
        if (marked[row])
            moves += marked.size() - row;
    return moves > 2 * marked.size();
}

} // namespace

FileList::FileList(HWND listView) : m_list(listView) {
    ::SendMessageW(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
                   LVS_EX_FULLROWSELECT);
    std::wstring header = platform::widen(translated(WindowDescription::kFileListHeader));
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = header.data();
    ::SendMessageW(m_list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    ::SetWindowSubclass(m_list, listProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

std::vector<ListEntry> FileList::entries() const {
    std::vector<ListEntry> entries;
    const int rows = rowCount(m_list);
    entries.reserve(static_cast<std::size_t>(rows));
    std::wstring buffer(MAX_PATH, L'\0');
    for (int row = 0; row < rows; ++row)
        entries.push_back({m_tags.at(static_cast<std::size_t>(row)), rowText(m_list, row, buffer)});
    return entries;
}

// The list is drawn once, after the last row: drawn after each, a long list would take minutes.
void FileList::append(const std::vector<ListEntry>& added) {
    ::SendMessageW(m_list, WM_SETREDRAW, FALSE, 0);
    for (const ListEntry& entry : added) {
        std::wstring text = platform::widen(entry.Text);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = rowCount(m_list);
        item.pszText = text.data();
        ::SendMessageW(m_list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        m_tags.push_back(entry.Tag);
    }
    ::SendMessageW(m_list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_list, nullptr, TRUE);
}

void FileList::addFiles(HWND owner) {
    const FileListEntries::Additions additions = FileListEntries::fromDialogChoice(
        f_commdlg::ShowOpenDialog(owner, FileListEntries::addFilesFilter(), false));
    append(additions.entries);
    // An empty list has no current entry to deselect and no column worth sizing.
    const int current = nextRow(m_list, -1, LVNI_FOCUSED);
    if (current >= 0) {
        setRowState(m_list, current, 0, LVIS_SELECTED);
        m_ListView::AutoSizeLastColumn(m_list);
    }
    tellLeftOut(owner, additions.leftOut);
}

// One message for all the files a drop or a dialog left out.
void FileList::tellLeftOut(HWND owner, std::size_t count) {
    if (count > 0)
        ProgramMessage::show(owner, leftOutForLineBreaks(count));
}

void FileList::removeSelected() {
    const int rows = rowCount(m_list);
    std::vector<bool> marked(static_cast<std::size_t>(rows), false);
    for (int row = nextRow(m_list, -1, LVNI_SELECTED); row >= 0;
         row = nextRow(m_list, row, LVNI_SELECTED))
        marked[static_cast<std::size_t>(row)] = true;
    const std::optional<int> current =
        FileListEntries::rowAfterRemoval(marked, nextRow(m_list, -1, LVNI_FOCUSED));
    if (cheaperToRefill(marked))
        refillWithout(marked);
    else
        deleteRows(marked);
    // The current entry, where it now stands, is marked.
    if (current) {
        setRowState(m_list, *current, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        ::SendMessageW(m_list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(*current), FALSE);
    }
    m_ListView::AutoSizeLastColumn(m_list);
}

// From the last row up, so the rows still to delete keep their numbers.
void FileList::deleteRows(const std::vector<bool>& marked) {
    for (std::size_t row = marked.size(); row-- > 0;) {
        if (marked[row]) {
            ::SendMessageW(m_list, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
            m_tags.erase(m_tags.begin() + static_cast<std::ptrdiff_t>(row));
        }
    }
}

void FileList::refillWithout(const std::vector<bool>& marked) {
    std::vector<ListEntry> kept;
    std::wstring buffer(MAX_PATH, L'\0');
    for (std::size_t row = 0; row < marked.size(); ++row)
        if (!marked[row])
            kept.push_back(
                {std::move(m_tags[row]), rowText(m_list, static_cast<int>(row), buffer)});
    ::SendMessageW(m_list, LVM_DELETEALLITEMS, 0, 0);
    m_tags.clear();
    append(kept);
}

void FileList::clearEntries() {
    ::SendMessageW(m_list, LVM_DELETEALLITEMS, 0, 0);
    m_tags.clear();
    m_ListView::AutoSizeLastColumn(m_list);
}

// The drop is read, and nothing is told back to its source.
void FileList::drop(HDROP dropped) {
    const FileListEntries::Additions additions =
        FileListEntries::fromDroppedPaths(droppedPaths(dropped));
    append(additions.entries);
    static auto* const finish = systemRoutine<decltype(::DragFinish)>("shell32.dll", "DragFinish");
    finish(dropped);
    m_ListView::AutoSizeLastColumn(m_list);
    tellLeftOut(::GetAncestor(m_list, GA_ROOT), additions.leftOut);
}

LRESULT CALLBACK FileList::listProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR self) {
    auto* fileList = reinterpret_cast<FileList*>(self);
    switch (message) {
    case WM_DROPFILES:
        fileList->drop(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_KEYUP:
        if (wParam == VK_DELETE) {
            fileList->removeSelected();
            return 0;
        }
        break;
    // The column follows the list's width, also when its vertical scroll bar comes or goes.
    case WM_SIZE: {
        const LRESULT result = ::DefSubclassProc(list, message, wParam, lParam);
        m_ListView::AutoSizeLastColumn(list);
        return result;
    }
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(list, listProcedure, kSubclassId);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(list, message, wParam, lParam);
}
