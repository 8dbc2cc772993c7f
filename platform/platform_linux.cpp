// The operating-system services on Linux: the stand-ins for the Windows routines.
#include "platform.h"

#include "AsciiText.h"
#include "LinuxFiles.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <libintl.h>
#include <map>
#include <memory>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace platform {

const char kSeparator = '/';
const char* const kExecutableSuffix = "";
const ScriptKind kScriptKind = ScriptKind::Shell;

bool isSeparator(char c) {
    return c == '/';
}

std::string errnoText(int error) {
    return std::strerror(error);
}

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A folder only this user may use: made when missing, refused when it is a link, belongs to
// someone else or is open to others.
Result<std::string> privateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return Result<std::string>::failure("cannot create " + path + ": " + errnoText(errno));
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return Result<std::string>::failure("cannot examine " + path + ": " + errnoText(errno));
    if (S_ISLNK(info.st_mode))
        return Result<std::string>::failure(path + " is a symbolic link");
    if (!S_ISDIR(info.st_mode))
        return Result<std::string>::failure(path + " is not a folder");
    if (info.st_uid != ::geteuid())
        return Result<std::string>::failure(path + " belongs to another user");
    if ((info.st_mode & 077) != 0)
        return Result<std::string>::failure(path + " is open to other users");
    return Result<std::string>::success(path + "/");
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

bool usableFolder(const std::string& path) {
    struct stat info {};
    return isAbsolute(path) && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(path.c_str(), W_OK | X_OK) == 0;
}

// Whether a user other than us may add, rename or remove entries of the folder: it is writable by
// the world, or by a group that is not ours, and lacks the sticky bit that would stop them.
bool othersMayReplaceEntries(const struct stat& info) {
    const bool groupOfOthers = (info.st_mode & S_IWGRP) != 0 && info.st_gid != ::getegid();
    return ((info.st_mode & S_IWOTH) != 0 || groupOfOthers) && (info.st_mode & S_ISVTX) == 0;
}

// The folder, links resolved, that may hold our private folder: one where no other user can
// rename or replace what we make in it. The resolved path is used from then on, so that nobody
// can point a link in it elsewhere between this check and the terminal reading the script.
Result<std::string> safeParentFolder(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return Result<std::string>::failure("cannot examine " + path + ": " + errnoText(errno));
    const std::string folder = resolved;
    std::free(resolved);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return Result<std::string>::failure("cannot examine " + folder + ": " + errnoText(errno));
    if (!S_ISDIR(info.st_mode))
        return Result<std::string>::failure(folder + " is not a folder");
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return Result<std::string>::failure(folder + " belongs to another user");
    if (othersMayReplaceEntries(info))
        return Result<std::string>::failure(folder + " is writable by other users and not sticky");
    return Result<std::string>::success(folder == "/" ? "" : folder);
}

// ${TMPDIR:-/tmp}/quendral-<uid>. A relative TMPDIR would name a different folder once the job
// script has changed to the program folder, so it is passed over.
Result<std::string> sharedTemporaryFolder() {
    std::string base = environment("TMPDIR");
    if (!isAbsolute(base))
        base = "/tmp";
    const auto parent = safeParentFolder(base);
    if (!parent)
        return parent;
    return privateFolder(parent.value() + "/quendral-" + std::to_string(::geteuid()));
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The Windows wildcard rules: "*" any run, "?" one character, ASCII letters without case.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// A name pattern, sorted once into the test it needs: big folders are searched name by name.
class NamePattern {
public:
    explicit NamePattern(std::string_view pattern) : m_pattern(pattern) {
        // "*.*" names every entry, also those without a dot, as on Windows.
        if (pattern == "*.*") {
            m_kind = Kind::Everything;
        } else if (pattern.starts_with('*') &&
                   pattern.find_first_of("*?", 1) == std::string_view::npos) {
            // The usual pattern, "*" and a literal ending, needs no backtracking.
            m_kind = Kind::Ending;
            m_pattern.erase(0, 1);
            std::ranges::transform(m_pattern, m_pattern.begin(), lowerAscii);
        }
    }

    bool matches(std::string_view name) const {
        switch (m_kind) {
        case Kind::Everything:
            return true;
        case Kind::Ending:
            return endsWithPattern(name);
        case Kind::Wildcards:
            break;
        }
        return wildcardMatch(m_pattern, name);
    }

private:
    bool endsWithPattern(std::string_view name) const {
        if (name.size() < m_pattern.size())
            return false;
        const std::size_t offset = name.size() - m_pattern.size();
        for (std::size_t i = 0; i < m_pattern.size(); ++i) {
            if (lowerAscii(name[offset + i]) != m_pattern[i])
                return false;
        }
        return true;
    }

    enum class Kind { Everything, Ending, Wildcards };
    // The whole pattern; for an ending only that ending, in lower case.
    std::string m_pattern;
    Kind m_kind = Kind::Wildcards;
};

} // namespace

