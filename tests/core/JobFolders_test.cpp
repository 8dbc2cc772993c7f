// Jobs that overlap on Linux: a second "Go" while the first job's terminal still runs gives the
// second job a folder of its own, and the first tool reads its own list.
#include "JobBuilder.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

namespace {

using JobBuilder::JobEnvironment;

// A stand-in terminal that hands the job to a process of its own and ends at once, as a terminal
// that opens its window does; the job inherits what the terminal inherited, the job folder's
// lock among it. Enter is pressed for the job once its script is done.
constexpr const char* kTerminal = "#!/bin/sh\n"
                                  "shift\n"
                                  "(echo | \"$@\" >/dev/null 2>&1) &\n";

bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The list file a run of the tool was handed: its last argument, after the "@".
std::string listFileOf(const std::string& run) {
    const auto at = run.rfind('@');
    return at == std::string::npos ? "" : run.substr(at + 1);
}

TEST(OverlappingJobs, ASecondGoWhileTheFirstRunsWritesFilesOfItsOwn) {
    ScratchFolder root;
    const std::string program = root.makeFolder("program");
    const std::string temporary = root.makeFolder("temp") + "/";
    // The tool notes its arguments, then runs for a while; asked for its version, it has none.
    const std::string tool = program + "/wavpack";
    writeFile(tool, "#!/bin/sh\n[ \"$1\" = --version ] && exit 1\necho \"$@\" >> \"$0.args\"\n"
                    "sleep 2\n");
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    ScopedEnvironment terminal("TERMINAL", root.writeProgram("terminal", kTerminal));
    std::vector<std::string> messages;
    JobEnvironment environment;
    environment.programFolder = program;
    environment.temporaryFolder = temporary;
    environment.showMessage = [&](const std::string& text) { messages.push_back(text); };
    environment.startScript = platform::startConsole;
    const std::vector<ListEntry> first = {{"/music/", "first.wav"}};
    const std::vector<ListEntry> second = {{"/music/", "second.wav"}};
    const auto runs = [&] { return linesOf(readFile(tool + ".args")); };

    ASSERT_TRUE(JobBuilder::runJob(first, JobBuilder::LosslessTab{}, environment).started);
    ASSERT_TRUE(waitFor([&] { return runs().size() == 1; }));
    ASSERT_TRUE(JobBuilder::runJob(second, JobBuilder::LosslessTab{}, environment).started);
    ASSERT_TRUE(waitFor([&] { return runs().size() == 2; }));

    EXPECT_EQ(messages, std::vector<std::string>{});
    const std::string own = temporary + "Quendral/1/";
    EXPECT_EQ(listFileOf(runs()[0]), temporary + "filelist.tmp");
    EXPECT_EQ(listFileOf(runs()[1]), own + "filelist.tmp");
    EXPECT_EQ(readFile(temporary + "filelist.tmp"), "/music/first.wav\r\n\r\n");
    EXPECT_EQ(readFile(own + "filelist.tmp"), "/music/second.wav\r\n\r\n");

    // Once both jobs are done, the next one writes where a single job always does, and the
    // second job's folder goes.
    ASSERT_TRUE(waitFor([&] { return platform::JobFolderHold::take(own) != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return platform::JobFolderHold::take(temporary) != nullptr; }));
    environment.startScript = [](const std::string&, const std::string&) { return succeeded(); };
    ASSERT_TRUE(JobBuilder::runJob(second, JobBuilder::LosslessTab{}, environment).started);
    EXPECT_EQ(readFile(temporary + "filelist.tmp"), "/music/second.wav\r\n\r\n");
    EXPECT_FALSE(std::filesystem::exists(temporary + "Quendral"));
}

} // namespace
