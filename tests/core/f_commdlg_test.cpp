// Tests of the open-file dialog's request, reply reading and placement.
#include "f_commdlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;
using ::testing::ElementsAre;

namespace {

// A reply as the dialog leaves its buffers: what it wrote, then the blanks it was handed.
f_commdlg::DialogReply reply(const std::string& fileBuffer, std::size_t fileOffset,
                             const std::string& fileTitle) {
    // Forty blanks follow each written string, as the unused rest of a buffer would, so every case
    // checks that readReply stops at the dialog's NUL instead of taking the buffer's full length.
    return {true, fileBuffer + std::string(40, ' '), fileOffset, fileTitle + std::string(40, ' ')};
}

// Builds the multiple-selection layout: the folder, a NUL, each name with its own NUL, then one
// more NUL to close the list; "/music" with count 2 gives "/music\0track1.wav\0track2.wav\0\0".
std::string severalFilesBuffer(const std::string& folder, int count) {
    std::string buffer = folder + '\0';
    for (int i = 1; i <= count; ++i)
        buffer += "track" + std::to_string(i) + ".wav" + '\0';
    return buffer + '\0';
}

} // namespace

TEST(FileDialogReply, CancelGivesNothing) {
    // The buffers hold a complete single-file reply, so the only reason for the empty result is
    // that accepted is false.
    f_commdlg::DialogReply cancelled = reply("/music/a.wav\0"s, 7, "a.wav\0"s);
    cancelled.accepted = false;
    const f_commdlg::FileDialogResult result = f_commdlg::readReply(cancelled);
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(result.FileCount, 0);
    EXPECT_TRUE(result.FileNames.empty());
    EXPECT_EQ(result.FolderPath, "");
}

TEST(FileDialogReply, ReadsOneOrSeveralFiles) {
    struct Case {
        const char* name;
        f_commdlg::DialogReply reply;
        std::string folder;
        std::vector<std::string> names;
    };
    // A nonzero offset marks a single file: the folder is everything before it ("/music/a.wav" at
    // 7 gives "/music/") and the name starts there. Offset 0 marks several files: the first
    // NUL-separated part is the folder and the rest are names, even when the closing NULs are
    // absent. An offset of 9 in the four-character "/m/a" makes the whole buffer the folder and
    // leaves one empty name.
    const Case cases[] = {
        {"one file", reply("/music/a.wav\0"s, 7, "a.wav\0"s), "/music/", {"a.wav"}},
        {"one file, Windows path",
         reply("C:\\Music\\a.wav\0"s, 9, "a.wav\0"s),
         "C:\\Music\\",
         {"a.wav"}},
        {"one file in the root", reply("/x y.wv\0"s, 1, "x y.wv\0"s), "/", {"x y.wv"}},
        {"three files",
         reply("/music\0b.wav\0a.wav\0c.wv\0\0"s, 0, ""),
         "/music",
         {"b.wav", "a.wav", "c.wv"}},
        {"several, title of blanks and line breaks",
         reply("C:\\Music\0a.wav\0b.wav\0\0"s, 0, " \r\n\0"s),
         "C:\\Music",
         {"a.wav", "b.wav"}},
        {"several, no closing pair", {true, "/m\0a\0b"s, 0, ""}, "/m", {"a", "b"}},
        {"name offset past the end", {true, "/m/a"s, 9, "a"}, "/m/a", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const f_commdlg::FileDialogResult result = f_commdlg::readReply(c.reply);
        EXPECT_FALSE(result.Cancelled);
        EXPECT_EQ(result.FolderPath, c.folder);
        EXPECT_EQ(result.FileNames, c.names);
        // FileCount must equal the number of names read, not be kept apart from them.
        EXPECT_EQ(result.FileCount, static_cast<int>(c.names.size()));
    }
}

TEST(FileDialogReply, KeepsEveryNameOfALargeChoice) {
    const f_commdlg::FileDialogResult result =
        f_commdlg::readReply(reply(severalFilesBuffer("/music", 250), 0, ""));
    // ASSERT and not EXPECT, so the indexing at 200 below never runs on a shorter list.
    ASSERT_EQ(result.FileCount, 250);
    EXPECT_EQ(result.FileNames.size(), 250u);
    EXPECT_EQ(result.FileNames[200], "track201.wav");
    EXPECT_EQ(result.FileNames.back(), "track250.wav");
}

TEST(FileDialogReply, StopsAtTheLargestCountItCanHold) {
    const f_commdlg::FileDialogResult result =
        f_commdlg::readReply(reply(severalFilesBuffer("/music", 40000), 0, ""));
    EXPECT_EQ(result.FileCount, 32767);
    ASSERT_EQ(result.FileNames.size(), 32767u);
    EXPECT_EQ(result.FileNames.back(), "track32767.wav");
}

TEST(FileDialogRequest, FilterTextBecomesANulSeparatedList) {
    // The expected list is a description, a NUL, a pattern, a NUL and one more NUL closing the
    // list; an empty filter text falls back to it, and "|" and NUL separators give the same list.
    const std::string allFiles = "All Files (*.*)\0*.*\0\0"s;
    EXPECT_EQ(f_commdlg::filterList(""), allFiles);
    EXPECT_EQ(f_commdlg::filterList("All Files (*.*)|*.*"), allFiles);
    EXPECT_EQ(f_commdlg::filterList("All Files (*.*)\0*.*"s), allFiles);
    EXPECT_EQ(f_commdlg::filterList("Wave|*.wav|WavPack|*.wv"),
              f_commdlg::filterList("Wave\0*.wav\0WavPack\0*.wv"s));
}

TEST(FileDialogRequest, FilterListSplitsIntoPairsInOrder) {
    // The NUL-separated parts are taken in turn as description and pattern, so these eight parts
    // make four items in their written order.
    const auto items = f_commdlg::filterItems(f_commdlg::filterList(
        "WavPack and Wave files (*.wv,*.wav)|*.wv;*.wav|Wave files (*.wav)|*.wav|"
        "WavPack files (*.wv)|*.wv|All files (*.*)|*.*"));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].description, "WavPack and Wave files (*.wv,*.wav)");
    EXPECT_EQ(items[0].pattern, "*.wv;*.wav");
    EXPECT_EQ(items[1].pattern, "*.wav");
    EXPECT_EQ(items[2].description, "WavPack files (*.wv)");
    EXPECT_EQ(items[3].pattern, "*.*");
    // A description with no pattern after it makes no item at all.
    EXPECT_TRUE(f_commdlg::filterItems(f_commdlg::filterList("lonely description")).empty());
}

