// Tests of the shared text, path and file helpers.
#include "m_Main.h"

#include "ScratchFolder.h"
#include "platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

TEST(WriteTextFile, OverwritesUnlessTheFlagIsExactlyTrue) {
    struct Row {
        const char* name;
        int flag;
        const char* expected;
    };
    // Only −1, the value the first row calls true, appends; zero and the other nonzero values 1
    // and −2 all overwrite. Every write ends the text with "\r\n".
    const Row rows[] = {
        {"true appends", -1, "old\r\nnew\r\n"},
        {"zero overwrites", 0, "new\r\n"},
        {"one overwrites", 1, "new\r\n"},
        {"minus two overwrites", -2, "new\r\n"},
    };
    for (const auto& row : rows) {
        // A new folder for each row, so every row starts from the same "old\r\n" file.
        ScratchFolder folder;
        const std::string file = folder.write("a.txt", "old\r\n");
        ASSERT_TRUE(m_Main::WriteTextFile("new", file, row.flag)) << row.name;
        EXPECT_EQ(readFile(file), row.expected) << row.name;
    }
}

TEST(WriteTextFile, CreatesMissingFilesInBothModesAndReportsFailure) {
    ScratchFolder folder;
    ASSERT_TRUE(m_Main::WriteTextFile("x", folder / "new.txt", 0));
    // Appending to a file that is not there makes it, and empty text still writes its line ending.
    ASSERT_TRUE(m_Main::WriteTextFile("", folder / "appended.txt", m_Main::kTrue));
    EXPECT_EQ(readFile(folder / "new.txt"), "x\r\n");
    EXPECT_EQ(readFile(folder / "appended.txt"), "\r\n");

    // The folder "missing" does not exist, so the write fails; the Status reads as false and its
    // reason holds the full path.
    const Status failed = m_Main::WriteTextFile("x", folder / "missing/a.txt", 0);
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.reason().find(folder / "missing/a.txt"), std::string::npos);
}

#ifdef _WIN32

// Windows names the folder through GetTempPathA, which takes TMP first.
TEST(GetTempDir, GivesTheSystemsFolderEndingInTheSeparator) {
    ScratchFolder tmp;
    ScopedEnvironment variable("TMP", tmp.path());
    // With TMP pointing at the scratch folder, the result is that folder with one backslash added.
    EXPECT_EQ(m_Main::GetTempDir(), tmp.path() + "\\");
}

// A folder within the system's path limit whose path does not fit the 256 characters asked for.
TEST(GetTempDir, IsEmptyAndSaysWhyWhenThePathIsTooLong) {
    // "C:\" and 254 letters make 257 characters, beyond the 255 the reason names, so the result is
    // empty and why explains it.
    ScopedEnvironment variable("TMP", "C:\\" + std::string(254, 'x'));
    std::string why;
    EXPECT_EQ(m_Main::GetTempDir(&why), "");
    EXPECT_EQ(why, "the temporary folder's path is longer than 255 characters");
}

#else