std::string programFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "";
    return exe.parent_path().string();
}

Result<std::string> temporaryFolder() {
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    if (!usableFolder(runtime))
        return sharedTemporaryFolder();
    const auto own = privateFolder(runtime + "/quendral");
    if (own)
        return own;
    // One left unusable, by root after su say, is passed over for the shared route.
    const auto shared = sharedTemporaryFolder();
    if (shared)
        return shared;
    return Result<std::string>::failure(own.reason() + "; " + shared.reason());
}

namespace {

struct FolderCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using OpenFolder = std::unique_ptr<DIR, FolderCloser>;

// A search pattern cut into the folder to read and the pattern its names must match.
struct SplitPattern {
    std::string folder;
    std::string names;
};

SplitPattern splitPattern(const std::string& pattern) {
    const auto cut = pattern.rfind('/');
    if (cut == std::string::npos)
        return {".", pattern};
    return {pattern.substr(0, cut + 1), pattern.substr(cut + 1)};
}

FoundEntry describe(DIR* folder, const dirent& listed) {
    FoundEntry entry;
    entry.name = listed.d_name;
    entry.hidden = entry.name.front() == '.' && entry.name != "." && entry.name != "..";
    if (listed.d_type == DT_DIR) {
        entry.directory = true;
    } else if (listed.d_type == DT_LNK || listed.d_type == DT_UNKNOWN) {
        struct stat info {};
        entry.directory =
            ::fstatat(::dirfd(folder), listed.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    return entry;
}

// One pattern's search within a folder, and where its matches go.
struct Search {
    NamePattern names;
    std::vector<FoundEntry>* found;
};

// Reads the folder once and hands every entry to each search it matches, so every search sees
// the same entries in the order the file system gives them.
void searchFolder(const std::string& path, const std::vector<Search>& searches) {
    const OpenFolder folder(::opendir(path.c_str()));
    if (!folder)
        return;
    while (const dirent* listed = ::readdir(folder.get())) {
        // Most entries match one search or none: the entry is described only when one matches,
        // and the last search that matches takes it over.
        std::optional<FoundEntry> entry;
        std::vector<FoundEntry>* taker = nullptr;
        for (const Search& search : searches) {
            if (!search.names.matches(listed->d_name))
                continue;
            if (taker)
                taker->push_back(*entry);
            else
                entry = describe(folder.get(), *listed);
            taker = search.found;
        }
        if (taker)
            taker->push_back(std::move(*entry));
    }
}

} // namespace

std::vector<FoundEntry> findFiles(const std::string& pattern) {
    return findFilesForEach({pattern}).front();
}

// A large folder costs its reading, so each folder is read once, however many patterns search it.
std::vector<std::vector<FoundEntry>> findFilesForEach(const std::vector<std::string>& patterns) {
    std::vector<std::vector<FoundEntry>> found(patterns.size());
    std::map<std::string, std::vector<Search>> searchesByFolder;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const SplitPattern split = splitPattern(patterns[i]);
        searchesByFolder[split.folder].push_back({NamePattern(split.names), &found[i]});
    }
    for (const auto& [folder, searches] : searchesByFolder)
        searchFolder(folder, searches);
    return found;
}

bool anyFileMatches(const std::string& pattern) {
    const SplitPattern split = splitPattern(pattern);
    const OpenFolder folder(::opendir(split.folder.c_str()));
    if (!folder)
        return false;
    const NamePattern names(split.names);
    while (const dirent* entry = ::readdir(folder.get())) {
        if (names.matches(entry->d_name))
            return true;
    }
    return false;
}

std::optional<bool> isDirectory(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return S_ISDIR(info.st_mode);
}

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

Status replaceFileWithMode(const std::string& path, std::span<const std::string_view> pieces,
                           mode_t mode) {
    const std::string sibling = path + ".new-" + std::to_string(::getpid());
    const int fd = ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return Status::failure("cannot write " + path + ": " + errnoText(errno));
    const bool written = std::all_of(pieces.begin(), pieces.end(),
                                     [fd](std::string_view piece) { return writeAll(fd, piece); });
    const int writeError = errno;
    const bool modeSet = written && ::fchmod(fd, mode) == 0;
    if (::close(fd) != 0 || !modeSet || ::rename(sibling.c_str(), path.c_str()) != 0) {
        const int error = written ? errno : writeError;
        ::unlink(sibling.c_str());
        return Status::failure("cannot write " + path + ": " + errnoText(error));
    }
    return succeeded();
}

Status replaceFile(const std::string& path, std::initializer_list<std::string_view> pieces,
                   bool executable) {
    return replaceFileWithMode(path, {pieces.begin(), pieces.size()}, executable ? 0700 : 0600);
}

Status appendToFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return Status::failure("cannot open " + path + ": " + errnoText(errno));
    const bool written = writeAll(fd, bytes);
    const int error = errno;
    if (::close(fd) != 0 || !written)
        return Status::failure("cannot write " + path + ": " + errnoText(written ? errno : error));
    return succeeded();
}

