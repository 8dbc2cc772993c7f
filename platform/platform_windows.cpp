// The operating-system services on Windows: the Windows routines themselves.
#include "platform.h"

#include "AsciiText.h"
#include "WideText.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string_view>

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
    wchar_t buffer[512] = {};
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                         0, buffer, std::size(buffer), nullptr);
    std::string text = narrow(std::wstring_view(buffer, length));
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

// The text a system routine writes into a buffer of the size it is given, answering with the
// length of the text, or with the size it needs when the buffer is too small; empty on failure.
template <class Routine> std::wstring systemText(Routine write) {
    std::wstring text(MAX_PATH, L'\0');
    DWORD length = write(text.data(), static_cast<DWORD>(text.size()));
    if (length >= text.size()) {
        text.resize(length);
        length = write(text.data(), length);
    }
    text.resize(length < text.size() ? length : 0);
    return text;
}

// The path as the wide routines take it. A full path as long as MAX_PATH or longer gets the
// prefix that lifts the limit, which also turns off the system's reading of "/" and of "." parts.
std::wstring systemPath(const std::string& path) {
    std::wstring wide = widen(path);
    if (wide.size() < MAX_PATH - 12 || wide.rfind(L"\\\\?\\", 0) == 0)
        return wide;
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    const std::wstring full = systemText([&wide](wchar_t* buffer, DWORD size) {
        return ::GetFullPathNameW(wide.c_str(), size, buffer, nullptr);
    });
    if (full.empty())
        return wide;
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

bool isPlainFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(systemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The system folder, where Windows keeps its own programs.
std::wstring systemFolder() {
    return systemText(
        [](wchar_t* buffer, DWORD size) { return ::GetSystemDirectoryW(buffer, size); });
}

} // namespace

std::string programFolder() {
    // The buffer grows until the whole path fits: a program folder may be longer than MAX_PATH.
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = ::GetModuleFileNameW(nullptr, buffer.data(),
                                          static_cast<DWORD>(buffer.size()))) == buffer.size())
        buffer.resize(buffer.size() * 2);
    const std::string path = narrow(std::wstring_view(buffer.data(), length));
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? "" : path.substr(0, cut);
}

Result<std::string> temporaryFolder() {
    wchar_t buffer[256];
    const DWORD length = ::GetTempPathW(std::size(buffer), buffer);
    if (length == 0)
        return Result<std::string>::failure("the temporary folder is unknown: " + lastErrorText());
    if (length >= std::size(buffer))
        return Result<std::string>::failure("the temporary folder's path is longer than " +
                                            std::to_string(std::size(buffer) - 1) + " characters");
    return Result<std::string>::success(narrow(std::wstring_view(buffer, length)));
}

