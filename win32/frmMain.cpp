// The main window: the file list, the buttons and the three job pages.
#include "frmMain.h"

#include "Dpi.h"
#include "FolderDialog.h"
#include "Look.h"
#include "ProgramMessage.h"
#include "ScreenPlace.h"
#include "SystemRoutine.h"
#include "WideText.h"
#include "WindowClass.h"
#include "WindowPlacement.h"
#include "frmAbout.h"
#include "platform.h"
#include "resource.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

using WindowDescription::Aspect;
using WindowDescription::ControlKind;
using WindowDescription::ControlSpec;
using WindowDescription::TwipPoint;
using WindowDescription::TwipRect;

namespace {

constexpr wchar_t kWindowClass[] = L"QuendralMain";
constexpr int kFirstControlId = 100;
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;
// A drop-down list's window also holds its opened list: room for its two entries and more.
constexpr int kDropDownHeights = 5;
constexpr int kToolTipWidthInTwips = 6000;
// Posted by the first showing: the tool tips are made once the window is up.
constexpr UINT kAddToolTips = WM_APP;

// Every focus stop but the mode buttons starts a group of its own, so the arrow keys move among
// the mode buttons only.
bool startsGroup(const ControlSpec& spec, DWORD style) {
    return (style & WS_TABSTOP) != 0 && (spec.kind != ControlKind::OptionButton ||
                                         &spec == &WindowDescription::optionGroupLeader());
}

bool holdsText(ControlKind kind) {
    return kind == ControlKind::TextBox || kind == ControlKind::CentredTextBox;
}

// The letter after a caption's "&", in lower case, or none.
// The system's lower case of a letter of any script.
wchar_t lowerCase(wchar_t letter) {
    ::CharLowerBuffW(&letter, 1);
    return letter;
}

// The letter after "&" in the translated caption, in lower case, in any script a translation
// marks it in.
wchar_t altLetterOf(const char* caption) {
    const std::wstring text = platform::widen(translated(caption));
    const std::size_t mark = text.find(L'&');
    return mark != std::wstring::npos && mark + 1 < text.size() && text[mark + 1] != L'&'
               ? lowerCase(text[mark + 1])
               : L'\0';
}

bool isPushButton(HWND window) {
    return (::SendMessageW(window, WM_GETDLGCODE, 0, 0) &
            (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

bool canTakeTheFocus(HWND window) {
    return window != nullptr && ::IsWindowVisible(window) && ::IsWindowEnabled(window);
}

std::string windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return platform::narrow(text);
}

// The stored form of the drop-down list's selected entry; empty while none is selected.
std::string rawModeAt(HWND list) {
    const LRESULT index = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
    return index >= 0 && index < std::ssize(WindowDescription::kRawModes)
               ? WindowDescription::kRawModes[index]
               : "";
}

// A page is an empty dialog inside the window, as a property sheet's pages are: the dialog manager
// goes into it for the arrow keys, and over a themed tab control it takes the tab's background.
struct alignas(DWORD) PageTemplate {
    DLGTEMPLATE dialog{WS_CHILD | DS_CONTROL, 0, 0, 0, 0, 0, 0};
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

// What the controls of a page tell goes to the window, which handles it as for its own controls.
INT_PTR CALLBACK pageProcedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COMMAND)
        return FALSE;
    ::SendMessageW(::GetParent(page), message, wParam, lParam);
    return TRUE;
}

// A system without visual styles draws the page plain, as it draws the tab control.
void takeTheTabsBackground(HWND page) {
    try {
        systemRoutine<decltype(::EnableThemeDialogTexture)>(
            "uxtheme.dll", "EnableThemeDialogTexture")(page, ETDT_ENABLETAB);
    } catch (const std::runtime_error&) {
    }
}

// Adds the monitor's work area to the areas the enumeration was given.
BOOL CALLBACK addWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfoW(monitor, &info))
        reinterpret_cast<std::vector<ScreenPlace::Rect>*>(areas)->push_back(
            {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom});
    return TRUE;
}

} // namespace

