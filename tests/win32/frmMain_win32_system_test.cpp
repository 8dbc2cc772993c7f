// The main window as Windows users install and run it: settings in a program folder they can't
// write to, two copies closing at once, jobs that overlap, the console, and the libraries it loads.
#include "ProgramMessage.h"
#include "SavingCopy.h"
#include "SystemLibraryCopy.h"
#include "ScopedSettingsFolder.h"
#include "Win32Testing.h"
#include "frmMain.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

using namespace win32test;

namespace {

// A path of the machine running the tests, as Wine shows it on drive Z:.
std::string onDriveZ(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
}

// A folder this user can't write to, as Program Files is for its users (tests/win32/locked-folder
// locks it for the run).
std::string lockedFolder() {
    return onDriveZ(QUENDRAL_LOCKED_FOLDER);
}

std::unique_ptr<frmMain> openWindow() {
    auto window = std::make_unique<frmMain>();
    window->show();
    processMessages();
    return window;
}

// Waits until the condition holds; false when it still does not after a minute. A busy machine
// can take many seconds to open a console under Wine.
template <class Condition> bool waitFor(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool hasContent(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::file_size(file, error) > 0 && !error;
}

// The lines of a file's text; none for a file that is missing.
std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    if (!std::filesystem::exists(file))
        return lines;
    std::istringstream text(readFile(file));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

// Sets an environment variable of this process for one scope.
class ScopedVariable {
public:
    ScopedVariable(const wchar_t* name, const std::string& value) : m_name(name) {
        wchar_t old[MAX_PATH] = {};
        if (::GetEnvironmentVariableW(name, old, MAX_PATH) > 0)
            m_old = old;
        ::SetEnvironmentVariableW(name, platform::widen(value).c_str());
    }
    ~ScopedVariable() {
        ::SetEnvironmentVariableW(m_name, m_old ? m_old->c_str() : nullptr);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const wchar_t* m_name;
    std::optional<std::wstring> m_old;
};

class SettingsPlace : public testing::Test {
protected:
    void SetUp() override {
        ProgramMessage::setShower(
            [this](HWND, const std::string& text) { m_messages.push_back(text); });
    }
    void TearDown() override { ProgramMessage::setShower({}); }

    ScratchFolder m_user;
    std::vector<std::string> m_messages;
};

// Unpacked into a folder only administrators may change, the program keeps its settings in the
// user's application data folder and finds them there at the next start.
TEST_F(SettingsPlace, AProgramFolderThatCantBeWrittenLeavesTheSettingsWithTheUser) {
    const ScopedSettingsFolder beside(lockedFolder());
    const ScopedVariable appData(L"APPDATA", platform::narrow(m_user.path().wstring()));
    {
        auto window = openWindow();
        click(window->control("chkDel"));
        ::SendMessageA(window->handle(), WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(m_messages, std::vector<std::string>{});
    const std::string saved = readFile(m_user.path() / L"Quendral" / L"Quendral.ini");
    EXPECT_NE(saved.find("frmMain.chkDel.Value=1\r\n"), std::string::npos) << saved;
    EXPECT_FALSE(std::filesystem::exists(platform::widen(lockedFolder() + "\\Quendral.ini")));

    auto again = openWindow();
    EXPECT_EQ(::SendMessageA(again->control("chkDel"), BM_GETCHECK, 0, 0), BST_CHECKED);
}

// Neither folder takes the file: closing says so once, naming where the settings were to go.
TEST_F(SettingsPlace, ClosingSaysOnceWhenNeitherFolderCanBeWritten) {
    const ScopedSettingsFolder beside(lockedFolder());
    const ScopedVariable appData(L"APPDATA", lockedFolder());
    auto window = openWindow();
    click(window->control("chkDel"));
    ::SendMessageA(window->handle(), WM_CLOSE, 0, 0);
    ASSERT_EQ(m_messages.size(), 1u);
    const std::string expected = "The settings could not be saved: cannot write " +
                                 lockedFolder() + "\\Quendral\\Quendral.ini: ";
    EXPECT_EQ(m_messages[0].substr(0, expected.size()), expected) << m_messages[0];
}

// Two copies of the program close at the same moment, each with values of its own; the settings
// file holds the values of one whole save, and the keys of other programs stay.
TEST(CopiesClosingAtOnce, TheSettingsFileHoldsOneWholeSave) {
    ScratchFolder folder;
    const std::filesystem::path file = folder.path() / L"Quendral.ini";
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::filesystem::remove(file);
        // Half of the rounds start without a file, so that both saves would make it.
        if (round % 2 == 1)
            writeFile(file, "[Other]\r\nkept=1\r\n");
        SavingCopies copies(platform::narrow(folder.path().wstring()));
        ASSERT_TRUE(copies.startAndLetGo()) << "both copies saved and ended well";

        const auto read = [&](const char* section, const std::string& key) {
            return platform::readProfileString(section, key, platform::narrow(file.wstring()),
                                               255);
        };
        const std::string winner =
            read("Control Data", "frmMain.txtPath.Value") == savingCopyValues("A").path ? "A"
                                                                                        : "B";
        const SavingCopyValues values = savingCopyValues(winner);
        EXPECT_EQ(read("Form Data", "frmMain.Left"), std::to_string(values.left * 15));
        EXPECT_EQ(read("Control Data", "frmMain.txtPath.Value"), values.path);
        EXPECT_EQ(read("Control Data", "frmMain.txtBitrate.Value"), values.bitrate);
        EXPECT_EQ(read("Control Data", "frmMain.chkDel.Value"), values.deleteSource ? "1" : "0");
        EXPECT_EQ(read("Control Data", "frmMain.chkTime.Value"), values.deleteSource ? "0" : "1");
        if (round % 2 == 1) {
            EXPECT_EQ(read("Other", "kept"), "1");
        }
    }
}

// Ends the consoles this process started, which wait at "pause" for a key.
void endConsoles() {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
         more = ::Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID != ::GetCurrentProcessId() ||
            ::lstrcmpiW(entry.szExeFile, L"cmd.exe") != 0)
            continue;
        if (const HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                                                 entry.th32ProcessID)) {
            ::TerminateProcess(process, 1);
            ::WaitForSingleObject(process, 10'000);
            ::CloseHandle(process);
        }
    }
    ::CloseHandle(snapshot);
}

// A stand-in for wavpack.exe beside the program, which the jobs' consoles run for real.
class OverlappingJobs : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(platform::widen(onDriveZ(QUENDRAL_STAND_IN_TOOL)), m_tool,
                                   std::filesystem::copy_options::overwrite_existing);
        ProgramMessage::setShower([this](HWND, const std::string& text) { m_messages += text; });
        m_temporary = platform::temporaryFolder().value();
        std::filesystem::remove_all(platform::widen(m_temporary + "Quendral"));
    }
    void TearDown() override {
        endConsoles();
        ProgramMessage::setShower({});
        JobBuilder::setScriptStarter({});
        for (const wchar_t* ending : {L"", L".answer", L".args", L".title"})
            std::filesystem::remove(m_tool.wstring() + ending);
        std::filesystem::remove(settingsFile());
    }

