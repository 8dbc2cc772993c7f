// Tests of our own profile routines: reading and changing initialization text and files, and the
// settings file on disk as the store saves and loads it.
#include "ProfileFile.h"

#include "FakeMainWindow.h"
#include "ScratchFolder.h"
#include "f_INI.h"
#include "platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace profile = platform::profile;

namespace {

// One row of the reading table: the whole initialization text, the section and key asked for, and
// the value the reader must give; the label names the generated test.
struct ReadCase {
    const char* label;
    std::string text;
    const char* section;
    const char* key;
    std::string expected;
};

// Lets gtest print a failing case by its label instead of dumping the raw text bytes.
std::ostream& operator<<(std::ostream& out, const ReadCase& c) {
    return out << c.label;
}

class ReadingText : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingText, GivesTheValueTheWindowsReaderWould) {
    const ReadCase& c = GetParam();
    // valueOf works on text alone and gives an empty string for every way a key can be absent.
    // Section and key names match without regard to ASCII case or the blanks around them, and a
    // line break in an asked name counts as a blank. The first equal key in document order wins,
    // and a section met twice is searched in each place. A lone carriage return does not end a
    // line, so "[S]\rk=v" is one line whose k never counts.
    EXPECT_EQ(profile::valueOf(c.text, c.section, c.key), c.expected);
}

// The final lambda names each test after its label, so labels must stay unique and use only
// letters, digits and underscores, as gtest requires. Texts with NUL bytes are built with explicit
// lengths, because a plain literal would end the string at the first NUL; "ab\0" is then a key of
// its own, distinct from "ab".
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
        ReadCase{"BlanksInsideTheBrackets", "[ Control Data ]\r\nk=v\r\n", "Control Data", "k",
                 "v"},
        ReadCase{"TabsInsideTheBrackets", "[\tS \t]\r\nk=v\r\n", "S", "k", "v"},
        ReadCase{"LineBreakInTheAskedKeyIsABlank", "[S]\r\na b=v\r\n", "S", "a\r\nb", "v"},
        // Keys are looked for by their first eight bytes in lower case, then matched whole,
        // without regard to the case of ASCII letters only.
        ReadCase{"KeysAlikeInTheirFirstEightBytes",
                 "[S]\r\nfrmMain.chkA.Value=1\r\nfrmMain.chkB.Value=2\r\n", "S",
                 "FRMMAIN.CHKB.VALUE", "2"},
        ReadCase{"KeyInOtherCaseOnlyInItsLastBytes", "[S]\r\nfrmMain.txtPathUnpack=x\r\n", "S",
                 "frmMain.txtPathUNPACK", "x"},
        ReadCase{"KeyThatBeginsALongerOne",
                 "[S]\r\nfrmMain.txtPathUnpack=x\r\nfrmMain.txtPath=y\r\n", "S", "frmMain.txtPath",
                 "y"},
        ReadCase{"NulAtTheEndMakesAnotherKey", std::string("[S]\r\nab\0=1\r\nab=2\r\n", 18), "S",
                 "ab", "2"},
        ReadCase{"SignsBesideTheLettersKeepTheirCase", "[S]\r\nfrmMain.k@[\\]^=1\r\n", "S",
                 "frmMain.k`{|}~", ""},
        ReadCase{"EightBitLettersKeepTheirCase",
                 "[S]\r\nfrmMain.\xc9t\xc9=1\r\nfrmMain.\xe9t\xe9=2\r\n", "S", "frmMain.\xe9t\xe9",
                 "2"},
        ReadCase{"SectionsAlikeInTheirFirstEightBytes",
                 "[Control Data]\r\nk=1\r\n[Control Datum]\r\nk=2\r\n", "CONTROL DATUM", "k", "2"}),
    [](const auto& row) { return std::string(row.param.label); });

// One row of the changing table: the text before, the entry to write, and the whole text withValue
// must return.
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

// Checks the exact bytes and that the written value reads back. Only the key's line is rebuilt: in
// every row it ends in \r\n, loses its blanks and keeps the key as the file spells it. Every other
// line stays byte for byte, even in a file of bare line feeds.
TEST_P(ChangingText, ChangesOnlyTheLineOfTheKey) {
    const WriteCase& c = GetParam();
    const std::string after = profile::withValue(c.before, c.section, c.key, c.value);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(profile::valueOf(after, c.section, c.key), c.value);
}

