// The file list `lvMp3`: the input files of the next job, with the handlers that fill and empty it.
#pragma once

#include "ListEntry.h"

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace m_ListView {

// Makes the last column fill the rest of the list's width (never narrower than its header).
void AutoSizeLastColumn(HWND listView);

} // namespace m_ListView

// A list view in report view with one column; it takes files and folders dropped from the shell.
class FileList {
public:
    // Takes over the list view: its column, its drops and its keys.
    explicit FileList(HWND listView);
    FileList(const FileList&) = delete;
    FileList& operator=(const FileList&) = delete;

    HWND handle() const { return m_list; }

    // The entries in list order, as the job reads them.
    std::vector<ListEntry> entries() const;

    // Adds what the user chooses in the open-file dialog ("Add Files").
    void addFiles(HWND owner);
    // Removes the selected entries, then marks the current one ("Remove").
    void removeSelected();
    // Removes every entry ("Clear").
    void clearEntries();

private:
    static LRESULT CALLBACK listProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR id, DWORD_PTR self);
    void append(const std::vector<ListEntry>& added);
    static void tellLeftOut(HWND owner, std::size_t count);
    void drop(HDROP dropped);
    void deleteRows(const std::vector<bool>& marked);
    void refillWithout(const std::vector<bool>& marked);

    HWND m_list;
    // Each entry's folder, by its row; the row's text is the entry's name.
    std::vector<std::string> m_tags;
};
