// Tests of the about window: its look, its place, the link look and the links it opens.
#include "WidgetTwips.h"
#include "WindowDescription.h"
#include "frmAbout.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The window is built without the stay-on-top flag. The link opener records URLs instead of
// opening them, and processEvents lets the work queued by show() finish before each test starts.
struct AboutWindowTest : ::testing::Test {
    std::vector<QUrl> opened;
    frmAbout about{false};

    AboutWindowTest() {
        frmAbout::setLinkOpener([this](const QUrl& url) { opened.push_back(url); });
        about.show();
        QApplication::processEvents();
    }
    // Without this reset the next window would call a lambda bound to a destroyed fixture.
    ~AboutWindowTest() override { frmAbout::setLinkOpener({}); }

    QLabel* label(const char* name) { return about.findChild<QLabel*>(name); }
    // Positions are given in twips and turned into this window's pixels, so the expected places
    // scale with the run's DPI.
    QPoint pixels(double left, double top) {
        return Twips::toPixels(QRectF(left, top, 0, 0), about).topLeft();
    }
    // Moves the mouse, without a button, to a point of the window's client area.
    void moveTo(QPoint point) {
        QTest::mouseMove(&about, point);
        QApplication::processEvents();
    }
    void moveOnto(QWidget* control) { moveTo(control->geometry().center()); }
    // Point (2500, 100) in twips lies above the first label, which starts at y 240, and right of
    // Line1's end at 2481. Nothing but the window is there.
    QPoint background() { return pixels(2500, 100); }
};

// The link look is three things at once: pure blue text, an underlined font and a pointing-hand
// cursor. The plain look is black, without underline, with an arrow. Checking all three catches a
// label that changed only in part.
bool hasLinkLook(const QLabel* label) {
    return label->palette().color(label->foregroundRole()) == QColor(0, 0, 255) &&
           label->font().underline() && label->cursor().shape() == Qt::PointingHandCursor;
}

bool hasPlainLook(const QLabel* label) {
    return label->palette().color(label->foregroundRole()) == QColor(Qt::black) &&
           !label->font().underline() && label->cursor().shape() == Qt::ArrowCursor;
}

} // namespace

