// Jobs for files and folders named in any script, through the real window and the real WavPack
// tools, in the code pages of the locale Wine runs in. CTest runs these once per locale, with the
// program copied into a folder of its own name and a temporary folder under a user of its own name
// (see CMakeLists.txt).
#include "OpenFileDialog.h"
#include "ProgramMessage.h"
#include "StandInTool.h"
#include "ToolsBesideProgram.h"
#include "WideText.h"
#include "Win32Testing.h"
#include "frmMain.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

using namespace win32test;

namespace {

// The variable read in Unicode: the C library would give it in the ANSI code page.
std::string environmentOr(const wchar_t* name, const std::string& fallback) {
    wchar_t value[256] = {};
    const DWORD length =
        ::GetEnvironmentVariableW(name, value, static_cast<DWORD>(std::size(value)));
    return length > 0 && length < std::size(value) ? platform::narrow(value) : fallback;
}

std::string temporaryUser() {
    return environmentOr(L"QUENDRAL_TEMP_USER", "J\u00fcrgen");
}

class NamesJobs : public ToolsBesideProgram {
protected:
    void SetUp() override {
        ToolsBesideProgram::SetUp();
        // The temporary folder as Windows gives it to a user of that name.
        m_temporary = "C:\\users\\" + temporaryUser() + "\\Temp";
        std::filesystem::create_directories(pathOf(m_temporary));
        for (const char* file : {"filelist.tmp", "outdir.tmp", "go.bat"})
            std::filesystem::remove(pathOf(m_temporary + "\\" + file));
        ::SetEnvironmentVariableW(L"TMP", platform::widen(m_temporary).c_str());
        JobBuilder::setScriptStarter([this](const std::string& script, const std::string&) {
            return runScript(script, m_log);
        });
        ProgramMessage::setShower([this](HWND, const std::string& text) { m_messages += text; });
        m_window = std::make_unique<frmMain>();
        m_window->show();
        processMessages();
    }
    void TearDown() override {
        m_window.reset();
        f_commdlg::setDialogRunner({});
        ProgramMessage::setShower({});
        JobBuilder::setScriptStarter({});
        ToolsBesideProgram::TearDown();
    }

    void setText(const char* control, const std::string& text) {
        ::SetWindowTextW(m_window->control(control), platform::widen(text).c_str());
    }

    void dropAndGo(int page, const std::vector<std::string>& paths) {
        click(m_window->control("cmdClear"));
        ::SendMessageW(m_window->control("lvMp3"), WM_DROPFILES,
                       reinterpret_cast<WPARAM>(dropOf(paths)), 0);
        processMessages();
        clickTab(m_window->control("SSTab1"), page);
        click(m_window->control("cmdGo"));
    }

    std::string log() const { return readFile(pathOf(m_log)); }

    std::vector<std::string> listed() const {
        std::vector<std::string> paths;
        for (const ListEntry& entry : m_window->entries())
            paths.push_back(entry.Tag + entry.Text);
        return paths;
    }

