// The operating-system services on Linux: the stand-ins for the Windows routines.
#include "platform.h"

#include "AsciiText.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

const char kSeparator = '/';
const char* const kExecutableSuffix = "";
const ScriptKind kScriptKind = ScriptKind::Shell;

bool isSeparator(char c) {
    return c == '/';
}

namespace {

std::string errnoText(int error) {
    return std::strerror(error);
}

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

bool usableFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && path.front() == '/' && ::stat(path.c_str(), &info) == 0 &&
           S_ISDIR(info.st_mode) && ::access(path.c_str(), W_OK | X_OK) == 0;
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
    if (usableFolder(runtime))
        return privateFolder(runtime + "/quendral");
    std::string base = environment("TMPDIR");
    if (base.empty())
        base = "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return privateFolder(base + "/quendral-" + std::to_string(::geteuid()));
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

Status replaceFile(const std::string& path, std::initializer_list<std::string_view> pieces,
                   bool executable) {
    const std::string sibling = path + ".new-" + std::to_string(::getpid());
    const int fd = ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return Status::failure("cannot write " + path + ": " + errnoText(errno));
    const bool written = std::all_of(pieces.begin(), pieces.end(),
                                     [fd](std::string_view piece) { return writeAll(fd, piece); });
    const int writeError = errno;
    const bool modeSet = written && (!executable || ::fchmod(fd, 0700) == 0);
    if (::close(fd) != 0 || !modeSet || ::rename(sibling.c_str(), path.c_str()) != 0) {
        const int error = written ? errno : writeError;
        ::unlink(sibling.c_str());
        return Status::failure("cannot write " + path + ": " + errnoText(error));
    }
    return succeeded();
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

std::string settingsFile(const std::string& title) {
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

// How each terminal emulator is told to run a command: its execute flag.
struct Terminal {
    const char* program;
    const char* executeFlag;
};
constexpr Terminal kKnownTerminals[] = {
    {"x-terminal-emulator", "-e"},
    {"gnome-terminal", "--"},
    {"konsole", "-e"},
    {"xfce4-terminal", "-x"},
    {"mate-terminal", "-x"},
    {"lxterminal", "-e"},
    {"tilix", "-e"},
    {"terminator", "-x"},
    {"qterminal", "-e"},
    {"alacritty", "-e"},
    {"kitty", "--"},
    {"foot", "--"},
    {"xterm", "-e"},
    {"urxvt", "-e"},
};

const char* executeFlagFor(const std::string& program) {
    const std::string base = std::filesystem::path(program).filename().string();
    for (const auto& terminal : kKnownTerminals)
        if (base == terminal.program)
            return terminal.executeFlag;
    return "-e";
}

// Starts the process detached from Quendral, so it is neither waited for nor left a zombie:
// a short-lived middle process starts it in a session of its own and reports how that went.
Status spawnDetached(const std::vector<std::string>& argv) {
    // Prepared before the fork: a child of a threaded program should not allocate.
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return Status::failure("cannot start " + argv[0] + ": " + errnoText(errno));
    const pid_t middle = ::fork();
    if (middle < 0) {
        const int error = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return Status::failure("cannot start " + argv[0] + ": " + errnoText(error));
    }
    if (middle == 0) {
        ::setsid();
        pid_t child = 0;
        const int error = ::posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ);
        (void)!::write(pipeFds[1], &error, sizeof error);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(pipeFds[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(pipeFds[0]);
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (got != sizeof error)
        return Status::failure("cannot start " + argv[0]);
    if (error != 0)
        return Status::failure("cannot start " + argv[0] + ": " + errnoText(error));
    return succeeded();
}

} // namespace

Status startConsole(const std::string& scriptPath) {
    std::vector<std::string> candidates;
    if (const std::string chosen = environment("TERMINAL"); !chosen.empty())
        candidates.push_back(chosen);
    for (const auto& terminal : kKnownTerminals)
        candidates.push_back(terminal.program);
    for (const auto& candidate : candidates) {
        const auto found = candidate.find('/') == std::string::npos
                               ? findTool(candidate)
                               : std::optional<std::string>(candidate);
        if (!found || !isExecutableFile(*found))
            continue;
        // The window stays open after the job, so its output can be read.
        return spawnDetached({*found, executeFlagFor(candidate), "sh", "-c",
                              "sh \"$1\"; printf 'Press Enter to close this window.'; read dummy",
                              "sh", scriptPath});
    }
    return Status::failure("no terminal program was found (set TERMINAL or install xterm)");
}

} // namespace platform