TEST_F(AboutWindowTest, IsAFixedModalWindowCentredOnTheScreen) {
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_TRUE(about.isModal());
    // 2610 by 2730 twips is the client size. Equal minimum and maximum sizes make the window
    // fixed, and the one-pixel slack on the centre allows for rounding when an odd size is halved.
    const QSize client = Twips::toPixels(QRectF(0, 0, 2610, 2730), about).size();
    EXPECT_EQ(about.size(), client);
    EXPECT_EQ(about.minimumSize(), client);
    EXPECT_EQ(about.maximumSize(), client);
    EXPECT_FALSE(about.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(about.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QRect screen = about.screen()->geometry();
    EXPECT_LE(std::abs(about.frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(about.frameGeometry().center().y() - screen.center().y()), 1);
}

TEST_F(AboutWindowTest, IsTopMostWhenTheMainWindowIs) {
    frmAbout onTop(true);
    onTop.show();
    QApplication::processEvents();
    // Changing window flags hides a Qt widget, so visibility is checked as well as the flag.
    EXPECT_TRUE(onTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(onTop.isVisible());
}

TEST_F(AboutWindowTest, ShowsTheProgramItsVersionAndItsAuthor) {
    EXPECT_EQ(label("lblVersion")->text(), "version 2.0");
    EXPECT_EQ(about.lblDescription(0)->text(), "by Tovrin");
    EXPECT_EQ(about.lblDescription(1)->text(), WindowDescription::kAuthorAddress);
    EXPECT_EQ(about.lblDescription(2)->text(), "Quendral");
    EXPECT_EQ(about.lblDescription(2)->toolTip(), "Visit the Quendral homepage");
    EXPECT_EQ(label("Picture1")->toolTip(), "Visit the WavPack website");
    // All three labels share one object name and differ only by their "Index" property, which is
    // how the translation test matches them too.
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(about.lblDescription(index)->objectName(), "lblDescription");
        EXPECT_EQ(about.lblDescription(index)->property("Index").toInt(), index);
    }
    EXPECT_TRUE(QString(WindowDescription::kAuthorAddress).endsWith("@example.org"));
    EXPECT_EQ(QUrl(WindowDescription::kHomepage).host().section('.', -2), "example.org");
}

TEST_F(AboutWindowTest, PlacesItsLabelsLineAndPicture) {
    struct Place {
        QLabel* label;
        QPointF twips;
    };
    // The places are listed top to bottom in twips. Every label is sized to its own size hint
    // rather than to a fixed box.
    const Place places[] = {{about.lblDescription(2), {266, 240}},
                            {label("lblVersion"), {266, 480}},
                            {about.lblDescription(0), {266, 720}},
                            {about.lblDescription(1), {266, 960}},
                            {label("Picture1"), {64, 1304}}};
    for (const Place& place : places) {
        EXPECT_EQ(place.label->pos(), pixels(place.twips.x(), place.twips.y()))
            << place.label->text().toStdString();
        EXPECT_EQ(place.label->size(), place.label->sizeHint()) << "sized to its content";
    }
    EXPECT_EQ(label("Picture1")->pixmap().size(), QSize(167, 90));
    EXPECT_EQ(label("Picture1")->cursor().shape(), Qt::PointingHandCursor);
    const QWidget* line = about.findChild<QWidget*>("Line1");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->geometry().left(), pixels(120, 0).x());
    EXPECT_EQ(line->geometry().right() + 1, pixels(2481, 0).x());
    // The line must only cover the height of 1260 twips, so its thickness and exact top are left
    // free.
    EXPECT_TRUE(line->geometry().contains(QPoint(line->x(), pixels(0, 1260).y())));
}

TEST_F(AboutWindowTest, LinkLabelsTakeTheLinkLookUntilTheMouseCrossesTheBackground) {
    QLabel* address = about.lblDescription(1);
    QLabel* product = about.lblDescription(2);
    EXPECT_TRUE(hasPlainLook(address));
    // The product name starts in the button-text role, not in the black of the plain look.
    EXPECT_EQ(product->foregroundRole(), QPalette::ButtonText) << "starts in button-text colour";

    moveOnto(address);
    EXPECT_TRUE(hasLinkLook(address));
    EXPECT_FALSE(product->font().underline());

    moveOnto(product);
    EXPECT_TRUE(hasLinkLook(product));
    // Each link keeps its look once hovered. Moving over other labels or the picture changes
    // nothing, and only the background resets it.
    EXPECT_TRUE(hasLinkLook(address)) << "hovering the other label leaves this one as it was";

    moveOnto(label("Picture1"));
    moveOnto(about.lblDescription(0));
    moveOnto(label("lblVersion"));
    EXPECT_TRUE(hasLinkLook(address));
    EXPECT_TRUE(hasLinkLook(product));

    // Line1 counts as background: crossing it resets both links together.
    moveTo(about.findChild<QWidget*>("Line1")->geometry().center());
    EXPECT_TRUE(hasPlainLook(address)) << "the line counts as background";
    EXPECT_TRUE(hasPlainLook(product));

    // A single hovered link is reset by the background too, not only by the line.
    moveOnto(product);
    moveTo(background());
    EXPECT_TRUE(hasPlainLook(product));
}

TEST_F(AboutWindowTest, TheAuthorLabelNeverChangesItsLook) {
    QLabel* author = about.lblDescription(0);
    const QColor colour = author->palette().color(author->foregroundRole());
    moveOnto(author);
    moveTo(background());
    EXPECT_EQ(author->palette().color(author->foregroundRole()), colour);
    EXPECT_FALSE(author->font().underline());
    EXPECT_EQ(author->cursor().shape(), Qt::ArrowCursor);
}

// Clicks on the author and version labels open nothing, so only three URLs are expected, in click
// order. The address opens as a mailto URL.
TEST_F(AboutWindowTest, ClicksHandTheirTargetsToTheLinkOpener) {
    QTest::mouseClick(about.lblDescription(1), Qt::LeftButton);
    QTest::mouseClick(about.lblDescription(2), Qt::LeftButton);
    QTest::mouseClick(label("Picture1"), Qt::LeftButton);
    QTest::mouseClick(about.lblDescription(0), Qt::LeftButton);
    QTest::mouseClick(label("lblVersion"), Qt::LeftButton);
    const std::vector<QUrl> expected = {
        QUrl(QString("mailto:") + WindowDescription::kAuthorAddress),
        QUrl(WindowDescription::kHomepage), QUrl(WindowDescription::kWavPackWebsite)};
    EXPECT_EQ(opened, expected);
}

// Esc closes the window, as the close box does.
TEST_F(AboutWindowTest, EscClosesIt) {
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

// Tab goes from link to link, the product name and the address, in the order they stand; Enter
// and Space open the link that has the focus. No other label is a stop.
TEST_F(AboutWindowTest, TabReachesTheLinksAndEnterOrSpaceOpensThem) {
    // Activating the window gives it a focus widget for the first Tab. The third Tab comes back to
    // the address, which shows there are only two stops.
    QApplication::setActiveWindow(&about);
    std::vector<QWidget*> focused;
    for (int stop = 0; stop < 3; ++stop) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        focused.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> links = {about.lblDescription(1), about.lblDescription(2),
                                         about.lblDescription(1)};
    EXPECT_EQ(focused, links);
    // Return, Space and keypad Enter all open the focused link. None of them closes the window.
    QTest::keyClick(about.lblDescription(1), Qt::Key_Return);
    QTest::keyClick(about.lblDescription(2), Qt::Key_Space);
    QTest::keyClick(about.lblDescription(2), Qt::Key_Enter);
    const std::vector<QUrl> expected = {
        QUrl(QString("mailto:") + WindowDescription::kAuthorAddress),
        QUrl(WindowDescription::kHomepage), QUrl(WindowDescription::kHomepage)};
    EXPECT_EQ(opened, expected);
    EXPECT_TRUE(about.isVisible());
}

// What a screen reader reads of each control: its role, its name and its description.
TEST_F(AboutWindowTest, ScreenReadersReadTheRoleNameAndDescriptionOfEachControl) {
    struct Expected {
        QWidget* control;
        QAccessible::Role role;
        QString name;
        QString description;
    };
    // The picture's description is its tool-tip text. The address has no description, and the
    // plain texts read as static text.
    const Expected table[] = {
        {about.lblDescription(2), QAccessible::Link, "Quendral", "Visit the Quendral homepage"},
        {about.lblDescription(1), QAccessible::Link, WindowDescription::kAuthorAddress, ""},
        {about.lblDescription(0), QAccessible::StaticText, "by Tovrin", ""},
        {label("lblVersion"), QAccessible::StaticText, "version 2.0", ""},
        {label("Picture1"), QAccessible::Graphic, "WavPack logo", "Visit the WavPack website"},
    };
    for (const Expected& expected : table) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(expected.control);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->role(), expected.role) << expected.name.toStdString();
        EXPECT_EQ(control->text(QAccessible::Name), expected.name);
        EXPECT_EQ(control->text(QAccessible::Description), expected.description);
    }
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(about.lblDescription(2));
    ASSERT_NE(link->actionInterface(), nullptr);
    // The accessible press action reaches the same link opener as a click or a key.
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl(WindowDescription::kHomepage)})
        << "a screen reader presses a link as the keyboard does";
}

