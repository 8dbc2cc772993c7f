// Tests of the shared text, path and file helpers.
#include "m_Main.h"

#include <gtest/gtest.h>

// Expects "\nx": a single pass over the input, not repeated passes until nothing changes, since
// the line feed survives.
TEST(CleanString, RunsEachStepOnce) {
    EXPECT_EQ(m_Main::CleanString(" \r \nx"), "\nx");
}

// ---- Folder scan ----

#include "TempFolder.h"
#include "platform.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Wraps the out-parameter form of ListFiles so that each case gets a fresh vector by value.
Names listFiles(const std::string& folder, const std::string& patterns, bool includeFolders) {
    Names result;
    m_Main::ListFiles(folder, patterns, result, includeFolders);
    return result;
}

// A folder with two tracks, a text file and a sub-folder holding a track of its own.
struct MixedFolder {
    TempFolder temp;
    MixedFolder() {
        temp.file("a.wv");
        temp.file("b.wav");
        temp.file("c.txt");
        temp.file("sub/d.wav");
    }
};

} // namespace

TEST(ListFiles, FindsTracksWithOrWithoutTrailingSeparator) {
    MixedFolder mixed;
    for (const std::string& folder : {mixed.temp.path(), mixed.temp.path() + "/"}) {
        SCOPED_TRACE(folder);
        // Every result ends with an empty entry. "sub/d.wav" never shows up, so the scan stays in
        // the top folder whether or not the path ends in a separator.
        EXPECT_THAT(listFiles(folder, "*.wv;*.wav", false), ElementsAre("a.wv", "b.wav", ""));
    }
}

TEST(ListFiles, SearchesPatternByPatternWithoutTrimming) {
    TempFolder temp;
    for (const char* name : {"1.wav", "2.wv", "3.wav", "4.wv", "5.WAV"})
        temp.file(name);
    const Names found = listFiles(temp.path(), "*.wv;*.wav", false);
    // Five tracks plus the closing empty entry. Results come pattern by pattern, so all "*.wv"
    // matches come before all "*.wav" matches, and "5.WAV" counts as a "*.wav" match.
    ASSERT_EQ(found.size(), 6u);
    // Within one pattern the order is the file system's, so only the set of names is compared.
    EXPECT_THAT(Names(found.begin(), found.begin() + 2), UnorderedElementsAre("2.wv", "4.wv"));
    EXPECT_THAT(Names(found.begin() + 2, found.begin() + 5),
                UnorderedElementsAre("1.wav", "3.wav", "5.WAV"));
    EXPECT_EQ(found.back(), "");

    struct Case {
        const char* patterns;
        Names expected;
    };
    const Case cases[] = {
        {"2.wv;*.wv", {"2.wv", "2.wv", "4.wv", ""}}, // a name matching two pieces comes twice
        {"2.wv; 4.wv", {"2.wv", ""}},                // the blank stays part of the piece
        {"2.wv;;4.wv", {"2.wv", "4.wv", ""}},        // an empty piece finds nothing
        {"*.mp3", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patterns);
        Names result = listFiles(temp.path(), c.patterns, false);
        // Sorts everything but the closing empty entry, which has to stay last.
        std::sort(result.begin(), result.end() - 1);
        EXPECT_EQ(result, c.expected);
    }
}

TEST(ListFiles, ListsSubFoldersOnlyWhenAsked) {
    MixedFolder mixed;
    mixed.temp.file("Recycled");
    mixed.temp.folder("RECYCLED.dir");
    mixed.temp.file("RECYCLED.wav");

    // With folders asked for, each sub-folder comes back with the "$DIR$" prefix among the plain
    // file names.
    Names withFolders = listFiles(mixed.temp.path(), "*.*", true);
    ASSERT_FALSE(withFolders.empty());
    EXPECT_EQ(withFolders.back(), "");
    withFolders.pop_back();
    EXPECT_THAT(withFolders,
                UnorderedElementsAre("a.wv", "b.wav", "c.txt", "$DIR$sub", "$DIR$Recycled",
                                     "$DIR$RECYCLED.dir", "RECYCLED.wav"));

    // Without folders, "*" gives only files and drops every "$DIR$" entry.
    Names withoutFolders = listFiles(mixed.temp.path(), "*", false);
    withoutFolders.pop_back();
    EXPECT_THAT(withoutFolders, UnorderedElementsAre("a.wv", "b.wav", "c.txt", "RECYCLED.wav"));
}

TEST(ListFiles, ResetsTheResultOnEveryCall) {
    MixedFolder mixed;
    TempFolder empty;
    Names result{"left", "over"};
    // The leftover "left" and "over" have to be gone after the call.
    m_Main::ListFiles(mixed.temp.path(), "*.wv", result, false);
    EXPECT_THAT(result, ElementsAre("a.wv", ""));
    m_Main::ListFiles(empty.path(), "*.wv;*.wav", result, false);
    EXPECT_THAT(result, ElementsAre(""));
    m_Main::ListFiles(mixed.temp.path(), "*.wv", result, false);
    // A folder that does not exist still yields just the closing empty entry, not the earlier
    // tracks.
    m_Main::ListFiles(empty.path() + "/missing", "*.wv", result, false);
    EXPECT_THAT(result, ElementsAre(""));
}

TEST(ListFiles, CleansOnlyTheFirstNameOfEachPattern) {
    TempFolder temp;
    temp.file("  blank.wav");
    temp.file("plain.wav");
    // The second piece keeps its two leading blanks, so it finds only "  blank.wav".
    const Names found = listFiles(temp.path(), "*.wav;  blank.wav", false);
    // The first piece finds both names in the file system's order; only its first is cleaned.
    std::vector<platform::FoundEntry> order = platform::findFiles(temp.path() + "/*.wav");
    ASSERT_EQ(order.size(), 2u);
    const bool blankFirst = order.front().name == "  blank.wav";
    // If "  blank.wav" comes first, "*.wav" gives "blank.wav" then "plain.wav", and the second
    // piece adds "blank.wav". If "plain.wav" comes first, it stays as it is and "  blank.wav"
    // stays uncleaned.
    const Names expected = blankFirst ? Names{"blank.wav", "plain.wav", "blank.wav", ""}
                                      : Names{"plain.wav", "  blank.wav", "blank.wav", ""};
    EXPECT_EQ(found, expected);
}
