// Tests of how Go learns which command line the WavPack tool speaks: its reply read, and the tool
// asked for real, fake tools and the installed ones alike.
#include "WavPackVersion.h"

#include "RealJobs.h"
#include "ScratchFolder.h"
#include "StandInTool.h"
#include "platform.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using WavPackVersion::ToolVersion;

TEST(WavPackVersionReply, NamesTheGenerationOnlyWhenTheFirstLineIsTheToolAndAVersion) {
    struct Row {
        const char* name;
        const char* tool;
        const char* reply;
        ToolVersion expected;
    };
    const ToolVersion design{};
    const Row rows[] = {
        {"the packer", "wavpack", "wavpack 5.6.0\nlibwavpack 5.6.0\n", {5, "wavpack 5.6.0"}},
        {"the unpacker", "wvunpack", "wvunpack 5.6.0\nlibwavpack 5.6.0\n", {5, "wvunpack 5.6.0"}},
        {"CR LF lines", "wavpack", "wavpack 5.7.0\r\nlibwavpack 5.7.0\r\n", {5, "wavpack 5.7.0"}},
        {"no line end", "wavpack", "wavpack 5.6.0", {5, "wavpack 5.6.0"}},
        {"a later generation", "wavpack", "wavpack 6.0.1\n", {6, "wavpack 6.0.1"}},
        {"an older one that could tell", "wavpack", "wavpack 4.80.0\n", {4, "wavpack 4.80.0"}},
        {"the Windows file name in capitals", "wavpack", "WAVPACK 5.6.0\n", {5, "WAVPACK 5.6.0"}},
        {"the other tool's name", "wavpack", "wvunpack 5.6.0\n", design},
        {"the banner of an old tool", "wavpack",
         "\n WAVPACK  Hybrid Lossless Audio Compressor  Win32 Version 4.31  2005-12-11\n", design},
        {"a usage text", "wvunpack", " Usage:   WVUNPACK [-options] infile[.wv]\n", design},
        {"nothing", "wavpack", "", design},
        {"no blank after the name", "wavpack", "wavpack5.6.0\n", design},
        {"no dot after the major number", "wavpack", "wavpack 5\n", design},
        {"no number", "wavpack", "wavpack five.six\n", design},
        {"a number too long to be a version", "wavpack", "wavpack 55555555555555.0\n", design},
        {"the version on the second line", "wavpack", "hello\nwavpack 5.6.0\n", design},
    };
    for (const auto& row : rows)
        EXPECT_EQ(WavPackVersion::fromReply(row.tool, row.reply), row.expected) << row.name;
}

TEST(WavPackVersionReply, OnlyTheFifthGenerationAndLaterSpeakTheNewCommandLine) {
    for (const int generation : {0, 3, 4})
        EXPECT_FALSE(WavPackVersion::speaksModernCommandLine({generation, ""})) << generation;
    for (const int generation : {5, 6, 12})
        EXPECT_TRUE(WavPackVersion::speaksModernCommandLine({generation, ""})) << generation;
    EXPECT_FALSE(WavPackVersion::speaksModernCommandLine(ToolVersion{}));
}

TEST(WavPackVersionAsk, AsksTheToolWithVersionAndTakesAnyToolThatCantSayForTheDesigns) {
    struct Row {
        const char* name;
        std::optional<StandInAnswer> answer; // nothing: the file is not a program
        ToolVersion expected;
    };
    const Row rows[] = {
        {"answers",
         StandInAnswer{.output = {"wavpack 5.6.0", "libwavpack 5.6.0"}},
         {5, "wavpack 5.6.0"}},
        {"answers and fails",
         StandInAnswer{.output = {"wavpack 5.6.0"}, .exitStatus = 1},
         {5, "wavpack 5.6.0"}},
        {"does not know the option",
         StandInAnswer{
             .output = {" WAVPACK  Hybrid Lossless Audio Compressor  Linux Version 4.60.1"},
             .errorOutput = {"illegal option: - !"},
             .exitStatus = 1},
         {}},
        {"says nothing", StandInAnswer{}, {}},
        {"answers on the error output only", StandInAnswer{.errorOutput = {"wavpack 5.6.0"}}, {}},
        {"hangs", StandInAnswer{.hangs = true}, {}},
        {"is no program", std::nullopt, {}},
    };
    ScratchFolder folder;
    for (const auto& row : rows) {
        const std::string name = std::string(row.name) + "/wavpack" + platform::kExecutableSuffix;
        const std::string tool = row.answer ? writeStandIn(folder, name, *row.answer)
                                            : folder.write(name, "wavpack 5.6.0\n");
        EXPECT_EQ(WavPackVersion::ask(tool, "wavpack"), row.expected) << row.name;
        if (row.answer) {
            EXPECT_EQ(readFile(tool + ".args"), "--version\n") << row.name;
        }
    }
    EXPECT_EQ(WavPackVersion::ask(folder / "missing/wavpack", "wavpack"), ToolVersion{});
}

// The tools the jobs run: on Linux those installed on the search path; on Windows the Windows
// builds beside the program, where the batch file finds them.
TEST(WavPackVersionAsk, TheToolsTheJobsRunSpeakTheNewCommandLine) {
    ScratchFolder program;
    for (const std::string name : {"wavpack", "wvunpack"}) {
        const std::string file = name + platform::kExecutableSuffix;
        if (platform::kScriptKind == platform::ScriptKind::Batch)
            std::filesystem::copy_file(pathOf(wavpackTool(name)), pathOf(program / file));
        const auto path = platform::findTool(file, program.path());
        ASSERT_TRUE(path) << name << " is not installed";
        if (platform::kScriptKind == platform::ScriptKind::Batch) {
            EXPECT_EQ(*path, program / file);
        }
        const ToolVersion version = WavPackVersion::ask(*path, name);
        EXPECT_GE(version.generation, WavPackVersion::kModernGeneration) << name;
        EXPECT_EQ(version.text.rfind(name + " " + std::to_string(version.generation) + ".", 0), 0u)
            << version.text;
    }
}

} // namespace
