// Tests of the platform layer's console start (which terminal or interpreter is asked, and how it
// runs the script) and of its tool search.
#include "platform.h"

#include "ScratchFolder.h"
#include "StandInTool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// Waits until the file is there with something in it. A busy machine can take many seconds to
// open a new console or terminal.
bool waitForFile(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        if (std::filesystem::file_size(pathOf(path), error) > 0 && !error)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

#ifdef _WIN32

// The command interpreter is handed the batch file in a console of its own, whatever characters
// of its command language the path holds.
TEST(StartConsole, RunsTheBatchFileWhereverItIs) {
    for (const char* folderName : {"plain", "with blanks", "R&D", "R&D's (old) jobs", "a^b"}) {
        ScratchFolder folder;
        const std::string marker = folder / "done.txt";
        const std::string script = folder.write(std::string(folderName) + "\\go.bat",
                                                "@echo off\r\necho ran> \"" + marker + "\"\r\n");
        ASSERT_TRUE(platform::startConsole(script, "Quendral - wavpack")) << folderName;
        ASSERT_TRUE(waitForFile(marker)) << folderName;
        EXPECT_EQ(readFile(marker), "ran\r\n") << folderName;
    }
}

// A batch file in a folder that no code page of the console spells finds its own folder, and the
// program folder through the variable the console start sets.
TEST(StartConsole, RunsTheBatchFileInAFolderOfAnyScriptAndNamesTheProgramFolder) {
    ScratchFolder folder;
    const std::string script =
        folder.write("\u03a8\u03ac\u03ba\u03b5\u03bb\u03bf\u03c2 \u5c71\u7530 \U0001F3B5\\go.bat",
                     "@echo off\r\necho %QUENDRAL_FOLDER%> \"%~dp0done.txt\"\r\n");
    const std::string marker = script.substr(0, script.size() - 6) + "done.txt";
    ASSERT_TRUE(platform::startConsole(script, "Quendral - wavpack"));
    ASSERT_TRUE(waitForFile(marker));
    EXPECT_EQ(readFile(marker), platform::programFolder() + "\r\n");
}

// A cmd.exe lying beside the program (a download folder), which is also the current folder, is
// not the command interpreter that runs the job.
TEST(StartConsole, RunsTheSystemsCommandInterpreterNotOneBesideTheProgram) {
    ScratchFolder folder;
    const std::string planted = platform::programFolder() + "\\cmd.exe";
    std::filesystem::copy_file(pathOf(writeStandInProgram(folder, "cmd.exe", "exit 0\n")),
                               pathOf(planted), std::filesystem::copy_options::overwrite_existing);
    writeFile(planted + ".answer", "exit 0\n");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(pathOf(platform::programFolder()));
    const std::string script =
        folder.write("go.bat", "@echo off\r\necho ran> \"%~dp0done.txt\"\r\n");

    const Status started = platform::startConsole(script, "Quendral - wavpack");

    std::filesystem::current_path(before);
    EXPECT_TRUE(started);
    // Whichever comes first: the job's mark, or the planted program's note of its arguments.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!std::filesystem::exists(pathOf(folder / "done.txt")) &&
           !std::filesystem::exists(pathOf(planted + ".args")) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(pathOf(planted + ".args"))) << "the planted one ran";
    EXPECT_TRUE(waitForFile(folder / "done.txt"));
    for (const char* file : {"", ".answer", ".args"})
        std::filesystem::remove(pathOf(planted + file));
}

#else

// A stand-in terminal emulator: notes its arguments, then runs the command after its execute flag
// as a user pressing Enter at once would.
constexpr const char* kTerminal = "#!/bin/sh\n"
                                  "printf '%s\\n' \"$@\" > \"$0.args\"\n"
                                  "shift\n"
                                  "echo | \"$@\" > \"$0.out\"\n";

