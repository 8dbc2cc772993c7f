// Tests of the job script builder: the written files byte for byte, the switches, and how runs end.
#include "JobBuilder.h"

#include "RecordedVersion.h"
#include "ScratchFolder.h"
#include "StandInTool.h"

#include <gtest/gtest.h>

#include <span>
#include <sys/stat.h>

namespace {

using namespace JobBuilder;
using platform::ScriptKind;

// Each entry is a folder that already ends in its separator plus a file name; the list file joins
// the two with nothing between.
const std::vector<ListEntry> kTwoEntries = {{"C:\\Music\\", "a.wav"},
                                            {"C:\\Music\\Live\\", "b.wv"}};
// Each full path is followed by CR LF, the last one too; the file on disk carries one more CR LF
// added by the writer.
constexpr const char* kTwoList = "C:\\Music\\a.wav\r\nC:\\Music\\Live\\b.wv\r\n";

// Reproduces the design's worked examples: program folder on drive D, temporary folder with its
// trailing backslash, the batch kind and a found tool called wavpack; pause stays off unless asked
// for.
JobContext batchContext(bool pause = false) {
    JobContext context;
    context.programFolder = "D:\\Audio\\Codec";
    context.temporaryFolder = "C:\\TEMP\\";
    context.scriptKind = ScriptKind::Batch;
    context.toolCommand = "wavpack";
    context.pause = pause;
    return context;
}

// The batch file for a job line, before the writer's CR LF.
std::string batchFile(const std::string& jobLine, bool pause) {
    // The separate drive line is needed because cd alone does not change the current drive in the
    // command interpreter; without pause the last line is left empty.
    return "@echo off\r\nD:\r\ncd \"D:\\Audio\\Codec\"\r\n" + jobLine + "\r\necho.\r\n" +
           (pause ? "pause" : "");
}

// Line 4 of the batch file: the job line.
std::string jobLineOf(const JobPlan& plan) {
    // Skips exactly three CR LF pairs, so it fits only scripts that open with the echo, drive and
    // cd lines; for "@echo off\r\nD:\r\ncd \"...\"\r\nwavpack ..." the start lands on "wavpack"
    // and the line ends before the next CR LF.
    std::size_t start = 0;
    for (int line = 1; line < 4; ++line)
        start = plan.scriptText.find("\r\n", start) + 2;
    return plan.scriptText.substr(start, plan.scriptText.find("\r\n", start) - start);
}

// Each helper starts from the tab's defaults plus the raw format "stereo" or bitrate "320" the
// form shows, then applies set; only lambdas without captures convert to these function pointers,
// so every row's setter must capture nothing.
LosslessTab lossless(void (*set)(LosslessTab&)) {
    LosslessTab tab;
    tab.rawFormat = "stereo";
    set(tab);
    return tab;
}
HybridTab hybrid(void (*set)(HybridTab&)) {
    HybridTab tab;
    tab.bitrate = "320";
    set(tab);
    return tab;
}
UnpackTab unpack(void (*set)(UnpackTab&)) {
    UnpackTab tab;
    set(tab);
    return tab;
}

TEST(JobPlan, ListFileHoldsOneFullPathPerEntryInListOrder) {
    const JobPlan plan = planJob(kTwoEntries, LosslessTab{}, batchContext());
    EXPECT_EQ(plan.listText, kTwoList);
}

// The design's worked examples: program folder D:\Audio\Codec, temporary folder C:\TEMP\.
struct WorkedExample {
    const char* name;
    // ActiveTab is a variant; elsewhere index 2 is treated as the unpack tab and the others as
    // packing tabs.
    ActiveTab tab;
    bool pause;
    const char* jobLine;
    // Empty when the job writes no outdir file, which depends on the tab as well as on the folder
    // typed.
    std::optional<std::string> outdir;
};
std::vector<WorkedExample> workedExamples() {
    // Row D types an output folder but verify-only drops it, so no outdir text; row B's raw mono
    // becomes "-r1" because a version left at its default keeps the older switches.
    return {
        {"A: lossless, copy time stamp, Windows 98",
         lossless([](LosslessTab& t) { t.common.copyTimeStamp = true; }), false,
         "wavpack -t @C:\\TEMP\\filelist.tmp", std::nullopt},
        {"B: lossless, very fast, everything ticked, raw mono, Windows XP",
         lossless([](LosslessTab& t) {
             t.veryFast = true;
             t.common.deleteSource = t.selfExtracting = t.common.copyTimeStamp =
                 t.common.yesToOverwrite = t.rawMode = true;
             t.rawFormat = "mono";
             t.common.outputFolder = "E:\\Out";
         }),
         true, "wavpack -ff -d -e -t -y -r1 @C:\\TEMP\\filelist.tmp @C:\\TEMP\\outdir.tmp",
         "E:\\Out"},
        {"C: hybrid 320, high, correction, time stamp, Windows 2000", hybrid([](HybridTab& t) {
             t.highQuality = t.correctionFile = t.common.copyTimeStamp = true;
             t.common.outputFolder = "E:\\Out";
         }),
         true, "wavpack -b320 -h -c -t @C:\\TEMP\\filelist.tmp @C:\\TEMP\\outdir.tmp", "E:\\Out"},
        {"D: unpack, verify only, delete, output folder unused, NT 4", unpack([](UnpackTab& t) {
             t.verifyOnly = t.common.deleteSource = true;
             t.common.outputFolder = "E:\\Wav";
         }),
         true, "wvunpack -v @C:\\TEMP\\filelist.tmp", std::nullopt},
        {"E: unpack, delete, yes, output folder, Windows 95", unpack([](UnpackTab& t) {
             t.common.deleteSource = t.common.yesToOverwrite = true;
             t.common.outputFolder = "E:\\Wav";
         }),
         false, "wvunpack -d -y @C:\\TEMP\\filelist.tmp @C:\\TEMP\\outdir.tmp", "E:\\Wav"},
    };
}

TEST(JobPlan, WorkedExamples) {
    for (const auto& row : workedExamples()) {
        JobContext context = batchContext(row.pause);
        // Index 2 of the variant is the unpack tab, run by wvunpack; both packing tabs run
        // wavpack.
        context.toolCommand = row.tab.index() == 2 ? "wvunpack" : "wavpack";
        const JobPlan plan = planJob(kTwoEntries, row.tab, context);
        EXPECT_EQ(plan.scriptText, batchFile(row.jobLine, row.pause)) << row.name;
        EXPECT_EQ(plan.outdirText, row.outdir) << row.name;
        EXPECT_EQ(plan.scriptName, "go.bat") << row.name;
        // A stop message means planJob gave up, so each worked example must plan through to a
        // script.
        EXPECT_FALSE(plan.stopMessage) << row.name;
    }
}

TEST(JobPlan, ExampleAIsExactlyTheseBytes) {
    const JobPlan plan =
        planJob(kTwoEntries, lossless([](LosslessTab& t) { t.common.copyTimeStamp = true; }),
                batchContext());
    EXPECT_EQ(plan.scriptText, "@echo off\r\nD:\r\ncd \"D:\\Audio\\Codec\"\r\nwavpack -t "
                               "@C:\\TEMP\\filelist.tmp\r\necho.\r\n");
}

TEST(JobPlan, BatchChangesIntoAProgramFolderHoldingAPercentSign) {
    JobContext context = batchContext();
    // The batch interpreter reads "%" as the start of a variable, so the cd line doubles it: "100%
    // Audio" becomes "100%% Audio".
    context.programFolder = "D:\\100% Audio";
    EXPECT_EQ(planJob(kTwoEntries, LosslessTab{}, context).scriptText,
              "@echo off\r\nD:\r\ncd \"D:\\100%% Audio\"\r\nwavpack @C:\\TEMP\\filelist.tmp\r\n"
              "echo.\r\n");
}

// The code pages of a Western Windows, as far as these tests need them: the ANSI page holds the
// letters of Latin-1 (ü, Æ, ø), the console's page ü but not ø (as the US page 437), and neither
// Greek nor Japanese.
std::optional<std::string> latin1(std::string_view text, std::u32string_view refused = U"") {
    // Reads UTF-8 of one or two bytes and gives one byte per letter. For ü, bytes C3 BC: the lead
    // C3 lies in [C0, E0), so letter = (0x03 << 6) | 0x3C = 0xFC, which fits a byte. Any other
    // lead of 0x80 or more, such as a three-byte letter, a stray continuation byte or a two-byte
    // lead at the very end, makes the whole text unrepresentable.
    std::string bytes;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto lead = static_cast<unsigned char>(text[at]);
        char32_t letter = lead;
        if (lead >= 0xC0 && lead < 0xE0 && at + 1 < text.size())
            letter = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[++at]) & 0x3Fu);
        else if (lead >= 0x80)
            return std::nullopt;
        // Two-byte letters reach up to 0x7FF, so anything over 0xFF lies outside Latin-1; refused
        // removes letters that Latin-1 holds but a given page lacks.
        if (letter > 0xFF || refused.find(letter) != std::u32string_view::npos)
            return std::nullopt;
        bytes += static_cast<char>(letter);
    }
    return bytes;
}
std::optional<std::string> westernAnsi(std::string_view text) {
    return latin1(text);
}
std::optional<std::string> westernConsole(std::string_view text) {
    // The console page differs from the ANSI page only by refusing the one letter listed here.
    return latin1(text, U"\u00F8");
}

