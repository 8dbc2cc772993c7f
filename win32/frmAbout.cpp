// The about window: the program's name, version and author, and links to its pages.
#include "frmAbout.h"

#include "Dpi.h"
#include "LinkOpener.h"
#include "Look.h"
#include "WideText.h"
#include "WindowClass.h"
#include "WindowDescription.h"
#include "WindowPlacement.h"
#include "resource.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

constexpr wchar_t kWindowClass[] = L"QuendralAbout";
constexpr DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kWindowExtendedStyle = WS_EX_DLGMODALFRAME;
constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr COLORREF kPlainColour = RGB(0, 0, 0);
constexpr UINT_PTR kSubclassId = 1;
constexpr int kFirstControlId = 100;

std::string versionText() {
    return WindowDescription::versionText(QUENDRAL_VERSION_MAJOR, QUENDRAL_VERSION_MINOR);
}

// The label takes the size of its caption.
void fitToCaption(HWND label, HFONT font) {
    const SIZE size = captionSize(label, font);
    ::SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
}

void placeAt(HWND control, WindowDescription::TwipPoint place, int dpi) {
    ::SetWindowPos(control, nullptr, Twips::toPixels(place.left, dpi),
                   Twips::toPixels(place.top, dpi), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// The picture as drawn for the screen's DPI. For a DPI it was not drawn for, the nearest larger
// drawing is shrunk to size, and beyond the largest that one grows.
HBITMAP loadPicture(int dpi) {
    struct Drawing {
        int dpi;
        int resource;
    };
    constexpr Drawing kDrawings[] = {{USER_DEFAULT_SCREEN_DPI, IDB_WAVPACK},
                                     {120, IDB_WAVPACK_125},
                                     {144, IDB_WAVPACK_150},
                                     {192, IDB_WAVPACK_200}};
    const auto larger = std::find_if(std::begin(kDrawings), std::end(kDrawings),
                                     [dpi](const Drawing& drawing) { return drawing.dpi >= dpi; });
    const Drawing& drawing = larger != std::end(kDrawings) ? *larger : std::end(kDrawings)[-1];
    auto* picture = static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr),
                                                      MAKEINTRESOURCEW(drawing.resource),
                                                      IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (drawing.dpi == dpi)
        return picture;
    BITMAP size{};
    ::GetObjectW(picture, sizeof size, &size);
    return static_cast<HBITMAP>(
        ::CopyImage(picture, IMAGE_BITMAP, ::MulDiv(size.bmWidth, dpi, drawing.dpi),
                    ::MulDiv(size.bmHeight, dpi, drawing.dpi), LR_COPYDELETEORG));
}

} // namespace

frmAbout::frmAbout(HWND owner, bool mainWindowOnTop) {
    WindowClass::registerOnce<frmAbout>(kWindowClass, 0);
    const int dpi = Twips::dpiOf(owner);
    const WindowDescription::TwipSize client = WindowDescription::kAboutClientSize;
    RECT outer{0, 0, Twips::toPixels(client.width, dpi), Twips::toPixels(client.height, dpi)};
    ::AdjustWindowRectExForDpi(&outer, kWindowStyle, FALSE, kWindowExtendedStyle,
                               static_cast<UINT>(dpi));
    m_window =
        ::CreateWindowExW(kWindowExtendedStyle, kWindowClass,
                          platform::widen(WindowDescription::kAboutCaption).c_str(), kWindowStyle,
                          0, 0, outer.right - outer.left, outer.bottom - outer.top, owner, nullptr,
                          ::GetModuleHandleW(nullptr), this);
    if (m_window == nullptr)
        throw std::runtime_error("the about window could not be made");
    m_font = createWindowFont(Twips::dpiOf(m_window));
    m_linkFont = createWindowFont(Twips::dpiOf(m_window), FW_NORMAL, true);
    createControls();
    ::SetWindowTextW(m_version, platform::widen(versionText()).c_str());
    fitToCaption(m_version, m_font);
    m_Main::CenterForm(m_window);
    if (mainWindowOnTop)
        m_Main::SetTopMost(m_window, 1);
}

frmAbout::~frmAbout() {
    if (m_window != nullptr)
        ::DestroyWindow(m_window);
    ::DeleteObject(m_font);
    ::DeleteObject(m_linkFont);
    ::DeleteObject(m_bitmap);
}

void frmAbout::show() {
    ::ShowWindow(m_window, SW_SHOWNORMAL);
    ::UpdateWindow(m_window);
}