TEST(StartConsole, RunsTheScriptInTheChosenTerminal) {
    ScratchFolder folder;
    const std::string terminal = folder.writeProgram("my term", kTerminal);
    const std::string marker = folder / "it's done";
    const std::string script = folder.write(
        "it's a job/go.sh", "#!/bin/sh\necho ran > '" + folder.path() + "/it'\\''s done'\n");
    ScopedEnvironment chosen("TERMINAL", terminal);

    ASSERT_TRUE(platform::startConsole(script, "Quendral \u2013 wavpack"));

    ASSERT_TRUE(waitForFile(marker));
    EXPECT_EQ(readFile(marker), "ran\n");
    const std::string args = readFile(terminal + ".args");
    EXPECT_EQ(args.rfind("-e\nsh\n-c\n", 0), 0u) << args;
    EXPECT_NE(args.find("\n" + script + "\n"), std::string::npos) << args;
}

TEST(StartConsole, SaysSoWhenNoTerminalIsFound) {
    ScratchFolder empty;
    ScopedEnvironment path("PATH", empty.path());
    ScopedEnvironment chosen("TERMINAL", empty / "no such terminal");
    const Status started = platform::startConsole(empty / "go.sh", "Quendral \u2013 wavpack");
    ASSERT_FALSE(started);
    EXPECT_EQ(started.reason(), "no terminal program was found (set TERMINAL or install xterm)");
}

constexpr const char* kTitle = "Quendral \u2013 wvunpack";

// The words a stand-in terminal was started with, one per line of its notes.
std::vector<std::string> wordsNotedBy(const std::string& terminal) {
    std::istringstream notes(readFile(terminal + ".args"));
    std::vector<std::string> words;
    for (std::string word; std::getline(notes, word);)
        words.push_back(word);
    return words;
}

// Each terminal is asked by its own options for the title and the command; each stands alone on
// the search path, so it is also found where the search tries it.
TEST(StartConsole, TitlesTheWindowWithEachTerminalsOwnOption) {
    struct Row {
        const char* terminal;
        std::vector<std::string> optionWords; // before the shell that runs the script
    };
    const Row rows[] = {
        {"x-terminal-emulator", {"-T", kTitle, "-e"}},
        {"gnome-terminal", {std::string("--title=") + kTitle, "--"}},
        {"konsole", {"-p", std::string("tabtitle=") + kTitle, "-e"}},
        {"xfce4-terminal", {std::string("--title=") + kTitle, "-x"}},
        {"mate-terminal", {std::string("--title=") + kTitle, "-x"}},
        {"lxterminal", {std::string("--title=") + kTitle, "-e"}},
        {"tilix", {std::string("--title=") + kTitle, "-e"}},
        {"terminator", {std::string("--title=") + kTitle, "-x"}},
        {"qterminal", {"-e"}},
        {"alacritty", {"--title", kTitle, "-e"}},
        {"kitty", {"--title", kTitle, "--"}},
        {"foot", {std::string("--title=") + kTitle, "--"}},
        {"xterm", {"-T", kTitle, "-e"}},
        {"urxvt", {"-T", kTitle, "-e"}},
    };
    ScopedEnvironment noChoice("TERMINAL", std::nullopt);
    for (const auto& row : rows) {
        ScratchFolder bin;
        const std::string terminal =
            bin.writeProgram(row.terminal, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
        ScopedEnvironment path("PATH", bin.path());
        const std::string script = bin / "job folder/go.sh";

        ASSERT_TRUE(platform::startConsole(script, kTitle)) << row.terminal;

        std::vector<std::string> expected = row.optionWords;
        expected.insert(expected.end(), {"sh", "-c"});
        const std::vector<std::string> words = wordsNotedBy(terminal);
        ASSERT_EQ(words.size(), expected.size() + 3) << row.terminal;
        EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + expected.size()),
                  expected)
            << row.terminal;
        EXPECT_EQ(words.back(), script) << row.terminal;
    }
}