// A new key goes right after the last non-blank line of its section, before any blank line. A
// missing section is appended after a blank line, and a last line without a line end first gets
// \r\n. A commented ";k" line is not the key, so k is added below it.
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

// Only the entry changes from row to row; the text before is the same for all.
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

// Each \r\n, lone \n and lone \r in a section, key or value becomes one blank, so the entry stays
// on one line: "x\ny\rz" is written and read back as "x y z". A value holding "\r\n[T]\r\n"
// therefore cannot add a section or change T's b, which the last two checks confirm.
TEST_P(WritingLineBreaks, KeepsTheEntryOnOneLineAndEveryOtherLineAsItWas) {
    const LineBreakCase& c = GetParam();
    const std::string before = "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n";
    const std::string after = profile::withValue(before, c.section, c.key, c.value);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(profile::valueOf(after, c.section, c.key), c.readBack);
    EXPECT_EQ(profile::valueOf(after, "S", "a"), "1");
    EXPECT_EQ(profile::valueOf(after, "T", "b"), "2");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WritingLineBreaks,
    ::testing::Values(LineBreakCase{"ValueWithCarriageReturnAndLineFeed", "S", "k", "x\r\ny",
                                    "[S]\r\na=1\r\nk=x y\r\n\r\n[T]\r\nb=2\r\n", "x y"},
                      LineBreakCase{"ValueWithLoneBreaks", "S", "k", "x\ny\rz",
                                    "[S]\r\na=1\r\nk=x y z\r\n\r\n[T]\r\nb=2\r\n", "x y z"},
                      LineBreakCase{"ValueThatWouldStartASection", "S", "k", "1\r\n[T]\r\nb=evil",
                                    "[S]\r\na=1\r\nk=1 [T] b=evil\r\n\r\n[T]\r\nb=2\r\n",
                                    "1 [T] b=evil"},
                      LineBreakCase{"KeyWithALineBreak", "T", "c\nd", "3",
                                    "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\nc d=3\r\n", "3"},
                      LineBreakCase{"SectionWithALineBreak", "U\r\nV", "k", "v",
                                    "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n\r\n[U V]\r\nk=v\r\n", "v"}),
    [](const auto& row) { return std::string(row.param.label); });

// set refuses a key that would read back as something else. It returns false, leaves changed()
// false and leaves the text untouched. The last pair shows the value is weighed too: together they
// would form the line "[abc=x]".
TEST(ChangingTextRefuses, KeysThatWouldNotReadBackAsThemselves) {
    const std::string before = "[S]\r\na=1\r\n[abc=2\r\n";
    const std::pair<const char*, const char*> refused[] = {
        {"a=b", "v"},   // would set "a" instead
        {";k", "v"},    // would be a comment
        {"[T]", "v"},   // would start a section
        {"[abc", "x]"}, // a value that would turn the key's line into a section line
    };
    for (const auto& [key, value] : refused) {
        SCOPED_TRACE(key);
        // A fresh document on each pass, so one refusal cannot hide another's effect.
        profile::Document document{before};
        EXPECT_FALSE(document.set("S", key, value));
        EXPECT_FALSE(document.changed());
        EXPECT_EQ(document.text(), before);
    }
}

// Every line is found, however long, and the last one also without a line feed.
TEST(LongText, EveryLineIsFoundWhereverItEnds) {
    // Each pass lengthens the filler line by one byte, from 0 to 139, so every later line starts
    // at a new offset. The last line has no line end, and the new key must land after k=v, before
    // [T].
    for (std::size_t padding = 0; padding < 140; ++padding) {
        SCOPED_TRACE(padding);
        const std::string filler(padding, 'x');
        const std::string text = "[S]\r\nfiller=" + filler + "\r\nk=v\r\n[T]\r\nlast=end";
        profile::Document document{text};
        EXPECT_EQ(document.value("S", "filler"), filler);
        EXPECT_EQ(document.value("S", "k"), "v");
        EXPECT_EQ(document.value("T", "last"), "end");
        EXPECT_TRUE(document.set("S", "new", "n"));
        EXPECT_EQ(document.text(),
                  "[S]\r\nfiller=" + filler + "\r\nk=v\r\nnew=n\r\n[T]\r\nlast=end");
    }
}