std::vector<FoundEntry> findFiles(const std::string& pattern) {
    std::vector<FoundEntry> found;
    WIN32_FIND_DATAW data{};
    const HANDLE search = ::FindFirstFileW(systemPath(pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return found;
    do {
        FoundEntry entry;
        entry.name = narrow(data.cFileName);
        entry.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.hidden = (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        entry.system = (data.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
        found.push_back(std::move(entry));
    } while (::FindNextFileW(search, &data));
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
    WIN32_FIND_DATAW data{};
    const HANDLE search = ::FindFirstFileW(systemPath(pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    return true;
}

std::optional<bool> isDirectory(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(systemPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

Status replaceFile(const std::string& path, std::initializer_list<std::string_view> pieces, bool) {
    const std::string sibling = path + ".new-" + std::to_string(::GetCurrentProcessId());
    const HANDLE file = ::CreateFileW(systemPath(sibling).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failure("cannot write " + path);
    const bool written = std::all_of(pieces.begin(), pieces.end(), [file](std::string_view piece) {
        return writeAll(file, piece);
    });
    const bool closed = ::CloseHandle(file) != 0;
    if (!written || !closed ||
        !::MoveFileExW(systemPath(sibling).c_str(), systemPath(path).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const Status status = failure("cannot write " + path);
        ::DeleteFileW(systemPath(sibling).c_str());
        return status;
    }
    return succeeded();
}

Status appendToFile(const std::string& path, const std::string& bytes) {
    const HANDLE file = ::CreateFileW(systemPath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failure("cannot open " + path);
    const bool written = writeAll(file, bytes);
    const Status status = written ? succeeded() : failure("cannot write " + path);
    ::CloseHandle(file);
    return status;
}

bool deleteFile(const std::string& path) {
    return ::DeleteFileW(systemPath(path).c_str()) != 0;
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
    const std::wstring file = widen(toolFile);
    const std::string found = narrow(systemText([&file](wchar_t* buffer, DWORD size) {
        return ::SearchPathW(nullptr, file.c_str(), nullptr, size, buffer, nullptr);
    }));
    // The search takes a folder of that name as well; a folder is no tool.
    if (found.empty() || !isPlainFile(found))
        return std::nullopt;
    return found;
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
    const HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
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
        ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      &inheritable, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nowhere;
    startup.hStdOutput = writeEnd;
    startup.hStdError = nowhere;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = widen(commandLineOf(argv));
    const bool started = ::CreateProcessW(widen(argv[0]).c_str(), commandLine.data(), nullptr,
                                          nullptr, TRUE, CREATE_NO_WINDOW | CREATE_SUSPENDED,
                                          nullptr, nullptr, &startup, &process) != 0;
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

namespace {

// The text in the code page, or nothing when a letter of it has no place there. Plain ASCII is
// the same in every code page the system offers.
std::optional<std::string> inCodePage(UINT page, std::string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; }) ||
        page == CP_UTF8)
        return std::string(text);
    const std::wstring wide = widen(text);
    const int length = static_cast<int>(wide.size());
    BOOL lost = FALSE;
    const int size = ::WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr,
                                           0, nullptr, &lost);
    if (lost || size <= 0)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), length, bytes.data(), size,
                          nullptr, nullptr);
    return bytes;
}

} // namespace

std::optional<std::string> inAnsiCodePage(std::string_view text) {
    return inCodePage(::GetACP(), text);
}

// A new console starts in the system's OEM code page.
std::optional<std::string> inConsoleCodePage(std::string_view text) {
    return inCodePage(::GetOEMCP(), text);
}

// The tools read each list line into a buffer of MAX_PATH bytes, its terminator included, and
// open files through routines that stop at MAX_PATH characters.
const std::size_t kToolPathLimit = MAX_PATH - 1;

namespace {

// The handles of the job folders' holds that the program keeps now: a console started meanwhile
// inherits them, and only them.
std::vector<HANDLE>& keptHolds() {
    static std::vector<HANDLE> holds;
    return holds;
}

// The start of a process that inherits exactly the kept holds.
class InheritedHolds {
public:
    InheritedHolds() {
        if (keptHolds().empty())
            return;
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        m_storage.resize(size);
        m_list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_storage.data());
        if (!::InitializeProcThreadAttributeList(m_list, 1, 0, &size) ||
            !::UpdateProcThreadAttribute(m_list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                         keptHolds().data(), keptHolds().size() * sizeof(HANDLE),
                                         nullptr, nullptr))
            m_list = nullptr;
    }
    ~InheritedHolds() {
        if (m_list)
            ::DeleteProcThreadAttributeList(m_list);
    }
    InheritedHolds(const InheritedHolds&) = delete;
    InheritedHolds& operator=(const InheritedHolds&) = delete;

    LPPROC_THREAD_ATTRIBUTE_LIST list() const { return m_list; }

private:
    std::vector<char> m_storage;
    LPPROC_THREAD_ATTRIBUTE_LIST m_list = nullptr;
};

// How long a console is watched after it starts: long enough for an interpreter that may not run
// (disabled by policy) to give up, short enough that the window does not seem to hang.
constexpr DWORD kStartWatchMilliseconds = 300;

// A console that ended within the watch, other than well, is a failure.
Status judgeStart(HANDLE process) {
    if (::WaitForSingleObject(process, kStartWatchMilliseconds) != WAIT_OBJECT_0)
        return succeeded();
    DWORD code = 0;
    ::GetExitCodeProcess(process, &code);
    if (code == 0)
        return succeeded();
    return Status::failure("cmd.exe ended at once with exit code " + std::to_string(code));
}

} // namespace

// The command interpreter, from the system folder: one lying beside the program (a download
// folder) must not run instead. It runs the batch file in a console window of its own, titled as
// given and shown normally with the focus, and learns the program folder from its variable, for a
// batch file that can't spell the folder in the console's code page. It takes the first and last
// quote off the command after /c, and keeps quotes around a path only when it holds none of its
// command characters; quoted twice, a path such as "C:\Users\R&D\AppData\Local\Temp\go.bat"
// reaches it whole. /d keeps the user's AutoRun commands out of the job, and it starts in the
// system folder, never a network folder, of which it would print a warning first.
Status startConsole(const std::string& scriptPath, const std::string& title) {
    ::SetEnvironmentVariableW(widen(kProgramFolderVariable).c_str(),
                              widen(programFolder()).c_str());
    const std::wstring folder = systemFolder();
    const std::wstring interpreter = folder + L"\\cmd.exe";
    std::wstring commandLine = L"cmd.exe /d /c \"\"" + widen(scriptPath) + L"\"\"";
    std::wstring windowTitle = widen(title);
    const InheritedHolds holds;
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESHOWWINDOW;
    startup.StartupInfo.wShowWindow = SW_SHOWNORMAL;
    startup.StartupInfo.lpTitle = windowTitle.data();
    startup.lpAttributeList = holds.list();
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(interpreter.c_str(), commandLine.data(), nullptr, nullptr,
                          holds.list() != nullptr,
                          CREATE_NEW_CONSOLE | (holds.list() ? EXTENDED_STARTUPINFO_PRESENT : 0),
                          nullptr, folder.c_str(), &startup.StartupInfo, &process))
        return failure("cannot start " + scriptPath);
    ::CloseHandle(process.hThread);
    const Status started = judgeStart(process.hProcess);
    ::CloseHandle(process.hProcess);
    return started;
}

namespace {

std::string settingsFolderForTests;

// Whether the settings file can be written there: opened for writing, or, when missing, made and
// removed again at once.
bool canWriteFile(const std::string& path) {
    const HANDLE file =
        ::CreateFileW(systemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool made = ::GetLastError() != ERROR_ALREADY_EXISTS;
    ::CloseHandle(file);
    if (made)
        ::DeleteFileW(systemPath(path).c_str());
    return true;
}

// The user's roaming application data folder, as the system tells every program through the
// environment; empty when it does not.
std::string applicationDataFolder() {
    return narrow(systemText([](wchar_t* buffer, DWORD size) {
        return ::GetEnvironmentVariableW(L"APPDATA", buffer, size);
    }));
}

} // namespace

namespace {

#include "CatalogueTexts.inc"

// The string of that number in the program's string table of that language, if the table has it.
// A table's block holds sixteen strings, each its length in UTF-16 units and then its letters.
std::optional<std::wstring> tableString(unsigned number, LANGID language) {
    HMODULE program = ::GetModuleHandleW(nullptr);
    HRSRC block =
        ::FindResourceExW(program, MAKEINTRESOURCEW(6) /* RT_STRING */,
                          MAKEINTRESOURCEW(number / 16 + 1), language);
    if (block == nullptr)
        return std::nullopt;
    const auto* text = static_cast<const wchar_t*>(::LockResource(::LoadResource(program, block)));
    for (unsigned skipped = number % 16; skipped > 0; --skipped)
        text += 1 + *text;
    if (*text == 0)
        return std::nullopt;
    return std::wstring(text + 1, *text);
}

} // namespace

// The user's display language, or the same language of any country: a German table serves
// Austria too, as the tables of a language without a country are made for.
std::string catalogueText(const char* english) {
    const std::string_view text(english);
    const auto* found =
        std::lower_bound(std::begin(kCatalogueTexts), std::end(kCatalogueTexts), text);
    if (found == std::end(kCatalogueTexts) || *found != text)
        return english;
    const auto number = static_cast<unsigned>(found - std::begin(kCatalogueTexts) + 1);
    const LANGID user = ::GetUserDefaultUILanguage();
    const LANGID anyCountry = MAKELANGID(PRIMARYLANGID(user), SUBLANG_NEUTRAL);
    for (const LANGID language : {user, anyCountry})
        if (const std::optional<std::wstring> translation = tableString(number, language))
            return narrow(*translation);
    return english;
}

// Beside the program, as long as the program's folder takes it; a program unpacked into a folder
// that only administrators may change (Program Files) keeps its settings with the user instead.
std::string settingsFile(const std::string& title) {
    const std::string folder =
        settingsFolderForTests.empty() ? programFolder() : settingsFolderForTests;
    const std::string beside = folder + "\\" + title + ".ini";
    const std::string userFolder = applicationDataFolder();
    if (userFolder.empty() || canWriteFile(beside))
        return beside;
    return userFolder + "\\" + title + "\\" + title + ".ini";
}

void setSettingsFolderForTests(const std::string& folder) {
    settingsFolderForTests = folder;
}

namespace {

// The name of a kernel object that stands for the file or folder at the path, the same in every
// copy of the program of this user's session: the letters' case and the path's spelling left aside.
std::wstring objectNameFor(const wchar_t* purpose, const std::string& path) {
    std::wstring full = systemText([wide = widen(path)](wchar_t* buffer, DWORD size) {
        return ::GetFullPathNameW(wide.c_str(), size, buffer, nullptr);
    });
    ::CharLowerBuffW(full.data(), static_cast<DWORD>(full.size()));
    // Object names can't hold a backslash and are limited in length: the path goes in hashed.
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t c : full)
        hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
    wchar_t digits[17] = {};
    ::wsprintfW(digits, L"%08x%08x", static_cast<unsigned>(hash >> 32),
                static_cast<unsigned>(hash));
    return std::wstring(L"Local\\Quendral ") + purpose + L" " + digits;
}

} // namespace

// The Windows profile routines take each key by itself: a session reads and writes through them
// key by key, and its commit reports the first failure. A mutex named after the file keeps the
// sessions of all copies of the program apart, so that two copies closing at once don't
// interleave their keys and each save lands whole.
struct ProfileSession::State {
    std::string file;
    HANDLE mutex = nullptr;
    Status written = succeeded();
    bool unicode = false; // the file is known to be UTF-16

    // The first failure of the session is the one its commit reports.
    void note(const Status& status) {
        if (written)
            written = status;
    }
};

namespace {

constexpr char kUtf16Mark[] = "\xFF\xFE";

// The whole file, or nothing when it can't be read (a missing file is empty).
std::optional<std::string> fileBytes(const std::string& path) {
    const HANDLE file = ::CreateFileW(systemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND ? std::optional<std::string>("")
                                                        : std::nullopt;
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    ::CloseHandle(file);
    return bytes;
}

// The profile routines keep a file in the ANSI code page, which loses every letter that page
// lacks, unless the file is UTF-16 with its byte-order mark: then they keep it so. A file about
// to take such a letter becomes UTF-16 first, its keys unchanged.
Status makeUnicodeFile(const std::string& path) {
    const std::optional<std::string> bytes = fileBytes(path);
    if (!bytes)
        return failure("cannot read " + path);
    if (bytes->rfind(kUtf16Mark, 0) == 0)
        return succeeded();
    const int size = static_cast<int>(bytes->size());
    std::wstring wide(
        static_cast<std::size_t>(::MultiByteToWideChar(CP_ACP, 0, bytes->data(), size, nullptr, 0)),
        L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, bytes->data(), size, wide.data(),
                          static_cast<int>(wide.size()));
    return replaceFile(path, {std::string_view(kUtf16Mark, 2),
                              std::string_view(reinterpret_cast<const char*>(wide.data()),
                                               wide.size() * sizeof(wchar_t))});
}

} // namespace

ProfileSession::ProfileSession(const std::string& file, Purpose purpose)
    : m_state(std::make_unique<State>(State{file})) {
    m_state->mutex = ::CreateMutexW(nullptr, FALSE, objectNameFor(L"settings", file).c_str());
    // A copy that ended in the middle of its save leaves the mutex abandoned, and this one owns it.
    if (m_state->mutex)
        ::WaitForSingleObject(m_state->mutex, INFINITE);
    // The profile writer makes the file but not its folder.
    if (purpose == Purpose::Save) {
        const auto cut = file.find_last_of("\\/");
        if (cut != std::string::npos)
            ::CreateDirectoryW(systemPath(file.substr(0, cut)).c_str(), nullptr);
    }
}

ProfileSession::~ProfileSession() {
    if (m_state->mutex) {
        ::ReleaseMutex(m_state->mutex);
        ::CloseHandle(m_state->mutex);
    }
}

std::string ProfileSession::read(const std::string& section, const std::string& key,
                                 std::size_t bufferSize) const {
    std::wstring buffer(bufferSize, L'\0');
    const DWORD length = ::GetPrivateProfileStringW(
        widen(oneLine(section)).c_str(), widen(oneLine(key)).c_str(), L"", buffer.data(),
        static_cast<DWORD>(bufferSize), widen(m_state->file).c_str());
    return narrow(std::wstring_view(buffer.data(), length));
}

bool ProfileSession::write(const std::string& section, const std::string& key,
                           const std::string& value) {
    const std::string texts[] = {oneLine(section), oneLine(key), oneLine(value)};
    if (!m_state->unicode &&
        !std::all_of(std::begin(texts), std::end(texts),
                     [](const std::string& text) { return inAnsiCodePage(text).has_value(); })) {
        const Status made = makeUnicodeFile(m_state->file);
        m_state->note(made);
        if (!made)
            return false;
        m_state->unicode = true;
    }
    if (::WritePrivateProfileStringW(widen(texts[0]).c_str(), widen(texts[1]).c_str(),
                                     widen(texts[2]).c_str(), widen(m_state->file).c_str()))
        return true;
    m_state->note(failure("cannot write " + m_state->file));
    return false;
}

Status ProfileSession::commit() {
    return m_state->written;
}

} // namespace platform

namespace platform {

// A named event, inheritable: it lives as long as a handle to it is open, in this program or in
// a console that inherited it, and a second one of the same name can't be made meanwhile.
struct JobFolderHold::State {
    HANDLE event = nullptr;
};

std::unique_ptr<JobFolderHold> JobFolderHold::take(const std::string& folder) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE event =
        ::CreateEventW(&inheritable, TRUE, FALSE, objectNameFor(L"job", folder).c_str());
    if (event && ::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(event);
        return nullptr;
    }
    // Without the event the folder is used as it always was, held by nobody.
    if (event)
        keptHolds().push_back(event);
    return std::unique_ptr<JobFolderHold>(new JobFolderHold(std::make_unique<State>(State{event})));
}

JobFolderHold::JobFolderHold(std::unique_ptr<State> state) : m_state(std::move(state)) {}

JobFolderHold::~JobFolderHold() {
    if (!m_state->event)
        return;
    std::erase(keptHolds(), m_state->event);
    ::CloseHandle(m_state->event);
}

bool makeFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(systemPath(path)), error);
    return isDirectory(path).value_or(false);
}

bool removeFolder(const std::string& path) {
    return ::RemoveDirectoryW(systemPath(path).c_str()) != 0;
}

} // namespace platform
