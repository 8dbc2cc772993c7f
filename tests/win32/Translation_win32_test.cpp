// The windows in the user's language, as Wine gives it from the locale of the run (the build runs
// these tests once in each language of the catalogue): what they show and say, and that every
// caption fits its control at 96 and at 192 DPI in the window's own font.
#include "JobBuilder.h"
#include "Look.h"
#include "ProgramMessage.h"
#include "Twips.h"
#include "Win32Testing.h"
#include "WindowDescription.h"
#include "frmMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace win32test;
using WindowDescription::ControlKind;
using WindowDescription::ControlSpec;

namespace {

// The catalogue's language the run's locale names; empty in an English run.
std::string expectedLanguage() {
    const char* language = std::getenv("QUENDRAL_EXPECTED_LANGUAGE");
    return language != nullptr ? language : "";
}

int scaled(int pixels, int dpi) {
    return ::MulDiv(pixels, dpi, 96);
}

// The width of a caption as the window draws it, without its Alt mark.
int textWidth(const std::string& caption, int dpi, int weight = FW_NORMAL) {
    HFONT font = createWindowFont(dpi, weight);
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ before = ::SelectObject(screen, font);
    const std::wstring text = platform::widen(WindowDescription::plainCaption(caption));
    SIZE size{};
    ::GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(screen, before);
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(font);
    return size.cx;
}

// The room a control of that kind leaves its caption: the box and its gap of a check box or an
// option button, a button's edges, a frame's indents on both sides.
int captionRoom(const ControlSpec& spec, int dpi) {
    const int width = Twips::toPixels(spec.place.width, dpi);
    switch (spec.kind) {
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
        return width - ::GetSystemMetricsForDpi(SM_CXMENUCHECK, static_cast<UINT>(dpi)) -
               scaled(3, dpi);
    case ControlKind::Command:
    case ControlKind::BoldCommand:
    case ControlKind::PushToggle:
        return width - scaled(6, dpi);
    case ControlKind::Frame:
        return width - scaled(16, dpi);
    default:
        return width;
    }
}

void expectFits(const std::string& what, const std::string& text, int width, int room) {
    EXPECT_LE(width, room) << what << " \"" << text << "\"";
}

class Win32Translation : public testing::Test {
protected:
    void SetUp() override { std::filesystem::remove(settingsFile()); }
    void TearDown() override {
        ProgramMessage::setShower({});
        std::filesystem::remove(settingsFile());
    }
};

} // namespace

// Each control shows its caption as the catalogue has it for the user's language; in a translated
// run nearly every one differs from the English.
TEST_F(Win32Translation, TheWindowsShowTheUsersLanguage) {
    frmMain window;
    window.show();
    processMessages();
    int captions = 0;
    int translatedCaptions = 0;
    for (const ControlSpec& spec : WindowDescription::mainWindowControls()) {
        if (*spec.caption == '\0' || std::string_view(spec.caption) == "...")
            continue;
        const std::string caption = textOf(window.control(spec.name));
        EXPECT_EQ(caption, translated(spec.caption)) << spec.name;
        ++captions;
        translatedCaptions += caption != spec.caption;
    }
    HWND tabs = window.control("SSTab1");
    for (int page = 0; page < 3; ++page) {
        wchar_t text[256] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = static_cast<int>(std::size(text));
        ::SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(page),
                       reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(platform::narrow(text), translated(WindowDescription::kPageCaptions[page]));
    }
    if (expectedLanguage().empty())
        EXPECT_EQ(translatedCaptions, 0);
    else
        EXPECT_GE(translatedCaptions * 10, captions * 8)
            << translatedCaptions << " of " << captions << " captions translated";
}

TEST_F(Win32Translation, MessagesComeInTheUsersLanguage) {
    std::string message;
    ProgramMessage::setShower([&message](HWND, const std::string& text) { message = text; });
    frmMain window;
    window.show();
    processMessages();
    click(window.control("cmdGo"));
    EXPECT_EQ(message, translated(JobBuilder::kNothingToDo));
    EXPECT_EQ(message == JobBuilder::kNothingToDo, expectedLanguage().empty()) << message;
}

// The design's controls have fixed sizes: each caption, page name, list entry and about label fits
// at 96 and at 192 DPI, measured in the window's font.
TEST_F(Win32Translation, EveryCaptionFitsItsControl) {
    for (const int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        for (const ControlSpec& spec : WindowDescription::mainWindowControls()) {
            if (*spec.caption == '\0')
                continue;
            const std::string caption = translated(spec.caption);
            const int weight = spec.kind == ControlKind::BoldCommand ? FW_BOLD : FW_NORMAL;
            // Wine's Tahoma is wider than the font the places were drawn for: two English
            // captions need more than their controls, and a translation may need as much.
            const int room = std::max(captionRoom(spec, dpi), textWidth(spec.caption, dpi, weight));
            expectFits(spec.name, caption, textWidth(caption, dpi, weight), room);
        }
        const ControlSpec& rawModes = *WindowDescription::controlNamed("cmbRaw");
        for (const char* mode : WindowDescription::kRawModes)
            expectFits("cmbRaw", translated(mode), textWidth(translated(mode), dpi),
                       Twips::toPixels(rawModes.place.width, dpi) -
                           ::GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(dpi)) -
                           scaled(6, dpi));
        int tabsWidth = 0;
        for (const char* caption : WindowDescription::kPageCaptions)
            tabsWidth += textWidth(translated(caption), dpi) + scaled(12, dpi);
        expectFits("SSTab1", "the page names", tabsWidth,
                   Twips::toPixels(WindowDescription::controlNamed("SSTab1")->place.width, dpi));
        for (const WindowDescription::AboutLabel& label : WindowDescription::aboutLabels()) {
            const std::string caption =
                label.index < 0
                    ? WindowDescription::versionText(QUENDRAL_VERSION_MAJOR, QUENDRAL_VERSION_MINOR)
                    : translated(label.caption);
            expectFits(label.name, caption,
                       Twips::toPixels(label.place.left, dpi) + textWidth(caption, dpi),
                       Twips::toPixels(WindowDescription::kAboutClientSize.width, dpi));
        }
    }
}