JobContext westernContext(int generation = 5) {
    // Pauses as an NT family batch file does, and answers the version query as generation 5 or 4,
    // each with the text that refusals quote.
    JobContext context = batchContext(true);
    context.ansiText = westernAnsi;
    context.consoleText = westernConsole;
    context.toolVersion = generation >= 5 ? WavPackVersion::ToolVersion{5, "wavpack 5.6.0"}
                                          : WavPackVersion::ToolVersion{4, "wavpack 4.80.0"};
    return context;
}

// Put before list and outdir text when the ANSI page can't hold it, so the generation 5 tool reads
// the rest as UTF-8.
constexpr const char* kUtf8Mark = "\xEF\xBB\xBF";

// Names and folders beyond ASCII reach the tools in the form each reader takes: plain ASCII keeps
// the design's bytes, the ANSI code page serves where it holds the text, WavPack 5 reads the rest
// as UTF-8 behind a byte-order mark, and the batch file never spells what the console's code page
// can't hold.
TEST(JobPlan, TextBeyondAsciiReachesEachReaderInItsOwnCodePage) {
    // An empty outputFolder means the row checks the plan made without an output folder, and
    // expects no outdir text.
    struct Row {
        const char* name;
        std::vector<ListEntry> entries;
        std::string temporaryFolder, programFolder, outputFolder;
        std::string listText, outdirText, scriptText;
    };
    const std::string tail = "\r\necho.\r\npause";
    // The fourth row's list argument becomes "%~dp0filelist.tmp", the batch file's own folder, and
    // its cd names an environment variable; the network rows replace the drive and cd lines with
    // pushd and put popd before pause.
    const Row rows[] = {
        {"ASCII: the design's bytes", kTwoEntries, "C:\\TEMP\\", "D:\\Audio\\Codec", "E:\\Out",
         kTwoList, "E:\\Out",
         "@echo off\r\nD:\r\ncd \"D:\\Audio\\Codec\"\r\nwavpack @C:\\TEMP\\filelist.tmp "
         "@C:\\TEMP\\outdir.tmp" +
             tail},
        {"Jürgen's folders in the ANSI and console pages",
         {{"C:\\Users\\J\u00fcrgen\\", "S\u00e4nger.wav"}},
         "C:\\Users\\J\u00fcrgen\\Temp\\",
         "D:\\M\u00fcsik",
         "E:\\\u00c6rger",
         "C:\\Users\\J\xfcrgen\\S\xe4nger.wav\r\n",
         "E:\\\xc6rger",
         "@echo off\r\nD:\r\ncd \"D:\\M\xfcsik\"\r\nwavpack "
         "@C:\\Users\\J\xfcrgen\\Temp\\filelist.tmp "
         "@C:\\Users\\J\xfcrgen\\Temp\\outdir.tmp" +
             tail},
        {"Greek, Japanese and an emoji: UTF-8 behind the mark",
         {{"C:\\Music\\", "\u03a8\u03ac\u03ba\u03b5\u03bb\u03bf\u03c2.wav"},
          {"C:\\\u5c71\u7530\\", "\U0001F3B5 tune.wav"}},
         "C:\\TEMP\\",
         "D:\\Audio\\Codec",
         "E:\\\u97f3\u697d",
         std::string(kUtf8Mark) + "C:\\Music\\\u03a8\u03ac\u03ba\u03b5\u03bb\u03bf\u03c2.wav\r\n"
                                  "C:\\\u5c71\u7530\\\U0001F3B5 tune.wav\r\n",
         std::string(kUtf8Mark) + "E:\\\u97f3\u697d",
         "@echo off\r\nD:\r\ncd \"D:\\Audio\\Codec\"\r\nwavpack @C:\\TEMP\\filelist.tmp "
         "@C:\\TEMP\\outdir.tmp" +
             tail},
        {"folders the console can't spell: the batch file's own folder and the program's variable",
         kTwoEntries, "C:\\Users\\\u5c71\u7530\\Temp\\", "D:\\M\u00fcsik \u00c6r\u00f8", "",
         kTwoList, "",
         "@echo off\r\nD:\r\ncd \"%QUENDRAL_FOLDER%\"\r\nwavpack \"@%~dp0filelist.tmp\"" + tail},
        {"a network folder: pushd lends it a drive letter, popd takes it back", kTwoEntries,
         "C:\\TEMP\\", "\\\\server\\share\\Quendral", "", kTwoList, "",
         "@echo off\r\npushd \"\\\\server\\share\\Quendral\"\r\nwavpack @C:\\TEMP\\filelist.tmp"
         "\r\necho.\r\npopd\r\npause"},
        {"a network folder the console can't spell", kTwoEntries, "C:\\TEMP\\",
         "\\\\server\\\u03bc\u03bf\u03c5\u03c3\u03b9\u03ba\u03ae", "", kTwoList, "",
         "@echo off\r\npushd \"%QUENDRAL_FOLDER%\"\r\nwavpack @C:\\TEMP\\filelist.tmp"
         "\r\necho.\r\npopd\r\npause"},
    };
    // Each row is planned twice, without and with its output folder; the plan with the folder is
    // checked only when the row names one.
    for (const Row& row : rows) {
        JobContext context = westernContext();
        context.temporaryFolder = row.temporaryFolder;
        context.programFolder = row.programFolder;
        const JobPlan plan = planJob(row.entries, lossless([](LosslessTab&) {}), context);
        LosslessTab tab;
        tab.common.outputFolder = row.outputFolder;
        const JobPlan withOutdir = planJob(row.entries, tab, context);
        const JobPlan& shown = row.outputFolder.empty() ? plan : withOutdir;
        // value_or puts the refusal text, if any, into the failure message.
        EXPECT_FALSE(shown.refusal) << row.name << ": " << shown.refusal.value_or("");
        EXPECT_EQ(shown.listText, row.listText) << row.name;
        EXPECT_EQ(shown.outdirText.value_or(""), row.outdirText) << row.name;
        EXPECT_EQ(shown.scriptText, row.scriptText) << row.name;
    }
}

