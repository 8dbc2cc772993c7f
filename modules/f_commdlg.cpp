// The open-file dialog's request record, the reading of its reply and its placement, without a
// window.
#include "f_commdlg.h"

#include "Translation.h"
#include "m_Main.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace f_commdlg {

namespace {

// The most names a reply yields is 32767, the largest value FileCount, an int16_t, can hold.
constexpr std::size_t kMaxFileCount = std::numeric_limits<std::int16_t>::max();

// The NUL-ended string that starts at `start`; the rest of the buffer when no NUL follows.
std::string_view stringAt(std::string_view buffer, std::size_t start) {
    // A start at or past the end gives the empty string, which ends the callers' loops when the
    // buffer runs out without a NUL.
    if (start >= buffer.size())
        return {};
    // With no NUL after start, find gives npos and substr clamps the length to the rest of the
    // buffer.
    return buffer.substr(start, buffer.find('\0', start) - start);
}

FileDialogResult oneFile(const DialogReply& reply) {
    const std::string_view buffer = reply.fileBuffer;
    // Clamped so substr cannot throw on an offset past the end; "C:\Music\a.wav" with offset 9
    // gives folder "C:\Music\" and name "a.wav".
    const std::size_t offset = std::min(reply.fileOffset, buffer.size());
    FileDialogResult result;
    result.FolderPath = buffer.substr(0, offset);
    result.FileNames.emplace_back(stringAt(buffer, offset));
    result.FileCount = 1;
    return result;
}

// The folder, then names up to the empty string that the closing pair of NULs makes.
FileDialogResult severalFiles(const DialogReply& reply) {
    const std::string_view buffer = reply.fileBuffer;
    FileDialogResult result;
    result.FolderPath = stringAt(buffer, 0);
    // Starts just past the folder's NUL and stops at the first empty name, the buffer's end or
    // kMaxFileCount names; "C:\M", NUL, "a", NUL, "b", NUL, NUL gives folder "C:\M" and names a
    // and b.
    for (std::size_t start = result.FolderPath.size() + 1;
         start < buffer.size() && result.FileNames.size() < kMaxFileCount;) {
        const std::string_view name = stringAt(buffer, start);
        if (name.empty())
            break;
        result.FileNames.emplace_back(name);
        start += name.size() + 1;
    }
    result.FileCount = static_cast<std::int16_t>(result.FileNames.size());
    return result;
}

int roundHalfToEven(double value) {
    // In the default rounding mode std::nearbyint takes halves to even: 300.5 becomes 300 and
    // 301.5 becomes 302.
    return static_cast<int>(std::nearbyint(value));
}

int centredStart(int outerStart, int outerLength, int innerLength) {
    // An owner starting at 100 and 801 wide with a dialog 400 wide gives 100 + 400.5 - 200 =
    // 300.5, which rounds to 300.
    return roundHalfToEven(outerStart + outerLength / 2.0 - innerLength / 2.0);
}

} // namespace

DialogRequest& requestRecord() {
    // Made on the first call and shared by every caller for the rest of the run, so a filterIndex
    // set by one dialog is still there for the next.
    static DialogRequest request;
    return request;
}

void prepareRequest(DialogRequest& request, std::string_view filterText) {
    request.filter = filterList(filterText);
    request.title = translated("Open");
}

void setRunOptions(DialogRequest& request) {
    request.flags = kOpenFlags;
    request.fileBufferLength = kFileBufferLength;
    request.fileTitleLength = kFileTitleLength;
}

std::string filterList(std::string_view filterText) {
    std::string list =
        filterText.empty() ? translated("All Files (*.*)") + "|*.*" : std::string(filterText);
    // Items already separated by NUL pass through unchanged; "Wave|*.wav" becomes "Wave", NUL,
    // "*.wav", then the two closing NULs.
    std::replace(list.begin(), list.end(), '|', '\0');
    return list.append(2, '\0');
}

std::vector<FilterItem> filterItems(std::string_view filterList) {
    std::vector<FilterItem> items;
    for (std::size_t start = 0;;) {
        const std::string_view description = stringAt(filterList, start);
        const std::size_t patternStart = start + description.size() + 1;
        const std::string_view pattern = stringAt(filterList, patternStart);
        // The closing pair of NULs gives an empty description, and a description with no pattern
        // after it ends the list without being kept.
        if (description.empty() || pattern.empty())
            return items;
        items.push_back({std::string(description), std::string(pattern)});
        start = patternStart + pattern.size() + 1;
    }
}

FileDialogResult readReply(const DialogReply& reply) {
    if (!reply.accepted)
        return {};
    // An empty title after cleaning marks a choice of several files.
    FileDialogResult result =
        m_Main::CleanString(reply.fileTitle).empty() ? severalFiles(reply) : oneFile(reply);
    result.Cancelled = false;
    return result;
}

WindowPosition centreOverOwner(const WindowRect& owner, const WindowRect& dialog) {
    return {centredStart(owner.left, owner.right - owner.left, dialog.right - dialog.left),
            centredStart(owner.top, owner.bottom - owner.top, dialog.bottom - dialog.top)};
}

WindowPosition centreOnScreen(int screenWidth, int screenHeight, const WindowRect& dialog) {
    return centreOnScreen({0, 0, screenWidth, screenHeight}, dialog);
}

WindowPosition centreOnScreen(const WindowRect& screen, const WindowRect& dialog) {
    return centreOverOwner(screen, dialog);
}

} // namespace f_commdlg
