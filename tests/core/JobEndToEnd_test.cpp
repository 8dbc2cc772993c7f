// Real jobs: short .wav files made here, the written job script run as this system runs it (go.sh
// by /bin/sh; go.bat by the command interpreter, through the console start), and the real WavPack
// tools.
#include "JobBuilder.h"

#include "RealJobs.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string_view>

namespace {

using namespace JobBuilder;
namespace fs = std::filesystem;

const std::string kSeparator(1, platform::kSeparator);

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(pathOf(folder)))
        names.push_back(textOf(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// A folder for the program: on Windows the batch file finds the tools only beside the program, so
// they are copied there; on Linux the job takes them from the search path.
std::string programFolderIn(const ScratchFolder& root, const std::string& name) {
    const std::string folder = root.makeFolder(name);
    if (platform::kScriptKind == platform::ScriptKind::Batch) {
        for (const char* tool : {"wavpack", "wvunpack"})
            fs::copy_file(pathOf(wavpackTool(tool)), pathOf(folder) / (tool + std::string(".exe")),
                          fs::copy_options::overwrite_existing);
    }
    return folder;
}

class JobEndToEnd : public testing::Test {
protected:
    ScratchFolder m_root;
    std::string m_music = m_root.makeFolder("Music/Bob's Album") + kSeparator;
    // The command interpreter's command characters, and the batch file's "%", in the path of the
    // job files.
    std::string m_temp = m_root.makeFolder("R&D 100%") + kSeparator;
    std::string m_log = m_root / "job.log";
    std::vector<std::string> m_messages;
    // Letters beyond ASCII in the system's code page: UTF-8 on Linux, the ANSI code page on
    // Windows.
    const std::string m_special = textOf(fs::path(u8"Grüße – Çà"));
    const std::vector<std::string> m_names = {"first track.wav", m_special + ".wav", "plain.wav"};

    void SetUp() override {
        for (std::size_t i = 0; i < m_names.size(); ++i)
            m_root.write("Music/Bob's Album/" + m_names[i], waveFile(static_cast<int>(i)));
    }

    // The packed names, sorted as the file names compare.
    std::vector<std::string> packedNames(std::initializer_list<const char*> extensions) const {
        std::vector<std::string> names;
        for (const auto& name : m_names)
            for (const char* extension : extensions)
                names.push_back(textOf(pathOf(name).replace_extension(extension)));
        std::sort(names.begin(), names.end());
        return names;
    }

    // Builds the job and runs its script to the end, as the console would.
    void run(const std::vector<ListEntry>& entries, const ActiveTab& tab) {
        JobEnvironment environment;
        environment.programFolder = programFolderIn(m_root, "the 100% program");
        environment.temporaryFolder = m_temp;
        environment.scriptKind = platform::kScriptKind;
        environment.showMessage = [this](const std::string& text) { m_messages.push_back(text); };
        environment.startScript = [this](const std::string& script, const std::string&) {
            return runScript(script, m_log);
        };
        ASSERT_TRUE(runJob(entries, tab, environment).started) << readFile(m_log);
        EXPECT_TRUE(m_messages.empty());
    }

    std::vector<ListEntry> entriesWithExtension(const std::string& folder, const std::string& ext) {
        std::vector<ListEntry> entries;
        for (const auto& name : m_names)
            entries.push_back({folder, textOf(pathOf(name).replace_extension(ext))});
        return entries;
    }
    std::vector<ListEntry> sources() { return entriesWithExtension(m_music, ".wav"); }

    // Packs the sources losslessly into the folder "packed"; gives that folder.
    std::string packSources() {
        const std::string packed = m_root.makeFolder("packed");
        LosslessTab pack;
        pack.common.outputFolder = packed;
        run(sources(), pack);
        return packed;
    }

    void expectVerified(const std::string& folder) {
        for (const auto& entry : entriesWithExtension(folder, ".wv"))
            EXPECT_EQ(verifyPacked(entry.Tag + entry.Text, m_log), 0) << entry.Text << "\n"
                                                                      << readFile(m_log);
    }
};

TEST_F(JobEndToEnd, LosslessBesideTheSourcesAndIntoAnOutputFolder) {
    run(sources(), LosslessTab{});
    expectVerified(m_music);

    m_temp = m_root.makeFolder("it's temp") + kSeparator;
    const std::string out = m_root.makeFolder("Out Put");
    LosslessTab high;
    high.high = true;
    high.common.copyTimeStamp = true;
    high.common.outputFolder = " " + out + " ";
    run(sources(), high);
    EXPECT_EQ(namesIn(out), packedNames({".wv"}));
    expectVerified(out + kSeparator);
}

TEST_F(JobEndToEnd, HybridWritesCorrectionFilesOnlyWhenAsked) {
    const std::string withCorrection = m_root.makeFolder("hybrid c");
    HybridTab tab;
    tab.bitrate = "256";
    tab.correctionFile = true;
    tab.common.outputFolder = withCorrection;
    run(sources(), tab);
    EXPECT_EQ(namesIn(withCorrection), packedNames({".wv", ".wvc"}));
    expectVerified(withCorrection + kSeparator);

    const std::string lossy = m_root.makeFolder("hybrid");
    tab.correctionFile = false;
    tab.common.outputFolder = lossy;
    run(sources(), tab);
    EXPECT_EQ(namesIn(lossy), packedNames({".wv"}));
    expectVerified(lossy + kSeparator);
}

TEST_F(JobEndToEnd, UnpackRestoresTheSourcesExactly) {
    const std::string packed = packSources();

    const std::string restored = m_root.makeFolder("restored");
    UnpackTab unpackTab;
    unpackTab.common.copyTimeStamp = true;
    unpackTab.common.outputFolder = restored;
    run(entriesWithExtension(packed + kSeparator, ".wv"), unpackTab);
    for (const auto& name : m_names)
        EXPECT_EQ(readFile(restored + kSeparator + name), readFile(m_music + name)) << name;
}

TEST_F(JobEndToEnd, VerifyOnlyWritesNoAudio) {
    const std::string packed = packSources();

    const std::string unused = m_root.makeFolder("unused");
    UnpackTab verify;
    verify.verifyOnly = true;
    verify.common.deleteSource = true;
    verify.common.outputFolder = unused;
    const std::vector<ListEntry> packedEntries = entriesWithExtension(packed + kSeparator, ".wv");
    run(packedEntries, verify);
    EXPECT_TRUE(namesIn(unused).empty());
    EXPECT_EQ(namesIn(packed), packedNames({".wv"}));
    // The tool's report is read where the script's output can be caught: the console window of
    // the command interpreter keeps it to itself.
    if (platform::kScriptKind == platform::ScriptKind::Batch)
        return;
    const std::string log = readFile(m_log);
    for (const auto& entry : packedEntries)
        EXPECT_NE(log.find("verified " + entry.Text), std::string::npos) << log;
}

// Every setting the window can produce, on each page, against the tools the jobs run: on Linux
// those installed on the search path, on Windows the Windows builds beside the program.
//
// A page's state is every combination of its controls: each mode with a switch of its own, or
// "Normal", which has none, as has a settings file that leaves no mode selected; every check box
// ticked or not (a grayed box counts as not ticked; those that "Verify only" disables keep their
// ticks), each text of the raw list, and the output folder empty or set. The extra-options box is
// the user's own command line and the bitrate goes to the tool as typed, so they hold one value
// each (unticked, "320"): they are the user's switches, not ours. States that give the same job
// line are one job; each distinct job runs once, on its own files: 192 lossless, 64 hybrid and 17
// unpack jobs, and the one refusal of a self-extracting executable on each packing page.

constexpr const char* kOutputMark = "<output folder>";

// How the tools refuse a switch they do not know.
// Whether the tool's output says it refused an option, in any letter case.
bool refusesAnOption(std::string log) {
    std::transform(log.begin(), log.end(), log.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* refusal : {"illegal option", "unknown option", "invalid option"})
        if (log.find(refusal) != std::string::npos)
            return true;
    return false;
}

std::vector<ActiveTab> everyLosslessState() {
    std::vector<ActiveTab> states;
    for (int mode = 0; mode < 4; ++mode)
        for (unsigned bits = 0; bits < 128; ++bits) {
            LosslessTab tab;
            tab.veryFast = mode == 0;
            tab.fast = mode == 1;
            tab.high = mode == 2;
            tab.common.deleteSource = (bits & 1) != 0;
            tab.selfExtracting = (bits & 2) != 0;
            tab.common.copyTimeStamp = (bits & 4) != 0;
            tab.common.yesToOverwrite = (bits & 8) != 0;
            tab.rawMode = (bits & 16) != 0;
            tab.rawFormat = (bits & 32) != 0 ? "mono" : "stereo";
            tab.common.outputFolder = (bits & 64) != 0 ? kOutputMark : "";
            states.push_back(tab);
        }
    return states;
}

std::vector<ActiveTab> everyHybridState() {
    std::vector<ActiveTab> states;
    for (unsigned bits = 0; bits < 128; ++bits) {
        HybridTab tab;
        tab.bitrate = "320";
        tab.highQuality = (bits & 1) != 0;
        tab.correctionFile = (bits & 2) != 0;
        tab.selfExtracting = (bits & 4) != 0;
        tab.common.deleteSource = (bits & 8) != 0;
        tab.common.copyTimeStamp = (bits & 16) != 0;
        tab.common.yesToOverwrite = (bits & 32) != 0;
        tab.common.outputFolder = (bits & 64) != 0 ? kOutputMark : "";
        states.push_back(tab);
    }
    return states;
}

std::vector<ActiveTab> everyUnpackState() {
    std::vector<ActiveTab> states;
    for (unsigned bits = 0; bits < 32; ++bits) {
        UnpackTab tab;
        tab.verifyOnly = (bits & 1) != 0;
        tab.common.deleteSource = (bits & 2) != 0;
        tab.common.copyTimeStamp = (bits & 4) != 0;
        tab.common.yesToOverwrite = (bits & 8) != 0;
        tab.common.outputFolder = (bits & 16) != 0 ? kOutputMark : "";
        states.push_back(tab);
    }
    return states;
}

std::string& outputBoxOf(ActiveTab& tab) {
    return std::visit(
        [](auto& t) -> std::string& {
            if constexpr (std::is_same_v<std::decay_t<decltype(t)>, LosslessTab>)
                return t.common.outputFolder;
            else if constexpr (std::is_same_v<std::decay_t<decltype(t)>, HybridTab>)
                return t.common.outputFolder;
            else
                return t.common.outputFolder;
        },
        tab);
}

const std::string& installedTool(const std::string& name) {
    static std::map<std::string, std::string> paths;
    if (!paths.count(name))
        paths[name] = platform::kScriptKind == platform::ScriptKind::Batch
                          ? wavpackTool(name)
                          : platform::findTool(name, "/nonexistent").value_or("");
    return paths[name];
}

// Windows programs end their lines in CR LF.
const std::string kLineEnd = platform::kScriptKind == platform::ScriptKind::Batch ? "\r\n" : "\n";

const WavPackVersion::ToolVersion& installedVersion(const ActiveTab& tab) {
    static std::map<std::string, WavPackVersion::ToolVersion> versions;
    const std::string name = tab.index() == 2 ? "wvunpack" : "wavpack";
    if (!versions.count(name))
        versions[name] = WavPackVersion::ask(installedTool(name), name);
    return versions[name];
}

// What the tool is told for the state in this system's script: its job line, or the refusal.
std::string jobFor(const ActiveTab& tab) {
    const bool batch = platform::kScriptKind == platform::ScriptKind::Batch;
    JobContext context;
    context.programFolder = batch ? "C:\\program" : "/program";
    context.temporaryFolder = batch ? "C:\\temp\\" : "/temp/";
    context.scriptKind = platform::kScriptKind;
    context.toolCommand = tab.index() == 2 ? "wvunpack" : "wavpack";
    context.toolVersion = installedVersion(tab);
    const JobPlan plan =
        planJob(std::vector<ListEntry>{{batch ? "C:\\music\\" : "/music/", "a.wav"}}, tab, context);
    if (plan.refusal)
        return *plan.refusal;
    const std::string& script = plan.scriptText;
    const std::size_t lineStart = script.find("\n" + *context.toolCommand + " ") + 1;
    std::string line = script.substr(lineStart, script.find('\n', lineStart) - lineStart);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// One state for each distinct job of the page, keyed by that job.
std::map<std::string, ActiveTab> distinctJobs(const std::vector<ActiveTab>& states) {
    std::map<std::string, ActiveTab> jobs;
    for (const auto& state : states)
        jobs.emplace(jobFor(state), state);
    return jobs;
}

bool asksForSelfExtracting(const ActiveTab& tab) {
    const auto* lossless = std::get_if<LosslessTab>(&tab);
    const auto* hybrid = std::get_if<HybridTab>(&tab);
    return (lossless && lossless->selfExtracting) || (hybrid && hybrid->selfExtracting);
}

// What a packing state must leave behind.
struct PackResult {
    bool sourceDeleted;
    bool timeCopied;
    bool correctionFile;
    int channels;
};
PackResult expectedPacking(const ActiveTab& tab) {
    if (const auto* lossless = std::get_if<LosslessTab>(&tab))
        return {lossless->common.deleteSource, lossless->common.copyTimeStamp, false,
                lossless->rawMode && lossless->rawFormat == "mono" ? 1 : 2};
    const auto& hybrid = std::get<HybridTab>(tab);
    return {hybrid.common.deleteSource, hybrid.common.copyTimeStamp, hybrid.correctionFile, 2};
}

std::string channelsOf(const std::string& packed) {
    const auto reply = platform::runForOutput({installedTool("wvunpack"), "-f4", packed},
                                              std::chrono::seconds(10));
    return reply ? reply.value() : reply.reason();
}

class EveryWindowSetting : public testing::Test {
protected:
    ScratchFolder m_root;
    std::string m_program = programFolderIn(m_root, "program");
    // A time stamp in whole seconds, long past, so that a copied one is told from a new one.
    fs::file_time_type m_oldTime = std::chrono::time_point_cast<std::chrono::seconds>(
        fs::file_time_type::clock::now() - std::chrono::hours(24 * 3000));
    int m_runs = 0;

    // False also when the file is missing, so one missing result does not end the whole test.
    bool hasOldTime(const std::string& path) const {
        std::error_code error;
        return fs::last_write_time(path, error) == m_oldTime && !error;
    }

    struct Run {
        std::string source; // the folder of the input file, ending in the separator
        std::string output; // where the results go, ending in the separator
        std::string log;
    };

    // Runs the job of the state on one fresh input file, as the console would.
    Run run(ActiveTab tab, const std::string& inputName, const std::string& inputBytes) {
        const std::string folder = "run " + std::to_string(++m_runs);
        const std::string source = m_root.makeFolder(folder + "/source") + kSeparator;
        Run result{source, source, m_root / (folder + "/job.log")};
        writeFile(result.source + inputName, inputBytes);
        fs::last_write_time(result.source + inputName, m_oldTime);
        if (std::string& box = outputBoxOf(tab); !box.empty()) {
            box = m_root.makeFolder(folder + "/output");
            result.output = box + kSeparator;
        }
        JobEnvironment environment;
        environment.programFolder = m_program;
        environment.temporaryFolder = m_root.makeFolder(folder + "/temp") + kSeparator;
        environment.scriptKind = platform::kScriptKind;
        std::vector<std::string> messages;
        environment.showMessage = [&messages](const std::string& text) {
            messages.push_back(text);
        };
        environment.startScript = [&result](const std::string& script, const std::string&) {
            return runScriptLogged(script, result.log);
        };
        EXPECT_TRUE(
            runJob(std::vector<ListEntry>{{result.source, inputName}}, tab, environment).started);
        EXPECT_EQ(messages, std::vector<std::string>{});
        const std::string log = readFile(result.log);
        EXPECT_FALSE(refusesAnOption(log)) << log;
        return result;
    }

    void expectPacked(const std::string& job, const ActiveTab& tab) {
        const PackResult expected = expectedPacking(tab);
        const Run done = run(tab, "track.wav", waveFile(m_runs));
        const std::string packed = done.output + "track.wv";
        SCOPED_TRACE(job + "\n" + readFile(done.log));
        EXPECT_EQ(verifyPacked(packed, done.log), 0);
        EXPECT_EQ(channelsOf(packed), std::to_string(expected.channels) + kLineEnd);
        EXPECT_EQ(fs::exists(done.output + "track.wvc"), expected.correctionFile);
        EXPECT_EQ(fs::exists(done.source + "track.wav"), !expected.sourceDeleted);
        EXPECT_EQ(hasOldTime(packed), expected.timeCopied);
    }

    void expectUnpacked(const std::string& job, const UnpackTab& tab, const std::string& packed) {
        const Run done = run(tab, "track.wv", packed);
        SCOPED_TRACE(job + "\n" + readFile(done.log));
        const std::string restored = done.output + "track.wav";
        if (tab.verifyOnly) {
            EXPECT_NE(readFile(done.log).find("verified track.wv"), std::string::npos);
            EXPECT_FALSE(fs::exists(restored));
            EXPECT_TRUE(fs::exists(done.source + "track.wv"));
            return;
        }
        EXPECT_EQ(readFile(restored), waveFile(0));
        EXPECT_EQ(fs::exists(done.source + "track.wv"), !tab.common.deleteSource);
        EXPECT_EQ(hasOldTime(restored), tab.common.copyTimeStamp);
    }

    // A self-extracting executable is refused: nothing is written, nothing is started.
    void expectRefused(const std::string& job, const ActiveTab& tab) {
        SCOPED_TRACE(job);
        const std::string temporary = m_root.makeFolder("refused temp") + kSeparator;
        JobEnvironment environment;
        environment.programFolder = m_program;
        environment.temporaryFolder = temporary;
        environment.scriptKind = platform::kScriptKind;
        std::vector<std::string> messages;
        environment.showMessage = [&messages](const std::string& text) {
            messages.push_back(text);
        };
        bool started = false;
        environment.startScript = [&started](const std::string&, const std::string&) {
            started = true;
            return succeeded();
        };
        runJob(std::vector<ListEntry>{{m_root.path() + kSeparator, "track.wav"}}, tab, environment);
        EXPECT_EQ(messages, std::vector<std::string>{job});
        EXPECT_FALSE(started);
        EXPECT_TRUE(fs::is_empty(temporary));
    }
};

bool refusedByTheInstalledTool(const ActiveTab& state) {
    return asksForSelfExtracting(state) &&
           WavPackVersion::speaksModernCommandLine(installedVersion(state));
}

TEST_F(EveryWindowSetting, PacksOnEveryLosslessAndHybridJobAndVerifies) {
    struct Page {
        std::vector<ActiveTab> states;
        std::size_t distinctJobs; // the refusal included
    };
    for (const Page& page :
         {Page{everyLosslessState(), 192 + 1}, Page{everyHybridState(), 64 + 1}}) {
        for (const auto& state : page.states)
            EXPECT_EQ(jobFor(state).find("cannot create self-extracting executables") !=
                          std::string::npos,
                      refusedByTheInstalledTool(state));
        const auto jobs = distinctJobs(page.states);
        EXPECT_EQ(jobs.size(), page.distinctJobs);
        for (const auto& [job, state] : jobs) {
            if (refusedByTheInstalledTool(state))
                expectRefused(job, state);
            else
                expectPacked(job, state);
        }
    }
}

TEST_F(EveryWindowSetting, UnpacksOrVerifiesOnEveryUnpackJob) {
    const std::string packed = m_root.write("packed/track.wav", waveFile(0));
    ASSERT_EQ(runAndWait({installedTool("wavpack"), "-q", packed}, m_root / "pack.log"), 0)
        << readFile(m_root / "pack.log");
    const std::string packedBytes = readFile(m_root / "packed/track.wv");
    const auto jobs = distinctJobs(everyUnpackState());
    EXPECT_EQ(jobs.size(), 16u + 1u) << "each of the four boxes but verify, or verify alone";
    for (const auto& [job, state] : jobs)
        expectUnpacked(job, std::get<UnpackTab>(state), packedBytes);
}

// The tool's own help lists every option it takes. A group of short switches is read letter by
// letter ("-ff" is "-f" twice), and a letter that takes a number is listed with it ("-bn").
// Whether an indented line of the help begins with the text, followed by the line's end or by one
// of the characters in `then`.
bool helpLineBeginsWith(const std::string& help, const std::string& text, std::string_view then) {
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t indent = line.find_first_not_of(" \t");
        if (indent == 0 || indent == std::string::npos || line.compare(indent, text.size(), text))
            continue;
        const std::size_t after = indent + text.size();
        if (after == line.size() || then.find(line[after]) != std::string_view::npos)
            return true;
    }
    return false;
}

bool listedInHelp(const std::string& help, const std::string& option) {
    if (option.rfind("--", 0) == 0)
        return helpLineBeginsWith(help, option.substr(0, option.find('=')), " \t=");
    const std::size_t letters = option.find_first_of("0123456789");
    for (const char letter : option.substr(1, letters == std::string::npos ? letters : letters - 1))
        if (!helpLineBeginsWith(help, std::string("-") + letter, " \tn["))
            return false;
    return true;
}

TEST(WavPackHelp, ListsEverySwitchTheWindowCanWrite) {
    for (const auto& states : {everyLosslessState(), everyHybridState(), everyUnpackState()}) {
        const std::string tool =
            installedTool(states.front().index() == 2 ? "wvunpack" : "wavpack");
        const auto help = platform::runForOutput({tool, "--help"}, std::chrono::seconds(10));
        ASSERT_TRUE(help) << help.reason();
        std::map<std::string, std::string> switches; // each switch and a job that writes it
        for (const auto& [job, state] : distinctJobs(states)) {
            std::istringstream words(job);
            std::string word;
            words >> word; // the tool
            while (words >> word)
                if (word.front() == '-')
                    switches.emplace(word, job);
        }
        EXPECT_GT(switches.size(), 3u) << tool;
        for (const auto& [option, job] : switches)
            EXPECT_TRUE(listedInHelp(help.value(), option)) << option << " in " << job;
    }
}

} // namespace
