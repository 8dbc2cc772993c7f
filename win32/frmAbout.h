// The about window: the program's name, version and author, and links to its pages.
#pragma once

#include "AboutController.h"
#include "WindowClass.h"
#include "WindowDescription.h"

#include <windows.h>

#include <array>

class frmAbout : private AboutSurface {
public:
    // Makes the window centred on its owner's screen, top-most when the main window is; show()
    // shows it.
    frmAbout(HWND owner, bool mainWindowOnTop);
    ~frmAbout();
    frmAbout(const frmAbout&) = delete;
    frmAbout& operator=(const frmAbout&) = delete;

    // Shows a new about window and returns when the user has closed it; the owner takes no input
    // meanwhile.
    static void showModal(HWND owner, bool mainWindowOnTop);

    void show();
    HWND handle() const { return m_window; }
    // The three description labels: 0 the author, 1 the e-mail address, 2 the product name.
    HWND lblDescription(int index) const {
        return m_descriptions.at(static_cast<std::size_t>(index));
    }
    HWND lblVersion() const { return m_version; }
    HWND picture() const { return m_picture; }
    HWND toolTips() const { return m_toolTips; }

    // Whether the description label shows the link look (blue, underlined, hand pointer).
    bool inLinkLook(int index) const {
        return m_controller.lookOf(index) == AboutController::Look::Link;
    }
    // The colour the description label's text is drawn in.
    COLORREF textColour(int index) const;
    // The colour of a text of that look: the design's, or the system's in a high-contrast theme.
    static COLORREF colourOf(AboutController::Look look, bool highContrast);
    // The DPI the window and everything in it are drawn for.
    int dpi() const { return m_dpi; }

private:
    // What the controller asks of the window.
    void showLook(int index) override;
    void openLink(const std::string& target) override;

    friend LRESULT CALLBACK WindowClass::procedure<frmAbout>(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK linkProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR id, DWORD_PTR self);
    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND addControl(const char* caption, DWORD style, int id);
    void createControls();
    // Fonts, picture, places and size for the window's DPI.
    void layOut();
    void layOutLabels();
    void close();
    int descriptionIndexOf(HWND control) const;
    HWND labelOf(const WindowDescription::AboutLabel& spec) const;

    AboutController m_controller{*this};
    HWND m_window = nullptr;
    // The window showModal keeps from input until this one closes.
    HWND m_disabledOwner = nullptr;
    int m_dpi = USER_DEFAULT_SCREEN_DPI;
    HWND m_toolTips = nullptr;
    HFONT m_font = nullptr;
    HFONT m_linkFont = nullptr;
    HBITMAP m_bitmap = nullptr;
    std::array<HWND, 3> m_descriptions{};
    HWND m_version = nullptr;
    HWND m_picture = nullptr;
    HWND m_rule = nullptr;
};
