// Tests of the window placement helpers: the top-most band and centring on the screen.
#include "WidgetTwips.h"
#include "m_MainWindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Reads the flag rather than asking the window system, so the offscreen platform gives the same
// answer as a real one.
bool staysOnTop(const QWidget& window) {
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Processing events after show lets the window settle into its set geometry before a test reads
// it.
struct ShownWindow {
    QWidget window;
    ShownWindow() {
        window.setGeometry(100, 120, 300, 200);
        window.show();
        QApplication::processEvents();
    }
};

} // namespace

// Mode 1 joins the top-most band and mode 0 leaves it; in both cases the window stays shown and
// its geometry is unchanged.
TEST(SetTopMost, JoinsAndLeavesTheBandWithoutMovingOrResizing) {
    ShownWindow shown;
    const QRect place = shown.window.geometry();

    m_Main::SetTopMost(shown.window, 1);
    EXPECT_TRUE(staysOnTop(shown.window));
    EXPECT_TRUE(shown.window.isVisible());
    EXPECT_EQ(shown.window.geometry(), place);

    m_Main::SetTopMost(shown.window, 0);
    EXPECT_FALSE(staysOnTop(shown.window));
    EXPECT_TRUE(shown.window.isVisible());
    EXPECT_EQ(shown.window.geometry(), place);
}

TEST(SetTopMost, ToTheTopOfItsBandKeepsTheBand) {
    for (const bool onTop : {false, true}) {
        ShownWindow shown;
        // Changing a window flag hides a shown widget in Qt, so it is shown again to start
        // visible.
        shown.window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        shown.window.show();
        // Mode 2 only raises the window, so it stays in whichever band it was already in.
        m_Main::SetTopMost(shown.window, 2);
        EXPECT_EQ(staysOnTop(shown.window), onTop);
        EXPECT_TRUE(shown.window.isVisible());
    }
}

TEST(SetTopMost, OtherModesDoNothing) {
    // These include a negative mode and the largest 16-bit value, to check that only modes 0, 1
    // and 2 act.
    for (const int mode : {3, -1, -2, 32767}) {
        for (const bool onTop : {false, true}) {
            ShownWindow shown;
            shown.window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
            shown.window.show();
            const QRect place = shown.window.geometry();
            m_Main::SetTopMost(shown.window, mode);
            EXPECT_EQ(staysOnTop(shown.window), onTop) << "mode " << mode;
            EXPECT_EQ(shown.window.geometry(), place) << "mode " << mode;
        }
    }
}

TEST(SetTopMost, WorksOnAWindowNotYetShown) {
    QWidget window;
    m_Main::SetTopMost(window, 1);
    EXPECT_TRUE(staysOnTop(window));
    EXPECT_FALSE(window.isVisible());
    // The window must not be marked as moved, or the window system would no longer choose where it
    // first appears.
    EXPECT_FALSE(window.testAttribute(Qt::WA_Moved)) << "the system still places it";
}

TEST(SetTopMost, KeepsTheFramesPlaceOfAWindowNotYetShown) {
    QWidget window;
    window.move(100, 120);
    m_Main::SetTopMost(window, 1);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.pos(), QPoint(100, 120));
}

TEST(CenterForm, CentresTheOuterSizeOnTheScreen) {
    struct Case {
        QSizeF screen, form;
        QPointF place; // Left, Top
    };
    // Each place is half of screen minus form on each axis. For example, (12000-2611)/2 gives
    // 4694.5, with the fraction kept, and a form larger than the screen gives a negative place.
    const Case cases[] = {
        {{15360, 11520}, {2700, 3000}, {6330, 4260}},
        {{15360, 11520}, {15360, 11520}, {0, 0}},
        {{12000, 9000}, {2611, 1001}, {4694.5, 3999.5}},
        {{3000, 3000}, {6000, 4000}, {-1500, -500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_Main::centredPlace(c.screen, c.form), c.place);
}

TEST(CenterForm, MovesTheWindowToTheMiddleOfItsScreen) {
    ShownWindow shown;
    m_Main::CenterForm(shown.window);
    const QRect screen = shown.window.screen()->geometry();
    const QRect outer = shown.window.frameGeometry();
    // A tolerance of one pixel allows for rounding when the outer size is odd.
    EXPECT_LE(std::abs(outer.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(outer.center().y() - screen.center().y()), 1);
    EXPECT_EQ(shown.window.size(), QSize(300, 200));
}

TEST(CenterForm, LeavesAMaximizedOrMinimizedWindowWhereItIs) {
    // The helper should leave a window that is not in its normal state where it is.
    for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowMinimized}) {
        ShownWindow shown;
        shown.window.setWindowState(state);
        QApplication::processEvents();
        const QPoint place = shown.window.pos();
        m_Main::CenterForm(shown.window);
        EXPECT_EQ(shown.window.pos(), place);
    }
}

TEST(Twips, FifteenToAPixelAtNinetySixDotsPerInch) {
    QWidget widget;
    ASSERT_EQ(widget.logicalDpiY(), 96);
    // At 96 dots per inch, a pixel is 1440/96 = 15 twips.
    EXPECT_DOUBLE_EQ(Twips::perPixel(widget), 15.0);
    EXPECT_EQ(Twips::toPixels(6015, widget), 401);
    // 59.5/15 is about 3.97, which rounds to 4.
    EXPECT_EQ(Twips::toPixels(59.5, widget), 4);
    EXPECT_DOUBLE_EQ(Twips::fromPixels(398, widget), 5970.0);
    EXPECT_EQ(Twips::toPixels(QRectF(60, 2400, 5900, 3530), widget), QRect(4, 160, 393, 235));
    // 5900/15 rounds to 393 pixels, and 393×15 gives back 5895, so the round trip loses the
    // remainder.
    EXPECT_EQ(Twips::fromPixels(QRect(4, 160, 393, 235), widget), QRectF(60, 2400, 5895, 3525));
}
