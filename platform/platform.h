// The operating-system services Quendral needs, in one portable interface; one source file per OS.
#pragma once

#include "Result.h"

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The local path separator, and whether a character separates path parts on this system.
extern const char kSeparator;
bool isSeparator(char c);

// The ending of an executable file name (".exe" on Windows, nothing elsewhere).
extern const char* const kExecutableSuffix;

// Which job script this system runs: a batch file for the command interpreter or a shell script.
enum class ScriptKind { Batch, Shell };
extern const ScriptKind kScriptKind;

// The folder that holds the running program, without a trailing separator.
std::string programFolder();

// The folder for the job's temporary files, ending in the separator; a reason when none is usable.
Result<std::string> temporaryFolder();

// One match of a wildcard search within a folder.
struct FoundEntry {
    std::string name;
    bool directory = false;
    bool hidden = false;
    bool system = false;
};

// Every entry of the folder part of `pattern` whose name matches its last part ("*" and "?",
// letters compared without case, "*.*" matching every name), in the order the file system gives.
std::vector<FoundEntry> findFiles(const std::string& pattern);
// The matches of each pattern as findFiles gives them, in the order of the patterns. A folder that
// several patterns search is read once where the system allows, so every pattern sees the same
// listing in the same order.
std::vector<std::vector<FoundEntry>> findFilesForEach(const std::vector<std::string>& patterns);
// Whether anything matches the pattern; the search ends at the first match.
bool anyFileMatches(const std::string& pattern);

// True when the path names a folder (links followed); nothing when its attributes can't be read.
std::optional<bool> isDirectory(const std::string& path);

// Replaces the file's whole content in one step, so no reader ever sees half of it. The content
// comes in pieces, so large texts need not be joined first.
Status replaceFile(const std::string& path, std::initializer_list<std::string_view> pieces,
                   bool executable = false);
inline Status replaceFile(const std::string& path, const std::string& bytes,
                          bool executable = false) {
    return replaceFile(path, {std::string_view(bytes)}, executable);
}
// Adds bytes at the end of the file, creating it when missing.
Status appendToFile(const std::string& path, const std::string& bytes);
// Removes the file; false when it could not be removed.
bool deleteFile(const std::string& path);
// Makes the folder and those on its way to it; false when it is not there after.
bool makeFolder(const std::string& path);
// Removes the empty folder; false when it could not be removed.
bool removeFolder(const std::string& path);