// What a reader can't take is refused before anything is written, naming what to change; a tool
// that is missing is reported as such, whatever the names.
TEST(JobPlan, RefusesWhatTheToolOrTheConsoleCantRead) {
    // Two of the three names lie outside the ANSI page, so a generation 4 tool's refusal counts 2
    // and names the second entry as the first it can't read.
    const std::vector<ListEntry> greek = {
        {"C:\\Music\\", "a.wav"}, {"C:\\Music\\", "\u03b1.wav"}, {"C:\\Music\\", "\u03b2.wav"}};
    // "C:\" plus 250 letters plus "\" is 254 bytes; adding "second.wav" gives 264, over the 259
    // limit, while "C:\Music\a.wav" stays well under it.
    const std::string longFolder = "C:\\" + std::string(250, 'x') + "\\";
    const std::vector<ListEntry> tooLong = {
        {"C:\\Music\\", "a.wav"}, {longFolder, "second.wav"}, {longFolder, "third.wav"}};
    struct Row {
        const char* name;
        int generation;
        std::vector<ListEntry> entries;
        ActiveTab tab;
        std::string temporaryFolder;
        std::string refusal;
    };
    const Row rows[] = {
        {"an older tool and names beyond the ANSI page", 4, greek, LosslessTab{}, "C:\\TEMP\\",
         "wavpack 4.80.0 can't read the names of 2 of the files on this system; the first: "
         "C:\\Music\\\u03b1.wav. WavPack 5 and later read every name."},
        {"an older tool and an output folder beyond it", 4, kTwoEntries,
         lossless([](LosslessTab& t) { t.common.outputFolder = "E:\\\u03b1"; }), "C:\\TEMP\\",
         "wavpack 4.80.0 can't read the output directory's name on this system. WavPack 5 and "
         "later read every name."},
        {"an older tool and a temporary folder beyond it", 4, kTwoEntries, LosslessTab{},
         "C:\\\u5c71\\",
         "wavpack 4.80.0 can't read the name of the temporary folder, "
         "C:\\\u5c71\\, on this system. WavPack 5 and later read every name."},
        {"extra options the console can't read", 5, kTwoEntries, lossless([](LosslessTab& t) {
             t.common.useExtraOptions = true, t.common.extraOptions = "-w Title=\u5c71";
         }),
         "C:\\TEMP\\", kExtraOptionsCodePage},
        {"a bitrate the console can't read", 5, kTwoEntries,
         hybrid([](HybridTab& t) { t.bitrate = "\u0663\u0662\u0660"; }), "C:\\TEMP\\",
         kBitrateCodePage},
        {"paths longer than the tool takes", 5, tooLong, LosslessTab{}, "C:\\TEMP\\",
         "2 of the files have paths longer than wavpack.exe takes (259 bytes); the first: " +
             longFolder + "second.wav. Move them to a shorter folder."},
    };
    // Each row is planned once with the tool found and once without it: refusals for text the
    // console must read come before the tool check, while every refusal that depends on the tool
    // gives way to the not-found stop.
    for (const Row& row : rows) {
        JobContext context = westernContext(row.generation);
        context.temporaryFolder = row.temporaryFolder;
        context.toolPathLimit = 259;
        EXPECT_EQ(planJob(row.entries, row.tab, context).refusal.value_or("none"), row.refusal)
            << row.name;
        // Resetting toolCommand is how a context says the tool was not found.
        context.toolCommand.reset();
        const JobPlan missing = planJob(row.entries, row.tab, context);
        // The console reads the batch file whatever the tool.
        if (row.refusal == kExtraOptionsCodePage || row.refusal == kBitrateCodePage) {
            EXPECT_EQ(missing.refusal, row.refusal) << row.name;
            continue;
        }
        // For the tool's own refusals the missing tool wins: no refusal, only the not-found stop.
        EXPECT_FALSE(missing.refusal) << row.name << ": " << missing.refusal.value_or("");
        EXPECT_EQ(missing.stopMessage, "wavpack.exe not found!") << row.name;
    }
    // A path of exactly the tool's limit is taken.
    JobContext context = westernContext();
    context.toolPathLimit = 259;
    // "C:\" plus 256 letters is exactly 259 bytes, so the limit itself is accepted; only a longer
    // path is refused.
    const std::vector<ListEntry> longest = {{"C:\\", std::string(256, 'x')}};
    EXPECT_FALSE(planJob(longest, LosslessTab{}, context).refusal);
}

// One packing case: the tab as set and the switches expected between "wavpack " and the list file.
struct SwitchRow {
    const char* name;
    ActiveTab tab;
    // Each expected switch ends in a blank, so an empty string means a single blank between the
    // tool and the list argument.
    const char* switches;
};

// A version left at its default plans as the design's generation, with the older raw switches
// "-r1" and "-r2".
void expectPackSwitches(std::span<const SwitchRow> rows,
                        const WavPackVersion::ToolVersion& version = {}) {
    JobContext context = batchContext();
    context.toolVersion = version;
    for (const auto& row : rows)
        EXPECT_EQ(jobLineOf(planJob(kTwoEntries, row.tab, context)),
                  std::string("wavpack ") + row.switches + "@C:\\TEMP\\filelist.tmp")
            << row.name;
}

const WavPackVersion::ToolVersion kWavPack5{5, "wavpack 5.6.0"};

TEST(JobPlan, LosslessSwitches) {
    // The last row gives the lossless order: speed, -d, -e, -t, -y, raw, extra options. Raw
    // compares the format case-sensitively and only with rawMode ticked, so "Mono" adds nothing;
    // extra options are trimmed and added only when ticked and not blank.
    const SwitchRow rows[] = {
        {"normal, nothing ticked: one blank before @", LosslessTab{}, ""},
        {"very fast", lossless([](LosslessTab& t) { t.veryFast = true; }), "-ff "},
        {"fast", lossless([](LosslessTab& t) { t.fast = true; }), "-f "},
        {"high", lossless([](LosslessTab& t) { t.high = true; }), "-h "},
        {"delete", lossless([](LosslessTab& t) { t.common.deleteSource = true; }), "-d "},
        {"self-extracting", lossless([](LosslessTab& t) { t.selfExtracting = true; }), "-e "},
        {"yes", lossless([](LosslessTab& t) { t.common.yesToOverwrite = true; }), "-y "},
        {"raw stereo", lossless([](LosslessTab& t) { t.rawMode = true; }), "-r2 "},
        {"raw with a differently cased text adds nothing",
         lossless([](LosslessTab& t) { t.rawMode = true, t.rawFormat = "Mono"; }), ""},
        {"raw list at mono without the box ticked",
         lossless([](LosslessTab& t) { t.rawFormat = "mono"; }), ""},
        {"extra options, cleaned", lossless([](LosslessTab& t) {
             t.common.useExtraOptions = true, t.common.extraOptions = "  -x3 -m ";
         }),
         "-x3 -m "},
        {"extra options ticked but blank", lossless([](LosslessTab& t) {
             t.common.useExtraOptions = true, t.common.extraOptions = "   ";
         }),
         ""},
        {"extra options not ticked",
         lossless([](LosslessTab& t) { t.common.extraOptions = "-x3"; }), ""},
        {"all in order", lossless([](LosslessTab& t) {
             t.high = true, t.common.deleteSource = t.selfExtracting = t.common.copyTimeStamp =
                                t.common.yesToOverwrite = t.rawMode = t.common.useExtraOptions =
                                    true;
             t.common.extraOptions = "-x6";
         }),
         "-h -d -e -t -y -r2 -x6 "},
    };
    expectPackSwitches(rows);
}

TEST(JobPlan, HybridSwitches) {
    // The bitrate follows -b exactly as typed, neither trimmed nor checked, so " " gives "-b" and
    // two blanks; hybrid writes -e before -d, the reverse of lossless.
    const SwitchRow rows[] = {
        {"bitrate only", hybrid([](HybridTab&) {}), "-b320 "},
        {"a bitrate of one blank is not empty", hybrid([](HybridTab& t) { t.bitrate = " "; }),
         "-b  "},
        {"bitrate as typed, not checked", hybrid([](HybridTab& t) { t.bitrate = "abc"; }),
         "-babc "},
        {"high", hybrid([](HybridTab& t) { t.highQuality = true; }), "-b320 -h "},
        {"correction", hybrid([](HybridTab& t) { t.correctionFile = true; }), "-b320 -c "},
        {"self-extracting before delete",
         hybrid([](HybridTab& t) { t.selfExtracting = t.common.deleteSource = true; }),
         "-b320 -e -d "},
        {"time stamp", hybrid([](HybridTab& t) { t.common.copyTimeStamp = true; }), "-b320 -t "},
        {"yes", hybrid([](HybridTab& t) { t.common.yesToOverwrite = true; }), "-b320 -y "},
        {"extra options", hybrid([](HybridTab& t) {
             t.common.useExtraOptions = true, t.common.extraOptions = " -n ";
         }),
         "-b320 -n "},
        {"extra options not ticked", hybrid([](HybridTab& t) { t.common.extraOptions = "-n"; }),
         "-b320 "},
        {"all in order", hybrid([](HybridTab& t) {
             t.highQuality = t.correctionFile = t.selfExtracting = t.common.deleteSource = true;
             t.common.copyTimeStamp = t.common.yesToOverwrite = t.common.useExtraOptions = true;
             t.common.extraOptions = "-x";
         }),
         "-b320 -h -c -e -d -t -y -x "},
    };
    expectPackSwitches(rows);
}