    // The tool's arguments, one line per run.
    std::vector<std::string> toolRuns() const {
        return linesOf(m_tool.wstring() + L".args");
    }
    void answer(const std::string& lines) const { writeFile(m_tool.wstring() + L".answer", lines); }
    void goWith(frmMain& window, const std::string& file) const {
        click(window.control("cmdClear"));
        ::SendMessageA(window.control("lvMp3"), WM_DROPFILES,
                       reinterpret_cast<WPARAM>(dropOf({file})), 0);
        processMessages();
        click(window.control("cmdGo"));
    }

    std::filesystem::path m_tool = platform::widen(platform::programFolder() + "\\wavpack.exe");
    std::string m_temporary;
    std::string m_messages;
};

// The list file a run of the tool was handed ("@<path>", the last argument).
std::string listFileOf(const std::string& run) {
    const auto at = run.rfind('@');
    return at == std::string::npos ? "" : run.substr(at + 1);
}

// A second "Go" while the first job's tool still runs: the second job gets files of its own, each
// console runs its own job line and stays at its "pause", and the first job's files stay as they
// were. Under Wine the command interpreter keeps the batch file open, reading on from where it
// got to: a new go.bat in its place could not be written there, and one written into it would run
// in the first console. Windows reopens the file for each line instead, which Wine can't show.
TEST_F(OverlappingJobs, ASecondGoLeavesTheRunningJobsFilesAlone) {
    ScratchFolder scratch;
    const std::string first = scratch.file("first.wav");
    const std::string second = scratch.file("second.wav");
    answer("job-sleep 3000\nexit 0\n");
    auto window = openWindow();

    goWith(*window, first);
    ASSERT_TRUE(waitFor([&] { return toolRuns().size() == 2; })) << m_messages;
    const std::string firstScript = readFile(platform::widen(m_temporary + "go.bat"));
    goWith(*window, second);
    ASSERT_TRUE(waitFor([&] { return toolRuns().size() == 4; })) << m_messages;
    EXPECT_EQ(m_messages, "");

    // Each job ran once, with its own list; the version questions come before them.
    std::vector<std::string> jobs;
    for (const std::string& run : toolRuns())
        if (run != "--version")
            jobs.push_back(run);
    ASSERT_EQ(jobs.size(), 2u);
    const std::string ownFolder = m_temporary + "Quendral\\1\\";
    EXPECT_EQ(listFileOf(jobs[0]), m_temporary + "filelist.tmp");
    EXPECT_EQ(listFileOf(jobs[1]), ownFolder + "filelist.tmp");
    EXPECT_EQ(readFile(platform::widen(m_temporary + "filelist.tmp")), first + "\r\n\r\n");
    EXPECT_EQ(readFile(platform::widen(ownFolder + "filelist.tmp")), second + "\r\n\r\n");
    EXPECT_EQ(readFile(platform::widen(m_temporary + "go.bat")), firstScript);

    // Once both tools have ended, both consoles wait at their "pause", holding their folders.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    EXPECT_EQ(toolRuns().size(), 4u) << "no console ran a line of another job";
    EXPECT_FALSE(platform::JobFolderHold::take(m_temporary));
    EXPECT_FALSE(platform::JobFolderHold::take(ownFolder));

    // Once the consoles are gone, the next job's files are where they always were, and the
    // folder of the second job goes.
    endConsoles();
    JobBuilder::setScriptStarter([](const std::string&, const std::string&) { return succeeded(); });
    goWith(*window, second);
    EXPECT_EQ(m_messages, "");
    EXPECT_EQ(readFile(platform::widen(m_temporary + "filelist.tmp")), second + "\r\n\r\n");
    EXPECT_FALSE(std::filesystem::exists(platform::widen(m_temporary + "Quendral")));
}

