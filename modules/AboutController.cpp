// What the about window does, whatever toolkit draws it.
#include "AboutController.h"

#include "WindowDescription.h"

namespace {
// Index of the product-name label, the only one that can show the button-text look.
constexpr int kProductName = 2;
} // namespace

AboutController::AboutController(AboutSurface& surface) : m_surface(surface) {}

AboutController::Look AboutController::lookOf(int index) const {
    // The link flag wins over everything; at() throws for an index outside 0 to 2, so a bad index
    // never reads past the array.
    if (m_link.at(static_cast<std::size_t>(index)))
        return Look::Link;
    return index == kProductName && !m_backgroundCrossed ? Look::ButtonText : Look::Plain;
}

// Only the labels that lead somewhere take the link look.
void AboutController::mouseOverDescription(int index) {
    // Returning when there is no target or the look is already a link means showLook is only
    // called on a real change.
    if (WindowDescription::descriptionTarget(index).empty() || lookOf(index) == Look::Link)
        return;
    m_link.at(static_cast<std::size_t>(index)) = true;
    m_surface.showLook(index);
}

// Looks are taken before the flags change, so showLook is called only for labels whose look
// differs; after this the product name never returns to the button-text look.
void AboutController::mouseOverBackground() {
    std::array<Look, 3> before{};
    for (std::size_t index = 0; index < before.size(); ++index)
        before[index] = lookOf(static_cast<int>(index));
    m_backgroundCrossed = true;
    m_link.fill(false);
    for (std::size_t index = 0; index < before.size(); ++index)
        if (lookOf(static_cast<int>(index)) != before[index])
            m_surface.showLook(static_cast<int>(index));
}

void AboutController::clickDescription(int index) {
    // An empty target means the label leads nowhere, so a click does nothing.
    const std::string target = WindowDescription::descriptionTarget(index);
    if (!target.empty())
        m_surface.openLink(target);
}

void AboutController::clickPicture() {
    m_surface.openLink(WindowDescription::pictureTarget());
}