void frmAbout::showModal(HWND owner, bool mainWindowOnTop) {
    frmAbout about(owner, mainWindowOnTop);
    ::EnableWindow(owner, FALSE);
    about.show();
    MSG message{};
    while (about.m_window != nullptr && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!::IsDialogMessageW(about.m_window, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    if (message.message == WM_QUIT)
        ::PostQuitMessage(static_cast<int>(message.wParam));
    ::EnableWindow(owner, TRUE);
    ::SetActiveWindow(owner);
}

HWND frmAbout::addControl(const char* caption, DWORD style, int id) {
    HWND control = ::CreateWindowExW(0, L"STATIC", platform::widen(caption).c_str(),
                                     WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_window,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                     ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    return control;
}

void frmAbout::createControls() {
    const int dpi = Twips::dpiOf(m_window);
    m_toolTips = WindowClass::createToolTips();
    int id = kFirstControlId;
    for (const WindowDescription::AboutLabel& spec : WindowDescription::aboutLabels()) {
        HWND label = addControl(spec.caption, SS_LEFT | SS_NOTIFY, id++);
        placeAt(label, spec.place, dpi);
        fitToCaption(label, m_font);
        WindowClass::addToolTip(m_toolTips, m_window, label, spec.toolTip);
        if (spec.index < 0) {
            m_version = label;
            continue;
        }
        m_descriptions[static_cast<std::size_t>(spec.index)] = label;
        ::SetWindowSubclass(label, linkProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    }
    // The rule takes no mouse: moving over it is moving over the background.
    const WindowDescription::TwipRect rule = WindowDescription::kRulePlace;
    HWND line = addControl("", SS_ETCHEDHORZ, id++);
    const RECT linePlace = Twips::toPixels(rule, dpi);
    ::SetWindowPos(line, nullptr, linePlace.left, linePlace.top, linePlace.right - linePlace.left,
                   2, SWP_NOZORDER);

    m_bitmap = loadPicture(dpi);
    m_picture = addControl("", SS_BITMAP | SS_NOTIFY, id++);
    ::SendMessageW(m_picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_bitmap));
    placeAt(m_picture, WindowDescription::kPicturePlace, dpi);
    WindowClass::addToolTip(m_toolTips, m_window, m_picture, WindowDescription::kPictureToolTip);
    ::SetWindowSubclass(m_picture, linkProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

int frmAbout::descriptionIndexOf(HWND control) const {
    for (int index = 0; index < static_cast<int>(m_descriptions.size()); ++index)
        if (m_descriptions[static_cast<std::size_t>(index)] == control)
            return index;
    return -1;
}

void frmAbout::showLook(int index) {
    HWND label = lblDescription(index);
    ::SendMessageW(label, WM_SETFONT,
                   reinterpret_cast<WPARAM>(inLinkLook(index) ? m_linkFont : m_font), FALSE);
    ::InvalidateRect(label, nullptr, TRUE);
}

void frmAbout::openLink(const std::string& target) {
    LinkOpener::open(m_window, target);
}

COLORREF frmAbout::textColour(int index) const {
    switch (m_controller.lookOf(index)) {
    case AboutController::Look::Link:
        return kLinkColour;
    case AboutController::Look::ButtonText:
        return ::GetSysColor(COLOR_BTNTEXT);
    case AboutController::Look::Plain:
        break;
    }
    return kPlainColour;
}

LRESULT CALLBACK frmAbout::linkProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR self) {
    auto* about = reinterpret_cast<frmAbout*>(self);
    switch (message) {
    case WM_MOUSEMOVE:
        if (const int index = about->descriptionIndexOf(control); index >= 0)
            about->m_controller.mouseOverDescription(index);
        return 0;
    case WM_SETCURSOR: {
        const int index = about->descriptionIndexOf(control);
        if (control == about->m_picture || (index >= 0 && about->inLinkLook(index))) {
            ::SetCursor(::LoadCursorA(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    }
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(control, linkProcedure, kSubclassId);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(control, message, wParam, lParam);
}

LRESULT frmAbout::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        m_window = window;
        return ::DefWindowProcW(window, message, wParam, lParam);
    case WM_COMMAND: {
        const auto clicked = reinterpret_cast<HWND>(lParam);
        if (HIWORD(wParam) != STN_CLICKED)
            return 0;
        if (clicked == m_picture)
            m_controller.clickPicture();
        else if (const int index = descriptionIndexOf(clicked); index >= 0)
            m_controller.clickDescription(index);
        return 0;
    }
    case WM_MOUSEMOVE:
        m_controller.mouseOverBackground();
        return 0;
    case WM_CTLCOLORSTATIC: {
        const int index = descriptionIndexOf(reinterpret_cast<HWND>(lParam));
        auto context = reinterpret_cast<HDC>(wParam);
        ::SetBkMode(context, TRANSPARENT);
        if (index >= 0)
            ::SetTextColor(context, textColour(index));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_CLOSE:
        ::DestroyWindow(m_window);
        return 0;
    case WM_NCDESTROY:
        ::DestroyWindow(m_toolTips);
        WindowClass::release(m_window);
        m_window = nullptr;
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}
