// Tests of the platform layer's console start (which terminal or interpreter is asked, and how it
// runs the script) and of its tool search.
#include "platform.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
        ASSERT_TRUE(platform::startConsole(script)) << folderName;
        ASSERT_TRUE(waitForFile(marker)) << folderName;
        EXPECT_EQ(readFile(marker), "ran\r\n") << folderName;
    }
}

#else

// A stand-in terminal emulator: notes its arguments, then runs the command after its execute flag
// with no input, as a user pressing Enter at once would.
constexpr const char* kTerminal = "#!/bin/sh\n"
                                  "printf '%s\\n' \"$@\" > \"$0.args\"\n"
                                  "shift\n"
                                  "exec \"$@\" < /dev/null > \"$0.out\"\n";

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

} // namespace
