// Real jobs: short .wav files made here, the written go.sh run by /bin/sh, and the real WavPack
// tools.
#include "JobBuilder.h"

#include "RealJobs.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace JobBuilder;
namespace fs = std::filesystem;

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class JobEndToEnd : public testing::Test {
protected:
    ScratchFolder m_root;
    std::string m_music = m_root.makeFolder("Music/Bob's Album") + "/";
    std::string m_temp = m_root.makeFolder("it's temp") + "/";
    std::string m_log = m_root / "job.log";
    std::vector<std::string> m_messages;
    const std::vector<std::string> m_names = {"first track.wav", "Grüße – Çà.wav", "plain.wav"};

    void SetUp() override {
        for (std::size_t i = 0; i < m_names.size(); ++i)
            m_root.write("Music/Bob's Album/" + m_names[i], waveFile(static_cast<int>(i)));
    }

    // Builds the job and runs its script to the end, as the console would.
    void run(const std::vector<ListEntry>& entries, const ActiveTab& tab) {
        JobEnvironment environment;
        environment.programFolder = m_root.makeFolder("program");
        environment.temporaryFolder = m_temp;
        environment.scriptKind = platform::ScriptKind::Shell;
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
            entries.push_back({folder, fs::path(name).replace_extension(ext).string()});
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

    const std::string out = m_root.makeFolder("Out Put");
    LosslessTab high;
    high.optNormal = false;
    high.optHigh = true;
    high.chkTime = true;
    high.txtPath = " " + out + " ";
    run(sources(), high);
    EXPECT_EQ(namesIn(out),
              (std::vector<std::string>{"Grüße – Çà.wv", "first track.wv", "plain.wv"}));
    expectVerified(out + "/");
}

TEST_F(JobEndToEnd, HybridWritesCorrectionFilesOnlyWhenAsked) {
    const std::string withCorrection = m_root.makeFolder("hybrid c");
    HybridTab tab;
    tab.txtBitrate = "256";
    tab.chkCorrection = true;
    tab.txtPathLossy = withCorrection;
    run(sources(), tab);
    EXPECT_EQ(namesIn(withCorrection),
              (std::vector<std::string>{"Grüße – Çà.wv", "Grüße – Çà.wvc", "first track.wv",
                                        "first track.wvc", "plain.wv", "plain.wvc"}));
    expectVerified(withCorrection + "/");

    const std::string lossy = m_root.makeFolder("hybrid");
    tab.chkCorrection = false;
    tab.txtPathLossy = lossy;
    run(sources(), tab);
    EXPECT_EQ(namesIn(lossy),
              (std::vector<std::string>{"Grüße – Çà.wv", "first track.wv", "plain.wv"}));
    expectVerified(lossy + "/");
}

TEST_F(JobEndToEnd, UnpackRestoresTheSourcesExactly) {
    const std::string packed = packSources();

    const std::string restored = m_root.makeFolder("restored");
    UnpackTab unpackTab;
    unpackTab.chkTimeUnpack = true;
    unpackTab.txtPathUnpack = restored;
    run(entriesWithExtension(packed + "/", ".wv"), unpackTab);
    for (const auto& name : m_names)
        EXPECT_EQ(readFile(restored + "/" + name), readFile(m_music + name)) << name;
}

TEST_F(JobEndToEnd, VerifyOnlyWritesNoAudio) {
    const std::string packed = packSources();

    const std::string unused = m_root.makeFolder("unused");
    UnpackTab verify;
    verify.chkVerify = true;
    verify.chkDelUnpack = true;
    verify.txtPathUnpack = unused;
    const std::vector<ListEntry> packedEntries = entriesWithExtension(packed + "/", ".wv");
    run(packedEntries, verify);
    EXPECT_TRUE(namesIn(unused).empty());
    EXPECT_EQ(namesIn(packed),
              (std::vector<std::string>{"Grüße – Çà.wv", "first track.wv", "plain.wv"}));
    const std::string log = readFile(m_log);
    for (const auto& entry : packedEntries)
        EXPECT_NE(log.find("verified " + entry.Text), std::string::npos) << log;
}

} // namespace
