// The operating-system services on Windows: the Windows routines themselves.
#include "platform.h"

#include "AsciiText.h"

#include <windows.h>

#include <algorithm>
#include <chrono>

namespace platform {

const char kSeparator = '\\';
const char* const kExecutableSuffix = ".exe";
const ScriptKind kScriptKind = ScriptKind::Batch;

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

namespace {

// The system's text for its last error, without the line end it comes with.
std::string lastErrorText() {
    const DWORD error = ::GetLastError();
    char buffer[512] = {};
    const DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                         0, buffer, sizeof buffer, nullptr);
    std::string text(buffer, length);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == '.'))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(error) : text;
}

Status failure(const std::string& what) {
    return Status::failure(what + ": " + lastErrorText());
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool isPlainFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

std::string programFolder() {
    char buffer[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    const std::string path(buffer, length);
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? "" : path.substr(0, cut);
}

Result<std::string> temporaryFolder() {
    char buffer[256];
    std::fill(std::begin(buffer), std::end(buffer), ' ');
    const DWORD length = ::GetTempPathA(sizeof buffer, buffer);
    if (length == 0)
        return Result<std::string>::failure("the temporary folder is unknown: " + lastErrorText());
    if (length >= sizeof buffer)
        return Result<std::string>::failure("the temporary folder's path is longer than " +
                                            std::to_string(sizeof buffer - 1) + " characters");
    return Result<std::string>::success(std::string(buffer, length));
}

std::vector<FoundEntry> findFiles(const std::string& pattern) {
    std::vector<FoundEntry> found;
    WIN32_FIND_DATAA data{};
    const HANDLE search = ::FindFirstFileA(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return found;
    do {
        FoundEntry entry;
        entry.name = data.cFileName;
        entry.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.hidden = (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        entry.system = (data.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
        found.push_back(std::move(entry));
    } while (::FindNextFileA(search, &data));
    ::FindClose(search);
    return found;
}

// The system matches each pattern by its own rules, short names included: one search each.
std::vector<std::vector<FoundEntry>> findFilesForEach(const std::vector<std::string>& patterns) {
    std::vector<std::vector<FoundEntry>> found;
    for (const std::string& pattern : patterns)
        found.push_back(findFiles(pattern));
    return found;
}

bool anyFileMatches(const std::string& pattern) {
    WIN32_FIND_DATAA data{};
    const HANDLE search = ::FindFirstFileA(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    return true;
}

std::optional<bool> isDirectory(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

Status replaceFile(const std::string& path, std::initializer_list<std::string_view> pieces, bool) {
    const std::string sibling = path + ".new-" + std::to_string(::GetCurrentProcessId());
    const HANDLE file = ::CreateFileA(sibling.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failure("cannot write " + path);
    const bool written = std::all_of(pieces.begin(), pieces.end(), [file](std::string_view piece) {
        return writeAll(file, piece);
    });
    const bool closed = ::CloseHandle(file) != 0;
    if (!written || !closed ||
        !::MoveFileExA(sibling.c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const Status status = failure("cannot write " + path);
        ::DeleteFileA(sibling.c_str());
        return status;
    }
    return succeeded();
}

Status appendToFile(const std::string& path, const std::string& bytes) {
    const HANDLE file = ::CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failure("cannot open " + path);
    const bool written = writeAll(file, bytes);
    const Status status = written ? succeeded() : failure("cannot write " + path);
    ::CloseHandle(file);
    return status;
}

bool deleteFile(const std::string& path) {
    return ::DeleteFileA(path.c_str()) != 0;
}

int queryOsVersion(OsVersionInfo& info) {
    OSVERSIONINFOA record{};
    record.dwOSVersionInfoSize = info.size;
    const BOOL answer = ::GetVersionExA(&record);
    info.majorVersion = record.dwMajorVersion;
    info.minorVersion = record.dwMinorVersion;
    info.buildNumber = record.dwBuildNumber;
    info.platformId = record.dwPlatformId;
    std::copy(std::begin(record.szCSDVersion), std::end(record.szCSDVersion), info.servicePack);
    return answer;
}

std::optional<std::string> findTool(const std::string& toolFile, const std::string& firstFolder) {
    const std::string local = firstFolder + "\\" + toolFile;
    if (isPlainFile(local))
        return local;
    char buffer[MAX_PATH] = {};
    const DWORD length =
        ::SearchPathA(nullptr, toolFile.c_str(), nullptr, MAX_PATH, buffer, nullptr);
    // The search takes a folder of that name as well; a folder is no tool.
    if (length == 0 || length >= MAX_PATH || !isPlainFile(std::string(buffer, length)))
        return std::nullopt;
    return std::string(buffer, length);
}

namespace {

using Clock = std::chrono::steady_clock;

// More than any reply worth reading; a program that writes on is stopped there.
constexpr std::size_t kOutputLimit = 64 * 1024;

// A command line that hands each argument over as one word.
std::string commandLineOf(const std::vector<std::string>& argv) {
    std::string line;
    for (const auto& arg : argv)
        (line += line.empty() ? "" : " ") += '"' + arg + '"';
    return line;
}

// Moves what the pipe holds now into `output`; false when the pipe is closed or broken.
bool drainPipe(HANDLE pipe, std::string& output) {
    DWORD available = 0;
    if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr))
        return false;
    while (available > 0) {
        char buffer[4096];
        DWORD got = 0;
        if (!::ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr) ||
            got == 0)
            return false;
        output.append(buffer, got);
        available -= got;
    }
    return true;
}

// Gathers the program's output until it ends; false when the deadline or the output limit comes
// first.
bool readUntilEnded(HANDLE process, HANDLE pipe, Clock::time_point deadline, std::string& output) {
    for (;;) {
        const bool ended = ::WaitForSingleObject(process, 10) == WAIT_OBJECT_0;
        drainPipe(pipe, output);
        if (output.size() > kOutputLimit)
            return false;
        if (ended)
            return true;
        if (Clock::now() >= deadline)
            return false;
    }
}

// A job object that holds the process and, by inheritance, every process it starts, so that all of
// them can be stopped at once. Nothing when the system gives none; the process alone is stopped
// then.
HANDLE jobHolding(HANDLE process) {
    const HANDLE job = ::CreateJobObjectA(nullptr, nullptr);
    if (job && !::AssignProcessToJobObject(job, process)) {
        ::CloseHandle(job);
        return nullptr;
    }
    return job;
}

} // namespace

Result<std::string> runForOutput(const std::vector<std::string>& argv,
                                 std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 64 * 1024))
        return Result<std::string>::failure(failure("cannot run " + argv[0]).reason());
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    // No input, and the error output goes nowhere.
    const HANDLE nowhere =
        ::CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      &inheritable, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nowhere;
    startup.hStdOutput = writeEnd;
    startup.hStdError = nowhere;
    PROCESS_INFORMATION process{};
    std::string commandLine = commandLineOf(argv);
    const bool started = ::CreateProcessA(argv[0].c_str(), commandLine.data(), nullptr, nullptr,
                                          TRUE, CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr,
                                          nullptr, &startup, &process) != 0;
    const Status notStarted = started ? succeeded() : failure("cannot run " + argv[0]);
    ::CloseHandle(writeEnd);
    if (nowhere != INVALID_HANDLE_VALUE)
        ::CloseHandle(nowhere);
    if (!started) {
        ::CloseHandle(readEnd);
        return Result<std::string>::failure(notStarted.reason());
    }
    // The program runs only once it is in the job, so nothing it starts escapes.
    const HANDLE job = jobHolding(process.hProcess);
    ::ResumeThread(process.hThread);
    ::CloseHandle(process.hThread);
    std::string output;
    const bool complete = readUntilEnded(process.hProcess, readEnd, deadline, output);
    if (!complete) {
        if (!job || !::TerminateJobObject(job, 1))
            ::TerminateProcess(process.hProcess, 1);
        // Bounded too: a process the system can't stop must not hold up Go.
        ::WaitForSingleObject(process.hProcess, 2000);
    }
    if (job)
        ::CloseHandle(job);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(readEnd);
    if (!complete)
        return Result<std::string>::failure(argv[0] + " gave no answer in time");
    return Result<std::string>::success(output);
}

// The command interpreter runs the batch file in a console window of its own, shown normally
// with the focus. It takes the first and last quote off the command after /c, and keeps quotes
// around a path only when it holds none of its command characters; quoted twice, a path such as
// "C:\Users\R&D\AppData\Local\Temp\go.bat" reaches it whole. The window keeps the
// interpreter's own title.
Status startConsole(const std::string& scriptPath, const std::string& /*title*/) {
    std::string commandLine = "cmd.exe /c \"\"" + scriptPath + "\"\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                          nullptr, nullptr, &startup, &process))
        return failure("cannot start " + scriptPath);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return succeeded();
}

namespace {
std::string settingsFolderForTests;
} // namespace

// The settings file stands next to the program.
std::string settingsFile(const std::string& title) {
    const std::string folder =
        settingsFolderForTests.empty() ? programFolder() : settingsFolderForTests;
    return folder + "\\" + title + ".ini";
}

void setSettingsFolderForTests(const std::string& folder) {
    settingsFolderForTests = folder;
}

// The Windows profile routines take each key by itself and keep the file consistent on their own:
// a session reads and writes through them key by key, and its commit reports the first failure.
struct ProfileSession::State {
    std::string file;
    Status written = succeeded();
};

ProfileSession::ProfileSession(const std::string& file, Purpose)
    : m_state(std::make_unique<State>(State{file, succeeded()})) {}

ProfileSession::~ProfileSession() = default;

std::string ProfileSession::read(const std::string& section, const std::string& key,
                                 std::size_t bufferSize) const {
    std::string buffer(bufferSize, '\0');
    const DWORD length = ::GetPrivateProfileStringA(
        oneLine(section).c_str(), oneLine(key).c_str(), "", buffer.data(),
        static_cast<DWORD>(bufferSize), m_state->file.c_str());
    buffer.resize(length);
    return buffer;
}

bool ProfileSession::write(const std::string& section, const std::string& key,
                           const std::string& value) {
    if (::WritePrivateProfileStringA(oneLine(section).c_str(), oneLine(key).c_str(),
                                     oneLine(value).c_str(), m_state->file.c_str()))
        return true;
    if (m_state->written)
        m_state->written = failure("cannot write " + m_state->file);
    return false;
}

Status ProfileSession::commit() {
    return m_state->written;
}

} // namespace platform
