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

bool matches(const std::string& pattern, const std::string& name) {
    // "*.*" names every entry, also those without a dot, as on Windows.
    if (pattern == "*.*")
        return true;
    return wildcardMatch(pattern, name);
}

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

std::vector<FoundEntry> findFiles(const std::string& pattern) {
    const auto cut = pattern.rfind('/');
    const std::string folder = cut == std::string::npos ? "." : pattern.substr(0, cut + 1);
    const std::string namePattern = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    std::vector<FoundEntry> found;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!matches(namePattern, name))
            continue;
        FoundEntry item;
        item.name = name;
        item.hidden = name.front() == '.' && name != "." && name != "..";
        if (entry->d_type == DT_DIR) {
            item.directory = true;
        } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            item.directory =
                ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        found.push_back(std::move(item));
    }
    ::closedir(dir);
    return found;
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