// A series of changes on one document, next to the same changes each made on the text the one
// before left.
struct SeriesCase {
    const char* label;
    std::string before;
    // Each write is a section, a key and a value, applied in order.
    std::vector<std::array<const char*, 3>> writes;
};

std::ostream& operator<<(std::ostream& out, const SeriesCase& c) {
    return out << c.label;
}

class ChangingTextInSeries : public ::testing::TestWithParam<SeriesCase> {};

// Runs the writes through one Document and, beside it, through withValue on the text each step
// left. After every write both must read the same value. At the end, the document's text and the
// concatenation of its pieces() must both equal the step-by-step text.
TEST_P(ChangingTextInSeries, GivesTheTextOfOneChangeAtATime) {
    const SeriesCase& c = GetParam();
    profile::Document document{c.before};
    std::string oneByOne = c.before;
    for (const auto& [section, key, value] : c.writes) {
        SCOPED_TRACE(std::string(section) + "/" + key + "=" + value);
        // The result of set is not checked, because refused writes, such as "x=y" and ";c" below,
        // must simply leave both sides alike.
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

// The rows cover new sections taking turns, a key rewritten in another case, and unended last
// lines. They also cover a section met twice, whose new keys grow at its last place, and a key
// before any section, written with an empty section name. Last come names sharing long beginnings,
// down to an empty key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangingTextInSeries,
    ::testing::Values(
        SeriesCase{
            "NewSectionsTakeTurns",
            "",
            {{"S", "a", "1"}, {"T", "b", "2"}, {"S", "c", "3"}, {"T", "d", "4"}, {"S", "a", "5"}}},
        SeriesCase{"SameKeyWrittenAgain",
                   "[S]\r\nk=0\r\n",
                   {{"S", "k", "1"}, {"S", "n", "2"}, {"S", "n", "3"}, {"S", "K", "4"}}},
        SeriesCase{"LastLineWithoutLineEndChangedThenFollowed",
                   "[S]\r\nk=0",
                   {{"S", "k", "1"}, {"S", "n", "2"}, {"T", "m", "3"}, {"S", "o", "4"}}},
        SeriesCase{"LastLineWithoutLineEndFollowedThenChanged",
                   "[S]\nk=0",
                   {{"S", "n", "2"}, {"S", "k", "1"}, {"S", "p", "5"}}},
        SeriesCase{"NewSectionAfterAnUnendedLineOfAnother",
                   "[S]\r\nk=0",
                   {{"T", "m", "3"}, {"S", "k", "1"}, {"S", "n", "2"}, {"T", "m", "4"}}},
        SeriesCase{
            "SectionMetTwiceGrowsAtItsLastPlace",
            "[S]\r\na=1\r\n[T]\r\nb=2\r\n[s]\r\nc=3\r\n[T]\r\nd=4",
            {{"S", "c", "x"}, {"S", "e", "5"}, {"T", "f", "6"}, {"S", "a", "y"}, {"T", "b", "z"}}},
        SeriesCase{"KeysBeforeAnySectionAndCommentsStay",
                   "k=0\r\n; note\r\n[S]\r\n; k=hidden\r\n\r\n",
                   {{"S", "k", "1"}, {"S", "k", "2"}, {"", "k", "3"}}},
        SeriesCase{"BlanksAndCaseInNames",
                   "  [ s ]  \n  K  =  0  \n",
                   {{"S", "k", "1"}, {" S ", " k ", "2"}, {"S", "kk", "3"}}},
        SeriesCase{
            "LineBreaksAndRefusedKeys",
            "[S]\r\n",
            {{"S", "a\r\nb", "1\n2"}, {"S", "a b", "3"}, {"S", "x=y", "4"}, {"S", ";c", "5"}}},
        SeriesCase{"NamesSharingLongBeginnings",
                   "[S]\r\nfrmMain.chkA.Value=0\r\n",
                   {{"S", "frmMain.chkA.Value", "1"},
                    {"S", "frmMain.chkB.Value", "2"},
                    {"S", "frmMain", "3"},
                    {"S", "frm", "4"},
                    {"S", "", "5"},
                    {"S", "FRMMAIN.CHKB.VALUE", "6"}}}),
    [](const auto& row) { return std::string(row.param.label); });

// Each test gets its own scratch folder; folder is declared before file, so it exists when file's
// path is built from it.
class ProfileFile : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::string file = folder / "settings.ini";
};

