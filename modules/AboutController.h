// What the about window does, whatever toolkit draws it: which description labels look like links,
// and where a click leads.
#pragma once

#include <array>
#include <string>

// What the controller asks of the window that shows it.
class AboutSurface {
public:
    virtual ~AboutSurface() = default;

    // The description label of that index shows the look the controller now gives it.
    virtual void showLook(int index) = 0;
    // Hands the target to the user's mail program or browser.
    virtual void openLink(const std::string& target) = 0;
};

class AboutController {
public:
    // The product name starts in the button-text colour; the labels that lead somewhere take the
    // link look (link colour, underlined, the hand cursor) under the mouse.
    enum class Look { Plain, ButtonText, Link };

    explicit AboutController(AboutSurface& surface);

    // The look of the description label of that index: 0 the author, 1 the e-mail address,
    // 2 the product name.
    Look lookOf(int index) const;

    // The mouse over a description label: the address and the product name take the link look
    // and keep it; the author takes no part.
    void mouseOverDescription(int index);
    // The mouse over the background, the rule included: every label takes the plain look.
    void mouseOverBackground();
    // A click on a description label or on the picture opens where it leads, if anywhere.
    void clickDescription(int index);
    void clickPicture();

private:
    AboutSurface& m_surface;
    std::array<bool, 3> m_link{};
    bool m_backgroundCrossed = false;
};
