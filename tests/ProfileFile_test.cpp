// Tests of our own profile routines: reading and changing initialization text and files.
#include "ProfileFile.h"
#include "ScratchFolder.h"
#include "platform.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

namespace profile = platform::profile;

namespace {

// One row of the reading table: text is the whole profile text handed straight to valueOf, with no
// file involved, and expected is the value it must give for section and key.
struct ReadCase {
    const char* label;
    std::string text;
    const char* section;
    const char* key;
    std::string expected;
};

// Only the label is printed, so a failing row is named rather than dumped; some rows hold NUL and
// 8-bit bytes.
std::ostream& operator<<(std::ostream& out, const ReadCase& c) {
    return out << c.label;
}

class ReadingText : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingText, GivesTheValueTheWindowsReaderWould) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(profile::valueOf(c.text, c.section, c.key), c.expected);
}

// Examples from the rows: "[S]\rk=v" is one line, because a lone CR is no line end, so w from the
// second [S] wins. A section met again later in another case continues, so k=2 is found. The asked
// key "a\r\nb" matches the file's "a b". The NUL row passes an explicit length, because a plain
// char pointer would stop at the NUL. The naming lambda makes each label the test name, so labels
// must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingText,
    ::testing::Values(
        ReadCase{"PlainKey", "[S]\r\nk=v\r\n", "S", "k", "v"},
        ReadCase{"LineFeedsOnly", "[S]\nk=v\nl=w\n", "S", "l", "w"},
        ReadCase{"NoLineEndAtTheEnd", "[S]\r\nk=v", "S", "k", "v"},
        ReadCase{"SectionInOtherCase", "[control data]\r\nk=v\r\n", "Control Data", "k", "v"},
        ReadCase{"KeyInOtherCase", "[S]\r\nfrmmain.chkdel.value=1\r\n", "S", "frmMain.chkDel.Value",
                 "1"},
        ReadCase{"BlanksAroundKeyEqualsAndValue", "[S]\r\n  k \t=  v w \t\r\n", "S", "k", "v w"},
        ReadCase{"IndentedSection", "  [S]  \r\nk=v\r\n", "S", "k", "v"},
        ReadCase{"EqualsInTheValue", "[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
        ReadCase{"EmptyValue", "[S]\r\nk=\r\n", "S", "k", ""},
        ReadCase{"KeyWithoutEquals", "[S]\r\nk\r\n", "S", "k", ""},
        ReadCase{"MissingKey", "[S]\r\nk=v\r\n", "S", "other", ""},
        ReadCase{"MissingSection", "[S]\r\nk=v\r\n", "T", "k", ""},
        ReadCase{"EmptyText", "", "S", "k", ""},
        ReadCase{"KeyOfAnotherSection", "[T]\r\nk=t\r\n[S]\r\nj=s\r\n", "S", "k", ""},
        ReadCase{"KeyBeforeAnySection", "k=v\r\n[S]\r\n", "S", "k", ""},
        ReadCase{"FirstOfTwoEqualKeysWins", "[S]\r\nk=first\r\nK=second\r\n", "S", "k", "first"},
        ReadCase{"SectionMetTwice", "[S]\r\na=1\r\n[T]\r\nk=t\r\n[s]\r\nk=2\r\n", "S", "k", "2"},
        ReadCase{"CommentLine", "[S]\r\n;k=hidden\r\nk=v\r\n", "S", "k", "v"},
        ReadCase{"IndentedComment", "[S]\r\n  ; k=hidden\r\n", "S", "; k", ""},
        ReadCase{"SectionWithoutClosingBracket", "[S]\r\n[T\r\nk=v\r\n", "S", "k", "v"},
        ReadCase{"BracketInSectionName", "[a]b]\r\nk=v\r\n", "a]b", "k", "v"},
        ReadCase{"EightBitText", "[S]\r\nk=caf\xe9 \xff\r\n", "S", "k", "caf\xe9 \xff"},
        ReadCase{"NulBytesPassThrough", std::string("[S]\r\nk=a\0b\r\n", 11), "S", "k",
                 std::string("a\0b", 3)},
        ReadCase{"LoneCarriageReturnIsNoLineEnd", "[S]\rk=v\r\n[S]\r\nk=w\r\n", "S", "k", "w"},
        ReadCase{"BlanksInsideTheBrackets", "[ Control Data ]\r\nk=v\r\n", "Control Data", "k", "v"},
        ReadCase{"TabsInsideTheBrackets", "[\tS \t]\r\nk=v\r\n", "S", "k", "v"},
        ReadCase{"LineBreakInTheAskedKeyIsABlank", "[S]\r\na b=v\r\n", "S", "a\r\nb", "v"}),
    [](const auto& row) { return std::string(row.param.label); });