TEST(StartConsole, AsksATerminalItDoesNotKnowForNoTitle) {
    ScratchFolder bin;
    const std::string terminal =
        bin.writeProgram("my-term", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
    ScopedEnvironment chosen("TERMINAL", terminal);
    ASSERT_TRUE(platform::startConsole(bin / "go.sh", kTitle));
    EXPECT_EQ(wordsNotedBy(terminal).front(), "-e");
}

// A terminal that can't be run, or that gives up at once (one without a display or a session
// bus, say), is reported with its reason instead of leaving the user with nothing.
TEST(StartConsole, ReportsATerminalThatCannotRunOrEndsAtOnceWithAnError) {
    struct Row {
        const char* name;
        const char* text;
        bool executable;
        bool refusedBySystem; // the system would not run it at all
        const char* reasonTail;
    };
    const Row rows[] = {
        {"not executable", "#!/bin/sh\n", false, true, ": Permission denied"},
        {"interpreter missing", "#!/no/such/shell\n", true, true, ": No such file or directory"},
        {"not a program", "plain text\n", true, true, ": Exec format error"},
        {"error with a message", "#!/bin/sh\necho 'no display.' >&2\necho more >&2\nexit 1\n", true,
         false, " ended at once with exit status 1: no display.\nmore"},
        {"error without a message", "#!/bin/sh\nexit 3\n", true, false,
         " ended at once with exit status 3"},
        {"killed", "#!/bin/sh\nkill -9 $$\n", true, false, " ended at once with signal 9"},
    };
    for (const auto& row : rows) {
        ScratchFolder bin;
        const std::string terminal =
            row.executable ? bin.writeProgram("term", row.text) : bin.write("term", row.text);
        ScopedEnvironment chosen("TERMINAL", terminal);

        const Status started = platform::startConsole(bin / "go.sh", kTitle);

        ASSERT_FALSE(started) << row.name;
        EXPECT_EQ(started.reason(),
                  (row.refusedBySystem ? "cannot start " : "") + terminal + row.reasonTail)
            << row.name;
    }
}

// The window must not hang on the terminal: it is watched only for a moment, and one that is still
// running then, or ends with an error only later, counts as started.
TEST(StartConsole, DoesNotWaitForATerminalThatRunsOn) {
    for (const char* ending : {"exit 0", "exit 1"}) {
        ScratchFolder bin;
        const std::string terminal = bin.writeProgram(
            "term", std::string("#!/bin/sh\necho $$ > \"$0.pid\"\nsleep 3\ntouch \"$0.done\"\n") +
                        ending + "\n");
        ScopedEnvironment chosen("TERMINAL", terminal);

        EXPECT_TRUE(platform::startConsole(bin / "go.sh", kTitle)) << ending;

        EXPECT_FALSE(std::filesystem::exists(terminal + ".done")) << ending;
        ASSERT_TRUE(waitForFile(terminal + ".pid")) << ending;
        const pid_t running = std::stoi(readFile(terminal + ".pid"));
        EXPECT_EQ(::kill(running, SIGTERM), 0) << ending << ": it was still running";
    }
}
#endif

TEST(FindTool, LooksInTheGivenFolderFirstThenOnThePath) {
    const char pathListSeparator = platform::kScriptKind == platform::ScriptKind::Batch ? ';' : ':';
    const auto tool = [](const std::string& name) { return name + platform::kExecutableSuffix; };
    ScratchFolder folder;
    for (const char* name : {"first/tool", "path/tool", "path/other"})
        folder.writeProgram(tool(name), "#!/bin/sh\n");
    folder.write(tool("path/plain"), "#!/bin/sh\n");
    folder.makeFolder(tool("path/folder"));
    ScopedEnvironment path("PATH", folder / "nowhere" + pathListSeparator + folder / "path");
    EXPECT_EQ(platform::findTool(tool("tool"), folder / "first"), folder / tool("first/tool"));
    EXPECT_EQ(platform::findTool(tool("other"), folder / "first"), folder / tool("path/other"));
    EXPECT_EQ(platform::findTool(tool("folder"), folder / "first"), std::nullopt);
    EXPECT_EQ(platform::findTool(tool("missing"), folder / "first"), std::nullopt);
    // Only Linux knows files that may not be run.
    if (platform::kScriptKind == platform::ScriptKind::Batch)
        EXPECT_EQ(platform::findTool(tool("plain"), folder / "first"), folder / tool("path/plain"));
    else
        EXPECT_EQ(platform::findTool(tool("plain"), folder / "first"), std::nullopt);
}

#ifdef _WIN32
// Whether the process has ended: gone, or ended with only its handles left.
bool processEnded(const std::string& pid) {
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(pid)));
    if (!process)
        return true;
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