TEST(GetTempDir, GivesAPrivateFolderEndingInTheSeparator) {
    ScratchFolder runtime;
    ScopedEnvironment xdg("XDG_RUNTIME_DIR", runtime.path());
    // With a runtime folder set, the job folder is "quendral" inside it and is made on the call.
    EXPECT_EQ(m_Main::GetTempDir(), runtime / "quendral/");
    struct stat info {};
    ASSERT_EQ(::stat((runtime / "quendral").c_str(), &info), 0);
    // Masking st_mode with 0777 keeps just the permission bits, which must allow the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

std::string sharedFolderName() {
    // The effective user id in the name gives each user their own folder under a shared temporary
    // folder; user 1000 gets "quendral-1000/".
    return "quendral-" + std::to_string(::geteuid()) + "/";
}

TEST(GetTempDir, FallsBackToTmpdirWhenThereIsNoRuntimeFolder) {
    ScratchFolder tmp;
    // An empty XDG_RUNTIME_DIR counts as no runtime folder, so the per-user folder goes under
    // TMPDIR.
    ScopedEnvironment xdg("XDG_RUNTIME_DIR", "");
    ScopedEnvironment tmpdir("TMPDIR", tmp.path() + "/");
    EXPECT_EQ(m_Main::GetTempDir(), tmp / sharedFolderName());
}

// A relative TMPDIR would name another folder once the job script has changed folder.
TEST(GetTempDir, PassesOverARelativeTmpdirForTmp) {
    // /tmp is resolved first because the expected path is built from the resolved folder; whether
    // the shared folder was already there is noted so cleanup removes only one this test made.
    const std::string shared = std::filesystem::canonical("/tmp") / sharedFolderName();
    const bool sharedWasThere = std::filesystem::exists(shared);
    ScratchFolder work;
    work.makeFolder("reltmp");
    const auto cwd = std::filesystem::current_path();
    // Working inside work makes the relative "reltmp" name work/reltmp, the folder that must stay
    // untouched.
    std::filesystem::current_path(work.path());
    // nullopt removes the variable, where an empty string would set it to nothing.
    ScopedEnvironment xdg("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnvironment tmpdir("TMPDIR", "reltmp");

    EXPECT_EQ(m_Main::GetTempDir(), shared);
    EXPECT_FALSE(std::filesystem::exists(work / "reltmp/" + sharedFolderName()));

    // EXPECT failures do not stop the test, so the working folder is always put back before the
    // cleanup.
    std::filesystem::current_path(cwd);
    if (!sharedWasThere)
        std::filesystem::remove(shared);
}

// The folder that holds quendral-<uid> decides whether another user could swap it for theirs.
TEST(GetTempDir, UsesTmpdirOnlyWhereNoOtherUserCanReplaceTheJobFolder) {
    struct Row {
        const char* name;
        std::filesystem::perms mode;
        const char* refusal; // nothing when the folder is used
    };
    using std::filesystem::perms;
    // Accepted: folders only we can write to, and a world-writable one with the sticky bit, where
    // other users cannot rename or remove what we own. Refused: any folder others may write to
    // without the sticky bit.
    const Row rows[] = {
        {"private", perms::owner_all, nullptr},
        {"readable by all",
         perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
             perms::others_exec,
         nullptr},
        {"writable by our own group", perms::owner_all | perms::group_all, nullptr},
        {"world-writable and sticky", perms::all | perms::sticky_bit, nullptr},
        {"world-writable", perms::all, "is writable by other users and not sticky"},
        {"writable by others only", perms::owner_all | perms::others_write | perms::others_exec,
         "is writable by other users and not sticky"},
    };
    for (const auto& row : rows) {
        ScratchFolder tmp;
        // permissions replaces the folder's whole mode with the row's.
        std::filesystem::permissions(tmp.path(), row.mode);
        ScopedEnvironment xdg("XDG_RUNTIME_DIR", std::nullopt);
        ScopedEnvironment tmpdir("TMPDIR", tmp.path());
        std::string why;
        const std::string folder = m_Main::GetTempDir(&why);
        if (row.refusal) {
            EXPECT_EQ(folder, "") << row.name;
            EXPECT_EQ(why, tmp.path() + " " + row.refusal) << row.name;
            // A refused TMPDIR also gets no job folder made in it.
            EXPECT_FALSE(std::filesystem::exists(tmp / sharedFolderName())) << row.name;
        } else {
            // why is printed so an unexpected refusal shows its reason.
            EXPECT_EQ(folder, tmp / sharedFolderName()) << row.name << ": " << why;
        }
    }
}

// Owners and groups other than our own can only be arranged by root.
TEST(GetTempDir, RefusesATmpdirThatOthersOwnOrMayWriteAsAGroup) {
    // Only root can hand a folder to another owner or group, so the test skips otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder to another user";
    const uid_t nobody = 65534;
    struct Row {
        const char* name;
        uid_t owner;
        gid_t group;
        std::filesystem::perms mode;
        const char* reason;
    };
    using std::filesystem::perms;
    const Row rows[] = {
        {"another user's", nobody, 0, perms::owner_all, "belongs to another user"},
        {"writable by another group", 0, nobody, perms::owner_all | perms::group_all,
         "is writable by other users and not sticky"},
    };
    for (const auto& row : rows) {
        ScratchFolder tmp;
        ASSERT_EQ(::chown(tmp.path().c_str(), row.owner, row.group), 0) << row.name;
        std::filesystem::permissions(tmp.path(), row.mode);
        ScopedEnvironment xdg("XDG_RUNTIME_DIR", std::nullopt);
        ScopedEnvironment tmpdir("TMPDIR", tmp.path());
        std::string why;
        EXPECT_EQ(m_Main::GetTempDir(&why), "") << row.name;
        EXPECT_EQ(why, tmp.path() + " " + row.reason) << row.name;
    }
}

// The job files go where the link pointed when Go was pressed, whatever the link names later.
TEST(GetTempDir, ResolvesALinkedTmpdir) {
    ScratchFolder root;
    // The expected path is built from real, so the link's target goes into the result and the link
    // itself does not.
    const std::string real = root.makeFolder("real");
    std::filesystem::create_directory_symlink(real, root / "link");
    ScopedEnvironment xdg("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnvironment tmpdir("TMPDIR", root / "link");
    EXPECT_EQ(m_Main::GetTempDir(), real + "/" + sharedFolderName());
}

// The ways our folder in the runtime folder may have been spoilt; each makes it unusable.
struct SpoiltRuntimeFolder {
    const char* name;
    void (*prepare)(const std::string& folder);
    const char* reasonPart;
};
std::vector<SpoiltRuntimeFolder> spoiltRuntimeFolders() {
    std::vector<SpoiltRuntimeFolder> rows = {
        {"open to others",
         [](const std::string& folder) {
             std::filesystem::create_directory(folder);
             std::filesystem::permissions(folder, std::filesystem::perms::all);
         },
         "is open to other users"},
        {"symbolic link",
         [](const std::string& folder) {
             // The link's target, the folder name with "-elsewhere", is never made, so the link
             // points nowhere.
             std::filesystem::create_directory_symlink(folder + "-elsewhere", folder);
         },
         "is a symbolic link"},
        {"plain file", [](const std::string& folder) { writeFile(folder, "x"); },
         "is not a folder"},
    };
    // Only root can give a folder away, as root does after su when it runs the program.
    if (::geteuid() == 0)
        rows.push_back({"left by another user",
                        [](const std::string& folder) {
                            std::filesystem::create_directory(folder);
                            std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
                            // chown needs root, which is why this row is only added as root.
                            EXPECT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
                        },
                        "belongs to another user"});
    return rows;
}

TEST(GetTempDir, PassesOverASpoiltRuntimeFolderForTmpdir) {
    // Each spoilt runtime folder is passed over, and the job folder goes under TMPDIR instead.
    for (const auto& row : spoiltRuntimeFolders()) {
        ScratchFolder runtime;
        ScratchFolder tmp;
        row.prepare(runtime / "quendral");
        ScopedEnvironment xdg("XDG_RUNTIME_DIR", runtime.path());
        ScopedEnvironment tmpdir("TMPDIR", tmp.path());
        std::string why;
        EXPECT_EQ(m_Main::GetTempDir(&why), tmp / sharedFolderName()) << row.name << ": " << why;
    }
}

TEST(GetTempDir, NamesBothReasonsWhenNeitherRouteIsSafe) {
    for (const auto& row : spoiltRuntimeFolders()) {
        ScratchFolder runtime;
        ScratchFolder tmp;
        row.prepare(runtime / "quendral");
        // A world-writable TMPDIR without the sticky bit closes the second route too.
        std::filesystem::permissions(tmp.path(), std::filesystem::perms::all);
        ScopedEnvironment xdg("XDG_RUNTIME_DIR", runtime.path());
        ScopedEnvironment tmpdir("TMPDIR", tmp.path());
        std::string why;
        EXPECT_EQ(m_Main::GetTempDir(&why), "") << row.name;
        // Both reasons come in the order the routes are tried, the runtime folder's first, joined
        // by "; ".
        EXPECT_THAT(why, testing::StartsWith(runtime / "quendral ")) << row.name;
        EXPECT_THAT(why, testing::HasSubstr(row.reasonPart)) << row.name;
        EXPECT_THAT(why, testing::EndsWith("; " + tmp.path() +
                                           " is writable by other users and not sticky"))
            << row.name;
    }
}

#endif

TEST(FileExists, TellsAnAbsentArgumentFromAnEmptyOne) {
    ScratchFolder folder;
    folder.write("a.wav");
    // An empty file is False without a search, even when the folder would have entries.
    EXPECT_FALSE(m_Main::FileExists(std::string(), folder.path()));
    EXPECT_FALSE(m_Main::FileExists(std::string()));
    // With the file absent, an empty folder is False; an absent folder makes it a file search.
    EXPECT_FALSE(m_Main::FileExists(std::nullopt, std::string()));
    // A file given and the folder absent makes the call a file search.
    EXPECT_TRUE(m_Main::FileExists(folder / "a.wav", std::nullopt));
    EXPECT_FALSE(m_Main::FileExists(std::nullopt, std::nullopt));
}

TEST(FileExists, FileFormsFindOnlyPlainVisibleFiles) {
    ScratchFolder folder;
    folder.write("song.wav");
    folder.write(".hidden.wav");
    folder.makeFolder("album.wav");
    folder.write("only/.secret.wv");
    folder.makeFolder("only/disc.wv");
    struct Row {
        std::string file;
        bool expected;
    };
    // Matching ignores case and takes "*" and "?" wildcards; names starting with a dot and folders
    // never count, so "only/" with just a hidden file and a folder in it gives false for both
    // patterns.
    const Row rows[] = {
        {folder / "song.wav", true},     {folder / "SONG.WAV", true},
        {folder / "*.wav", true},        {folder / "s?ng.wav", true},
        {folder / ".hidden.wav", false}, {folder / "album.wav", false},
        {folder / "only/*.wv", false},   {folder / "only/*", false},
        {folder / "missing.wav", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(m_Main::FileExists(row.file), row.expected) << row.file;
}

TEST(FileExists, FolderFormsAddTheSeparatorAndSearchInside) {
    ScratchFolder folder;
    folder.write("music/a.wav");
    folder.write("music/.b.wav");
    folder.makeFolder("empty");
    struct Row {
        std::optional<std::string> file;
        std::string folder;
        bool expected;
    };
    // An absent file asks only whether the folder exists; a given file is searched for inside the
    // folder, a separator being added where it is missing. "music" is a folder, so as a file it is
    // not found.
    const Row rows[] = {
        {std::nullopt, folder / "music", true},
        {std::nullopt, folder / "music/", true},
        // A folder always lists itself and its parent, as a Windows search does.
        {std::nullopt, folder / "empty", true},
        {std::nullopt, folder / "missing", false},
        {"a.wav", folder / "music", true},
        {"a.wav", folder / "music/", true},
        {"*.WAV", folder / "music", true},
        {".b.wav", folder / "music", false},
        {"a.wav", folder / "empty", false},
        {"music", folder.path(), false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(m_Main::FileExists(row.file, row.folder), row.expected)
            << row.file.value_or("(absent)") << " in " << row.folder;
}

TEST(CleanString, RunsEachOfItsFourStepsOnce) {
    struct Row {
        std::string text;
        std::string expected;
    };
    // The rows fix which characters come off the ends: blanks, NULs and returns go, but a "\n"
    // left inside " \r \nx" or "x\n \r " stays, so the cleaning is not repeated until nothing
    // changes. Tabs and inner blanks stay.
    const Row rows[] = {
        {" x ", "x"},
        {std::string("\r\nx\r\n\0", 6), "x"},
        {" \r \nx", "\nx"},
        {"x\n \r ", "x\n"},
        {std::string("\0 x", 3), "x"},
        {"\tx\t", "\tx\t"},
        {"  a  b  ", "a  b"},
        {"   ", ""},
        {"", ""},
        {std::string("\r\n\0", 3), ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(m_Main::CleanString(row.text), row.expected) << testing::PrintToString(row.text);
}

// A local path written with "/" in the system's own separators.
std::string local(std::string path) {
    // Tests write paths with "/" and run them in the platform's own separators.
    std::replace(path.begin(), path.end(), '/', platform::kSeparator);
    return path;
}

// What closes a folder part that ends in "/" outside a web address: nothing more where "/" is the
// separator, "\" on Windows.
const std::string kClosing = platform::kSeparator == '/' ? "" : "\\";

TEST(AddBackslash, EndsThePathInOneSeparator) {
    // An empty path becomes the bare separator, and an existing trailing separator is not doubled.
    EXPECT_EQ(m_Main::AddBackslash(""), local("/"));
    EXPECT_EQ(m_Main::AddBackslash(local("/music")), local("/music/"));
    EXPECT_EQ(m_Main::AddBackslash(local("/music/")), local("/music/"));
}

TEST(SplitPath, SelectsTheFolderNameBaseAndExtension) {
    struct Row {
        std::string path;
        std::string folder, name, base, extension, dotExtension;
    };
    const Row rows[] = {
        {local("/Music/a.b.wav"), local("/Music/"), "a.b.wav", "a.b", "wav", ".wav"},
        {local("/Music/track"), local("/Music/"), "track", "track", "", "."},
        {"song.wav", "", "song.wav", "song", "wav", ".wav"},
        {local("/Music/"), local("/Music/"), "", "", "", "."},
        {local("/Music/.hidden"), local("/Music/"), ".hidden", "", "hidden", ".hidden"},
        {"http://h/d/x.wv", "http://h/d/", "x.wv", "x", "wv", ".wv"},
        {"http://h", "http://h/", "", "", "", "."},
        {"http://", "http://", "", "", "", "."},
        {"ftp://h/x.wv", "ftp://h/" + kClosing, "x.wv", "x", "wv", ".wv"},
        {local("/a/") + "HTTP://b/c.wv", local("/a/") + "HTTP://b/" + kClosing, "c.wv", "c", "wv",
         ".wv"},
        {local("/web/") + "http://b", local("/web/") + "http://", "b", "b", "", "."},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(m_Main::GetFolderPart(row.path), row.folder) << row.path;
        EXPECT_EQ(m_Main::SplitPath(row.path, 1), row.name) << row.path;
        EXPECT_EQ(m_Main::SplitPath(row.path, 2), row.base) << row.path;
        EXPECT_EQ(m_Main::SplitPath(row.path, 3), row.extension) << row.path;
        EXPECT_EQ(m_Main::SplitPath(row.path, 4), row.dotExtension) << row.path;
        // Part numbers outside 1 to 4 give an empty string.
        EXPECT_EQ(m_Main::SplitPath(row.path, 0), "") << row.path;
        EXPECT_EQ(m_Main::SplitPath(row.path, 5), "") << row.path;
    }
}

#ifdef _WIN32
// On Windows "/" separates too, but the folder part always closes with "\"; the name still
// starts after the "/".
TEST(SplitPath, ForwardSlashesOnWindowsKeepTheWholeName) {
    // The folder part runs up to the last "/", then gets the closing "\" as well.
    EXPECT_EQ(m_Main::GetFolderPart("C:/Music/a.b.wav"), "C:/Music/\\");
    EXPECT_EQ(m_Main::SplitPath("C:/Music/a.b.wav", 1), "a.b.wav");
    EXPECT_EQ(m_Main::SplitPath("C:/Music/a.b.wav", 2), "a.b");
    EXPECT_EQ(m_Main::AddBackslash("C:/Music/"), "C:/Music/\\");
}
#endif

TEST(GetFolderPart, WebPrefixDecidesTheClosingSeparator) {
    // "http://" followed by a name without separators becomes the whole path and a "/".
    EXPECT_EQ(m_Main::GetFolderPart("http://host"), "http://host/");
    // The exact test is case-sensitive: a capitalised prefix is an ordinary folder.
    EXPECT_EQ(m_Main::GetFolderPart("HTTP://host"), "HTTP://" + kClosing);
    // A path without any separator has an empty folder part.
    EXPECT_EQ(m_Main::GetFolderPart("no separator"), "");
}

} // namespace

// ---- Folder scan ----

namespace {

using Names = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Wraps the out-parameter form so tests can compare the returned list directly.
Names listFiles(const std::string& folder, const std::string& patterns, bool includeFolders) {
    Names result;
    m_Main::ListFiles(folder, patterns, result, includeFolders);
    return result;
}

// A folder with two tracks, a text file and a sub-folder holding a track of its own.
struct MixedFolder {
    ScratchFolder temp;
    MixedFolder() {
        temp.write("a.wv");
        temp.write("b.wav");
        temp.write("c.txt");
        temp.write("sub/d.wav");
    }
};

} // namespace

TEST(ListFiles, FindsTracksWithOrWithoutTrailingSeparator) {
    MixedFolder mixed;
    for (const std::string& folder : {mixed.temp.path(), mixed.temp.path() + "/"}) {
        SCOPED_TRACE(folder);
        // The list ends in an empty string; "c.txt" and the sub-folder's track are left out, and
        // the ".wv" match comes first because its pattern comes first.
        EXPECT_THAT(listFiles(folder, "*.wv;*.wav", false), ElementsAre("a.wv", "b.wav", ""));
    }
}

TEST(ListFiles, SearchesPatternByPatternWithoutTrimming) {
    ScratchFolder temp;
    for (const char* name : {"1.wav", "2.wv", "3.wav", "4.wv", "5.WAV"})
        temp.write(name);
    // Five names plus the closing empty string; "5.WAV" matches "*.wav" despite its case.
    const Names found = listFiles(temp.path(), "*.wv;*.wav", false);
    ASSERT_EQ(found.size(), 6u);
    // Within each pattern the order is the file system's, so each group is compared without order.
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
        // Sorting all but the closing empty string removes the file system's order while keeping
        // the marker last.
        std::sort(result.begin(), result.end() - 1);
        EXPECT_EQ(result, c.expected);
    }
}

TEST(ListFiles, ListsSubFoldersOnlyWhenAsked) {
    MixedFolder mixed;
    mixed.temp.write("Recycled");
    mixed.temp.makeFolder("RECYCLED.dir");
    mixed.temp.write("RECYCLED.wav");

    // With folders asked for, "*.*" also matches "sub", a name without a dot, and folder entries
    // carry the "$DIR$" prefix; names containing RECYCLED are not dropped.
    Names withFolders = listFiles(mixed.temp.path(), "*.*", true);
    ASSERT_FALSE(withFolders.empty());
    EXPECT_EQ(withFolders.back(), "");
    withFolders.pop_back();
    EXPECT_THAT(withFolders,
                UnorderedElementsAre("a.wv", "b.wav", "c.txt", "$DIR$sub", "$DIR$Recycled",
                                     "$DIR$RECYCLED.dir", "RECYCLED.wav"));

    // Without folders, "*" gives the plain files only.
    Names withoutFolders = listFiles(mixed.temp.path(), "*", false);
    withoutFolders.pop_back();
    EXPECT_THAT(withoutFolders, UnorderedElementsAre("a.wv", "b.wav", "c.txt", "RECYCLED.wav"));
}

TEST(ListFiles, ResetsTheResultOnEveryCall) {
    MixedFolder mixed;
    ScratchFolder empty;
    // The list starts with leftovers to show each call replaces it.
    Names result{"left", "over"};
    m_Main::ListFiles(mixed.temp.path(), "*.wv", result, false);
    EXPECT_THAT(result, ElementsAre("a.wv", ""));
    m_Main::ListFiles(empty.path(), "*.wv;*.wav", result, false);
    EXPECT_THAT(result, ElementsAre(""));
    m_Main::ListFiles(mixed.temp.path(), "*.wv", result, false);
    // A missing folder gives only the closing empty string, with no error.
    m_Main::ListFiles(empty.path() + "/missing", "*.wv", result, false);
    EXPECT_THAT(result, ElementsAre(""));
}

TEST(ListFiles, CleansOnlyTheFirstNameOfEachPattern) {
    ScratchFolder temp;
    temp.write("  blank.wav");
    temp.write("plain.wav");
    const Names found = listFiles(temp.path(), "*.wav;  blank.wav", false);
    // The first piece finds both names in the file system's order; only its first is cleaned.
    std::vector<platform::FoundEntry> order = platform::findFiles(temp.path() + "/*.wav");
    ASSERT_EQ(order.size(), 2u);
    // Which of the two names the file system lists first decides which one gets cleaned; the
    // second piece finds "  blank.wav" as its own first name and cleans it too.
    const bool blankFirst = order.front().name == "  blank.wav";
    const Names expected = blankFirst ? Names{"blank.wav", "plain.wav", "blank.wav", ""}
                                      : Names{"plain.wav", "  blank.wav", "blank.wav", ""};
    EXPECT_EQ(found, expected);
}

// Whether the system makes a new file of this name.
bool systemMakesFile(const std::string& path) {
#ifdef _WIN32
    // CREATE_NEW fails when the name already exists, so true means this call made the file.
    const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
#else
    // O_EXCL with O_CREAT fails when the name exists, so true means this call made the file.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (file < 0)
        return false;
    ::close(file);
    return true;
#endif
}

// Cleaning "\nb.wav" down to "b.wav" would name another file; such a name comes whole. Windows
// names can't hold a line break: the system refuses to make one, and a pattern holding one finds
// no other file.
TEST(ListFiles, NeverCleansALineBreakOffAName) {
    // Shell systems are the ones whose names can hold line breaks here.
    const bool namesHoldLineBreaks = platform::kScriptKind == platform::ScriptKind::Shell;
    for (const char* name : {"\nb.wav", "\r\nb.wav", "  \nb.wav ", "b.wav\r"}) {
        SCOPED_TRACE(testing::PrintToString(name));
        ScratchFolder temp;
        temp.write("b.wav");
        EXPECT_EQ(systemMakesFile(temp / name), namesHoldLineBreaks);
        if (namesHoldLineBreaks) {
            // The pattern finds its own name only, whole, and not the plain "b.wav" that cleaning
            // it would give.
            EXPECT_THAT(listFiles(temp.path(), name, false), ElementsAre(name, ""));
        } else {
            EXPECT_THAT(listFiles(temp.path(), name, false), ElementsAre(""));
        }
    }
}

TEST(HoldsLineBreak, FindsAFeedOrReturnAnywhere) {
    // Only "\n" and "\r" count; tab, vertical tab and form feed do not.
    for (const char* text : {"\n", "a\rb", "a\nb", "a\r\n", "\nab"})
        EXPECT_TRUE(m_Main::holdsLineBreak(text)) << testing::PrintToString(text);
    for (const char* text : {"", "a b", "a\tb", "a\vb\fc"})
        EXPECT_FALSE(m_Main::holdsLineBreak(text)) << testing::PrintToString(text);
}

namespace {

// A folder of names that test the wildcard rules, with links and a few hundred plain tracks, so
// the file system's order is its own and not the order of creation.
struct TrickyFolder {
    // Links and folders are included so the scan is checked on entries that are not plain files.
    enum class Kind { File, Folder, LinkToFolder, LinkToFile, DanglingLink };
    struct Entry {
        std::string name;
        Kind kind;
        bool wv;
        bool wav;
    };
    ScratchFolder temp;
    // wv and wav say whether "*.wv" and "*.wav" match, ignoring case and looking after the last
    // dot: ".wv" matches, "trail.wav " and "x.wvx" do not. The folder "album.wav" is marked as
    // matching, but scans without folders leave it out.
    std::vector<Entry> entries{
        {"Track 1.wv", Kind::File, true, false},
        {"TRACK 2.WV", Kind::File, true, false},
        {"mixed.Wav", Kind::File, false, true},
        {"a.wav.wv", Kind::File, true, false},
        {"a.wv.wav", Kind::File, false, true},
        {".wv", Kind::File, true, false},
        {"  lead.wav", Kind::File, false, true},
        {"trail.wav ", Kind::File, false, false},
        {"star*.wav", Kind::File, false, true},
        {"q?.wv", Kind::File, true, false},
        {"\xe9t\xe9.WAV", Kind::File, false, true},
        {"\u00e9t\u00e9 \u5c71.wv", Kind::File, true, false},
        {"x.wvx", Kind::File, false, false},
        {"x.wa", Kind::File, false, false},
        {"wav", Kind::File, false, false},
        {"RECYCLED.wv", Kind::File, true, false},
        {"album.wav", Kind::Folder, false, true},
        {"link to folder.wv", Kind::LinkToFolder, true, false},
        {"link to file.wav", Kind::LinkToFile, false, true},
        {"dangling.wv", Kind::DanglingLink, true, false},
    };

    TrickyFolder() {
        // Windows names can't hold wildcards or end in a blank, are letters and not bytes (the
        // Latin-1 bytes are a name on Linux only), and only an administrator may make links.
        if (platform::kScriptKind == platform::ScriptKind::Batch)
            std::erase_if(entries, [](const Entry& entry) {
                return entry.name.find_first_of("*?") != std::string::npos ||
                       entry.name.back() == ' ' || entry.name[0] == '\xe9' ||
                       (entry.kind != Kind::File && entry.kind != Kind::Folder);
            });
        // 900 more files make the listing order the file system's, so it cannot match creation
        // order by chance.
        for (int i = 0; i < 300; ++i) {
            const std::string stem = "n" + std::to_string(i);
            entries.push_back({stem + ".wav", Kind::File, false, true});
            entries.push_back({stem + ".WV", Kind::File, true, false});
            entries.push_back({stem + ".txt", Kind::File, false, false});
        }
        for (const Entry& entry : entries)
            make(entry);
    }

    void make(const Entry& entry) const {
        const std::filesystem::path path = temp / entry.name;
        switch (entry.kind) {
        case Kind::File:
            temp.write(entry.name);
            break;
        case Kind::Folder:
            temp.makeFolder(entry.name);
            break;
        case Kind::LinkToFolder:
            // The link targets "target" and "target.txt" are made only here, as entries not in the
            // list.
            std::filesystem::create_directory_symlink(temp.makeFolder("target"), path);
            break;
        case Kind::LinkToFile:
            std::filesystem::create_symlink(temp.write("target.txt"), path);
            break;
        case Kind::DanglingLink:
            // The dangling link counts as a file, not a folder, in the expected scan.
            std::filesystem::create_symlink(temp / "nowhere", path);
            break;
        }
    }

    const Entry* find(const std::string& name) const {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&name](const Entry& entry) { return entry.name == name; });
        // Names not in entries, such as the link targets, give nullptr and are skipped.
        return found == entries.end() ? nullptr : &*found;
    }

    // What a scan without folders must give: for each pattern in turn, the matching names in the
    // order a listing of the folder shows them, the first of each pattern cleaned.
    Names expectedScan(const std::vector<bool Entry::*>& patterns) const {
        Names expected;
        // Each pointer to member picks the flag that says whether this pattern matches an entry.
        for (bool Entry::*matches : patterns) {
            bool first = true;
            // directory_iterator shows the folder in the file system's order, the order the scan
            // must keep for each pattern.
            for (const auto& listed : std::filesystem::directory_iterator(temp.path())) {
                const Entry* entry = find(textOf(listed.path().filename()));
                if (entry == nullptr || !(entry->*matches))
                    continue;
                // Folders and links to folders are left out but still clear first, so the name
                // after a leading folder is not cleaned.
                const bool folder =
                    entry->kind == Kind::Folder || entry->kind == Kind::LinkToFolder;
                if (!folder)
                    expected.push_back(first ? m_Main::CleanString(entry->name) : entry->name);
                first = false;
            }
        }
        // The scan closes with an empty string.
        expected.emplace_back();
        return expected;
    }
};

} // namespace

// The folder is read once for all patterns; the names must still come pattern after pattern, in
// the file system's order, a name as often as patterns match it.
TEST(ListFiles, KeepsTheFileSystemsOrderForEveryPattern) {
    const TrickyFolder tricky;
    using Entry = TrickyFolder::Entry;
    struct Case {
        const char* patterns;
        std::vector<bool Entry::*> pieces;
    };
    // The second case lists "*.wav" twice and "*.WAV" matches the same names, so each ".wav" name
    // must come three times, once per matching piece.
    const Case cases[] = {
        {"*.wv;*.wav", {&Entry::wv, &Entry::wav}},
        {"*.WAV;*.wv;*.wav", {&Entry::wav, &Entry::wv, &Entry::wav}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patterns);
        EXPECT_EQ(listFiles(tricky.temp.path(), c.patterns, false), tricky.expectedScan(c.pieces));
    }
}
