// Where a restored window comes up when its saved place lies on no screen today.
#include "ScreenPlace.h"

#include <gtest/gtest.h>

namespace {

using ScreenPlace::Rect;

// Two monitors side by side, the right one smaller and lower, as a laptop beside its dock's screen.
const std::vector<Rect> kTwoScreens = {{0, 0, 1920, 1040}, {1920, 200, 3200, 920}};

TEST(ScreenPlace, AWindowOnNoScreenComesUpWholeOnTheNearest) {
    struct Case {
        const char* what;
        Rect window;
        std::vector<Rect> areas;
        std::optional<Rect> placed;
    };
    const Case cases[] = {
        {"on the left screen: kept", {100, 100, 500, 500}, kTwoScreens, std::nullopt},
        {"partly on a screen: kept", {1800, 900, 2200, 1300}, kTwoScreens, std::nullopt},
        {"right of everything: on the right screen's right edge",
         {4000, 300, 4400, 700},
         kTwoScreens,
         Rect{2800, 300, 3200, 700}},
        {"below the right screen: kept as far down as it goes",
         {2500, 2000, 2900, 2400},
         kTwoScreens,
         Rect{2500, 520, 2900, 920}},
        {"above and left: in the left screen's corner",
         {-900, -700, -500, -300},
         kTwoScreens,
         Rect{0, 0, 400, 400}},
        {"taller than the nearest screen: its top on the screen's top",
         {3500, 300, 3900, 1300},
         kTwoScreens,
         Rect{2800, 200, 3200, 1200}},
        {"no screen known: kept", {4000, 300, 4400, 700}, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenPlace::placeOnNearestScreen(c.window, c.areas), c.placed) << c.what;
}

} // namespace