    ::ScratchFolder m_scratch;
    std::string m_log = m_scratch / "tools.log";
    std::string m_temporary;
    std::string m_messages;
    std::unique_ptr<frmMain> m_window;
};

// The names of the test files: Greek, Japanese, an emoji, and one in a folder named in Greek and
// Japanese that is dropped as a whole.
const char* const kNames[] = {"\u03a8\u03ac\u03ba\u03b5\u03bb\u03bf\u03c2",
                              "\u5c71\u7530\u306e\u6b4c", "\U0001F3B5 tune"};
const char* const kFolder = "\u03a6\u03ac\u03ba\u03b5\u03bb\u03bf\u03c2 \u97f3";
const char* const kInFolder = "\u03a9\u03b4\u03ae";

// Wine takes the code pages from the locale it runs in; the locale runs name the pair they expect.
TEST_F(NamesJobs, CodePagesAreTheLocales) {
    const std::string expected = environmentOr(L"QUENDRAL_CODE_PAGES", "");
    if (expected.empty())
        GTEST_SKIP() << "run outside a locale of its own";
    EXPECT_EQ(std::to_string(::GetACP()) + "/" + std::to_string(::GetOEMCP()), expected);
}

// Lossless, Hybrid with its correction file, Unpack back to the same bytes, and Verify, each for
// names beyond any one code page, with the temporary folder and the program folder of the run.
TEST_F(NamesJobs, EveryPageRunsForNamesInAnyScript) {
    const std::filesystem::path root = pathOf(m_scratch.path());
    std::vector<std::string> dropped;
    std::vector<std::string> waves;
    int seed = 1;
    for (const char* name : kNames) {
        dropped.push_back(textOf(root / pathOf(std::string(name) + ".wav")));
        writeFile(pathOf(dropped.back()), waveFile(seed++));
        waves.push_back(dropped.back());
    }
    const std::filesystem::path folder = root / pathOf(kFolder);
    std::filesystem::create_directories(folder);
    waves.push_back(textOf(folder / pathOf(std::string(kInFolder) + ".wav")));
    writeFile(pathOf(waves.back()), waveFile(seed));
    dropped.push_back(textOf(folder));
    const auto packed = [](const std::string& wave, const std::filesystem::path& in) {
        return textOf(in / pathOf(wave).filename().replace_extension(".wv"));
    };

    dropAndGo(0, dropped);
    ASSERT_EQ(m_messages, "") << log();
    // Windows 10, as Wine reports itself, is of the NT family: the console waits for a key.
    const std::string script = readFile(pathOf(m_temporary + "\\go.bat"));
    ASSERT_GE(script.size(), 9u);
    EXPECT_EQ(script.substr(script.size() - 9), "\r\npause\r\n") << script;
    // Moved into a folder of their own, where the next drop of the wave files won't find them.
    const std::filesystem::path packedFolder = root / pathOf("\u03a0\u03b1\u03ba \u97f3");
    std::filesystem::create_directories(packedFolder);
    for (const std::string& wave : waves) {
        EXPECT_EQ(verifyPacked(packed(wave, pathOf(wave).parent_path()), m_log), 0) << wave << "\n"
                                                                                    << log();
        std::filesystem::rename(pathOf(packed(wave, pathOf(wave).parent_path())),
                                pathOf(packed(wave, packedFolder)));
    }

    const std::filesystem::path hybrid =
        root / pathOf("\u03c5\u03b2\u03c1\u03b9\u03b4\u03b9\u03ba\u03cc");
    std::filesystem::create_directories(hybrid);
    clickTab(m_window->control("SSTab1"), 1);
    click(m_window->control("chkCorrection"));
    setText("txtPathLossy", textOf(hybrid));
    dropAndGo(1, dropped);
    ASSERT_EQ(m_messages, "") << log();
    for (const std::string& wave : waves) {
        EXPECT_EQ(verifyPacked(packed(wave, hybrid), m_log), 0) << wave << "\n" << log();
        EXPECT_TRUE(std::filesystem::exists(pathOf(packed(wave, hybrid)).replace_extension(".wvc")))
            << wave;
    }

    // The packed files are found in their dropped folder.
    const std::filesystem::path unpacked = root / pathOf("\u5c55\u958b \u00c6");
    std::filesystem::create_directories(unpacked);
    clickTab(m_window->control("SSTab1"), 2);
    setText("txtPathUnpack", textOf(unpacked));
    dropAndGo(2, {textOf(packedFolder)});
    ASSERT_EQ(m_messages, "") << log();
    for (const std::string& wave : waves)
        EXPECT_EQ(readFile(unpacked / pathOf(wave).filename()), readFile(pathOf(wave)))
            << wave << "\n"
            << log();

    std::filesystem::remove(pathOf(m_log));
    click(m_window->control("chkVerify"));
    dropAndGo(2, {textOf(packedFolder)});
    ASSERT_EQ(m_messages, "") << log();
    EXPECT_NE(log().find("**** 4 files successfully processed ****"), std::string::npos) << log();
    EXPECT_NE(log().find("verified " + std::string(kInFolder) + ".wv"), std::string::npos) << log();
}

// A tool before WavPack 5 reads its list in the ANSI code page only, which holds no emoji: the job
// is refused before anything is written, naming the first such file and how many there are. A
// temporary folder that page can't name is refused first, as it holds the list.
TEST_F(NamesJobs, AnOlderToolRefusesNamesItCantReceive) {
    ::ScratchFolder tools;
    for (const char* tool : {"wavpack", "wvunpack"}) {
        const std::string standIn = writeStandIn(tools, std::string(tool) + ".exe",
                                                 StandInAnswer{.output = {"wavpack 4.80.0"}});
        std::filesystem::copy_file(pathOf(standIn), besideProgram(tool),
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(pathOf(standIn + ".answer"),
                                   pathOf(textOf(besideProgram(tool)) + ".answer"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const std::string plain = m_scratch / "plain.wav";
    const std::string emoji = m_scratch / "\U0001F3B5 one.wav";
    const std::string second = m_scratch / "\U0001F3B6 two.wav";
    for (const std::string& file : {plain, emoji, second})
        writeFile(pathOf(file), waveFile(1));

    dropAndGo(0, {plain, emoji, second});

    // The refusal in the run's language: these runs are German, Polish, Japanese and English.
    if (platform::inAnsiCodePage(m_temporary))
        EXPECT_EQ(m_messages, translated("%1$s can't read the names of %2$s of the files on this "
                                         "system; the first: %3$s. WavPack 5 and later read "
                                         "every name.",
                                         {"wavpack 4.80.0", "2", emoji}));
    else
        EXPECT_EQ(m_messages, translated("%1$s can't read the name of the temporary folder, %2$s, "
                                         "on this system. WavPack 5 and later read every name.",
                                         {"wavpack 4.80.0", m_temporary + "\\"}));
    for (const char* file : {"filelist.tmp", "outdir.tmp", "go.bat"})
        EXPECT_FALSE(std::filesystem::exists(pathOf(m_temporary + "\\" + file))) << file;
    for (const char* tool : {"wavpack", "wvunpack"})
        std::filesystem::remove(pathOf(textOf(besideProgram(tool)) + ".answer"));
}

// "Add Files" takes the names the open-file dialog gives, in any script; the list shows them whole.
TEST_F(NamesJobs, AddFilesTakesNamesInAnyScript) {
    const std::string folder = m_scratch.makeFolder("\u03a6\u03ac\u03ba\u03b5\u03bb\u03bf\u03c2");
    const std::vector<std::string> names = {"\u5c71\u7530\u306e\u6b4c.wav", "\U0001F3B5 tune.wv"};
    f_commdlg::setDialogRunner([&](OPENFILENAMEW& request) {
        std::wstring reply = platform::widen(folder) + L'\0';
        for (const std::string& name : names)
            reply += platform::widen(name) + L'\0';
        reply += L'\0';
        std::copy(reply.begin(), reply.end(), request.lpstrFile);
        request.nFileOffset = static_cast<WORD>(platform::widen(folder).size() + 1);
        return TRUE;
    });
    click(m_window->control("cmdAdd"));
    EXPECT_EQ(listed(),
              (std::vector<std::string>{folder + "\\" + names[0], folder + "\\" + names[1]}));
    wchar_t shown[64] = {};
    LVITEMW item{};
    item.pszText = shown;
    item.cchTextMax = static_cast<int>(std::size(shown));
    ::SendMessageW(m_window->control("lvMp3"), LVM_GETITEMTEXTW, 0,
                   reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(platform::narrow(shown), names[0]);
}

// A file whose path is longer than the tools take is listed all the same, and Go refuses it with
// a message that names it, before anything is written.
TEST_F(NamesJobs, PathsLongerThanTheToolsTakeAreRefusedByName) {
    std::wstring deep = L"\\\\?\\" + platform::widen(m_scratch.path());
    for (int level = 0; level < 6; ++level) {
        deep += L"\\" + std::wstring(50, static_cast<wchar_t>(0x03b1 + level));
        ASSERT_TRUE(::CreateDirectoryW(deep.c_str(), nullptr));
    }
    const std::wstring wave = deep + L"\\long.wav";
    const std::string bytes = waveFile(1);
    const HANDLE file = ::CreateFileW(wave.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    const std::string folder = platform::narrow(deep.substr(4));

    dropAndGo(0, {folder});

    EXPECT_EQ(listed(), std::vector<std::string>{folder + "\\long.wav"});
    EXPECT_EQ(m_messages,
              translated("%1$s of the files have paths longer than %2$s takes (%3$s bytes); the "
                         "first: %4$s. Move them to a shorter folder.",
                         {"1", "wavpack.exe", "259", folder + "\\long.wav"}));
    for (const char* name : {"filelist.tmp", "go.bat"})
        EXPECT_FALSE(std::filesystem::exists(pathOf(m_temporary + "\\" + name))) << name;
    // The scratch folder can't remove what lies beyond MAX_PATH without the prefix.
    ::DeleteFileW(wave.c_str());
    for (; deep.size() > 4 + platform::widen(m_scratch.path()).size();
         deep.erase(deep.rfind(L'\\')))
        ::RemoveDirectoryW(deep.c_str());
}

// A folder named in any script is kept over a restart: the settings file turns to UTF-16 for it,
// which the profile routines keep. Names the ANSI code page spells leave it as it was.
TEST_F(NamesJobs, SettingsInAnyScriptSurviveARestart) {
    const std::string folder =
        "C:\\\u039c\u03bf\u03c5\u03c3\u03b9\u03ba\u03ae \u97f3\u697d \U0001F3B5";
    setText("txtPath", "C:\\Music");
    ::SendMessageW(m_window->handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(readFile(settingsFile()).rfind("\xFF\xFE", 0), std::string::npos) << "plain text";

    m_window = std::make_unique<frmMain>();
    setText("txtPath", folder);
    ::SendMessageW(m_window->handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(readFile(settingsFile()).rfind("\xFF\xFE", 0), 0u) << "UTF-16";

    m_window = std::make_unique<frmMain>();
    EXPECT_EQ(textOf(m_window->control("txtPath")), folder);
}

} // namespace