std::string stateOf(const std::string& pid) {
    return "process " + pid + " still runs";
}
#else
// Whether the process has ended and is no longer running: gone, or a zombie that only waits to be
// reaped by whoever adopted it.
bool processEnded(const std::string& pid) {
    const std::string stat = readFile("/proc/" + pid + "/stat");
    if (stat.rfind("<no file", 0) == 0)
        return true;
    const auto state = stat.find(") ");
    return state != std::string::npos && stat[state + 2] == 'Z';
}

std::string stateOf(const std::string& pid) {
    const std::string stat = readFile("/proc/" + pid + "/stat");
    return stat.substr(0, stat.find('\n'));
}
#endif

TEST(RunForOutput, GivesTheStandardOutputOnlyAndNoInput) {
    ScratchFolder folder;
#ifdef _WIN32
    const std::string program =
        writeStandInProgram(folder, "it's a tool.exe", "arguments\nerr err\ninput\nexit 3\n");
    // A Windows program's C runtime ends its lines in CR LF.
    const std::string lineEnd = "\r\n";
#else
    const std::string program = folder.writeProgram(
        "it's a tool", "#!/bin/sh\nprintf 'out %s\\n' \"$@\"; echo err >&2; cat; exit 3\n");
    const std::string lineEnd = "\n";
#endif
    const auto output =
        platform::runForOutput({program, "--version", "two words"}, std::chrono::seconds(10));
    ASSERT_TRUE(output) << output.reason();
    EXPECT_EQ(output.value(), "out --version" + lineEnd + "out two words" + lineEnd);
}

TEST(RunForOutput, NamesTheProgramThatCannotBeRun) {
    ScratchFolder folder;
    const std::string plain = folder.write("plain", "#!/bin/sh\necho hi\n");
    for (const std::string& program : {folder / "missing", plain}) {
        const auto output = platform::runForOutput({program}, std::chrono::seconds(10));
        ASSERT_FALSE(output) << program;
        EXPECT_EQ(output.reason().rfind("cannot run " + program + ": ", 0), 0u) << output.reason();
    }
}

TEST(RunForOutput, StopsAProgramThatDoesNotEndInTimeWithAllItStarted) {
    ScratchFolder folder;
    struct Row {
        const char* name;
        // Writes the ids of the processes that must be stopped to "<its path>.pids": a shell
        // script on Linux, the stand-in program's answer on Windows.
        std::string program;
        int processes;
    };
#ifdef _WIN32
    const std::string child = writeStandInProgram(folder, "child.exe", "hang\n");
    const Row rows[] = {
        {"keeps its output open", "pid\nout partial\nhang\n", 1},
        {"closes its output and goes on", "pid\nclose-output\nhang\n", 1},
        {"leaves a child holding the output", "start " + child + "\npid\nwait\n", 2},
    };
    const auto write = [&folder](const Row& row) {
        return writeStandInProgram(folder, row.name + std::string(".exe"), row.program);
    };
    // Wine takes a good part of a second to start a program.
    const std::chrono::milliseconds timeout(2000);
#else
    const Row rows[] = {
        {"keeps its output open", "echo $$ > \"$0.pids\"; echo partial; exec sleep 30", 1},
        {"closes its output and goes on", "echo $$ > \"$0.pids\"; exec >&-; exec sleep 30", 1},
        {"leaves a child holding the output",
         "sleep 30 & echo $! > \"$0.pids\"; echo $$ >> \"$0.pids\"; wait", 2},
    };
    const auto write = [&folder](const Row& row) {
        return folder.writeProgram(row.name, "#!/bin/sh\n" + row.program + "\n");
    };
    const std::chrono::milliseconds timeout(300);
#endif
    for (const auto& row : rows) {
        const std::string program = write(row);
        const auto output = platform::runForOutput({program}, timeout);
        ASSERT_FALSE(output) << row.name;
        EXPECT_EQ(output.reason(), program + " gave no answer in time") << row.name;
        std::istringstream pids(readFile(program + ".pids"));
        int stopped = 0;
        for (std::string pid; pids >> pid; ++stopped) {
            for (int i = 0; i < 100 && !processEnded(pid); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_TRUE(processEnded(pid)) << row.name << ": " << stateOf(pid);
        }
        EXPECT_EQ(stopped, row.processes) << row.name;
    }
}

} // namespace
