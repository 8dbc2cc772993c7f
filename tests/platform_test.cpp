// Tests of the platform layer's console start: which terminal is asked, and how it runs the script.
#include "platform.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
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

} // namespace