TEST(FileDialogRequest, PreparingKeepsTheChosenFilter) {
    f_commdlg::DialogRequest request;
    // filterIndex is set before both calls so the check below shows that neither prepareRequest
    // nor setRunOptions resets it.
    request.filterIndex = 3;
    f_commdlg::prepareRequest(request, "");
    f_commdlg::setRunOptions(request);
    EXPECT_EQ(request.title, "Open");
    EXPECT_EQ(request.filter, "All Files (*.*)\0*.*\0\0"s);
    // The flags are compared as a single number, so adding or dropping any option bit fails this
    // check.
    EXPECT_EQ(request.flags, 0x382204u);
    EXPECT_EQ(request.fileTitleLength, 2048u);
    // 4000 × 261 = 1,044,000 characters is the least buffer length that passes.
    EXPECT_GE(request.fileBufferLength, 4000u * 261u); // thousands of the longest names
    EXPECT_EQ(request.filterIndex, 3u);
}

TEST(FileDialogPlacement, CentresHalvesToTheEvenNeighbour) {
    struct Case {
        const char* name;
        f_commdlg::WindowRect owner;
        f_commdlg::WindowRect dialog;
        int x;
        int y;
    };
    // Each place is the owner's left or top plus half the difference of the lengths, halves going
    // to the even neighbour: 100 + (501 − 300) / 2 = 200.5 gives 200; 101 + 100.5 = 201.5 gives
    // 202. Results are not held to the screen: −1 + (301 − 302) / 2 = −1.5 gives −2, and a taller
    // dialog gives 100 + (100 − 400) / 2 = −50.
    const Case cases[] = {
        {"200.5 to 200", {100, 50, 601, 451}, {0, 0, 300, 200}, 200, 150},
        {"201.5 to 202", {101, 51, 602, 452}, {7, 9, 307, 210}, 202, 151},
        {"even lengths", {0, 0, 800, 600}, {0, 0, 200, 100}, 300, 250},
        {"left of the screen", {-100, -100, 401, 401}, {0, 0, 300, 300}, 0, 0},
        {"-1.5 to -2", {-1, 0, 300, 0}, {0, 0, 302, 3}, -2, -2},
        {"dialog larger than owner", {100, 100, 200, 200}, {0, 0, 301, 400}, 0, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the dialog's width and height count; the second case's dialog starts at 7, 9 and
        // still lands as if it started at 0, 0.
        const f_commdlg::WindowPosition place = f_commdlg::centreOverOwner(c.owner, c.dialog);
        EXPECT_EQ(place.x, c.x);
        EXPECT_EQ(place.y, c.y);
    }
}

TEST(FileDialogPlacement, CentresOnTheScreen) {
    // With a screen size, the place is half the leftover space: (1920 − 601) / 2 = 659.5 gives
    // 660, and (1366 − 301) / 2 = 532.5 gives 532, the even neighbour.
    const f_commdlg::WindowPosition full = f_commdlg::centreOnScreen(1920, 1080, {0, 0, 601, 401});
    EXPECT_EQ(full.x, 660); // 659.5
    EXPECT_EQ(full.y, 340); // 339.5
    const f_commdlg::WindowPosition small =
        f_commdlg::centreOnScreen(1366, 768, {50, 60, 351, 360});
    EXPECT_EQ(small.x, 532); // 532.5
    EXPECT_EQ(small.y, 234);
}

// A second monitor stands beside the first, left of it at negative places or right of it.
TEST(FileDialogPlacement, CentresOnAScreenBesideTheFirst) {
    const f_commdlg::WindowPosition left =
        f_commdlg::centreOnScreen({-1280, 0, 0, 1024}, {0, 0, 601, 401});
    EXPECT_EQ(left.x, -940); // -939.5
    EXPECT_EQ(left.y, 312);  // 311.5
    const f_commdlg::WindowPosition right =
        f_commdlg::centreOnScreen({1920, -200, 3840, 880}, {0, 0, 600, 400});
    EXPECT_EQ(right.x, 2580);
    EXPECT_EQ(right.y, 140);
}
