// Real jobs from the Windows main window: files dropped on the list, "Go" on each page runs go.bat
// through the command interpreter with the Windows WavPack tools beside the program, and the
// results are checked with the tools themselves.
#include "ToolsBesideProgram.h"
#include "frmMain.h"

#include <gtest/gtest.h>

#include <memory>

using namespace win32test;

namespace {

// Each test gets a fresh window whose jobs run go.bat through runScript, so every tool call writes
// its output to the log in the scratch folder.
class WindowJobs : public ToolsBesideProgram {
protected:
    void SetUp() override {
        ToolsBesideProgram::SetUp();
        // The script starter is set before the window is made, so any job the window starts runs
        // through runScript; the second argument is ignored.
        JobBuilder::setScriptStarter([this](const std::string& script, const std::string&) {
            return runScript(script, m_log);
        });
        m_window = std::make_unique<frmMain>();
        m_window->show();
        processMessages();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp.
        m_window.reset();
        JobBuilder::setScriptStarter({});
        ToolsBesideProgram::TearDown();
    }

    std::string track(const std::string& name, int seed) {
        return m_scratch.file(name, waveFile(seed));
    }

    // Clearing first leaves only the given files in the list. The drop reaches the list as
    // WM_DROPFILES with the handle dropOf builds.
    void goOnPage(int page, const std::vector<std::string>& files) {
        ::SendMessageA(m_window->control("cmdClear"), BM_CLICK, 0, 0);
        ::SendMessageA(m_window->control("lvMp3"), WM_DROPFILES,
                       reinterpret_cast<WPARAM>(dropOf(files)), 0);
        clickTab(m_window->control("SSTab1"), page);
        click(m_window->control("cmdGo"));
    }

    ScratchFolder m_scratch;
    // Members are built in declaration order, so m_scratch must stay above this line for its path
    // to exist here.
    std::string m_log = (m_scratch.path() / "tools.log").string();
    std::unique_ptr<frmMain> m_window;
};

TEST_F(WindowJobs, EachPagesGoPacksOrUnpacksTheDroppedFiles) {
    const std::string first = track("first.wav", 1);
    const std::string second = track("second.wav", 2);
    const std::string firstWave = readFile(first);

    // Page 0 packs first.wav beside itself as first.wv, which verifyPacked must accept with 0.
    goOnPage(0, {first});
    const std::string packed = (m_scratch.path() / "first.wv").string();
    EXPECT_EQ(verifyPacked(packed, m_log), 0) << readFile(m_log);

    // With the correction box checked, the page 1 job also writes second.wvc beside second.wv.
    click(m_window->control("chkCorrection"));
    goOnPage(1, {second});
    EXPECT_EQ(verifyPacked((m_scratch.path() / "second.wv").string(), m_log), 0) << readFile(m_log);
    EXPECT_TRUE(std::filesystem::exists(m_scratch.path() / "second.wvc")) << "the correction file";

    // first.wv from page 0 is unpacked into a folder of its own and must come back byte for byte
    // as the wave it was packed from.
    const std::filesystem::path unpacked = m_scratch.path() / "unpacked";
    std::filesystem::create_directories(unpacked);
    clickTab(m_window->control("SSTab1"), 2);
    ::SetWindowTextA(m_window->control("txtPathUnpack"), unpacked.string().c_str());
    goOnPage(2, {packed});
    EXPECT_EQ(readFile(unpacked / "first.wav"), firstWave) << readFile(m_log);
}

} // namespace