TEST_F(ProfileFile, MissingFileReadsEmpty) {
    // Reading a missing file gives an empty value and does not create the file.
    EXPECT_EQ(platform::readProfileString("S", "k", file, 255), "");
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The size counts a terminator, so the value is cut to size minus one bytes: 255 gives 254 x's, 3
// gives "ab", and 1 or 0 give nothing.
TEST_F(ProfileFile, BufferCutsTheValueAndKeepsRoomForTheTerminator) {
    writeFile(file, "[S]\r\nk=" + std::string(300, 'x') + "\r\nshort=abc\r\n");
    EXPECT_EQ(platform::readProfileString("S", "k", file, 255), std::string(254, 'x'));
    EXPECT_EQ(platform::readProfileString("S", "short", file, 3), "ab");
    EXPECT_EQ(platform::readProfileString("S", "short", file, 1), "");
    EXPECT_EQ(platform::readProfileString("S", "short", file, 0), "");
}

// Writing creates the missing folders a/b. The file holds its section and then the keys in the
// order written, all ending in \r\n, and it reads back whatever the case of section and key.
TEST_F(ProfileFile, WriteCreatesFileAndFolderAndReadsBack) {
    const std::string nested = folder / "a/b/settings.ini";
    ASSERT_TRUE(platform::writeProfileString("Form Data", "frmMain.Left", "1200", nested));
    ASSERT_TRUE(platform::writeProfileString("Form Data", "frmMain.Top", "900", nested));
    EXPECT_EQ(readFile(nested), "[Form Data]\r\nfrmMain.Left=1200\r\nfrmMain.Top=900\r\n");
    EXPECT_EQ(platform::readProfileString("form data", "FRMMAIN.LEFT", nested, 255), "1200");
}

TEST_F(ProfileFile, WriteLeavesNoSiblingFileBehind) {
    writeFile(file, "[S]\nk=1\n");
    ASSERT_TRUE(platform::writeProfileString("S", "k", "2", file));
    // Afterwards the folder must hold only the settings file, so any file the write used along the
    // way must be gone.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
    // Only the changed line gets \r\n; the other lines keep their bare line feeds.
    EXPECT_EQ(readFile(file), "[S]\nk=2\r\n");
}

TEST_F(ProfileFile, FailingWriteReportsAndChangesNothing) {
    // A regular file stands where the target's folder would be, so the write cannot succeed; it
    // must say so and leave that file alone.
    writeFile(file, "not a folder");
    const std::string inside = file + "/settings.ini";
    EXPECT_FALSE(platform::writeProfileString("S", "k", "v", inside));
    EXPECT_EQ(readFile(file), "not a folder");
    EXPECT_EQ(platform::readProfileString("S", "k", inside, 255), "");
}

TEST_F(ProfileFile, UnreadableExistingFileIsNotOverwritten) {
    // A folder sits in the place of the file: the write fails and the folder stays.
    const std::string asFolder = folder / "taken";
    std::filesystem::create_directory(asFolder);
    EXPECT_FALSE(platform::writeProfileString("S", "k", "v", asFolder));
    EXPECT_TRUE(std::filesystem::is_directory(asFolder));
}

// ---- The settings file on disk, saved and loaded by the store
// ------------------------------------

using std::filesystem::perms;

// Fixture for the store's save and load; here too, folder is declared before file.
class SettingsFileOnDisk : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::string file = folder / "Quendral.ini";

    // The main window with some choices made; `who` makes its values its own.
    static std::unique_ptr<fakes::FakeForm> windowOf(const std::string& who) {
        // Every caller gets the same placement; only the text boxes carry who.
        auto window = fakes::makeMainWindow();
        window->place(300, 200, 7000, 8000);
        window->find("txtPath").properties().put("Text", "/music/" + who);
        window->find("txtOpt").properties().put("Text", "-x " + who);
        return window;
    }
    static std::string savedPath(const std::string& settingsFile) {
        // Loads the file into a fresh window and returns the path box, the value each save here
        // sets from who.
        auto window = fakes::makeMainWindow();
        f_INI::LoadFormSettings(*window, settingsFile, false);
        return window->find("txtPath").text("Text");
    }
    // Sorted so that comparisons do not depend on directory order.
    std::vector<std::string> namesInFolder(const std::string& path) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// An empty linkTarget makes the link point at the absolute path of written.
struct LinkCase {
    const char* label;
    // Where the link points, relative to the scratch folder's "config" folder.
    const char* linkTarget;
    // The file the save must write, in the scratch folder.
    const char* written;
    // When false, only the dotfiles folder is made, so the save must create the target through the
    // link.
    bool targetExists;
};

// In every case, config/Quendral.ini must remain a link and the only entry of config. The target
// must get the saved value while keeping the [Other] section at its start, and loading through the
// link must give the value back.
TEST_F(SettingsFileOnDisk, ALinkedSettingsFileIsWrittenThroughAndTheLinkStays) {
    const LinkCase cases[] = {
        {"Absolute", "", "dotfiles/Quendral.ini", true},
        {"Relative", "../dotfiles/Quendral.ini", "dotfiles/Quendral.ini", true},
        {"ToAFileNotThereYet", "../dotfiles/new.ini", "dotfiles/new.ini", false},
        {"ThroughAnotherLink", "../hop.ini", "dotfiles/Quendral.ini", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchFolder scratch;
        const std::string target = scratch / c.written;
        if (c.targetExists)
            scratch.write(c.written, "[Other]\r\nx=1\r\n");
        else
            scratch.makeFolder("dotfiles");
        // hop.ini is made in every case and points at the absolute dotfiles/Quendral.ini. Only
        // ThroughAnotherLink reaches it, going from config/Quendral.ini to ../hop.ini to the
        // target.
        std::filesystem::create_symlink(scratch / "dotfiles/Quendral.ini", scratch / "hop.ini");
        const std::string link = scratch.makeFolder("config") + "/Quendral.ini";
        std::filesystem::create_symlink(*c.linkTarget ? c.linkTarget : target, link);

        f_INI::SaveFormSettings(*windowOf("linked"), link, true);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(namesInFolder(scratch / "config"), std::vector<std::string>{"Quendral.ini"});
        EXPECT_EQ(platform::readProfileString("Control Data", "frmMain.txtPath.Value", target, 255),
                  "/music/linked");
        if (c.targetExists) {
            // rfind from position 0 can only match at the start, so this checks the file still
            // begins with the old section.
            EXPECT_EQ(readFile(target).rfind("[Other]\r\nx=1\r\n", 0), 0u);
        }
        EXPECT_EQ(savedPath(link), "/music/linked");
    }
}

TEST_F(SettingsFileOnDisk, TheFilesModeIsKept) {
    // The save must leave each of these modes as it found it.
    for (const perms mode : {perms(0640), perms(0604), perms(0666), perms(0200)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        writeFile(file, "[Form Data]\r\n");
        std::filesystem::permissions(file, mode);
        f_INI::SaveFormSettings(*windowOf("moded"), file, true);
        EXPECT_EQ(std::filesystem::status(file).permissions(), mode);
        // Mode 0200 gives the owner no read bit, so the file is opened up to 0600 before savedPath
        // reads it.
        std::filesystem::permissions(file, perms(0600));
        EXPECT_EQ(savedPath(file), "/music/moded");
    }
}

// The file is read-only, so the save must fail without replacing it: same bytes, same mode, same
// modification time, and no file left beside it. SaveFormSettings reports nothing, while
// writeProfileString returns false.
TEST_F(SettingsFileOnDisk, AReadOnlyFileIsNotReplacedAndTheSaveFailsQuietly) {
    const std::string before = "[Form Data]\r\nfrmMain.Left=5\r\n";
    writeFile(file, before);
    std::filesystem::permissions(file, perms(0444));
    const auto modified = std::filesystem::last_write_time(file);

    f_INI::SaveFormSettings(*windowOf("refused"), file, true);
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(std::filesystem::status(file).permissions(), perms(0444));
    EXPECT_EQ(std::filesystem::last_write_time(file), modified);
    EXPECT_EQ(namesInFolder(folder.path()), std::vector<std::string>{"Quendral.ini"});
    EXPECT_FALSE(platform::writeProfileString("Form Data", "frmMain.Left", "6", file));
    EXPECT_EQ(readFile(file), before);
}

// What happened to the files of a folder, as the system reports it.
class FolderWatch {
public:
    // Watches the folder for opens, creations and renames into it; each event carries the name of
    // the file within the folder.
    explicit FolderWatch(const std::string& folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(m_fd, folder.c_str(), IN_OPEN | IN_MOVED_TO | IN_CREATE);
    }
    ~FolderWatch() { ::close(m_fd); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // "open", "create" and "renamed to" events of the named file since the last call.
    std::vector<std::string> eventsOf(const std::string& name) {
        std::vector<std::string> events;
        alignas(inotify_event) char buffer[64 * 1024];
        // The descriptor is non-blocking, so read fails once no events are left, and the loop ends
        // rather than waiting.
        for (ssize_t got; (got = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Each record is the fixed header followed by len bytes of name, padding included,
                // so this steps to the next record.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                // Records with no name concern the folder itself; records of other files, such as
                // any a save uses on the way, are skipped.
                if (event->len == 0 || name != event->name)
                    continue;
                if (event->mask & IN_CREATE)
                    events.push_back("create");
                if (event->mask & IN_OPEN)
                    events.push_back("open");
                if (event->mask & IN_MOVED_TO)
                    events.push_back("renamed to");
            }
        }
        return events;
    }

private:
    int m_fd;
};

// The first save makes the file before watching starts, so its events are not counted. A load then
// shows one open. A save shows one open and one rename onto the name, with no creation, so it
// replaces the file instead of writing into it.
TEST_F(SettingsFileOnDisk, ALoadReadsTheFileOnceAndASaveReadsAndReplacesItOnce) {
    f_INI::SaveFormSettings(*windowOf("first"), file, true);
    FolderWatch watch(folder.path());

    auto window = fakes::makeMainWindow();
    f_INI::LoadFormSettings(*window, file, false);
    EXPECT_EQ(window->find("txtPath").text("Text"), "/music/first");
    EXPECT_EQ(watch.eventsOf("Quendral.ini"), std::vector<std::string>{"open"});

    f_INI::SaveFormSettings(*windowOf("second"), file, true);
    EXPECT_EQ(watch.eventsOf("Quendral.ini"), (std::vector<std::string>{"open", "renamed to"}));
    EXPECT_EQ(savedPath(file), "/music/second");
}

// Each save runs in a process of its own; both wait until the test lets them go at once.
class SavingProcesses {
public:
    // The pipe's write end stays open until goAndWait, so every child blocks in read until then.
    SavingProcesses() { EXPECT_EQ(::pipe(m_go), 0); }
    ~SavingProcesses() {
        ::close(m_go[0]);
        if (m_go[1] >= 0)
            ::close(m_go[1]);
    }
    SavingProcesses(const SavingProcesses&) = delete;
    SavingProcesses& operator=(const SavingProcesses&) = delete;

    void start(const std::string& who, const std::string& file) {
        const pid_t child = ::fork();
        if (child == 0) {
            // The window is built before waiting, so both saves start as close together as
            // possible.
            auto window = ownWindow(who);
            ::close(m_go[1]);
            char go = 0;
            (void)!::read(m_go[0], &go, 1);
            // After saving, _exit ends the child without running the parent's exit handlers or
            // flushing its buffered output a second time.
            f_INI::SaveFormSettings(*window, file, true);
            ::_exit(0);
        }
        m_children.push_back(child);
    }
    // Lets all go at once and waits for them; true when each ended well.
    bool goAndWait() {
        ::close(m_go[1]);
        // Closing the last write end makes each child's read return at once; -1 keeps the
        // destructor from closing it again.
        m_go[1] = -1;
        bool allWell = true;
        for (const pid_t child : m_children) {
            int status = 0;
            // allWell comes last, so waitpid still runs for every child after one has failed.
            allWell = ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                      WEXITSTATUS(status) == 0 && allWell;
        }
        return allWell;
    }

    // The window a process saves: the main window with values of its own, and a text box that
    // only its window has.
    static std::unique_ptr<fakes::FakeForm> ownWindow(const std::string& who) {
        auto window = fakes::makeMainWindow();
        // A and B differ in left position, path, bitrate and which checkbox is set. txtOnlyA or
        // txtOnlyB is a key that only one process writes.
        window->place(who == "A" ? 100 : 200, 300, 7000, 8000);
        window->find("txtPath").properties().put("Text", "/music/" + who);
        window->find("txtBitrate").properties().put("Text", who + "256");
        window->find(who == "A" ? "chkDel" : "chkTime").properties().put("Value", 1.0);
        window->add(fakes::makeTextBox("txtOnly" + who, "only " + who));
        return window;
    }

private:
    int m_go[2] = {-1, -1};
    std::vector<pid_t> m_children;
};

// The values a save of that process leaves for the keys both processes write.
std::map<std::string, std::string> sharedValuesOf(const std::string& who) {
    // The checkbox a process leaves unset is expected to be saved as 0.
    return {{"frmMain.Left", who == "A" ? "100" : "200"},
            {"frmMain.txtPath.Value", "/music/" + who},
            {"frmMain.txtBitrate.Value", who + "256"},
            {"frmMain.chkDel.Value", who == "A" ? "1" : "0"},
            {"frmMain.chkTime.Value", who == "A" ? "0" : "1"}};
}

// Over 60 rounds, two processes save at once. Both only-keys must survive, so neither save may
// drop what the other wrote. The shared keys must all come from one process, picked by its path.
// Exactly two '[' means each section appears once, and no extra file may remain.
TEST_F(SettingsFileOnDisk, TwoSavesAtTheSameMomentKeepEveryKeyOfBoth) {
    constexpr int kRounds = 60;
    const std::string others = "[Control Data]\r\nfrmOther.chkX.Value=1\r\n";
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Half of the rounds start without a file, so that both saves would create it.
        std::filesystem::remove(file);
        // Odd rounds start from a file holding another form's key, which must also survive.
        if (round % 2 == 1)
            writeFile(file, others);
        SavingProcesses processes;
        processes.start("A", file);
        processes.start("B", file);
        ASSERT_TRUE(processes.goAndWait());

        const auto read = [&](const char* section, const std::string& key) {
            return platform::readProfileString(section, key, file, 255);
        };
        EXPECT_EQ(read("Control Data", "frmMain.txtOnlyA.Value"), "only A");
        EXPECT_EQ(read("Control Data", "frmMain.txtOnlyB.Value"), "only B");
        if (round % 2 == 1) {
            EXPECT_EQ(read("Control Data", "frmOther.chkX.Value"), "1");
        }
        // The keys both wrote hold the values of one whole save.
        const std::string winner =
            read("Control Data", "frmMain.txtPath.Value") == "/music/A" ? "A" : "B";
        for (const auto& [key, value] : sharedValuesOf(winner)) {
            // frmMain.Left lives in Form Data; every other shared key lives in Control Data.
            const char* section = key == "frmMain.Left" ? "Form Data" : "Control Data";
            EXPECT_EQ(read(section, key), value) << key;
        }
        const std::string text = readFile(file);
        EXPECT_EQ(std::count(text.begin(), text.end(), '['), 2) << text;
        EXPECT_EQ(namesInFolder(folder.path()), std::vector<std::string>{"Quendral.ini"});
    }
}

// The file is config/name/name.ini, with config taken from XDG_CONFIG_HOME or else from
// HOME/.config. Each block's ScopedEnvironment objects end with that block.
TEST(SettingsFilePlace, FollowsTheUsersConfigurationFolder) {
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(platform::settingsFile("Quendral"), "/cfg/Quendral/Quendral.ini");
    }
    {
        // std::nullopt leaves XDG_CONFIG_HOME unset, so HOME decides.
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