TEST(JobPlan, UnpackSwitches) {
    struct Row {
        const char* name;
        UnpackTab tab;
        const char* rest;
    };
    // Verify keeps only -v and the extra options, dropping -d, -t, -y and the outdir argument;
    // without verify the outdir argument follows the list argument.
    const Row rows[] = {
        {"nothing ticked", UnpackTab{}, "@C:\\TEMP\\filelist.tmp"},
        {"delete", unpack([](UnpackTab& t) { t.common.deleteSource = true; }),
         "-d @C:\\TEMP\\filelist.tmp"},
        {"time stamp", unpack([](UnpackTab& t) { t.common.copyTimeStamp = true; }),
         "-t @C:\\TEMP\\filelist.tmp"},
        {"yes", unpack([](UnpackTab& t) { t.common.yesToOverwrite = true; }),
         "-y @C:\\TEMP\\filelist.tmp"},
        {"all but verify, with output folder", unpack([](UnpackTab& t) {
             t.common.deleteSource = t.common.copyTimeStamp = t.common.yesToOverwrite =
                 t.common.useExtraOptions = true;
             t.common.extraOptions = "-m";
             t.common.outputFolder = "E:\\Wav";
         }),
         "-d -t -y -m @C:\\TEMP\\filelist.tmp @C:\\TEMP\\outdir.tmp"},
        {"verify ignores the rest but the extra options", unpack([](UnpackTab& t) {
             t.verifyOnly = t.common.deleteSource = t.common.copyTimeStamp =
                 t.common.yesToOverwrite = t.common.useExtraOptions = true;
             t.common.extraOptions = "-m";
             t.common.outputFolder = "E:\\Wav";
         }),
         "-v -m @C:\\TEMP\\filelist.tmp"},
    };
    for (const auto& row : rows) {
        JobContext context = batchContext();
        context.toolCommand = "wvunpack";
        EXPECT_EQ(jobLineOf(planJob(kTwoEntries, row.tab, context)),
                  std::string("wvunpack ") + row.rest)
            << row.name;
    }
}

TEST(JobPlan, WavPack5ReadsRawAudioWithRawPcmAndTakesTheOtherSwitchesAlike) {
    // From generation 5 the raw switch becomes "--raw-pcm": mono spells out 44100 Hz, 16 bits and
    // one channel, stereo leaves the tool's default; the rest of the line is unchanged, checked
    // here for generations 5 and 7.
    const SwitchRow rows[] = {
        {"raw mono: 44.1 kHz, 16 bits, one channel",
         lossless([](LosslessTab& t) { t.rawMode = true, t.rawFormat = "mono"; }),
         "--raw-pcm=44100,16,1 "},
        {"raw stereo: the tool's own default", lossless([](LosslessTab& t) { t.rawMode = true; }),
         "--raw-pcm "},
        {"raw with a differently cased text adds nothing",
         lossless([](LosslessTab& t) { t.rawMode = true, t.rawFormat = "Stereo"; }), ""},
        {"raw list at mono without the box ticked",
         lossless([](LosslessTab& t) { t.rawFormat = "mono"; }), ""},
        {"lossless in order, raw in the old switch's place", lossless([](LosslessTab& t) {
             t.veryFast = true, t.common.deleteSource = t.common.copyTimeStamp =
                                    t.common.yesToOverwrite = t.rawMode = t.common.useExtraOptions =
                                        true;
             t.rawFormat = "mono";
             t.common.extraOptions = "-x6";
         }),
         "-ff -d -t -y --raw-pcm=44100,16,1 -x6 "},
        {"hybrid as before", hybrid([](HybridTab& t) {
             t.highQuality = t.correctionFile = t.common.deleteSource = true;
             t.common.copyTimeStamp = t.common.yesToOverwrite = t.common.useExtraOptions = true;
             t.common.extraOptions = "-x";
         }),
         "-b320 -h -c -d -t -y -x "},
    };
    expectPackSwitches(rows, kWavPack5);
    expectPackSwitches(rows, {7, "wavpack 7.0"});
}

TEST(JobPlan, SelfExtractingIsRefusedBeforeAnythingIsWrittenOnlyByWavPack5AndLater) {
    struct Row {
        const char* name;
        ActiveTab tab;
        WavPackVersion::ToolVersion version;
        std::optional<std::string> refusal;
        bool writesSelfSwitch = false;
    };
    // The refusal quotes the version text as the tool answered it, as the generation 6 row shows
    // with its capitals.
    const std::string refusal = "wavpack 5.6.0 cannot create self-extracting executables. Untick "
                                "\"Create self-extracting executable\" to go on.";
    const auto self = [](LosslessTab& t) {
        t.selfExtracting = true, t.common.outputFolder = " E:\\Out ";
    };
    const auto selfLossy = [](HybridTab& t) {
        t.selfExtracting = true, t.common.outputFolder = " E:\\Out ";
    };
    // Generations 5 and 6 refuse self-extracting; the default version and generation 4 write "-e".
    // The refusal comes even before the empty-bitrate stop, so nothing at all is planned.
    const Row rows[] = {
        {"lossless", lossless(self), kWavPack5, refusal},
        {"hybrid", hybrid(selfLossy), kWavPack5, refusal},
        {"hybrid without a bitrate: refused first, so nothing is written", hybrid([](HybridTab& t) {
             t.bitrate.clear();
             t.selfExtracting = true, t.common.outputFolder = " E:\\Out ";
         }),
         kWavPack5, refusal},
        {"a later generation, named as it answered",
         lossless(self),
         {6, "WAVPACK 6.1.0"},
         "WAVPACK 6.1.0 cannot create self-extracting executables. Untick \"Create "
         "self-extracting executable\" to go on."},
        {"the design's generation", lossless(self), {}, std::nullopt, true},
        {"an older tool that told its version",
         hybrid(selfLossy),
         {4, "wavpack 4.80.0"},
         std::nullopt,
         true},
        {"not ticked", lossless([](LosslessTab& t) { t.common.outputFolder = " E:\\Out "; }),
         kWavPack5, std::nullopt},
    };
    for (const auto& row : rows) {
        JobContext context = batchContext();
        context.toolVersion = row.version;
        const JobPlan plan = planJob(kTwoEntries, row.tab, context);
        EXPECT_EQ(plan.refusal, row.refusal) << row.name;
        // A refusal leaves nothing cleaned, no stop, no outdir and no script; otherwise " E:\Out "
        // is trimmed to "E:\Out" and written to the outdir text.
        if (row.refusal) {
            EXPECT_FALSE(plan.cleaned) << row.name;
            EXPECT_FALSE(plan.stopMessage) << row.name;
            EXPECT_FALSE(plan.outdirText) << row.name;
            EXPECT_EQ(plan.scriptText, "") << row.name;
        } else {
            EXPECT_EQ(plan.cleaned, (CleanedBoxes{"E:\\Out", ""})) << row.name;
            EXPECT_EQ(plan.outdirText, "E:\\Out") << row.name;
            EXPECT_EQ(jobLineOf(plan).find(" -e ") != std::string::npos, row.writesSelfSwitch)
                << row.name;
        }
    }
}

TEST(JobPlan, BoxesAreCleanedEvenWhenUnused) {
    struct Row {
        const char* name;
        ActiveTab tab;
        CleanedBoxes cleaned;
        bool outdirWritten;
    };
    // Cleaning trims blanks and line breaks from both ends of both boxes even when a box goes
    // unused; the outdir text appears only for a nonempty cleaned folder and not under verify.
    const Row rows[] = {
        {"blank-only output folder is emptied and not used",
         lossless([](LosslessTab& t) { t.common.outputFolder = "    "; }),
         {"", ""},
         false},
        {"options cleaned though not ticked",
         lossless([](LosslessTab& t) {
             t.common.extraOptions = " -x3\r\n";
             t.common.outputFolder = " E:\\Out ";
         }),
         {"E:\\Out", "-x3"},
         true},
        {"hybrid boxes",
         hybrid([](HybridTab& t) {
             t.common.outputFolder = "\nE:\\Out";
             t.common.extraOptions = " ";
         }),
         {"E:\\Out", ""},
         true},
        {"unpack boxes cleaned also under verify",
         unpack([](UnpackTab& t) {
             t.verifyOnly = true;
             t.common.outputFolder = " E:\\Wav ";
             t.common.extraOptions = " -m ";
         }),
         {"E:\\Wav", "-m"},
         false},
    };
    for (const auto& row : rows) {
        const JobPlan plan = planJob(kTwoEntries, row.tab, batchContext());
        EXPECT_EQ(plan.cleaned, row.cleaned) << row.name;
        const std::optional<std::string> outdir =
            row.outdirWritten ? std::optional(row.cleaned.outputFolder) : std::nullopt;
        EXPECT_EQ(plan.outdirText, outdir) << row.name;
    }
}