// In a high-contrast theme every text takes the palette's colours: the text colour, and the link
// colour under the mouse.
TEST_F(AboutWindowTest, TextsTakeThePalettesColoursInAHighContrastTheme) {
    // The standard palette is saved here and put back at the end. Only EXPECTs come before that
    // line, so the restore is always reached.
    const QPalette standard = QApplication::palette();
    QPalette highContrast(Qt::white, Qt::black);
    highContrast.setColor(QPalette::Link, Qt::yellow);
    QApplication::setPalette(highContrast);
    about.hide();
    // A new window is built after the palette change and the fixture's window is hidden. The grab
    // below then shows only the dark window.
    frmAbout dark(false);
    dark.show();
    QApplication::processEvents();
    const auto shown = [](const QLabel* label) {
        return label->palette().color(label->foregroundRole());
    };
    for (const char* name : {"lblDescription", "lblVersion"})
        for (const QLabel* text : dark.findChildren<QLabel*>(name))
            EXPECT_EQ(shown(text), QColor(Qt::white)) << text->text().toStdString();
    // The mouse moves to (2, 2) inside the address label, which is enough to give it the link
    // colour.
    QTest::mouseMove(dark.lblDescription(1), QPoint(2, 2));
    QApplication::processEvents();
    EXPECT_EQ(shown(dark.lblDescription(1)), QColor(Qt::yellow));
    // The window is rendered and the address label's rectangle is scanned for a yellow pixel. This
    // proves the link colour is drawn, not only set in the palette.
    const QImage picture = dark.grab().toImage();
    const QRect link = dark.lblDescription(1)->geometry();
    bool linkColourDrawn = false;
    for (int y = link.top(); y <= link.bottom(); ++y)
        for (int x = link.left(); x <= link.right(); ++x)
            linkColourDrawn |= picture.pixelColor(x, y) == QColor(Qt::yellow);
    EXPECT_TRUE(linkColourDrawn);
    QApplication::setPalette(standard);
}
