// The open-file dialog's request record, the reading of its reply and its placement, without a
// window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace f_commdlg {

// The dialog's option bits, as the system's open-file dialog knows them.
constexpr std::uint32_t kHideReadOnly = 0x4;
constexpr std::uint32_t kAllowMultiSelect = 0x200;
constexpr std::uint32_t kCreatePrompt = 0x2000;
constexpr std::uint32_t kExplorer = 0x80000;
constexpr std::uint32_t kNoDereferenceLinks = 0x100000;
constexpr std::uint32_t kLongNames = 0x200000;
constexpr std::uint32_t kOpenFlags = kHideReadOnly | kAllowMultiSelect | kCreatePrompt | kExplorer |
                                     kNoDereferenceLinks | kLongNames;

// Room for the folder and thousands of names, so a large choice never fails as if cancelled.
constexpr std::size_t kFileBufferLength = 1 << 20;
constexpr std::size_t kFileTitleLength = 2048;

// What the user chose. FileNames[0] is the first name; the count never exceeds what
// FileCount can hold.
struct FileDialogResult {
    std::int16_t FileCount = 0;
    std::vector<std::string> FileNames;
    std::string FolderPath; // ends in the separator for one file, need not for several
    bool Cancelled = true;
};

// The dialog request, kept for the whole run so that the next dialog offers the filter
// chosen in the last one.
struct DialogRequest {
    std::string filter; // description NUL pattern NUL ..., ended by two NULs
    std::string title;
    std::uint32_t flags = 0;
    std::size_t fileBufferLength = 0;
    std::size_t fileTitleLength = 0;
    std::uint32_t filterIndex = 0; // the chosen filter counted from 1; 0 offers the first
};

// What the dialog hands back, in the form of the system's dialog: for one file the full path
// and the offset of its name; for several the folder, NUL, each name and NUL, and one more NUL.
struct DialogReply {
    bool accepted = false;
    std::string fileBuffer;
    std::size_t fileOffset = 0;
    std::string fileTitle; // the one chosen name, or nothing when several were chosen
};

// One description and its patterns ("*.wv;*.wav") from a filter list.
struct FilterItem {
    std::string description;
    std::string pattern;
};

// The module's request record.
DialogRequest& requestRecord();

// Readies the request for a new dialog with the caller's filter text, whose items are
// separated by "|" or NUL; an empty text offers all files.
void prepareRequest(DialogRequest& request, std::string_view filterText);

// Sets the options every dialog runs with: the flags and the lengths of the name buffers.
void setRunOptions(DialogRequest& request);

// The filter text as the dialog takes it: items separated by NUL, ended by two NULs.
std::string filterList(std::string_view filterText);

// The description and pattern pairs of a filter list, in order, up to its closing NULs.
std::vector<FilterItem> filterItems(std::string_view filterList);

// The user's choice read from the dialog's reply.
FileDialogResult readReply(const DialogReply& reply);

// A window's place and size on the screen, as its edges.
struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct WindowPosition {
    int x = 0;
    int y = 0;
};

// Where the dialog goes to sit in the middle of its owner; halves go to the even neighbour.
WindowPosition centreOverOwner(const WindowRect& owner, const WindowRect& dialog);

// Where the dialog goes to sit in the middle of a screen of this size.
WindowPosition centreOnScreen(int screenWidth, int screenHeight, const WindowRect& dialog);
// The same for a screen that stands anywhere on the desktop, as a second monitor does.
WindowPosition centreOnScreen(const WindowRect& screen, const WindowRect& dialog);

} // namespace f_commdlg