// The console is titled after the program and its tool, as the terminal is on Linux, and starts
// in the system folder, whatever folder the program was started from.
TEST_F(OverlappingJobs, TheConsoleIsTitledAfterTheProgramAndItsTool) {
    ScratchFolder scratch;
    answer("title\nexit 0\n");
    auto window = openWindow();
    goWith(*window, scratch.file("a.wav"));
    // The version question runs the tool first, without a console: an empty title.
    const auto titles = [&] { return linesOf(m_tool.wstring() + L".title"); };
    ASSERT_TRUE(waitFor([&] { return titles().size() == 2; })) << m_messages;
    // Windows' interpreter adds the command it runs to the title; Wine's does not.
    const std::string title = titles()[1];
    EXPECT_EQ(title.substr(0, std::string("Quendral \xE2\x80\x93 wavpack").size()),
              "Quendral \xE2\x80\x93 wavpack")
        << title;
}

// A script of its own, run by the real console start.
class ConsoleStart : public testing::Test {
protected:
    void TearDown() override { endConsoles(); }
    ScratchFolder m_scratch;
};

// The interpreter starts in the system folder, never in the program's current folder, which may
// be a network folder it would warn of. It is started with /d as well, so that the user's AutoRun
// commands stay out of the job; Wine's interpreter runs no AutoRun commands at all, so that part
// can't be seen here.
TEST_F(ConsoleStart, StartsInTheSystemFolder) {
    const std::string marker = platform::narrow((m_scratch.path() / L"where.txt").wstring());
    const std::string script =
        m_scratch.file("go.bat", "@echo off\r\necho %CD%> \"" + marker + "\"\r\n");

    const Status started = platform::startConsole(script, "Quendral - wavpack");

    ASSERT_TRUE(started) << started.reason();
    ASSERT_TRUE(waitFor([&] { return hasContent(platform::widen(marker)); }));
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(readFile(platform::widen(marker)), platform::narrow(system) + "\r\n");
}