TEST(JobPlan, StopsForAMissingToolOrAnEmptyBitrate) {
    struct Row {
        const char* name;
        ActiveTab tab;
        ScriptKind kind;
        bool toolFound;
        const char* message;
        bool cleaned;
    };
    // A missing tool stops before the boxes are cleaned, its message adding ".exe" only for batch;
    // an empty bitrate stops after cleaning. Either way the list text is planned but no script or
    // outdir.
    const Row rows[] = {
        {"lossless, batch", LosslessTab{}, ScriptKind::Batch, false, "wavpack.exe not found!",
         false},
        {"hybrid, batch", HybridTab{}, ScriptKind::Batch, false, "wavpack.exe not found!", false},
        {"unpack, batch", UnpackTab{}, ScriptKind::Batch, false, "wvunpack.exe not found!", false},
        {"lossless, shell", LosslessTab{}, ScriptKind::Shell, false, "wavpack not found!", false},
        {"unpack, shell", UnpackTab{}, ScriptKind::Shell, false, "wvunpack not found!", false},
        {"empty bitrate", HybridTab{}, ScriptKind::Batch, true, "Please enter the bitrate.", true},
    };
    for (const auto& row : rows) {
        JobContext context = batchContext();
        context.scriptKind = row.kind;
        if (!row.toolFound)
            context.toolCommand.reset();
        const JobPlan plan = planJob(kTwoEntries, row.tab, context);
        EXPECT_EQ(plan.stopMessage, row.message) << row.name;
        EXPECT_EQ(plan.cleaned.has_value(), row.cleaned) << row.name;
        EXPECT_EQ(plan.listText, kTwoList) << row.name;
        EXPECT_EQ(plan.scriptText, "") << row.name;
        EXPECT_FALSE(plan.outdirText) << row.name;
    }
}