// One row of the writing table: before is the text given to withValue, and after is the exact text
// it must return.
struct WriteCase {
    const char* label;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

std::ostream& operator<<(std::ostream& out, const WriteCase& c) {
    return out << c.label;
}

class ChangingText : public ::testing::TestWithParam<WriteCase> {};

// The exact text is checked, and then the round trip: reading the written key back must give the
// value that was written.
TEST_P(ChangingText, ChangesOnlyTheLineOfTheKey) {
    const WriteCase& c = GetParam();
    const std::string after = profile::withValue(c.before, c.section, c.key, c.value);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(profile::valueOf(after, c.section, c.key), c.value);
}

// Only the changed or added line is written with CRLF; the other lines keep their own line ends
// and blanks, as the LF-only row shows. A replaced line keeps the key's spelling from the file but
// drops its surrounding blanks. A new section is preceded by an empty line, and an unended last
// line first gets a CRLF.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangingText,
    ::testing::Values(
        WriteCase{"IntoEmptyText", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        WriteCase{"ReplacesInPlace", "[S]\r\na=1\r\nk=old\r\nb=2\r\n", "S", "k", "new",
                  "[S]\r\na=1\r\nk=new\r\nb=2\r\n"},
        WriteCase{"KeepsOtherLinesByteForByte", "; my settings\n[S]\n  a = 1 \nk=old\n\n[T]\nx=y",
                  "S", "k", "new", "; my settings\n[S]\n  a = 1 \nk=new\r\n\n[T]\nx=y"},
        WriteCase{"KeepsTheKeyAsTheFileSpellsIt", "[s]\r\n  FRMMAIN.X = 1\r\n", "S", "frmMain.x",
                  "2", "[s]\r\nFRMMAIN.X=2\r\n"},
        WriteCase{"ReplacesTheFirstOfTwoEqualKeys", "[S]\r\nk=1\r\nk=2\r\n", "S", "k", "3",
                  "[S]\r\nk=3\r\nk=2\r\n"},
        WriteCase{"AddsAtTheEndOfItsSection", "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n", "S", "k", "v",
                  "[S]\r\na=1\r\nk=v\r\n\r\n[T]\r\nb=2\r\n"},
        WriteCase{"AddsToAnEmptySection", "[S]\r\n[T]\r\n", "S", "k", "v", "[S]\r\nk=v\r\n[T]\r\n"},
        WriteCase{"AddsAfterALastLineWithoutLineEnd", "[S]\r\na=1", "S", "k", "v",
                  "[S]\r\na=1\r\nk=v\r\n"},
        WriteCase{"AddsANewSectionAtTheEnd", "[T]\r\nb=2\r\n", "S", "k", "v",
                  "[T]\r\nb=2\r\n\r\n[S]\r\nk=v\r\n"},
        WriteCase{"AddsANewSectionAfterALastLineWithoutLineEnd", "[T]\nb=2", "S", "k", "v",
                  "[T]\nb=2\r\n\r\n[S]\r\nk=v\r\n"},
        WriteCase{"WritesAnEmptyValue", "[S]\r\nk=old\r\n", "S", "k", "", "[S]\r\nk=\r\n"},
        WriteCase{"CommentedKeyIsNotReplaced", "[S]\r\n;k=1\r\n", "S", "k", "2",
                  "[S]\r\n;k=1\r\nk=2\r\n"},
        WriteCase{"EightBitValue", "", "S", "k", "\xe9\xff", "[S]\r\nk=\xe9\xff\r\n"},
        WriteCase{"IntoASectionWithBlanksInsideItsBrackets", "[ S ]\r\na=1\r\n", "S", "k", "v",
                  "[ S ]\r\na=1\r\nk=v\r\n"}),
    [](const auto& row) { return std::string(row.param.label); });

// before is fixed in the test. readBack is kept apart from value because line breaks are written
// as blanks, so what reads back differs from what was asked.
struct LineBreakCase {
    const char* label;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
    // What the key reads back as.
    const char* readBack;
};

std::ostream& operator<<(std::ostream& out, const LineBreakCase& c) {
    return out << c.label;
}

class WritingLineBreaks : public ::testing::TestWithParam<LineBreakCase> {};

// Checking a and b after the write shows that text injected into a value started no section and
// changed no other key.
TEST_P(WritingLineBreaks, KeepsTheEntryOnOneLineAndEveryOtherLineAsItWas) {
    const LineBreakCase& c = GetParam();
    const std::string before = "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n";
    const std::string after = profile::withValue(before, c.section, c.key, c.value);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(profile::valueOf(after, c.section, c.key), c.readBack);
    EXPECT_EQ(profile::valueOf(after, "S", "a"), "1");
    EXPECT_EQ(profile::valueOf(after, "T", "b"), "2");
}

// Each CRLF, lone LF or lone CR becomes one blank: "x\r\ny" gives "x y", "x\ny\rz" gives "x y z",
// and the section "U\r\nV" is written as "[U V]".
INSTANTIATE_TEST_SUITE_P(
    Cases, WritingLineBreaks,
    ::testing::Values(
        LineBreakCase{"ValueWithCarriageReturnAndLineFeed", "S", "k", "x\r\ny",
                      "[S]\r\na=1\r\nk=x y\r\n\r\n[T]\r\nb=2\r\n", "x y"},
        LineBreakCase{"ValueWithLoneBreaks", "S", "k", "x\ny\rz",
                      "[S]\r\na=1\r\nk=x y z\r\n\r\n[T]\r\nb=2\r\n", "x y z"},
        LineBreakCase{"ValueThatWouldStartASection", "S", "k", "1\r\n[T]\r\nb=evil",
                      "[S]\r\na=1\r\nk=1 [T] b=evil\r\n\r\n[T]\r\nb=2\r\n", "1 [T] b=evil"},
        LineBreakCase{"KeyWithALineBreak", "T", "c\nd", "3",
                      "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\nc d=3\r\n", "3"},
        LineBreakCase{"SectionWithALineBreak", "U\r\nV", "k", "v",
                      "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n\r\n[U V]\r\nk=v\r\n", "v"}),
    [](const auto& row) { return std::string(row.param.label); });

// A refusal is checked three ways: set returns false, changed() stays false, and the text is
// byte-for-byte the same.
TEST(ChangingTextRefuses, KeysThatWouldNotReadBackAsThemselves) {
    const std::string before = "[S]\r\na=1\r\n[abc=2\r\n";
    const std::pair<const char*, const char*> refused[] = {
        {"a=b", "v"},    // would set "a" instead
        {";k", "v"},     // would be a comment
        {"[T]", "v"},    // would start a section
        {"[abc", "x]"},  // a value that would turn the key's line into a section line
    };
    for (const auto& [key, value] : refused) {
        SCOPED_TRACE(key);
        // A fresh document for each key, so one refused write cannot alter what the next one
        // meets.
        profile::Document document{before};
        EXPECT_FALSE(document.set("S", key, value));
        EXPECT_FALSE(document.changed());
        EXPECT_EQ(document.text(), before);
    }
}

// A series of changes on one document, next to the same changes each made on the text the one
// before left.
struct SeriesCase {
    // Each write is a section, key, value triple, applied in order.
    const char* label;
    std::string before;
    std::vector<std::array<const char*, 3>> writes;
};

std::ostream& operator<<(std::ostream& out, const SeriesCase& c) {
    return out << c.label;
}

class ChangingTextInSeries : public ::testing::TestWithParam<SeriesCase> {};

// The document takes every write in turn, while oneByOne is rebuilt from scratch by withValue.
// After each write both must read the same value, and at the end both text() and the concatenation
// of pieces() must equal the rebuilt text.
TEST_P(ChangingTextInSeries, GivesTheTextOfOneChangeAtATime) {
    const SeriesCase& c = GetParam();
    profile::Document document{c.before};
    std::string oneByOne = c.before;
    for (const auto& [section, key, value] : c.writes) {
        SCOPED_TRACE(std::string(section) + "/" + key + "=" + value);
        document.set(section, key, value);
        oneByOne = profile::withValue(oneByOne, section, key, value);
        EXPECT_EQ(document.value(section, key), profile::valueOf(oneByOne, section, key));
    }
    EXPECT_EQ(document.text(), oneByOne);
    std::string joined;
    for (const std::string_view piece : document.pieces())
        joined += piece;
    EXPECT_EQ(joined, oneByOne);
}

// The rows mix repeated keys, key case, unended last lines, sections met twice, blanks inside
// brackets, line breaks and refused keys. A refused write must leave both texts alike. Names
// sharing a beginning, such as frmMain and frm, must each find their own line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangingTextInSeries,
    ::testing::Values(
        SeriesCase{"NewSectionsTakeTurns", "", {{"S", "a", "1"}, {"T", "b", "2"}, {"S", "c", "3"},
                                                {"T", "d", "4"}, {"S", "a", "5"}}},
        SeriesCase{"SameKeyWrittenAgain", "[S]\r\nk=0\r\n",
                   {{"S", "k", "1"}, {"S", "n", "2"}, {"S", "n", "3"}, {"S", "K", "4"}}},
        SeriesCase{"LastLineWithoutLineEndChangedThenFollowed", "[S]\r\nk=0",
                   {{"S", "k", "1"}, {"S", "n", "2"}, {"T", "m", "3"}, {"S", "o", "4"}}},
        SeriesCase{"LastLineWithoutLineEndFollowedThenChanged", "[S]\nk=0",
                   {{"S", "n", "2"}, {"S", "k", "1"}, {"S", "p", "5"}}},
        SeriesCase{"NewSectionAfterAnUnendedLineOfAnother", "[S]\r\nk=0",
                   {{"T", "m", "3"}, {"S", "k", "1"}, {"S", "n", "2"}, {"T", "m", "4"}}},
        SeriesCase{"SectionMetTwiceGrowsAtItsLastPlace",
                   "[S]\r\na=1\r\n[T]\r\nb=2\r\n[s]\r\nc=3\r\n[T]\r\nd=4",
                   {{"S", "c", "x"}, {"S", "e", "5"}, {"T", "f", "6"}, {"S", "a", "y"},
                    {"T", "b", "z"}}},
        SeriesCase{"KeysBeforeAnySectionAndCommentsStay",
                   "k=0\r\n; note\r\n[S]\r\n; k=hidden\r\n\r\n",
                   {{"S", "k", "1"}, {"S", "k", "2"}, {"", "k", "3"}}},
        SeriesCase{"BlanksAndCaseInNames", "  [ s ]  \n  K  =  0  \n",
                   {{"S", "k", "1"}, {" S ", " k ", "2"}, {"S", "kk", "3"}}},
        SeriesCase{"LineBreaksAndRefusedKeys", "[S]\r\n",
                   {{"S", "a\r\nb", "1\n2"}, {"S", "a b", "3"}, {"S", "x=y", "4"},
                    {"S", ";c", "5"}}},
        SeriesCase{"NamesSharingLongBeginnings", "[S]\r\nfrmMain.chkA.Value=0\r\n",
                   {{"S", "frmMain.chkA.Value", "1"}, {"S", "frmMain.chkB.Value", "2"},
                    {"S", "frmMain", "3"}, {"S", "frm", "4"}, {"S", "", "5"},
                    {"S", "FRMMAIN.CHKB.VALUE", "6"}}}),
    [](const auto& row) { return std::string(row.param.label); });