// A hold on the folder of one job's files, taken before they are written, so that no other job
// writes there while an earlier job's console may still read them. A console started while the
// program keeps the hold inherits it and keeps the folder held until it ends; the copies of the
// program recognise each other's holds.
class JobFolderHold {
public:
    // The hold, or nothing while a console of an earlier job, of this or another copy of the
    // program, still holds the folder.
    static std::unique_ptr<JobFolderHold> take(const std::string& folder);
    // The program's own hold ends; a console's lives on.
    ~JobFolderHold();
    JobFolderHold(const JobFolderHold&) = delete;
    JobFolderHold& operator=(const JobFolderHold&) = delete;

private:
    struct State;
    explicit JobFolderHold(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// The Windows version record as the version query fills it.
struct OsVersionInfo {
    std::uint32_t size = 0;
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::uint32_t buildNumber = 0;
    std::uint32_t platformId = 0;
    char servicePack[128] = {};
};
// Asks the system for its Windows version; returns 1 on success, as the Windows routine does.
int queryOsVersion(OsVersionInfo& info);

// Where a program of this name would be run from: the given folder (the program folder unless
// told otherwise) first, then the search path. Nothing when it is in neither.
std::optional<std::string> findTool(const std::string& toolFile,
                                    const std::string& firstFolder = programFolder());

// Runs the program (argv[0] is its path) with no input and gives what it wrote to its standard
// output once it has ended. A reason instead when it cannot be started or has not ended within the
// time given: it is then killed, so a tool that hangs holds nothing up.
Result<std::string> runForOutput(const std::vector<std::string>& argv,
                                 std::chrono::milliseconds timeout);

// Text as the system's older readers take it: the ANSI code page, in which a program without
// Unicode reads its files and its command line, and the console's code page, in which the command
// interpreter reads a batch file. Nothing when the page can't hold every letter of the text. Where
// names are bytes (Linux), the text passes as it is.
std::optional<std::string> inAnsiCodePage(std::string_view text);
std::optional<std::string> inConsoleCodePage(std::string_view text);

// The longest path, in bytes of its list line, that the WavPack tools of this system take.
extern const std::size_t kToolPathLimit;

// The environment variable through which the job script finds the program folder when the
// console's code page can't spell the folder's name; the console start sets it.
inline constexpr const char* kProgramFolderVariable = "QUENDRAL_FOLDER";

// Runs the script in a new console window, titled `title` where the terminal allows, that stays
// open until the user dismisses it. A terminal that can't be run, or that ends with an error
// within a short moment, is a failure with its reason; the job itself is not waited for.
Status startConsole(const std::string& scriptPath, const std::string& title);

} // namespace platform

namespace platform {

// The settings file of the program with this title: on Linux in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), in a folder named after the title; on Windows beside the
// program while that file can be written there, else in the user's application data folder
// (%APPDATA%), in a folder named after the title. The folder is made when the file is first
// written.
std::string settingsFile(const std::string& title);
// Keeps the settings apart for tests: while a folder is given here, every settings file is
// "<folder>/<title>.ini" on Linux, and on Windows "<folder>\<title>.ini" in place of the one
// beside the program. The empty text gives the files their usual place again.
void setSettingsFolderForTests(const std::string& folder);

// The translation of an English text of the program's catalogue into the user's language, in
// UTF-8: on Linux through gettext from the catalogue files installed with the program (the
// language as LANGUAGE, LC_ALL, LC_MESSAGES and LANG give it), on Windows from the program's string
// tables (the user's display language). The English text itself where there is none.
std::string catalogueText(const char* english);
// Where the Linux catalogue files are looked for while a folder is given here (tests run from the
// build folder); the empty text gives them their usual place again.
void setCatalogueFolderForTests(const std::string& folder);

// One load or one save of an initialization file. A load reads the file once. A save reads it
// once and writes all its changes at the commit in one step that replaces the file, and keeps
// other saves of the same file waiting from its read to its write: no reader ever sees half a
// save, and of two saves at the same moment the later one keeps what the earlier one wrote. A save
// writes through a symbolic link to the file it names and keeps the file's mode.
class ProfileSession {
public:
    enum class Purpose { Load, Save };
    ProfileSession(const std::string& file, Purpose purpose);
    ~ProfileSession();
    ProfileSession(const ProfileSession&) = delete;
    ProfileSession& operator=(const ProfileSession&) = delete;

    // The value of the key in the section, as the Windows profile reader gives it through a
    // buffer of `bufferSize` characters, the terminator included. Names match without regard to
    // letter case; a missing file, section or key gives the empty text.
    std::string read(const std::string& section, const std::string& key,
                     std::size_t bufferSize) const;
    // Sets the key in the section: in place when it is there, else added to its section, the
    // section to the file. A line break in a name or the value is written as a blank.
    // False when the key can't be written.
    bool write(const std::string& section, const std::string& key, const std::string& value);
    // Writes the save's changes, making the file (and its folder) when missing. Fails, and leaves
    // the file as it was, when the file is read-only, is no plain file or can't be written.
    Status commit();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// One read or one write in a session of its own.
inline std::string readProfileString(const std::string& section, const std::string& key,
                                     const std::string& file, std::size_t bufferSize) {
    return ProfileSession(file, ProfileSession::Purpose::Load).read(section, key, bufferSize);
}
inline Status writeProfileString(const std::string& section, const std::string& key,
                                 const std::string& value, const std::string& file) {
    ProfileSession session(file, ProfileSession::Purpose::Save);
    if (!session.write(section, key, value))
        return Status::failure("cannot write the key " + key + " to " + file);
    return session.commit();
}

} // namespace platform