// Only a text the job passes on is refused, and only for a line break that cleaning leaves.
TEST(JobPlan, RefusesLineBreaksOnlyInTextsItPassesOn) {
    struct Row {
        const char* name;
        ActiveTab tab;
        std::optional<std::string> refusal;
    };
    // The output folder is checked before the extra options; unticked options and a verify-only
    // folder are not passed on, so not refused, and breaks at either end are removed by cleaning
    // first.
    const Row rows[] = {
        {"output folder", lossless([](LosslessTab& t) { t.common.outputFolder = "E:\\a\r\nb"; }),
         kOutputFolderLineBreak},
        {"hybrid output folder", hybrid([](HybridTab& t) { t.common.outputFolder = "a\nb"; }),
         kOutputFolderLineBreak},
        {"ticked extra options", unpack([](UnpackTab& t) {
             t.common.useExtraOptions = true;
             t.common.extraOptions = "-m\n-x";
         }),
         kExtraOptionsLineBreak},
        {"bitrate", hybrid([](HybridTab& t) { t.bitrate = "3\r20"; }), kBitrateLineBreak},
        {"output folder first", hybrid([](HybridTab& t) {
             t.common.outputFolder = "a\nb";
             t.common.useExtraOptions = true;
             t.common.extraOptions = "a\nb";
         }),
         kOutputFolderLineBreak},
        {"extra options not ticked",
         lossless([](LosslessTab& t) { t.common.extraOptions = "-x\n-y"; }), std::nullopt},
        {"output folder of verify only", unpack([](UnpackTab& t) {
             t.verifyOnly = true;
             t.common.outputFolder = "a\nb";
         }),
         std::nullopt},
        {"line breaks at the ends are cleaned off", lossless([](LosslessTab& t) {
             t.common.outputFolder = "\r\nE:\\Out\n";
             t.common.useExtraOptions = true;
             t.common.extraOptions = "\n-x\r";
         }),
         std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A refusal arrives whether or not the tool is found, so it precedes the tool check;
        // unlike a stop, it leaves even the list text empty.
        for (const bool toolFound : {true, false}) {
            JobContext context = batchContext();
            if (!toolFound)
                context.toolCommand.reset();
            const JobPlan plan = planJob(kTwoEntries, row.tab, context);
            EXPECT_EQ(plan.refusal, row.refusal);
            if (!row.refusal)
                continue;
            EXPECT_EQ(plan.listText, "") << "nothing to write";
            EXPECT_FALSE(plan.stopMessage);
            EXPECT_FALSE(plan.cleaned);
            EXPECT_FALSE(plan.outdirText);
            EXPECT_EQ(plan.scriptText, "");
        }
    }
}

TEST(JobPlan, BatchQuotesOnlyArgumentsTheInterpreterWouldSplitOrActOn) {
    struct Row {
        const char* temporaryFolder;
        const char* listArgument;
    };
    // Quotes are added only for a blank, &, |, <, >, ^ or parentheses; "%" is doubled in every
    // case because quotes don't protect it, so "%TEMP%" becomes "%%TEMP%%" and expands to nothing.
    const Row rows[] = {
        {"C:\\TEMP\\", "@C:\\TEMP\\filelist.tmp"},
        {"C:\\Documents and Settings\\Me\\Temp\\",
         "\"@C:\\Documents and Settings\\Me\\Temp\\filelist.tmp\""},
        {"C:\\Users\\R&D\\Temp\\", "\"@C:\\Users\\R&D\\Temp\\filelist.tmp\""},
        {"C:\\a|b<c>d^e\\", "\"@C:\\a|b<c>d^e\\filelist.tmp\""},
        {"C:\\Temp(old)\\", "\"@C:\\Temp(old)\\filelist.tmp\""},
        // A batch file's "%" stands for itself only doubled, quoted or not.
        {"C:\\100%\\", "@C:\\100%%\\filelist.tmp"},
        {"C:\\%TEMP% and %%\\", "\"@C:\\%%TEMP%% and %%%%\\filelist.tmp\""},
    };
    for (const auto& row : rows) {
        JobContext context = batchContext();
        context.temporaryFolder = row.temporaryFolder;
        EXPECT_EQ(jobLineOf(planJob(kTwoEntries, LosslessTab{}, context)),
                  std::string("wavpack ") + row.listArgument)
            << row.temporaryFolder;
    }

    JobContext context = batchContext();
    context.temporaryFolder = "C:\\Documents and Settings\\Me\\Temp\\";
    const JobPlan plan =
        planJob(kTwoEntries, lossless([](LosslessTab& t) { t.common.outputFolder = "E:\\My Out"; }),
                context);
    EXPECT_EQ(jobLineOf(plan), "wavpack \"@C:\\Documents and Settings\\Me\\Temp\\filelist.tmp\" "
                               "\"@C:\\Documents and Settings\\Me\\Temp\\outdir.tmp\"");
    // The outdir file holds the folder unquoted; only the argument that names the file is quoted.
    EXPECT_EQ(plan.outdirText, "E:\\My Out");
}

TEST(JobPlan, ShellScriptQuotesEveryPathAndKeepsSwitchesAsTyped) {
    JobContext context;
    context.programFolder = "/opt/my apps/Bob's Quendral";
    context.temporaryFolder = "/run/user/1000/it's temp/";
    context.scriptKind = ScriptKind::Shell;
    context.toolCommand = "./wavpack";
    context.pause = true; // the terminal waits instead
    const std::vector<ListEntry> entries = {{"/home/bob/Music/Bob's Band/", "01 - Intro.wav"}};
    const JobPlan plan = planJob(entries, lossless([](LosslessTab& t) {
                                     t.common.copyTimeStamp = true;
                                     t.common.useExtraOptions = true;
                                     t.common.extraOptions = "-x3 -w 'Artist=Me'";
                                     t.common.outputFolder = "/home/bob/Out Put";
                                 }),
                                 context);
    EXPECT_EQ(plan.scriptName, "go.sh");
    // The shell script has no drive line, single-quotes each path, passes the extra options as
    // typed so the shell splits them, puts "-o" before the outdir argument and writes no pause
    // although pause is set; the list still ends lines with CR LF.
    EXPECT_EQ(plan.scriptText, "#!/bin/sh\n"
                               "cd '/opt/my apps/Bob'\\''s Quendral'\n"
                               "./wavpack -t -x3 -w 'Artist=Me' '@/run/user/1000/it'\\''s "
                               "temp/filelist.tmp' -o '@/run/user/1000/it'\\''s temp/outdir.tmp'\n"
                               "echo\n");
    EXPECT_EQ(plan.listText, "/home/bob/Music/Bob's Band/01 - Intro.wav\r\n");
    EXPECT_EQ(plan.outdirText, "/home/bob/Out Put");
}

TEST(ShellQuote, ShellReadsBackExactlyTheText) {
    // Single quotes keep the shell from expanding anything inside them; each apostrophe becomes
    // '\'' (close, escaped apostrophe, reopen), so "it's" gives 'it'\''s'.
    EXPECT_EQ(shellQuote(""), "''");
    EXPECT_EQ(shellQuote("a b"), "'a b'");
    EXPECT_EQ(shellQuote("it's"), "'it'\\''s'");
    EXPECT_EQ(shellQuote("''"), "''\\'''\\'''");
    EXPECT_EQ(shellQuote("$HOME `x` \"q\" \\"), "'$HOME `x` \"q\" \\'");
}

// This system's job script.
const std::string kScript = platform::kScriptKind == ScriptKind::Batch ? "go.bat" : "go.sh";

// The message for a missing tool on this system.
std::string notFound(const std::string& tool) {
    // For example "wavpack.exe not found!" where the suffix is ".exe", and "wavpack not found!"
    // where it is empty.
    return tool + platform::kExecutableSuffix + " not found!";
}

// A run against real files: a temporary folder of its own, a program folder without tools, and
// the message box and console start recorded.
class JobRun : public testing::Test {
protected:
    // Declared before m_temp, so it exists when m_temp is built from it; the folder name holds a
    // blank and an apostrophe, which forces quoting in every script.
    ScratchFolder m_root;
    std::string m_temp = m_root.makeFolder("job's temp") + platform::kSeparator;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_started;
    std::vector<std::string> m_titles;
    // Returned by the recorded startScript, so a row can make the start fail.
    Status m_startAnswer = succeeded();
    ScratchFolder m_noTools;
    std::optional<ScopedEnvironment> m_toolsHidden;
    ScratchFolder m_standInTools;
    std::optional<ScopedEnvironment> m_standInsOnThePath;

    // Where this system's job finds the tools: Linux's shell script on the search path, which
    // holds the installed WavPack tools; Windows' batch file only beside the program.
    void provideTools(bool provided) {
        // Drops any earlier PATH override first, so at most one is held.
        m_toolsHidden.reset();
        if (platform::kScriptKind == ScriptKind::Shell) {
            if (!provided)
                m_toolsHidden.emplace("PATH", m_noTools.path());
            return;
        }
        // On the batch side the tools are files beside the program; writing "MZ" is enough for the
        // check, which looks for a file of that name.
        for (const char* tool : {"program/wavpack.exe", "program/wvunpack.exe"}) {
            if (provided)
                m_root.write(tool, "MZ");
            else
                std::filesystem::remove(pathOf(m_root / tool));
        }
    }

    // Puts stand-ins for both tools where this system's job finds them: Linux's shell script on
    // the search path, Windows' batch file beside the program. Gives their folder.
    std::string provideStandInTools(const StandInAnswer& answer) {
        const bool batch = platform::kScriptKind == ScriptKind::Batch;
        const ScratchFolder& folder = batch ? m_root : m_standInTools;
        const std::string prefix = batch ? "program/" : "";
        for (const char* tool : {"wavpack", "wvunpack"})
            writeStandIn(folder, prefix + tool + platform::kExecutableSuffix, answer);
        if (!batch)
            m_standInsOnThePath.emplace("PATH", m_standInTools.path());
        // Under the batch kind the returned folder ends in "program/".
        return folder / prefix;
    }

    // The whole job script of this system around its job line.
    std::string scriptAround(const std::string& jobLine) {
        const std::string program = m_root / "program";
        if (platform::kScriptKind == ScriptKind::Shell)
            return "#!/bin/sh\ncd " + shellQuote(program) + "\n" + jobLine + "\necho\n";
        // The drive line is the program path's first two characters, such as "C:"; no pause is
        // written, so the file ends in an empty line after the writer's own CR LF.
        return "@echo off\r\n" + program.substr(0, 2) + "\r\ncd \"" + program + "\"\r\n" + jobLine +
               "\r\necho.\r\n\r\n";
    }
    // The list file as the job line names it: the temporary folder holds a blank, which each
    // system's script quotes in its own way.
    std::string listArgument() const {
        const std::string argument = "@" + m_temp + "filelist.tmp";
        return platform::kScriptKind == ScriptKind::Shell ? shellQuote(argument)
                                                          : '"' + argument + '"';
    }

    JobEnvironment environment(ScriptKind kind = platform::kScriptKind) {
        JobEnvironment environment;
        // The message and start callbacks record into the fixture, so a test sees every message,
        // every script path started and every console title.
        environment.programFolder = m_root.makeFolder("program");
        environment.temporaryFolder = m_temp;
        environment.scriptKind = kind;
        environment.showMessage = [this](const std::string& text) { m_messages.push_back(text); };
        environment.startScript = [this](const std::string& path, const std::string& title) {
            m_started.push_back(path);
            m_titles.push_back(title);
            return m_startAnswer;
        };
        return environment;
    }
    void leaveOldFiles() {
        // Writing "old" into each job file lets a check that still reads "old" prove the run left
        // that file alone.
        for (const std::string& name :
             {std::string("filelist.tmp"), std::string("outdir.tmp"), kScript})
            m_root.write("job's temp/" + name, "old");
    }
    std::string temp(const std::string& name) const { return readFile(m_temp + name); }
};

const std::vector<ListEntry> kLocalEntries = {{"/music/", "a.wav"}, {"/music/live/", "b.wv"}};
// The list text ends in CR LF and the writer adds one more, so the file on disk ends in an empty
// line.
constexpr const char* kLocalList = "/music/a.wav\r\n/music/live/b.wv\r\n\r\n";

TEST_F(JobRun, WhatIsWrittenCleanedAndStartedWhenARunEnds) {
    struct Row {
        const char* name;
        std::vector<ListEntry> entries;
        ActiveTab tab;
        bool toolsFound;
        bool startWorks;
        std::vector<std::string> messages;
        bool listWritten, outdirWritten, scriptWritten;
        std::optional<CleanedBoxes> cleaned;
        bool started;
    };
    // Sets a padded output folder and padded extra options on whichever tab the variant holds, so
    // every row that cleans expects {"/out", "-x"}.
    const auto withBoxes = [](ActiveTab tab) {
        std::visit(
            [](auto& t) {
                if constexpr (std::is_same_v<std::decay_t<decltype(t)>, LosslessTab>)
                    t.common.outputFolder = " /out ", t.common.extraOptions = " -x ";
                else if constexpr (std::is_same_v<std::decay_t<decltype(t)>, HybridTab>)
                    t.common.outputFolder = " /out ", t.common.extraOptions = " -x ";
                else
                    t.common.outputFolder = " /out ", t.common.extraOptions = " -x ";
            },
            tab);
        return tab;
    };
    const CleanedBoxes cleaned{"/out", "-x"};
    // The rows fix the order: an empty list stops first; line breaks are refused before anything
    // is written, even with the tool missing; a missing tool stops after the list file but before
    // cleaning; an empty bitrate stops after cleaning; a failing start comes after all three files
    // are written.
    const Row rows[] = {
        {"empty list",
         {},
         withBoxes(LosslessTab{}),
         true,
         true,
         {"Nothing to do!"},
         false,
         false,
         false,
         std::nullopt,
         false},
        {"wavpack missing",
         kLocalEntries,
         withBoxes(LosslessTab{}),
         false,
         true,
         {notFound("wavpack")},
         true,
         false,
         false,
         std::nullopt,
         false},
        {"wavpack missing for hybrid",
         kLocalEntries,
         withBoxes(hybrid([](HybridTab&) {})),
         false,
         true,
         {notFound("wavpack")},
         true,
         false,
         false,
         std::nullopt,
         false},
        {"wvunpack missing",
         kLocalEntries,
         withBoxes(UnpackTab{}),
         false,
         true,
         {notFound("wvunpack")},
         true,
         false,
         false,
         std::nullopt,
         false},
        {"empty bitrate",
         kLocalEntries,
         withBoxes(HybridTab{}),
         true,
         true,
         {"Please enter the bitrate."},
         true,
         false,
         false,
         cleaned,
         false},
        {"line break in the output folder",
         kLocalEntries,
         unpack([](UnpackTab& t) { t.common.outputFolder = "/out\n-y"; }),
         true,
         true,
         {kOutputFolderLineBreak},
         false,
         false,
         false,
         std::nullopt,
         false},
        {"line break in the extra options",
         kLocalEntries,
         lossless([](LosslessTab& t) {
             t.common.useExtraOptions = true;
             t.common.extraOptions = "-x\rrm x";
         }),
         false,
         true,
         {kExtraOptionsLineBreak},
         false,
         false,
         false,
         std::nullopt,
         false},
        {"line break in the bitrate",
         kLocalEntries,
         hybrid([](HybridTab& t) { t.bitrate = "320\n"; }),
         true,
         true,
         {kBitrateLineBreak},
         false,
         false,
         false,
         std::nullopt,
         false},
        {"start fails",
         kLocalEntries,
         withBoxes(LosslessTab{}),
         true,
         false,
         {"The job could not be started: no terminal."},
         true,
         true,
         true,
         cleaned,
         false},
        {"success",
         kLocalEntries,
         withBoxes(LosslessTab{}),
         true,
         true,
         {},
         true,
         true,
         true,
         cleaned,
         true},
        {"success without output folder",
         kLocalEntries,
         unpack([](UnpackTab& t) {
             t.verifyOnly = true;
             t.common.outputFolder = "/out";
         }),
         true,
         true,
         {},
         true,
         false,
         true,
         CleanedBoxes{"/out", ""},
         true},
    };
    for (const auto& row : rows) {
        leaveOldFiles();
        m_messages.clear();
        m_started.clear();
        // The failure text reappears in the message "The job could not be started: no terminal."
        m_startAnswer = row.startWorks ? succeeded() : Status::failure("no terminal");
        provideTools(row.toolsFound);

        const JobOutcome outcome = runJob(row.entries, row.tab, environment());

        EXPECT_EQ(m_messages, row.messages) << row.name;
        EXPECT_EQ(temp("filelist.tmp"), row.listWritten ? kLocalList : "old") << row.name;
        EXPECT_EQ(temp("outdir.tmp"), row.outdirWritten ? "/out\r\n" : "old") << row.name;
        EXPECT_EQ(temp(kScript) != "old", row.scriptWritten) << row.name;
        EXPECT_EQ(outcome.cleaned, row.cleaned) << row.name;
        EXPECT_EQ(outcome.started, row.started) << row.name;
        // A written script is always handed to startScript, even when starting it fails.
        const std::vector<std::string> expectedStarts =
            row.scriptWritten ? std::vector<std::string>{m_temp + kScript}
                              : std::vector<std::string>{};
        EXPECT_EQ(m_started, expectedStarts) << row.name;
    }
}

// On both systems the job names the console; Windows' console start leaves the command
// interpreter its own title.
TEST_F(JobRun, TheConsoleIsTitledAfterTheProgramAndTheTool) {
    provideStandInTools(StandInAnswer{});
    runJob(kLocalEntries, LosslessTab{}, environment());
    // The hybrid tab's console is titled wavpack too, since both packing tabs run that tool.
    runJob(kLocalEntries, hybrid([](HybridTab&) {}), environment());
    runJob(kLocalEntries, UnpackTab{}, environment());
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(m_titles,
              (std::vector<std::string>{"Quendral \u2013 wavpack", "Quendral \u2013 wavpack",
                                        "Quendral \u2013 wvunpack"}));
}

TEST_F(JobRun, EmptyListWritesNoFileAtAll) {
    runJob({}, LosslessTab{}, environment());
    EXPECT_EQ(m_messages, std::vector<std::string>{"Nothing to do!"});
    // An empty list writes not even the list file.
    EXPECT_TRUE(std::filesystem::is_empty(m_temp));
}

#ifndef _WIN32
// Linux's shell script.
TEST_F(JobRun, ShellScriptIsExecutableWithLfLines) {
    const JobOutcome outcome =
        runJob(kLocalEntries, lossless([](LosslessTab& t) { t.common.outputFolder = "/out"; }),
               environment());
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(temp("go.sh"), "#!/bin/sh\ncd " + shellQuote(m_root / "program") + "\nwavpack " +
                                 shellQuote("@" + m_temp + "filelist.tmp") + " -o " +
                                 shellQuote("@" + m_temp + "outdir.tmp") + "\necho\n");
    struct stat info {};
    ASSERT_EQ(::stat((m_temp + "go.sh").c_str(), &info), 0);
    // 0700 lets the owner read, write and run the script and gives nobody else any access.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// With PATH holding no tools and wvunpack only in the program folder, the job line runs
// "./wvunpack", relative to the folder the cd line enters.
TEST_F(JobRun, ToolInTheProgramFolderIsRunFromThere) {
    ScratchFolder noTools;
    ScopedEnvironment path("PATH", noTools.path());
    JobEnvironment env = environment();
    m_root.writeProgram("program/wvunpack", "#!/bin/sh\n");
    ASSERT_TRUE(runJob(kLocalEntries, UnpackTab{}, env).started);
    EXPECT_NE(temp("go.sh").find("\n./wvunpack '@"), std::string::npos) << temp("go.sh");
}
#endif

TEST_F(JobRun, FailuresToWriteOrFindTheFolderAreNamed) {
    provideTools(true);
    JobEnvironment noFolder = environment();
    // An empty temporaryFolder with a reason makes runJob report that reason and clean nothing.
    noFolder.temporaryFolder.clear();
    noFolder.whyNoTemporaryFolder = "/tmp/quendral-0 is open to other users";
    EXPECT_FALSE(runJob(kLocalEntries, LosslessTab{}, noFolder).cleaned);

    JobEnvironment goneFolder = environment();
    goneFolder.temporaryFolder = m_root / "gone/";
    EXPECT_FALSE(runJob(kLocalEntries, LosslessTab{}, goneFolder).cleaned);

    // A directory where the script should go makes only the script's write fail: the list is
    // already written and the boxes cleaned, but nothing is started.
    std::filesystem::create_directory(pathOf(m_temp + kScript));
    const JobOutcome scriptBlocked = runJob(kLocalEntries, LosslessTab{}, environment());
    EXPECT_TRUE(scriptBlocked.cleaned);
    EXPECT_FALSE(scriptBlocked.started);
    EXPECT_EQ(temp("filelist.tmp"), kLocalList);

    ASSERT_EQ(m_messages.size(), 3u);
    EXPECT_EQ(m_messages[0], "No temporary folder for the job files: /tmp/quendral-0 is open to "
                             "other users.");
    // The system names the missing folder in its own words; Wine's differ from Windows' own.
    const std::string missingFolder =
        platform::kScriptKind == ScriptKind::Shell ? "No such file or directory." : "";
    EXPECT_EQ(m_messages[1].rfind("The job files could not be written: cannot write " +
                                      m_root / "gone/" + "filelist.tmp: " + missingFolder,
                                  0),
              0u)
        << m_messages[1];
    EXPECT_EQ(m_messages[2].rfind(
                  "The job files could not be written: cannot write " + m_temp + kScript + ": ", 0),
              0u)
        << m_messages[2];
    EXPECT_TRUE(m_started.empty());
}

// The batch kind on this system: "\" is an ordinary name character here, so the tool check for
// "<folder>\wavpack.exe" finds a file of exactly that name.
// Every Windows of the NT family closes the console when the batch file ends, so the tool's report
// would vanish with it; the 95 family keeps the console open by itself.
TEST_F(JobRun, BatchFileEndsInPauseOnEveryNtFamilyWindows) {
    struct Row {
        const char* system;
        std::uint32_t platformId, major, minor;
        int answer;
        bool pause;
    };
    const Row rows[] = {
        {"NT 4.0", 2, 4, 0, 1, true},
        {"NT 4.5", 2, 4, 5, 1, true},
        {"2000", 2, 5, 0, 1, true},
        {"XP", 2, 5, 1, 1, true},
        {"Server 2003", 2, 5, 2, 1, true},
        {"NT 3.51", 2, 3, 51, 1, true},
        {"Vista", 2, 6, 0, 1, true},
        {"10", 2, 10, 0, 1, true},
        {"95", 1, 4, 0, 1, false},
        {"98", 1, 4, 10, 1, false},
        {"failing query", 2, 5, 1, 0, false},
    };
    m_root.write("Codec\\wavpack.exe");
    // XDG_RUNTIME_DIR is pointed at the scratch root before systemEnvironment reads this system's
    // folders.
    ScopedEnvironment xdg("XDG_RUNTIME_DIR", m_root.path());
    for (const auto& row : rows) {
        JobEnvironment local = environment(ScriptKind::Batch);
        {
            // Within this block the version query answers as recorded: platform id 2 rows pause
            // and id 1 rows don't, and an answer of 0, the failing query, gives no pause either.
            const RecordedVersion version(row.platformId, row.major, row.minor, row.answer);
            const JobEnvironment env =
                systemEnvironment([this](const std::string& text) { m_messages.push_back(text); });
            // Only isNTFamily is taken from systemEnvironment; every other field of local stays
            // the fixture's.
            local.isNTFamily = env.isNTFamily;
        }
        local.programFolder = m_root / "Codec";

        ASSERT_TRUE(runJob(kTwoEntries,
                           lossless([](LosslessTab& t) { t.common.outputFolder = "E:\\Out"; }),
                           local)
                        .started)
            << row.system;

        const std::string folder = m_root / "Codec";
        // Both list arguments are quoted because m_temp holds a blank; pause is the last line only
        // for the NT family.
        EXPECT_EQ(temp("go.bat"), "@echo off\r\n" + folder.substr(0, 2) + "\r\ncd \"" + folder +
                                      "\"\r\nwavpack \"@" + m_temp + "filelist.tmp\" \"@" + m_temp +
                                      "outdir.tmp\"\r\necho.\r\n" +
                                      (row.pause ? "pause\r\n" : "\r\n"))
            << row.system;
        EXPECT_EQ(temp("filelist.tmp"), std::string(kTwoList) + "\r\n");
        EXPECT_EQ(temp("outdir.tmp"), "E:\\Out\r\n");
    }
    // No row, the failing query included, made systemEnvironment report anything through its
    // callback.
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(JobRun, BatchToolCheckLooksForTheExeBesideTheProgram) {
    JobEnvironment env = environment(ScriptKind::Batch);
    env.programFolder = m_root / "Codec";
    runJob(kTwoEntries, UnpackTab{}, env);
    // No wvunpack.exe exists beside Codec here, so the batch check names it as missing.
    EXPECT_EQ(m_messages, std::vector<std::string>{"wvunpack.exe not found!"});
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so text containing from is not replaced again:
    // replacing "a" with "aa" in "a" gives "aa", not an endless loop.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The older tools are asked as well, and whatever they answer, the job is the design's, byte for
// byte. A tool of WavPack 5 gives the same jobs but the one that asks for a self-extracting
// executable, which is refused before any file is written.
TEST_F(JobRun, WorkedExamplesRunAgainstToolsOfEachGeneration) {
    struct Tool {
        const char* name;
        StandInAnswer answer; // NAME stands for the tool's own name
        bool wavPack5;
    };
    // The first tool rejects "--version" with exit status 1 and the second says nothing; both,
    // like one reporting 4.80.0, must plan exactly the design's jobs.
    const Tool tools[] = {
        {"knows no --version",
         StandInAnswer{.output = {" NAME  Hybrid Lossless Audio Compressor  Win32 Version 4.31"},
                       .errorOutput = {"illegal option: - !"},
                       .exitStatus = 1},
         false},
        {"says nothing", StandInAnswer{}, false},
        {"tells an older version", StandInAnswer{.output = {"NAME 4.80.0"}}, false},
        {"WavPack 5", StandInAnswer{.output = {"NAME 5.6.0", "libwavpack 5.6.0"}}, true},
    };
    const std::string folder = m_root / "Codec";
    // "TEMP" holds no blank, so the worked job lines, with only "C:\TEMP\" replaced, still need no
    // quotes.
    const std::string temporary = m_root.makeFolder("TEMP") + platform::kSeparator;
    for (const auto& tool : tools) {
        for (const char* name : {"wavpack", "wvunpack"}) {
            StandInAnswer answer = tool.answer;
            for (std::string& line : answer.output)
                line = replaceAll(line, "NAME", name);
            writeStandIn(m_root, std::string("Codec\\") + name + ".exe", answer);
        }
        for (const auto& example : workedExamples()) {
            const std::string label = std::string(tool.name) + ", " + example.name;
            for (const char* file : {"filelist.tmp", "outdir.tmp", "go.bat"})
                writeFile(temporary + file, "old");
            m_messages.clear();
            JobEnvironment env = environment(ScriptKind::Batch);
            env.programFolder = folder;
            env.temporaryFolder = temporary;
            // The worked examples that pause are the NT family ones, so their pause value doubles
            // as the family.
            env.isNTFamily = example.pause;

            const JobOutcome outcome = runJob(kTwoEntries, example.tab, env);

            const std::string toolFile =
                folder + "\\" + (example.tab.index() == 2 ? "wvunpack" : "wavpack") + ".exe";
            // Each run asks the tool for "--version" once; removing the args file lets the next
            // run's check start from nothing.
            EXPECT_EQ(readFile(toolFile + ".args"), "--version\n") << label;
            std::filesystem::remove(toolFile + ".args");
            // Only example B is a lossless tab with self-extracting ticked, the one job a
            // generation 5 tool refuses.
            const bool selfExtracting = std::get_if<LosslessTab>(&example.tab) &&
                                        std::get<LosslessTab>(example.tab).selfExtracting;
            if (tool.wavPack5 && selfExtracting) {
                EXPECT_EQ(m_messages,
                          std::vector<std::string>{"wavpack 5.6.0 cannot create self-extracting "
                                                   "executables. Untick \"Create self-extracting "
                                                   "executable\" to go on."})
                    << label;
                EXPECT_FALSE(outcome.started) << label;
                // Refused before any write, so all three files still read "old".
                for (const char* file : {"filelist.tmp", "outdir.tmp", "go.bat"})
                    EXPECT_EQ(readFile(temporary + file), "old") << label << " " << file;
                continue;
            }
            EXPECT_TRUE(m_messages.empty()) << label;
            EXPECT_TRUE(outcome.started) << label;
            EXPECT_EQ(readFile(temporary + "go.bat"),
                      "@echo off\r\n" + folder.substr(0, 2) + "\r\ncd \"" + folder + "\"\r\n" +
                          replaceAll(example.jobLine, "C:\\TEMP\\", temporary) + "\r\necho.\r\n" +
                          (example.pause ? "pause" : "") + "\r\n")
                << label;
            EXPECT_EQ(readFile(temporary + "filelist.tmp"), std::string(kTwoList) + "\r\n")
                << label;
            // Rows that write no outdir leave the old file in place.
            EXPECT_EQ(readFile(temporary + "outdir.tmp"),
                      example.outdir ? *example.outdir + "\r\n" : "old")
                << label;
        }
    }
}

TEST_F(JobRun, WavPack5WhereTheJobFindsItReadsRawAudioWithRawPcm) {
    const std::string tools = provideStandInTools(StandInAnswer{.output = {"wavpack 5.6.0"}});
    struct Row {
        const char* channels;
        const char* switchText;
    };
    // Mono spells out the format; stereo passes the bare switch and leaves the tool's default.
    for (const Row& row : {Row{"mono", "--raw-pcm=44100,16,1"}, Row{"stereo", "--raw-pcm"}}) {
        LosslessTab tab;
        tab.rawMode = true;
        tab.rawFormat = row.channels;
        ASSERT_TRUE(runJob(kLocalEntries, tab, environment()).started) << row.channels;
        EXPECT_EQ(temp(kScript),
                  scriptAround("wavpack " + std::string(row.switchText) + " " + listArgument()))
            << row.channels;
    }
    // Two runs ask twice, so the version is queried on every run rather than kept from the first.
    EXPECT_EQ(readFile(tools + "wavpack" + platform::kExecutableSuffix + ".args"),
              "--version\n--version\n");
    EXPECT_TRUE(m_messages.empty());
}

TEST(SystemEnvironment, UsesThisSystemsFoldersAndScriptKind) {
    ScratchFolder runtime;
    // Linux's private folder in the runtime folder; Windows' temporary folder as TMP names it.
    ScopedEnvironment xdg("XDG_RUNTIME_DIR", runtime.path());
    ScopedEnvironment tmp("TMP", runtime.path());
    const JobEnvironment env = systemEnvironment([](const std::string&) {});
    const bool windows = platform::kSeparator == '\\';
    // Windows takes TMP plus a backslash; elsewhere a folder under XDG_RUNTIME_DIR ending in a
    // slash.
    EXPECT_EQ(env.temporaryFolder, windows ? runtime.path() + "\\" : runtime / "quendral/");
    EXPECT_EQ(env.programFolder, platform::programFolder());
    EXPECT_EQ(env.scriptKind, windows ? ScriptKind::Batch : ScriptKind::Shell);
    // Wine reports Windows 10, of the NT family; Linux answers no version query.
    EXPECT_EQ(env.isNTFamily, windows);
    EXPECT_TRUE(env.startScript);
}

} // namespace
