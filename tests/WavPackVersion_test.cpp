// Tests of how Go learns which command line the WavPack tool speaks: its reply read, and the tool
// asked for real, fake tools and the installed ones alike.
#include "WavPackVersion.h"

#include "ScratchFolder.h"
#include "platform.h"

#include <gtest/gtest.h>

namespace {

using WavPackVersion::ToolVersion;

// Each row sends one reply through fromReply. Together the rows show what is accepted: the first
// line must hold the tool's own name in any letter case, then one blank, then a major number and a
// dot. The text is kept exactly as the reply wrote it, so "WAVPACK 5.6.0" stays in capitals.
TEST(WavPackVersionReply, NamesTheGenerationOnlyWhenTheFirstLineIsTheToolAndAVersion) {
    struct Row {
        const char* name;
        const char* tool;
        const char* reply;
        ToolVersion expected;
    };
    // A default ToolVersion stands for a reply that names no generation. Rows that expect it also
    // check that no text is kept from the rejected reply.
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
    // The row's name is streamed after the check, so a failure names the row that broke.
    for (const auto& row : rows)
        EXPECT_EQ(WavPackVersion::fromReply(row.tool, row.reply), row.expected) << row.name;
}

// Generation 4 is the last that fails and 5 the first that passes. A default ToolVersion, as
// fromReply gives for an unreadable reply, also counts as the old command line.
TEST(WavPackVersionReply, OnlyTheFifthGenerationAndLaterSpeakTheNewCommandLine) {
    for (const int generation : {0, 3, 4})
        EXPECT_FALSE(WavPackVersion::speaksModernCommandLine({generation, ""})) << generation;
    for (const int generation : {5, 6, 12})
        EXPECT_TRUE(WavPackVersion::speaksModernCommandLine({generation, ""})) << generation;
    EXPECT_FALSE(WavPackVersion::speaksModernCommandLine(ToolVersion{}));
}

// Each fake tool is a shell script that first writes its arguments to "<tool>.args" and then runs
// the row's body. The rows show that only standard output is read and that a failing exit status
// does not drop a version it printed.
TEST(WavPackVersionAsk, AsksTheToolWithVersionAndTakesAnyToolThatCantSayForTheDesigns) {
#ifdef _WIN32
    GTEST_SKIP() << "Linux only: its stand-in tools are shell scripts";
#endif
    struct Row {
        const char* name;
        const char* script; // empty: the file is not a program
        ToolVersion expected;
    };
    const Row rows[] = {
        {"answers", "printf 'wavpack 5.6.0\\nlibwavpack 5.6.0\\n'", {5, "wavpack 5.6.0"}},
        {"answers and fails", "echo 'wavpack 5.6.0'; exit 1", {5, "wavpack 5.6.0"}},
        {"does not know the option",
         "echo ' WAVPACK  Hybrid Lossless Audio Compressor  Linux Version 4.60.1'; "
         "echo 'illegal option: - !' >&2; exit 1",
         {}},
        {"says nothing", "exit 0", {}},
        {"answers on the error output only", "echo 'wavpack 5.6.0' >&2", {}},
        {"hangs", "exec sleep 30", {}},
        {"is no program", "", {}},
    };
    // One folder serves every row. Each row gets its own subfolder named after the row, so the
    // tools and their .args files never collide.
    ScratchFolder folder;
    for (const auto& row : rows) {
        // An empty script gives a plain file without run permission whose content is a valid
        // reply. A default result then shows that ask runs the file rather than reading it.
        const std::string tool =
            *row.script
                ? folder.writeProgram(std::string(row.name) + "/wavpack",
                                      std::string("#!/bin/sh\necho \"$@\" > \"$0.args\"\n") +
                                          row.script + "\n")
                : folder.write(std::string(row.name) + "/wavpack", "wavpack 5.6.0\n");
        EXPECT_EQ(WavPackVersion::ask(tool, "wavpack"), row.expected) << row.name;
        // Only real scripts write the .args file. The expected "--version\n" proves that ask
        // passes exactly one argument.
        if (*row.script) {
            EXPECT_EQ(readFile(tool + ".args"), "--version\n") << row.name;
        }
    }
    // A path with no file at all must also give the default result rather than throw.
    EXPECT_EQ(WavPackVersion::ask(folder / "missing/wavpack", "wavpack"), ToolVersion{});
}

TEST(WavPackVersionAsk, TheInstalledToolsSpeakTheNewCommandLine) {
#ifdef _WIN32
    GTEST_SKIP() << "Linux only: it asks the tools installed on the search path; the Windows jobs run the tools beside the program";
#endif
    // ASSERT_TRUE ends the test when a tool is missing, so *path below is only reached with a
    // found tool.
    for (const std::string name : {"wavpack", "wvunpack"}) {
        const auto path = platform::findTool(name, "/nonexistent");
        ASSERT_TRUE(path) << name << " is not installed";
        const ToolVersion version = WavPackVersion::ask(*path, name);
        EXPECT_GE(version.generation, WavPackVersion::kModernGeneration) << name;
        // rfind(prefix, 0) == 0 is a starts-with check. For generation 5 the text must begin
        // "wavpack 5.", which ties the reported generation to the digits that were read.
        EXPECT_EQ(version.text.rfind(name + " " + std::to_string(version.generation) + ".", 0), 0u)
            << version.text;
    }
}

} // namespace