bool deleteFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool makeFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return isDirectory(path).value_or(false);
}

bool removeFolder(const std::string& path) {
    return ::rmdir(path.c_str()) == 0;
}

// A lock on the folder itself, through a descriptor that a terminal started meanwhile inherits:
// the lock lives until the last process that holds the descriptor ends. A terminal that hands its
// window to a server of its own ends at once and gives the lock up with it.
struct JobFolderHold::State {
    int fd = -1;
};

std::unique_ptr<JobFolderHold> JobFolderHold::take(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    // A folder that can't be opened (gone, say) is held by nobody; writing its files will say
    // what is wrong.
    return std::unique_ptr<JobFolderHold>(new JobFolderHold(std::make_unique<State>(State{fd})));
}

JobFolderHold::JobFolderHold(std::unique_ptr<State> state) : m_state(std::move(state)) {}

JobFolderHold::~JobFolderHold() {
    if (m_state->fd >= 0)
        ::close(m_state->fd);
}

namespace {
std::string settingsFolderForTests;
} // namespace

std::string settingsFile(const std::string& title) {
    if (!settingsFolderForTests.empty())
        return settingsFolderForTests + "/" + title + ".ini";
    // An installed program's folder is not writable by its users; their configuration folder is.
    std::string base = environment("XDG_CONFIG_HOME");
    if (base.empty() || base.front() != '/') {
        std::string home = environment("HOME");
        if (home.empty())
            if (const passwd* entry = ::getpwuid(::geteuid()))
                home = entry->pw_dir;
        base = home + "/.config";
    }
    return base + "/" + title + "/" + title + ".ini";
}

void setSettingsFolderForTests(const std::string& folder) {
    settingsFolderForTests = folder;
}

