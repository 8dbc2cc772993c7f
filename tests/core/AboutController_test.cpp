// Tests of what the about window does, against a surface that records what it is told.
#include "AboutController.h"
#include "WindowDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Look = AboutController::Look;

// RecordingSurface keeps every showLook index and openLink target in call order, so a test can
// compare whole sequences, repeats and absences included.
class RecordingSurface : public AboutSurface {
public:
    void showLook(int index) override { looksShown.push_back(index); }
    void openLink(const std::string& target) override { opened.push_back(target); }

    std::vector<int> looksShown;
    std::vector<std::string> opened;
};

struct AboutControllerTest : ::testing::Test {
    RecordingSurface surface;
    // surface is declared before about, so it is already constructed when about is built from it;
    // swapping these two members would hand about a surface not yet constructed.
    AboutController about{surface};

    // Reads descriptions 0, 1 and 2 in that order, so each vector below lists their looks by
    // index.
    std::vector<Look> looks() const { return {about.lookOf(0), about.lookOf(1), about.lookOf(2)}; }
};

} // namespace

TEST_F(AboutControllerTest, LinksKeepTheLinkLookUntilTheMouseCrossesTheBackground) {
    EXPECT_EQ(looks(), (std::vector<Look>{Look::Plain, Look::Plain, Look::ButtonText}));

    // Hovering 1 twice, then 2, then 0: only 1 and 2 leave their starting looks, so the surface
    // hears 1 and then 2, with no second report for the repeated hover.
    about.mouseOverDescription(1);
    about.mouseOverDescription(1);
    about.mouseOverDescription(2);
    about.mouseOverDescription(0);
    EXPECT_EQ(looks(), (std::vector<Look>{Look::Plain, Look::Link, Look::Link}))
        << "the author takes no part";
    EXPECT_EQ(surface.looksShown, (std::vector<int>{1, 2})) << "told once, on the change";

    surface.looksShown.clear();
    about.mouseOverBackground();
    EXPECT_EQ(looks(), (std::vector<Look>{Look::Plain, Look::Plain, Look::Plain}));
    EXPECT_EQ(surface.looksShown, (std::vector<int>{1, 2}));

    surface.looksShown.clear();
    // The second crossing finds everything plain and reports nothing; hovering 2 then turns it
    // Link and the next crossing turns it Plain again, each reported, giving {2, 2}.
    about.mouseOverBackground();
    about.mouseOverDescription(2);
    about.mouseOverBackground();
    EXPECT_EQ(about.lookOf(2), Look::Plain) << "the button-text colour is gone for good";
    EXPECT_EQ(surface.looksShown, (std::vector<int>{2, 2}));
}

TEST_F(AboutControllerTest, TheFirstCrossingOfTheBackgroundEndsTheButtonTextColour) {
    // Even before any hover, the crossing turns description 2 from ButtonText to Plain and reports
    // it once.
    about.mouseOverBackground();
    EXPECT_EQ(about.lookOf(2), Look::Plain);
    EXPECT_EQ(surface.looksShown, std::vector<int>{2});
}

TEST_F(AboutControllerTest, ClicksOpenWhereTheLabelOrThePictureLeads) {
    // Four clicks are expected to yield three targets, in the order mail, homepage, WavPack
    // website.
    for (int index : {0, 1, 2})
        about.clickDescription(index);
    about.clickPicture();
    EXPECT_EQ(surface.opened,
              (std::vector<std::string>{std::string("mailto:") + WindowDescription::kAuthorAddress,
                                        WindowDescription::kHomepage,
                                        WindowDescription::kWavPackWebsite}));
}