// The program loads the system's own libraries, never one of the same name planted beside it,
// as a download folder may hold: a copy of this test program, lying beside two planted libraries,
// loads them as the program does (tests/win32/SystemLibraryCopy.h). Wine prefers the libraries it
// makes itself to any other of the same name; told to take others first (its per-program
// overrides in the registry), it looks for them where Windows does, in the program's folder
// first. The program itself can't show it under Wine: the
// one library it loads as it starts, the visual styles' (uxtheme.dll), Wine's common controls
// have loaded before, and the others only a user's action loads.
TEST(SystemLibraries, ALibraryPlantedBesideTheProgramIsNotLoaded) {
    ScratchFolder folder;
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::filesystem::path program = folder.path() / L"copy.exe";
    std::filesystem::copy_file(self, program);
    const std::vector<std::filesystem::path> planted = {folder.path() / L"msimg32.dll",
                                                        folder.path() / L"winmm.dll"};
    for (const std::filesystem::path& library : planted)
        std::filesystem::copy_file(platform::widen(onDriveZ(QUENDRAL_PLANTED_LIBRARY)), library);
    // The planted library leaves its mark when it is loaded.
    const std::filesystem::path check = folder.path() / L"check.dll";
    std::filesystem::copy_file(planted[0], check);
    const HMODULE loaded = ::LoadLibraryW(check.c_str());
    ASSERT_NE(loaded, nullptr);
    ::FreeLibrary(loaded);
    ASSERT_TRUE(std::filesystem::exists(check.wstring() + L".loaded"));

    // Under Wine, the copy (copy.exe) takes libraries of other makers first.
    HKEY overrides = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER,
                                L"Software\\Wine\\AppDefaults\\copy.exe\\DllOverrides", 0,
                                nullptr, 0, KEY_SET_VALUE, nullptr, &overrides, nullptr),
              ERROR_SUCCESS);
    for (const wchar_t* library : {L"msimg32", L"winmm"})
        ::RegSetValueExW(overrides, library, 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(L"native,builtin"),
                         sizeof(L"native,builtin"));
    ::RegCloseKey(overrides);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine =
        L"\"" + program.wstring() + L"\" " + platform::widen(kSystemLibraryCopyFlag);
    ASSERT_TRUE(::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                 nullptr, folder.path().c_str(), &startup, &process));
    ::CloseHandle(process.hThread);
    const bool ended = ::WaitForSingleObject(process.hProcess, 60'000) == WAIT_OBJECT_0;
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\copy.exe");
    ASSERT_TRUE(ended);
    DWORD code = 1;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u) << "the system's libraries had the routines asked for";
    for (const std::filesystem::path& library : planted)
        EXPECT_FALSE(std::filesystem::exists(library.wstring() + L".loaded")) << library;
}

} // namespace
