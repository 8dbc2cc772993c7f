// Tests of the platform layer's console start: which terminal is asked, and how it runs the script.
#include "platform.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace {

// A stand-in terminal emulator: notes its arguments, then runs the command after its execute flag
// with no input, as a user pressing Enter at once would.
constexpr const char* kTerminal = "#!/bin/sh\n"
                                  "printf '%s\\n' \"$@\" > \"$0.args\"\n"
                                  "shift\n"
                                  "exec \"$@\" < /dev/null > \"$0.out\"\n";

bool waitForFile(const std::string& path) {
    for (int i = 0; i < 200; ++i) {
        if (std::filesystem::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(StartConsole, RunsTheScriptInTheChosenTerminal) {
    ScratchFolder folder;
    const std::string terminal = folder.writeProgram("my term", kTerminal);
    const std::string marker = folder / "it's done";
    const std::string script = folder.write(
        "it's a job/go.sh", "#!/bin/sh\necho ran > '" + folder.path() + "/it'\\''s done'\n");
    ScopedEnvironment chosen("TERMINAL", terminal);

    ASSERT_TRUE(platform::startConsole(script));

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
    const Status started = platform::startConsole(empty / "go.sh");
    ASSERT_FALSE(started);
    EXPECT_EQ(started.reason(), "no terminal program was found (set TERMINAL or install xterm)");
}

TEST(FindTool, LooksInTheGivenFolderFirstThenOnThePath) {
    ScratchFolder folder;
    for (const char* name : {"first/tool", "path/tool", "path/other"})
        folder.writeProgram(name, "#!/bin/sh\n");
    folder.write("path/plain", "#!/bin/sh\n");
    folder.makeFolder("path/folder");
    ScopedEnvironment path("PATH", folder / "nowhere" + ":" + folder / "path");
    EXPECT_EQ(platform::findTool("tool", folder / "first"), folder / "first/tool");
    EXPECT_EQ(platform::findTool("other", folder / "first"), folder / "path/other");
    EXPECT_EQ(platform::findTool("plain", folder / "first"), std::nullopt);
    EXPECT_EQ(platform::findTool("folder", folder / "first"), std::nullopt);
    EXPECT_EQ(platform::findTool("missing", folder / "first"), std::nullopt);
}

// Whether the process has ended and is no longer running: gone, or a zombie that only waits to be
// reaped by whoever adopted it.
bool processEnded(const std::string& pid) {
    const std::string stat = readFile("/proc/" + pid + "/stat");
    if (stat.rfind("<no file", 0) == 0)
        return true;
    const auto state = stat.find(") ");
    return state != std::string::npos && stat[state + 2] == 'Z';
}

std::string firstLineOf(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST(RunForOutput, GivesTheStandardOutputOnlyAndNoInput) {
    ScratchFolder folder;
    const std::string program = folder.writeProgram(
        "it's a tool", "#!/bin/sh\nprintf 'out %s\\n' \"$@\"; echo err >&2; cat; exit 3\n");
    const auto output =
        platform::runForOutput({program, "--version", "two words"}, std::chrono::seconds(10));
    ASSERT_TRUE(output) << output.reason();
    EXPECT_EQ(output.value(), "out --version\nout two words\n");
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
    struct Row {
        const char* name;
        const char* script; // writes the ids of the processes that must be stopped to "$0.pids"
    };
    const Row rows[] = {
        {"keeps its output open", "echo $$ > \"$0.pids\"; echo partial; exec sleep 30"},
        {"closes its output and goes on", "echo $$ > \"$0.pids\"; exec >&-; exec sleep 30"},
        {"leaves a child holding the output",
         "sleep 30 & echo $! > \"$0.pids\"; echo $$ >> \"$0.pids\"; wait"},
    };
    ScratchFolder folder;
    for (const auto& row : rows) {
        const std::string program =
            folder.writeProgram(row.name, std::string("#!/bin/sh\n") + row.script + "\n");
        const auto output = platform::runForOutput({program}, std::chrono::milliseconds(300));
        ASSERT_FALSE(output) << row.name;
        EXPECT_EQ(output.reason(), program + " gave no answer in time") << row.name;
        std::istringstream pids(readFile(program + ".pids"));
        int stopped = 0;
        for (std::string pid; pids >> pid; ++stopped) {
            for (int i = 0; i < 100 && !processEnded(pid); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_TRUE(processEnded(pid))
                << row.name << ": " << firstLineOf(readFile("/proc/" + pid + "/stat"));
        }
        EXPECT_GT(stopped, 0) << row.name;
    }
}

} // namespace