// The file path lies inside the scratch folder; no test starts with the file in place.
class ProfileFile : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::string file = folder / "settings.ini";
};

// Reading a missing file gives empty text and must not create it.
TEST_F(ProfileFile, MissingFileReadsEmpty) {
    EXPECT_EQ(platform::readProfileString("S", "k", file, 255), "");
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The size counts the terminator: 255 gives at most 254 characters, 3 gives "ab", and 1 or 0 give
// empty text.
TEST_F(ProfileFile, BufferCutsTheValueAndKeepsRoomForTheTerminator) {
    writeFile(file, "[S]\r\nk=" + std::string(300, 'x') + "\r\nshort=abc\r\n");
    EXPECT_EQ(platform::readProfileString("S", "k", file, 255), std::string(254, 'x'));
    EXPECT_EQ(platform::readProfileString("S", "short", file, 3), "ab");
    EXPECT_EQ(platform::readProfileString("S", "short", file, 1), "");
    EXPECT_EQ(platform::readProfileString("S", "short", file, 0), "");
}

// Writing makes the missing folders a/b, starts the new file with CRLF lines, and reads back with
// section and key in another case.
TEST_F(ProfileFile, WriteCreatesFileAndFolderAndReadsBack) {
    const std::string nested = folder / "a/b/settings.ini";
    ASSERT_TRUE(platform::writeProfileString("Form Data", "frmMain.Left", "1200", nested));
    ASSERT_TRUE(platform::writeProfileString("Form Data", "frmMain.Top", "900", nested));
    EXPECT_EQ(readFile(nested), "[Form Data]\r\nfrmMain.Left=1200\r\nfrmMain.Top=900\r\n");
    EXPECT_EQ(platform::readProfileString("form data", "FRMMAIN.LEFT", nested, 255), "1200");
}

// Only the settings file may be left in the folder after the write, and only the changed line
// turns from LF into CRLF.
TEST_F(ProfileFile, WriteLeavesNoSiblingFileBehind) {
    writeFile(file, "[S]\nk=1\n");
    ASSERT_TRUE(platform::writeProfileString("S", "k", "2", file));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
    EXPECT_EQ(readFile(file), "[S]\nk=2\r\n");
}

// The would-be parent folder is a regular file, so the write must fail, leave that file untouched
// and leave nothing readable at the target.
TEST_F(ProfileFile, FailingWriteReportsAndChangesNothing) {
    writeFile(file, "not a folder");
    const std::string inside = file + "/settings.ini";
    EXPECT_FALSE(platform::writeProfileString("S", "k", "v", inside));
    EXPECT_EQ(readFile(file), "not a folder");
    EXPECT_EQ(platform::readProfileString("S", "k", inside, 255), "");
}

// The target path is a folder, so the write is refused and the folder stays a folder.
TEST_F(ProfileFile, UnreadableExistingFileIsNotOverwritten) {
    const std::string asFolder = folder / "taken";
    std::filesystem::create_directory(asFolder);
    EXPECT_FALSE(platform::writeProfileString("S", "k", "v", asFolder));
    EXPECT_TRUE(std::filesystem::is_directory(asFolder));
}

// An absolute XDG_CONFIG_HOME is used as given; when it is unset or relative, HOME/.config is
// used. The braces end each case's ScopedEnvironment objects before the next case sets its own.
TEST(SettingsFilePlace, FollowsTheUsersConfigurationFolder) {
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(platform::settingsFile("Quendral"), "/cfg/Quendral/Quendral.ini");
    }
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
        ScopedEnvironment home("HOME", "/home/someone");
        EXPECT_EQ(platform::settingsFile("Quendral"),
                  "/home/someone/.config/Quendral/Quendral.ini");
    }
    {
        // Only an absolute configuration folder counts.
        ScopedEnvironment config("XDG_CONFIG_HOME", "relative");
        ScopedEnvironment home("HOME", "/home/someone");
        EXPECT_EQ(platform::settingsFile("Other"), "/home/someone/.config/Other/Other.ini");
    }
}

} // namespace
