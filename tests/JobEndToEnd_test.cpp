// Real jobs: short .wav files made here, the written job script run as this system runs it (go.sh
// by /bin/sh; go.bat by the command interpreter, through the console start), and the real WavPack
// tools.
#include "JobBuilder.h"

#include "RealJobs.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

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

class JobEndToEnd : public testing::Test {
protected:
    ScratchFolder m_root;
    std::string m_music = m_root.makeFolder("Music/Bob's Album") + kSeparator;
    // The command interpreter's command characters in the path of the job files.
    std::string m_temp = m_root.makeFolder("R&D") + kSeparator;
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

    // The program folder: on Windows the batch file finds the tools only beside the program, on
    // Linux they come from the search path.
    std::string programFolder() const {
        const std::string folder = m_root.makeFolder("the program");
        if (platform::kScriptKind == platform::ScriptKind::Batch) {
            for (const char* tool : {"wavpack", "wvunpack"})
                fs::copy_file(pathOf(wavpackTool(tool)),
                              pathOf(folder) / (tool + std::string(".exe")),
                              fs::copy_options::overwrite_existing);
        }
        return folder;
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
        environment.programFolder = programFolder();
        environment.temporaryFolder = m_temp;
        environment.scriptKind = platform::kScriptKind;
        environment.showMessage = [this](const std::string& text) { m_messages.push_back(text); };
        environment.startScript = [this](const std::string& script) {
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
        pack.txtPath = packed;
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
    high.optNormal = false;
    high.optHigh = true;
    high.chkTime = true;
    high.txtPath = " " + out + " ";
    run(sources(), high);
    EXPECT_EQ(namesIn(out), packedNames({".wv"}));
    expectVerified(out + kSeparator);
}

TEST_F(JobEndToEnd, HybridWritesCorrectionFilesOnlyWhenAsked) {
    const std::string withCorrection = m_root.makeFolder("hybrid c");
    HybridTab tab;
    tab.txtBitrate = "256";
    tab.chkCorrection = true;
    tab.txtPathLossy = withCorrection;
    run(sources(), tab);
    EXPECT_EQ(namesIn(withCorrection), packedNames({".wv", ".wvc"}));
    expectVerified(withCorrection + kSeparator);

    const std::string lossy = m_root.makeFolder("hybrid");
    tab.chkCorrection = false;
    tab.txtPathLossy = lossy;
    run(sources(), tab);
    EXPECT_EQ(namesIn(lossy), packedNames({".wv"}));
    expectVerified(lossy + kSeparator);
}

TEST_F(JobEndToEnd, UnpackRestoresTheSourcesExactly) {
    const std::string packed = packSources();

    const std::string restored = m_root.makeFolder("restored");
    UnpackTab unpackTab;
    unpackTab.chkTimeUnpack = true;
    unpackTab.txtPathUnpack = restored;
    run(entriesWithExtension(packed + kSeparator, ".wv"), unpackTab);
    for (const auto& name : m_names)
        EXPECT_EQ(readFile(restored + kSeparator + name), readFile(m_music + name)) << name;
}

TEST_F(JobEndToEnd, VerifyOnlyWritesNoAudio) {
    const std::string packed = packSources();

    const std::string unused = m_root.makeFolder("unused");
    UnpackTab verify;
    verify.chkVerify = true;
    verify.chkDelUnpack = true;
    verify.txtPathUnpack = unused;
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

} // namespace