namespace {

constexpr char kCatalogueDomain[] = "quendral";
bool catalogueBound = false;

// Installed, the catalogue lies in share/locale beside bin/; in the build folder, beside the
// program.
std::string installedCatalogueFolder() {
    const std::filesystem::path program = programFolder();
    for (const std::filesystem::path& candidate :
         {program.parent_path() / "share/locale", program / "share/locale"})
        if (std::filesystem::is_directory(candidate))
            return candidate.string();
    return "";
}

void bindCatalogue(const std::string& folder) {
    ::bindtextdomain(kCatalogueDomain, folder.c_str());
    ::bind_textdomain_codeset(kCatalogueDomain, "UTF-8");
    catalogueBound = true;
}

} // namespace

std::string catalogueText(const char* english) {
    if (*english == '\0')
        return ""; // gettext answers the empty text with the catalogue's header
    if (!catalogueBound)
        bindCatalogue(installedCatalogueFolder());
    return ::dgettext(kCatalogueDomain, english);
}

void setCatalogueFolderForTests(const std::string& folder) {
    bindCatalogue(folder.empty() ? installedCatalogueFolder() : folder);
}

int queryOsVersion(OsVersionInfo&) {
    // There is no Windows version to report here.
    return 0;
}

std::optional<std::string> findTool(const std::string& toolFile, const std::string& firstFolder) {
    const std::string local = firstFolder + "/" + toolFile;
    if (isExecutableFile(local))
        return local;
    const std::string path = environment("PATH");
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::string dir = end > start ? path.substr(start, end - start) : ".";
        const std::string candidate = dir + "/" + toolFile;
        if (isExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

namespace {

using Clock = std::chrono::steady_clock;

// More than any reply worth reading; a program that writes on is stopped there.
constexpr std::size_t kOutputLimit = 64 * 1024;

// Starts the program in a process group of its own, so that it can be stopped with all it started,
// with no input, its standard output into `outputFd` and its error output discarded.
Result<pid_t> spawnWithOutput(const std::vector<std::string>& argv, int outputFd) {
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = 0;
    const int error = ::posix_spawn(&child, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return Result<pid_t>::failure("cannot run " + argv[0] + ": " + errnoText(error));
    return Result<pid_t>::success(child);
}

int millisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Reads the pipe to its end; false when the deadline or the output limit comes first.
bool readUntilEnd(int fd, Clock::time_point deadline, std::string& output) {
    char buffer[4096];
    while (output.size() <= kOutputLimit) {
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return true;
        output.append(buffer, static_cast<std::size_t>(got));
    }
    return false;
}

// Waits for the program to end; false when the deadline comes first.
bool waitUntilEnded(pid_t child, Clock::time_point deadline) {
    for (;;) {
        const pid_t ended = ::waitpid(child, nullptr, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR))
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

Result<std::string> runForOutput(const std::vector<std::string>& argv,
                                 std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return Result<std::string>::failure("cannot run " + argv[0] + ": " + errnoText(errno));
    const Result<pid_t> child = spawnWithOutput(argv, pipeFds[1]);
    ::close(pipeFds[1]);
    std::string output;
    const bool complete = child && readUntilEnd(pipeFds[0], deadline, output) &&
                          waitUntilEnded(child.value(), deadline);
    ::close(pipeFds[0]);
    if (!child)
        return Result<std::string>::failure(child.reason());
    if (!complete) {
        ::kill(-child.value(), SIGKILL);
        while (::waitpid(child.value(), nullptr, 0) < 0 && errno == EINTR) {
        }
        return Result<std::string>::failure(argv[0] + " gave no answer in time");
    }
    return Result<std::string>::success(output);
}

namespace {

// How each terminal emulator is told to run a command, and to title its window. The title
// option's words come before the title; when the last one ends in "=" the title joins it, else it
// follows as a word of its own. Terminals without a title option have none.
struct Terminal {
    const char* program;
    const char* executeFlag;
    const char* titleOption;
};
constexpr Terminal kKnownTerminals[] = {
    {"x-terminal-emulator", "-e", "-T"},
    {"gnome-terminal", "--", "--title="},
    {"konsole", "-e", "-p tabtitle="},
    {"xfce4-terminal", "-x", "--title="},
    {"mate-terminal", "-x", "--title="},
    {"lxterminal", "-e", "--title="},
    {"tilix", "-e", "--title="},
    {"terminator", "-x", "--title="},
    {"qterminal", "-e", nullptr},
    {"alacritty", "-e", "--title"},
    {"kitty", "--", "--title"},
    {"foot", "--", "--title="},
    {"xterm", "-e", "-T"},
    {"urxvt", "-e", "-T"},
};

// A terminal we don't know is asked only for the execute flag that nearly all of them take.
constexpr Terminal kUnknownTerminal = {"", "-e", nullptr};

const Terminal& terminalNamed(const std::string& program) {
    const std::string base = std::filesystem::path(program).filename().string();
    for (const auto& terminal : kKnownTerminals)
        if (base == terminal.program)
            return terminal;
    return kUnknownTerminal;
}

// The terminal's command line: the window stays open after the job, so its output can be read.
std::vector<std::string> terminalCommand(const std::string& program, const std::string& scriptPath,
                                         const std::string& title) {
    const Terminal& terminal = terminalNamed(program);
    std::vector<std::string> argv = {program};
    if (terminal.titleOption) {
        std::string_view option = terminal.titleOption;
        for (auto blank = option.find(' '); blank != std::string_view::npos;
             blank = option.find(' ')) {
            argv.emplace_back(option.substr(0, blank));
            option.remove_prefix(blank + 1);
        }
        argv.emplace_back(option);
        if (option.back() == '=')
            argv.back() += title;
        else
            argv.push_back(title);
    }
    argv.insert(argv.end(), {terminal.executeFlag, "sh", "-c",
                             "sh \"$1\"; printf 'Press Enter to close this window.'; read dummy",
                             "sh", scriptPath});
    return argv;
}

// How long a terminal is watched after it starts: long enough for one that can't open its window
// to give up, short enough that the window does not seem to hang.
constexpr long kStartWatchNanoseconds = 300'000'000;
constexpr long kStartWatchStepNanoseconds = 10'000'000;

// What the middle process learnt about the terminal it started.
struct StartReport {
    int spawnError = 0; // why it could not be run; 0 when it runs
    bool ended = false; // it ended within the watch
    int waitStatus = 0; // how, when it ended
};

long nanosecondsSince(const timespec& start) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1'000'000'000L + (now.tv_nsec - start.tv_nsec);
}

// Runs in the middle process, which may only make system calls: starts the terminal and watches it
// for a moment.
StartReport startAndWatch(char* const* args, const posix_spawn_file_actions_t* actions) {
    StartReport report;
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = 0;
    report.spawnError = ::posix_spawnp(&child, args[0], actions, nullptr, args, environ);
    if (report.spawnError != 0)
        return report;
    const timespec step{0, kStartWatchStepNanoseconds};
    while (nanosecondsSince(start) < kStartWatchNanoseconds) {
        if (::waitpid(child, &report.waitStatus, WNOHANG) == child) {
            report.ended = true;
            return report;
        }
        ::nanosleep(&step, nullptr);
    }
    return report;
}

// What the terminal wrote to its error output, trimmed, without a closing full stop.
std::string writtenErrors(int fd) {
    char buffer[600];
    const ssize_t length = ::pread(fd, buffer, sizeof buffer, 0);
    std::string text(buffer, length > 0 ? std::size_t(length) : 0);
    const auto last = text.find_last_not_of(" \t\r\n.");
    text.erase(last == std::string::npos ? 0 : last + 1);
    text.erase(0, std::min(text.find_first_not_of(" \t\r\n"), text.size()));
    return text;
}

std::string howItEnded(int waitStatus) {
    if (WIFEXITED(waitStatus))
        return "exit status " + std::to_string(WEXITSTATUS(waitStatus));
    return "signal " + std::to_string(WTERMSIG(waitStatus));
}

std::string cannotStart(const std::string& program, int error) {
    return "cannot start " + program + ": " + errnoText(error);
}

Status judgeStart(const std::string& program, const StartReport& report, int errorsFd) {
    if (report.spawnError != 0)
        return Status::failure(cannotStart(program, report.spawnError));
    // A terminal that hands the window to a server of its own ends at once, and well.
    if (!report.ended || (WIFEXITED(report.waitStatus) && WEXITSTATUS(report.waitStatus) == 0))
        return succeeded();
    const std::string errors = writtenErrors(errorsFd);
    return Status::failure(program + " ended at once with " + howItEnded(report.waitStatus) +
                           (errors.empty() ? "" : ": " + errors));
}

// A short-lived middle process starts the terminal in a session of its own, watches it for a
// moment and reports how that went; the terminal is then neither waited for nor left a zombie.
Result<StartReport> startThroughMiddleProcess(char* const* args, int errorsFd) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return Result<StartReport>::failure(cannotStart(args[0], errno));
    // Prepared before the fork: a child of a threaded program should not allocate.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, errorsFd, STDERR_FILENO);
    const pid_t middle = ::fork();
    if (middle == 0) {
        ::setsid();
        const StartReport report = startAndWatch(args, &actions);
        (void)!::write(pipeFds[1], &report, sizeof report);
        ::_exit(0);
    }
    const int forkError = errno;
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    StartReport report;
    ssize_t got = -1;
    if (middle > 0) {
        do {
            got = ::read(pipeFds[0], &report, sizeof report);
        } while (got < 0 && errno == EINTR);
        while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(pipeFds[0]);
    if (middle < 0)
        return Result<StartReport>::failure(cannotStart(args[0], forkError));
    if (got != sizeof report)
        return Result<StartReport>::failure(std::string("cannot start ") + args[0]);
    return Result<StartReport>::success(report);
}

// Starts the terminal detached from Quendral. Its error output goes to a file in memory, read
// only when it fails.
Status spawnDetached(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const int errorsFd = ::memfd_create("terminal errors", MFD_CLOEXEC);
    if (errorsFd < 0)
        return Status::failure(cannotStart(argv[0], errno));
    const Result<StartReport> report = startThroughMiddleProcess(args.data(), errorsFd);
    const Status result =
        report ? judgeStart(argv[0], report.value(), errorsFd) : Status::failure(report.reason());
    ::close(errorsFd);
    return result;
}

// A terminal named by path is there when the file is; one named alone, when the search path
// holds it.
std::optional<std::string> locateTerminal(const std::string& candidate) {
    if (candidate.find('/') == std::string::npos)
        return findTool(candidate);
    struct stat info {};
    if (::stat(candidate.c_str(), &info) != 0)
        return std::nullopt;
    return candidate;
}

} // namespace

// Names are bytes here: the tools get them exactly as the file system gives them.
std::optional<std::string> inAnsiCodePage(std::string_view text) {
    return std::string(text);
}
std::optional<std::string> inConsoleCodePage(std::string_view text) {
    return std::string(text);
}

// WavPack reads each list line into a buffer of PATH_MAX bytes, its terminator included.
const std::size_t kToolPathLimit = PATH_MAX - 1;

Status startConsole(const std::string& scriptPath, const std::string& title) {
    std::vector<std::string> candidates;
    if (const std::string chosen = environment("TERMINAL"); !chosen.empty())
        candidates.push_back(chosen);
    for (const auto& terminal : kKnownTerminals)
        candidates.push_back(terminal.program);
    for (const auto& candidate : candidates)
        if (const auto found = locateTerminal(candidate))
            return spawnDetached(terminalCommand(*found, scriptPath, title));
    return Status::failure("no terminal program was found (set TERMINAL or install xterm)");
}

} // namespace platform
