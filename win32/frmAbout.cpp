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
#include <utility>

namespace {

constexpr wchar_t kWindowClass[] = L"QuendralAbout";
// Creating the window and sizing its frame in layOut both use this style and extended style, so
// the two must agree or the client area comes out larger or smaller than the design.
constexpr DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kWindowExtendedStyle = WS_EX_DLGMODALFRAME;
constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr COLORREF kPlainColour = RGB(0, 0, 0);
// SetWindowSubclass and RemoveWindowSubclass must be given this same id with linkProcedure, or the
// subclass is never removed.
constexpr UINT_PTR kSubclassId = 1;
// Ids rise by one per label in the order aboutLabels gives them, then the rule and then the
// picture.
constexpr int kFirstControlId = 100;

std::string versionText() {
    return WindowDescription::versionText(QUENDRAL_VERSION_MAJOR, QUENDRAL_VERSION_MINOR);
}

// Reports false both when the setting is off and when it cannot be read. Each call asks the system
// again, so a theme switched while the window is open shows at its next painting.
bool highContrast() {
    HIGHCONTRASTW setting{};
    setting.cbSize = sizeof setting;
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0) &&
           (setting.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// A high-contrast theme pairs its text colours with the window colour, not the face of buttons.
int backgroundColour() {
    return highContrast() ? COLOR_WINDOW : COLOR_BTNFACE;
}

// The label takes the size of its caption.
void fitToCaption(HWND label, HFONT font) {
    const SIZE size = captionSize(label, font);
    ::SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
}

// Only the corner is converted from twips; the control keeps its size, which fitToCaption or the
// bitmap sets.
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
    // Takes the first drawing whose DPI is at least the screen's. At 130 DPI that is the 144 one,
    // and a 144-pixel width becomes MulDiv(144, 130, 144) = 130. At 240 DPI none is larger, so the
    // 192 one is used and grows by 240/192.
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
    // LR_COPYDELETEORG frees the loaded bitmap, so the caller owns only the scaled copy.
    return static_cast<HBITMAP>(
        ::CopyImage(picture, IMAGE_BITMAP, ::MulDiv(size.bmWidth, dpi, drawing.dpi),
                    ::MulDiv(size.bmHeight, dpi, drawing.dpi), LR_COPYDELETEORG));
}

// The dotted frame of the keyboard focus, once the user works with the keyboard.
void drawFocus(HWND link) {
    // The system keeps UISF_HIDEFOCUS set until the user uses the keyboard, so mouse users see no
    // frame.
    if (::GetFocus() != link || (::SendMessageW(link, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS))
        return;
    RECT area{};
    ::GetClientRect(link, &area);
    HDC context = ::GetDC(link);
    ::DrawFocusRect(context, &area);
    ::ReleaseDC(link, context);
}

// Enter opens the link the focus is on, rather than reach the window as its default command.
bool isEnterKey(LPARAM message) {
    // During WM_GETDLGCODE, lParam points to the message being asked about, or is null when there
    // is none.
    const auto* key = reinterpret_cast<const MSG*>(message);
    return key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN;
}

} // namespace

frmAbout::frmAbout(HWND owner, bool mainWindowOnTop) {
    WindowClass::registerOnce<frmAbout>(kWindowClass, 0);
    // Made on its owner's screen, so that it has that screen's DPI from the start.
    const f_commdlg::WindowRect screen = m_Main::screenOf(owner);
    // Passing `this` lets WM_NCCREATE set m_window before CreateWindowExW returns. The zero size
    // and the screen's corner are temporary; layOut sizes the window and CenterForm moves it.
    m_window = ::CreateWindowExW(
        kWindowExtendedStyle, kWindowClass,
        platform::widen(translated(WindowDescription::kAboutCaption)).c_str(), kWindowStyle,
        screen.left, screen.top, 0, 0, owner, nullptr, ::GetModuleHandleW(nullptr), this);
    if (m_window == nullptr)
        throw std::runtime_error("the about window could not be made");
    // Read from the window itself, which now stands on its owner's screen.
    m_dpi = Twips::dpiOf(m_window);
    createControls();
    ::SetWindowTextW(m_version, platform::widen(versionText()).c_str());
    // The version text is set before layOut because layOut fits each label to its caption; text
    // set later would leave the label sized for an empty caption.
    layOut();
    // Centring follows layOut because it centres the outer frame, whose size layOut sets.
    m_Main::CenterForm(m_window);
    if (mainWindowOnTop)
        m_Main::SetTopMost(m_window, 1);
}

frmAbout::~frmAbout() {
    // m_window is already null once WM_NCDESTROY has run, so a closed window is not destroyed
    // twice.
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
    // close() reads this to enable the owner again before destroying the window.
    about.m_disabledOwner = owner;
    about.show();
    MSG message{};
    // The loop ends when WM_NCDESTROY clears m_window, or when GetMessageW returns 0 for WM_QUIT
    // or -1 for an error. IsDialogMessageW supplies Tab, Enter and Esc.
    while (about.m_window != nullptr && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!::IsDialogMessageW(about.m_window, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    // A WM_QUIT taken by this loop is posted again so that the caller's own loop also sees it and
    // ends.
    if (message.message == WM_QUIT)
        ::PostQuitMessage(static_cast<int>(message.wParam));
    ::EnableWindow(owner, TRUE);
}

HWND frmAbout::addControl(const char* caption, DWORD style, int id) {
    // Every control is a STATIC made 0×0 at the corner; layOut gives each one its place and size.
    return ::CreateWindowExW(0, L"STATIC", platform::widen(caption).c_str(),
                             WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_window,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             ::GetModuleHandleW(nullptr), nullptr);
}

// The labels that lead somewhere are stops of the Tab key, in the order they stand.
void frmAbout::createControls() {
    m_toolTips = WindowClass::createToolTips();
    int id = kFirstControlId;
    for (const WindowDescription::AboutLabel& spec : WindowDescription::aboutLabels()) {
        // Here the target only decides whether the label is a Tab stop; its colour and font come
        // from the controller's look.
        const bool link = !WindowDescription::descriptionTarget(spec.index).empty();
        HWND label = addControl(translated(spec.caption).c_str(),
                                SS_LEFT | SS_NOTIFY | (link ? WS_TABSTOP : 0), id++);
        WindowClass::addToolTip(m_toolTips, m_window, label, translated(spec.toolTip).c_str());
        // The version label has no description index, so it is neither subclassed nor kept in
        // m_descriptions.
        if (spec.index < 0) {
            m_version = label;
            continue;
        }
        // The frmAbout pointer passed as the subclass data is how linkProcedure finds this object.
        m_descriptions[static_cast<std::size_t>(spec.index)] = label;
        ::SetWindowSubclass(label, linkProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    }
    // The rule takes no mouse: moving over it is moving over the background.
    m_rule = addControl("", SS_ETCHEDHORZ, id++);
    // A picture's own text is the name screen readers give it.
    m_picture = addControl(translated(WindowDescription::kPictureAccessibleName).c_str(),
                           SS_BITMAP | SS_NOTIFY, id++);
    // SS_NOTIFY makes the picture report clicks as STN_CLICKED. The subclass gives it the hand
    // pointer.
    WindowClass::addToolTip(m_toolTips, m_window, m_picture,
                            translated(WindowDescription::kPictureToolTip).c_str());
    ::SetWindowSubclass(m_picture, linkProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void frmAbout::layOut() {
    layOutLabels();
    // Only the rule's width and corner come from twips; its height stays at 2 pixels at any DPI.
    const RECT rule = Twips::toPixels(WindowDescription::kRulePlace, m_dpi);
    ::SetWindowPos(m_rule, nullptr, rule.left, rule.top, rule.right - rule.left, 2, SWP_NOZORDER);
    HBITMAP picture = loadPicture(m_dpi);
    ::SendMessageW(m_picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    ::DeleteObject(std::exchange(m_bitmap, picture));
    placeAt(m_picture, WindowDescription::kPicturePlace, m_dpi);

    const WindowDescription::TwipSize client = WindowDescription::kAboutClientSize;
    // AdjustWindowRectExForDpi adds the caption and borders for this DPI to the design's client
    // size. The window keeps its position.
    RECT outer{0, 0, Twips::toPixels(client.width, m_dpi), Twips::toPixels(client.height, m_dpi)};
    ::AdjustWindowRectExForDpi(&outer, kWindowStyle, FALSE, kWindowExtendedStyle,
                               static_cast<UINT>(m_dpi));
    ::SetWindowPos(m_window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(m_window, nullptr, TRUE);
}

// The fonts the labels had go once the labels have the new ones.
void frmAbout::layOutLabels() {
    // The new fonts are made before the old ones are deleted at the end, so a label never holds a
    // deleted font.
    HFONT oldFont = std::exchange(m_font, createWindowFont(m_dpi));
    HFONT oldLinkFont = std::exchange(m_linkFont, createWindowFont(m_dpi, FW_NORMAL, true));
    for (const WindowDescription::AboutLabel& spec : WindowDescription::aboutLabels()) {
        HWND label = labelOf(spec);
        // The version label (index below 0) always gets the plain font.
        const bool link = spec.index >= 0 && inLinkLook(spec.index);
        ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(link ? m_linkFont : m_font),
                       FALSE);
        placeAt(label, spec.place, m_dpi);
        fitToCaption(label, m_font);
    }
    ::DeleteObject(oldFont);
    ::DeleteObject(oldLinkFont);
}

// The owner takes input again before this window goes, so that the system hands the activation
// back to it rather than to another program's window.
void frmAbout::close() {
    if (m_disabledOwner != nullptr)
        ::EnableWindow(std::exchange(m_disabledOwner, nullptr), TRUE);
    ::DestroyWindow(m_window);
}

int frmAbout::descriptionIndexOf(HWND control) const {
    for (int index = 0; index < static_cast<int>(m_descriptions.size()); ++index)
        if (m_descriptions[static_cast<std::size_t>(index)] == control)
            return index;
    return -1;
}

HWND frmAbout::labelOf(const WindowDescription::AboutLabel& spec) const {
    return spec.index < 0 ? m_version : lblDescription(spec.index);
}

// Called by the controller when a description's look changes. Changing the font and repainting
// also makes WM_CTLCOLORSTATIC pick the new colour.
void frmAbout::showLook(int index) {
    HWND label = lblDescription(index);
    ::SendMessageW(label, WM_SETFONT,
                   reinterpret_cast<WPARAM>(inLinkLook(index) ? m_linkFont : m_font), FALSE);
    ::InvalidateRect(label, nullptr, TRUE);
}

void frmAbout::openLink(const std::string& target) {
    LinkOpener::open(m_window, target);
}

COLORREF frmAbout::colourOf(AboutController::Look look, bool highContrast) {
    switch (look) {
    case AboutController::Look::Link:
        return highContrast ? ::GetSysColor(COLOR_HOTLIGHT) : kLinkColour;
    case AboutController::Look::ButtonText:
        return ::GetSysColor(highContrast ? COLOR_WINDOWTEXT : COLOR_BTNTEXT);
    case AboutController::Look::Plain:
        // Plain, and any look not listed above, takes the final return.
        break;
    }
    return highContrast ? ::GetSysColor(COLOR_WINDOWTEXT) : kPlainColour;
}

COLORREF frmAbout::textColour(int index) const {
    return colourOf(m_controller.lookOf(index), highContrast());
}

LRESULT CALLBACK frmAbout::linkProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR self) {
    auto* about = reinterpret_cast<frmAbout*>(self);
    // The result is -1 for the picture, which shares this procedure.
    const int index = about->descriptionIndexOf(control);
    switch (message) {
    case WM_MOUSEMOVE:
        // A move over the picture is taken here with index -1, so the controller hears of neither
        // a description nor the background.
        if (index >= 0)
            about->m_controller.mouseOverDescription(index);
        return 0;
    case WM_SETCURSOR:
        // The picture always shows the hand; a description shows it only in the link look.
        // Otherwise the default cursor is kept.
        if (control == about->m_picture || (index >= 0 && about->inLinkLook(index))) {
            ::SetCursor(::LoadCursorA(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_GETDLGCODE:
        // Claiming Enter makes IsDialogMessageW hand it to the label's WM_KEYDOWN below instead of
        // treating it as the window's default command.
        if (isEnterKey(lParam))
            return DLGC_WANTMESSAGE | ::DefSubclassProc(control, message, wParam, lParam);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_SPACE) {
            about->m_controller.clickDescription(index);
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    // Repainting lets WM_PAINT draw or drop the focus frame.
    case WM_UPDATEUISTATE:
        ::InvalidateRect(control, nullptr, TRUE);
        break;
    case WM_PAINT: {
        // The default painting comes first so the focus frame is drawn over the text.
        const LRESULT painted = ::DefSubclassProc(control, message, wParam, lParam);
        drawFocus(control);
        return painted;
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
        // Set here so that handlers that run inside CreateWindowExW already have the handle.
        m_window = window;
        return ::DefWindowProcW(window, message, wParam, lParam);
    case WM_COMMAND: {
        // Esc: the dialog manager hands it on as the Cancel command.
        if (LOWORD(wParam) == IDCANCEL && lParam == 0) {
            close();
            return 0;
        }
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
        // Only moves over the window itself arrive here. Each one tells the controller that the
        // pointer left the labels.
        m_controller.mouseOverBackground();
        return 0;
    case WM_ERASEBKGND: {
        RECT client{};
        ::GetClientRect(window, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, ::GetSysColorBrush(backgroundColour()));
        return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
        const auto label = reinterpret_cast<HWND>(lParam);
        const int index = descriptionIndexOf(label);
        auto context = reinterpret_cast<HDC>(wParam);
        ::SetBkMode(context, TRANSPARENT);
        if (index >= 0)
            ::SetTextColor(context, textColour(index));
        else if (label == m_version)
            ::SetTextColor(context, colourOf(AboutController::Look::Plain, highContrast()));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(backgroundColour()));
    }
    // A theme of other colours, high contrast on or off.
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        ::InvalidateRect(window, nullptr, TRUE);
        return 0;
    // Moved to a screen of another DPI: everything is drawn anew for it where the system suggests.
    case WM_DPICHANGED: {
        // The high and low words carry the same DPI, for Y and X.
        m_dpi = HIWORD(wParam);
        layOut();
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(window, nullptr, suggested->left, suggested->top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_CLOSE:
        close();
        return 0;
    case WM_NCDESTROY:
        ::DestroyWindow(m_toolTips);
        // Later messages reach the default handling, and the cleared m_window ends showModal's
        // loop and spares the destructor a second DestroyWindow.
        WindowClass::release(m_window);
        m_window = nullptr;
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}