// The window's messages reach this object from its first on, while it is still being made.
frmMain::frmMain() : m_dpi(Twips::dpiOf(nullptr)) {
    WindowClass::registerOnce<frmMain>(kWindowClass, IDI_QUENDRAL);
    ::CreateWindowExW(0, kWindowClass, platform::widen(WindowDescription::kMainCaption).c_str(),
                      kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
    if (m_window == nullptr)
        throw std::runtime_error("the main window could not be made");
    m_dpi = Twips::dpiOf(m_window);
    makeFonts();
    // Sized before it has controls, which are then made once at their places.
    const WindowDescription::TwipSize design = WindowDescription::kDesignClientSize;
    const SIZE outer =
        outerSizeFor({Twips::toPixels(design.width, dpi()), Twips::toPixels(design.height, dpi())});
    ::SetWindowPos(m_window, nullptr, 0, 0, outer.cx, outer.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_laidOutClient = clientSize();
    m_layout = layoutFor(m_laidOutClient);
    createControls();
    m_ListView::AutoSizeLastColumn(m_files->handle());
    m_controller.load();
}

frmMain::~frmMain() {
    if (m_window != nullptr)
        ::DestroyWindow(m_window);
    ::DeleteObject(m_font);
    ::DeleteObject(m_boldFont);
}

int frmMain::dpi() const {
    return m_dpi;
}

void frmMain::makeFonts() {
    ::DeleteObject(m_font);
    ::DeleteObject(m_boldFont);
    m_font = createWindowFont(dpi());
    m_boldFont = createWindowFont(dpi(), FW_BOLD);
    for (const Control& control : m_controls) {
        HFONT font = control.spec->kind == ControlKind::BoldCommand ? m_boldFont : m_font;
        if (control.handle != nullptr)
            ::SendMessageW(control.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
}

// A control is made when it first shows: the window starts on the first page, and the boxes that
// the check boxes show and the other pages' controls may never be needed.
void frmMain::createControls() {
    for (const ControlSpec& spec : WindowDescription::mainWindowControls())
        m_controls.push_back({&spec, nullptr, WindowDescription::pageOf(spec)});
    makeControls([this](const Control& control) { return control.page < 0 && shows(control); });
    makeControls([this](const Control& control) { return control.page == 0 && shows(control); });
    ::ShowWindow(pageWindow(0), SW_SHOWNA);
}

// A page is made with its first control; it lies over the tab control's display area, and shows
// only while it is the selected one.
HWND frmMain::pageWindow(int index) {
    HWND& page = m_pages[static_cast<std::size_t>(index)];
    if (page == nullptr) {
        static const PageTemplate empty;
        page = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), &empty.dialog, m_window,
                                            pageProcedure, 0);
        Twips::keepOwnLayout(page);
        takeTheTabsBackground(page);
        ::SetWindowPos(tabs().handle, HWND_BOTTOM, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        placePages();
    }
    return page;
}

void frmMain::placePages() {
    RECT area = pixelPlaceOf(tabs());
    ::SendMessageW(tabs().handle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    for (HWND page : m_pages)
        if (page != nullptr)
            ::SetWindowPos(page, nullptr, area.left, area.top, area.right - area.left,
                           area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window, or the control's page, which is nullptr until the page is made.
HWND frmMain::parentOf(const Control& control) const {
    return control.page < 0 ? m_window : m_pages[static_cast<std::size_t>(control.page)];
}

// The wanted controls are made in stacking order. Those made together under a parent that had no
// controls yet lie in the order they were made in; one made later is put right below the one
// before it in that order, where it would lie had it been made with the rest.
template <class Wanted> void frmMain::makeControls(Wanted wanted) {
    std::set<HWND> filled;
    for (const Control& control : m_controls)
        if (control.handle != nullptr)
            filled.insert(parentOf(control));
    std::map<HWND, HWND> above;
    for (std::size_t index : stackingOrder()) {
        Control& control = m_controls[index];
        if (control.handle == nullptr && wanted(control)) {
            make(control, kFirstControlId + static_cast<int>(index), shows(control));
            const HWND parent = parentOf(control);
            const auto before = above.find(parent);
            if (filled.count(parent) != 0)
                ::SetWindowPos(control.handle, before != above.end() ? before->second : HWND_TOP, 0,
                               0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            nameForScreenReaders(control);
        }
        if (control.handle != nullptr)
            above[parentOf(control)] = control.handle;
    }
}

// The control shows what the controller holds for it, at its place in the present layout. One that
// shows at once is made visible, which spares showing it after.
void frmMain::make(Control& control, int id, bool visible) {
    const ControlSpec& spec = *control.spec;
    const ControlValues::ControlValue& value = m_controller.values().valueOf(spec);
    const WindowClass::ControlClass controlClass = WindowClass::controlClassOf(spec.kind);
    const DWORD style = WS_CHILD | controlClass.style |
                        (startsGroup(spec, controlClass.style) ? WS_GROUP : 0) |
                        (value.enabled ? 0 : WS_DISABLED) | (visible ? WS_VISIBLE : 0);
    // Its page, made first, gives the corner its place counts from.
    if (control.page >= 0)
        pageWindow(control.page);
    const RECT place = pixelPlaceOf(control);
    control.handle = ::CreateWindowExW(
        controlClass.extendedStyle, controlClass.name,
        platform::widen(holdsText(spec.kind) ? value.text : translated(spec.caption)).c_str(),
        style, place.left, place.top, place.right - place.left, place.bottom - place.top,
        parentOf(control), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        ::GetModuleHandleW(nullptr), nullptr);
    HFONT font = spec.kind == ControlKind::BoldCommand ? m_boldFont : m_font;
    ::SendMessageW(control.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    switch (spec.kind) {
    case ControlKind::DropDownList:
        // The entries show translated, in the order of the stored modes.
        for (const char* mode : WindowDescription::kRawModes)
            ::SendMessageW(control.handle, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(platform::widen(translated(mode)).c_str()));
        showValue(spec);
        break;
    case ControlKind::CheckBox:
    case ControlKind::PushToggle:
    case ControlKind::OptionButton:
        showValue(spec);
        break;
    case ControlKind::Label:
        moveToItsPlace(control);
        break;
    case ControlKind::Tabs:
        addPages(control.handle);
        break;
    case ControlKind::FileList:
        m_files = std::make_unique<FileList>(control.handle);
        break;
    default:
        break;
    }
    addToolTip(control);
}

// A screen reader names an edit box or a drop-down list after the static just before it in
// Z-order, as in a dialog. The boxes' frames lie elsewhere and "Bitrate:" says less than the box
// holds, so each box gets a static of its own, of no size, that says what the box is for. As a
// dialog's label it starts a group, so the arrow keys of the group before it stop there.
void frmMain::nameForScreenReaders(const Control& box) {
    const ControlKind kind = box.spec->kind;
    if (!holdsText(kind) && kind != ControlKind::DropDownList)
        return;
    HWND name = ::CreateWindowExW(0, L"Static",
                                  platform::widen(WindowDescription::spokenName(*box.spec)).c_str(),
                                  WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX, 0, 0, 0, 0,
                                  parentOf(box), nullptr, ::GetModuleHandleW(nullptr), nullptr);
    HWND above = ::GetWindow(box.handle, GW_HWNDPREV);
    ::SetWindowPos(name, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void frmMain::addPages(HWND tabs) {
    int index = 0;
    for (const char* caption : WindowDescription::kPageCaptions) {
        std::wstring text = platform::widen(translated(caption));
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        ::SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(index++),
                       reinterpret_cast<LPARAM>(&item));
    }
}

// Top first. The focus stops come first, in key order, which the dialog manager's arrow keys
// follow within a group. A page's contents lie over its frames, and the pages over the tab
// control, which come last so that they neither hide them nor take their clicks.
std::vector<std::size_t> frmMain::stackingOrder() const {
    std::vector<std::size_t> order;
    const auto indexOf = [this](std::string_view name) {
        return static_cast<std::size_t>(find(name) - m_controls.data());
    };
    for (const char* stop : WindowDescription::focusOrder())
        if (find(stop)->spec->kind != ControlKind::Tabs)
            order.push_back(indexOf(stop));
    for (ControlKind under : {ControlKind::Label, ControlKind::Frame, ControlKind::Tabs})
        for (std::size_t index = 0; index < m_controls.size(); ++index)
            if (m_controls[index].spec->kind == under)
                order.push_back(index);
    return order;
}

void frmMain::addToolTips() {
    if (m_toolTips != nullptr)
        return;
    m_toolTips = WindowClass::createToolTips();
    ::SendMessageW(m_toolTips, TTM_SETMAXTIPWIDTH, 0, Twips::toPixels(kToolTipWidthInTwips, dpi()));
    for (const Control& control : m_controls)
        addToolTip(control);
}

// A control not made yet gets its tip when it is made.
void frmMain::addToolTip(const Control& control) {
    if (m_toolTips != nullptr && control.handle != nullptr)
        WindowClass::addToolTip(m_toolTips, m_window, control.handle,
                                translated(control.spec->toolTip).c_str());
}

// Besides the dialog manager's keys: Tab in the description's key order, Ctrl+Tab and Ctrl+PgDn
// (with Shift, Ctrl+PgUp) turn the page from anywhere as in a property sheet, Enter presses the
// focused button, and Alt with a page's, a frame's or a label's letter.
bool frmMain::handleDialogKey(MSG& message) {
    if (!::IsChild(m_window, message.hwnd) && message.hwnd != m_window)
        return ::IsDialogMessageW(m_window, &message) != FALSE;
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool alt = ::GetKeyState(VK_MENU) < 0;
    if (message.message == WM_KEYDOWN && !alt) {
        switch (message.wParam) {
        case VK_TAB:
            control ? turnPage(shift ? -1 : 1) : moveFocus(shift ? -1 : 1);
            return true;
        case VK_NEXT:
        case VK_PRIOR:
            if (!control)
                break;
            turnPage(message.wParam == VK_NEXT ? 1 : -1);
            return true;
        case VK_RETURN:
            if (!isPushButton(::GetFocus()))
                break;
            ::SendMessageW(::GetFocus(), BM_CLICK, 0, 0);
            return true;
        default:
            break;
        }
    }
    if (message.message == WM_SYSCHAR &&
        handleMnemonic(lowerCase(static_cast<wchar_t>(message.wParam))))
        return true;
    return ::IsDialogMessageW(m_window, &message) != FALSE;
}

// A page caption's letter selects its page, with the focus on the tabs; a frame's or a label's
// gives the focus to the box it names, as a dialog's label does. The buttons' letters are left
// to the dialog manager.
bool frmMain::handleMnemonic(wchar_t letter) {
    for (int page = 0; page < static_cast<int>(m_pages.size()); ++page) {
        if (altLetterOf(WindowDescription::kPageCaptions[page]) == letter) {
            selectPage(page);
            ::SetFocus(tabs().handle);
            return true;
        }
    }
    for (const Control& named : m_controls) {
        const ControlKind kind = named.spec->kind;
        if ((kind == ControlKind::Frame || kind == ControlKind::Label) &&
            canTakeTheFocus(named.handle) && altLetterOf(named.spec->caption) == letter) {
            HWND box = find(WindowDescription::labelledControl(*named.spec).name)->handle;
            if (canTakeTheFocus(box)) {
                ::SetFocus(box);
                ::SendMessageW(box, EM_SETSEL, 0, -1);
            }
            return true;
        }
    }
    return false;
}

void frmMain::turnPage(int step) {
    const int count = static_cast<int>(m_pages.size());
    selectPage(((Tab() + step) % count + count) % count);
}

// As a click on its tab; a focus left on the page that hides goes to the tabs.
void frmMain::selectPage(int page) {
    ::SendMessageW(tabs().handle, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
    showSelectedPage();
    if (!::IsWindowVisible(::GetFocus()))
        ::SetFocus(tabs().handle);
}

// The dialog manager's own order goes through a page's stops in one run, after the tab control
// that lies under the page; the key order puts "Go" between a page's mode and check boxes and its
// folder and option boxes. So the focus goes round the description's key order, over the stops
// that can take it now. An edit box taking the focus selects its text, as in a dialog.
void frmMain::moveFocus(int step) {
    std::vector<HWND> stops;
    for (const char* name : WindowDescription::focusOrder()) {
        const Control* stop = find(name);
        HWND handle = stop->spec->kind == ControlKind::OptionButton ? modeStop() : stop->handle;
        if (canTakeTheFocus(handle) && (stops.empty() || stops.back() != handle))
            stops.push_back(handle);
    }
    if (stops.empty())
        return;
    const Control* focusedControl = controlOf(::GetFocus());
    HWND focus =
        focusedControl != nullptr && focusedControl->spec->kind == ControlKind::OptionButton
            ? modeStop()
            : ::GetFocus();
    const auto focused = std::find(stops.begin(), stops.end(), focus);
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    const std::ptrdiff_t from = focused != stops.end() ? focused - stops.begin() : -step;
    HWND next = stops[static_cast<std::size_t>(((from + step) % count + count) % count)];
    ::SetFocus(next);
    if (::SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        ::SendMessageW(next, EM_SETSEL, 0, -1);
}

// The mode buttons are one stop: the chosen one, or the first when none is.
HWND frmMain::modeStop() const {
    for (const Control& option : m_controls)
        if (option.spec->kind == ControlKind::OptionButton && option.handle != nullptr &&
            ::SendMessageW(option.handle, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return option.handle;
    return find(WindowDescription::optionGroupLeader().name)->handle;
}

const frmMain::Control* frmMain::controlOf(HWND window) const {
    for (const Control& control : m_controls)
        if (control.handle == window && window != nullptr)
            return &control;
    return nullptr;
}

const frmMain::Control* frmMain::find(std::string_view name) const {
    for (const Control& control : m_controls)
        if (control.spec->name == name)
            return &control;
    return nullptr;
}

frmMain::Control* frmMain::find(std::string_view name) {
    return const_cast<Control*>(std::as_const(*this).find(name));
}

HWND frmMain::control(std::string_view name) {
    const Control* found = find(name);
    if (found == nullptr)
        return nullptr;
    makeControls([found](const Control& control) { return &control == found; });
    return found->handle;
}

int frmMain::activePage() const {
    return Tab();
}

int frmMain::Tab() const {
    return static_cast<int>(::SendMessageW(tabs().handle, TCM_GETCURSEL, 0, 0));
}

bool frmMain::isOnTop() const {
    return m_controller.values().isOnTop();
}

frmMain::Control& frmMain::controlFor(const ControlSpec& spec) {
    return m_controls.at(
        static_cast<std::size_t>(&spec - WindowDescription::mainWindowControls().data()));
}

const frmMain::Control& frmMain::tabs() const {
    return m_controls.at(static_cast<std::size_t>(&WindowDescription::tabControl() -
                                                  WindowDescription::mainWindowControls().data()));
}

// The button states BST_UNCHECKED, BST_CHECKED and BST_INDETERMINATE are the file's 0, 1 and 2.
// An edit box given its text again would lose the place of its cursor.
void frmMain::showValue(const ControlSpec& spec) {
    HWND shown = controlFor(spec).handle;
    if (shown == nullptr)
        return;
    const ControlValues::ControlValue& value = m_controller.values().valueOf(spec);
    switch (spec.kind) {
    case ControlKind::CheckBox:
    case ControlKind::PushToggle:
    case ControlKind::OptionButton:
        ::SendMessageW(shown, BM_SETCHECK, static_cast<WPARAM>(value.check), 0);
        break;
    case ControlKind::TextBox:
    case ControlKind::CentredTextBox:
        if (windowText(shown) != value.text)
            ::SetWindowTextW(shown, platform::widen(value.text).c_str());
        break;
    // No entry is selected for a text that is none.
    case ControlKind::DropDownList:
        ::SendMessageW(shown, CB_SETCURSEL,
                       static_cast<WPARAM>(WindowDescription::rawModeIndex(value.text)), 0);
        break;
    default:
        break;
    }
}

// A control that a rule shows for the first time is made; only this control changes.
void frmMain::showState(const ControlSpec& spec) {
    Control& control = controlFor(spec);
    if (control.handle == nullptr) {
        if (shows(control) && (control.page < 0 || control.page == Tab()))
            makeControls([&control](const Control& each) { return &each == &control; });
        return;
    }
    ::EnableWindow(control.handle, m_controller.values().valueOf(spec).enabled);
    if (shows(control) != ((::GetWindowLongPtrW(control.handle, GWL_STYLE) & WS_VISIBLE) != 0))
        ::ShowWindow(control.handle, shows(control) ? SW_SHOWNA : SW_HIDE);
}

// Whether the control shows itself; a page's control shows only while its page does.
bool frmMain::shows(const Control& control) const {
    return m_controller.values().valueOf(*control.spec).shown;
}

void frmMain::setTopMost(bool onTop) {
    m_Main::SetTopMost(m_window, onTop ? 1 : 0);
}

// The selected page shows, its controls made when it shows for the first time; the page shown
// before is hidden after, so nothing behind them shows through in between.
void frmMain::showSelectedPage() {
    const int selected = Tab();
    makeControls([this, selected](const Control& control) {
        return control.page == selected && shows(control);
    });
    ::ShowWindow(pageWindow(selected), SW_SHOWNA);
    for (HWND page : m_pages)
        if (page != nullptr && page != m_pages[static_cast<std::size_t>(selected)])
            ::ShowWindow(page, SW_HIDE);
}

// No button changes by itself: a click goes to the controller, which tells the button what it
// shows. What is typed or picked stands on its control already.
void frmMain::onCommand(const Control& source, int notification) {
    const ControlSpec& spec = *source.spec;
    switch (spec.kind) {
    case ControlKind::CheckBox:
    case ControlKind::PushToggle:
    case ControlKind::OptionButton:
    case ControlKind::Command:
    case ControlKind::BoldCommand:
        if (notification == BN_CLICKED)
            m_controller.clicked(spec.name);
        break;
    case ControlKind::TextBox:
    case ControlKind::CentredTextBox:
        if (notification == EN_CHANGE)
            m_controller.typed(spec.name, windowText(source.handle));
        break;
    case ControlKind::DropDownList:
        if (notification == CBN_SELCHANGE)
            m_controller.picked(spec.name, rawModeAt(source.handle));
        break;
    default:
        break;
    }
}

void frmMain::addFiles() {
    m_files->addFiles(m_window);
}

void frmMain::removeSelected() {
    m_files->removeSelected();
}

void frmMain::clearEntries() {
    m_files->clearEntries();
}

void frmMain::focusFileList() {
    ::SetFocus(m_files->handle());
}

int frmMain::columnCount() const {
    return Header_GetItemCount(ListView_GetHeader(m_files->handle()));
}

int frmMain::columnWidth(int column) const {
    return static_cast<int>(
        ::SendMessageW(m_files->handle(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

void frmMain::setColumnWidth(int column, int pixels) {
    ::SendMessageW(m_files->handle(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), pixels);
}

void frmMain::showMessage(const std::string& text) {
    ProgramMessage::show(m_window, text);
}

std::string frmMain::browseForFolder(const std::string& title) {
    return m_Folder::BrowseForFolder(m_window, title);
}

void frmMain::showAbout(bool onTop) {
    frmAbout::showModal(m_window, onTop);
}

ScreenPlace::Rect frmMain::frameOnDesktop() const {
    RECT outer{};
    ::GetWindowRect(m_window, &outer);
    return {outer.left, outer.top, outer.right, outer.bottom};
}

std::vector<ScreenPlace::Rect> frmMain::screenAreas() const {
    std::vector<ScreenPlace::Rect> areas;
    ::EnumDisplayMonitors(nullptr, nullptr, addWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

// As the dialog manager does: the control that had the focus gets it back when the window is
// active again, after a message box, the about window or another program; the file list has it
// first.
void frmMain::onActivate(bool active) {
    HWND focus = ::GetFocus();
    if (!active) {
        if (::IsChild(m_window, focus))
            m_lastFocus = focus;
        return;
    }
    if (!m_files)
        return;
    ::SetFocus(canTakeTheFocus(m_lastFocus) && ::IsChild(m_window, m_lastFocus)
                   ? m_lastFocus
                   : m_files->handle());
}

void frmMain::moveFrameTo(int left, int top) {
    ::SetWindowPos(m_window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Closing is never refused.
void frmMain::close() {
    m_controller.closing();
    ::DestroyWindow(m_window);
}

SIZE frmMain::outerSizeFor(SIZE client) const {
    RECT outer{0, 0, client.cx, client.cy};
    ::AdjustWindowRectExForDpi(&outer, kWindowStyle, FALSE, 0, static_cast<UINT>(dpi()));
    return {outer.right - outer.left, outer.bottom - outer.top};
}

// The place on the desktop counts in the system's DPI, the same on every monitor: in the DPI of
// the monitor the window stands on, a place saved on one of another DPI would come back elsewhere.
// The size counts in the window's own DPI, which the system keeps as the window moves.
int frmMain::placeDpi() {
    return static_cast<int>(::GetDpiForSystem());
}

WindowDescription::TwipRect frmMain::outerGeometryTwips() const {
    RECT outer{};
    RECT client{};
    ::GetWindowRect(m_window, &outer);
    ::GetClientRect(m_window, &client);
    const WindowDescription::TwipSize frame = WindowDescription::kClassicFrame;
    return {Twips::fromPixels(outer.left, placeDpi()), Twips::fromPixels(outer.top, placeDpi()),
            Twips::fromPixels(client.right, dpi()) + frame.width,
            Twips::fromPixels(client.bottom, dpi()) + frame.height};
}

void frmMain::moveTwips(double left, double top) {
    ::SetWindowPos(m_window, nullptr, Twips::toPixels(left, placeDpi()),
                   Twips::toPixels(top, placeDpi()), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void frmMain::resizeOuterTwips(double width, double height) {
    const WindowDescription::TwipSize frame = WindowDescription::kClassicFrame;
    const SIZE outer = outerSizeFor({Twips::toPixels(width - frame.width, dpi()),
                                     Twips::toPixels(height - frame.height, dpi())});
    ::SetWindowPos(m_window, nullptr, 0, 0, outer.cx, outer.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool frmMain::shownMinimized() const {
    return ::IsWindowVisible(m_window) ? ::IsIconic(m_window) : m_showCommand == SW_SHOWMINIMIZED;
}

bool frmMain::shownMaximized() const {
    return ::IsWindowVisible(m_window) ? ::IsZoomed(m_window) : m_showCommand == SW_SHOWMAXIMIZED;
}

WindowDescription::TwipRect frmMain::outerGeometry() const {
    return outerGeometryTwips();
}

// Each resize is laid out as the system reports it. Before the window is first shown the state is
// kept and takes effect when it is shown.
void frmMain::restorePlacement(const RestoredPlacement& placement) {
    const TwipRect outer = outerGeometryTwips();
    if (placement.left || placement.top)
        moveTwips(placement.left.value_or(outer.left), placement.top.value_or(outer.top));
    if (placement.width || placement.height)
        resizeOuterTwips(placement.width.value_or(outer.width),
                         placement.height.value_or(outer.height));
    if (placement.maximized) {
        m_showCommand = SW_SHOWMAXIMIZED;
        if (::IsWindowVisible(m_window))
            ::ShowWindow(m_window, m_showCommand);
    }
}

std::string frmMain::passwordChar(const ControlSpec& box) const {
    HWND shown = find(box.name)->handle;
    const auto mask = shown != nullptr
                          ? static_cast<wchar_t>(::SendMessageW(shown, EM_GETPASSWORDCHAR, 0, 0))
                          : L'\0';
    return mask != L'\0' ? platform::narrow(std::wstring(1, mask)) : std::string();
}

// The Alt letters are underlined as the system's settings say, as in a dialog: on Windows only
// once Alt is pressed, unless the user wants them always.
void frmMain::show() {
    ::SendMessageW(m_window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0), 0);
    ::ShowWindow(m_window, m_showCommand);
    ::UpdateWindow(m_window);
    // No tip can show before the window does, so they need not hold up its first painting.
    ::PostMessageW(m_window, kAddToolTips, 0, 0);
}

// A control's place in pixels in its parent, the window or its page; a label, once made, takes the
// size of its caption. A page's control is placed in the window first and then moved by its page's
// corner, so that it stands on the same pixel as if it lay on the window.
RECT frmMain::pixelPlaceOf(const Control& control) const {
    RECT place = Twips::toPixels(WindowDescription::placeInClient(*control.spec, m_layout), dpi());
    if (control.page >= 0) {
        POINT corner{};
        ::MapWindowPoints(parentOf(control), m_window, &corner, 1);
        ::OffsetRect(&place, -corner.x, -corner.y);
    }
    if (control.spec->kind == ControlKind::Label && control.handle != nullptr) {
        const SIZE caption = captionSize(control.handle, m_font);
        place.right = place.left + caption.cx;
        place.bottom = place.top + caption.cy;
    }
    if (control.spec->kind == ControlKind::DropDownList)
        place.bottom = place.top + (place.bottom - place.top) * kDropDownHeights;
    return place;
}

void frmMain::moveToItsPlace(const Control& control) {
    const RECT place = pixelPlaceOf(control);
    ::SetWindowPos(control.handle, nullptr, place.left, place.top, place.right - place.left,
                   place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE frmMain::clientSize() const {
    RECT client{};
    ::GetClientRect(m_window, &client);
    return {client.right, client.bottom};
}

WindowDescription::MainWindowLayout frmMain::layoutFor(SIZE client) const {
    return m_controller.layout(
        {Twips::fromPixels(client.cx, dpi()), Twips::fromPixels(client.cy, dpi())});
}

void frmMain::layOut() {
    if (::IsIconic(m_window))
        return;
    const SIZE client = clientSize();
    m_layout = layoutFor(client);
    const SIZE needed{Twips::toPixels(m_layout.client.width, dpi()),
                      Twips::toPixels(m_layout.client.height, dpi())};
    // Growing raises this handling again, which lays out at the corrected size.
    if (needed.cx > client.cx || needed.cy > client.cy) {
        const SIZE outer = outerSizeFor(needed);
        ::SetWindowPos(m_window, nullptr, 0, 0, outer.cx, outer.cy,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The pages go first: their controls' places count from their corners.
    placePages();
    for (const Control& control : m_controls)
        if (control.handle != nullptr)
            moveToItsPlace(control);
    m_ListView::AutoSizeLastColumn(m_files->handle());
    m_laidOutClient = clientSize();
}

LRESULT frmMain::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        m_window = window;
        return ::DefWindowProcW(window, message, wParam, lParam);
    case WM_COMMAND: {
        const int index = LOWORD(wParam) - kFirstControlId;
        if (lParam != 0 && index >= 0 && index < static_cast<int>(m_controls.size()))
            onCommand(m_controls[static_cast<std::size_t>(index)], HIWORD(wParam));
        return 0;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == tabs().handle && header->code == TCN_SELCHANGE)
            showSelectedPage();
        return 0;
    }
    // Showing the window reports the size it already has, which needs no new layout.
    case WM_SIZE: {
        const SIZE client = clientSize();
        const bool resized = client.cx != m_laidOutClient.cx || client.cy != m_laidOutClient.cy;
        if (m_files && resized)
            layOut();
        return 0;
    }
    // The system holds a drag of the frame at the minimum size.
    case WM_GETMINMAXINFO: {
        const WindowDescription::TwipSize minimum = WindowDescription::kMinimumClientSize;
        const SIZE outer = outerSizeFor(
            {Twips::toPixels(minimum.width, dpi()), Twips::toPixels(minimum.height, dpi())});
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {outer.cx, outer.cy};
        return 0;
    }
    // The window moved to a screen of another DPI, which the message carries.
    case WM_DPICHANGED: {
        m_dpi = HIWORD(wParam);
        makeFonts();
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(m_window, nullptr, suggested->left, suggested->top,
                       suggested->right - suggested->left, suggested->bottom - suggested->top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        layOut();
        return 0;
    }
    case kAddToolTips:
        addToolTips();
        return 0;
    // A minimized window gives no control the focus.
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE || !HIWORD(wParam))
            onActivate(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_CLOSE:
        close();
        return 0;
    // A logoff or shutdown never closes the window: the settings are saved as at closing once
    // the session is sure to end, and the process goes with it.
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            m_controller.sessionEnding();
        return 0;
    case WM_NCDESTROY:
        ::DestroyWindow(m_toolTips);
        WindowClass::release(m_window);
        m_window = nullptr;
        if (m_endsProgram)
            ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}
