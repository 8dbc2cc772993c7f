// The about window: the program's name, version and author, and links to its pages.
#include "frmAbout.h"

#include "Look.h"
#include "ShownText.h"
#include "WidgetTwips.h"
#include "WindowDescription.h"
#include "m_MainWindowPlacement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDesktopServices>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

// A label that leads somewhere: a stop of the Tab key that shows its focus once the keyboard has
// moved it there, as the desktop's own links do.
class LinkLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Qt's label hands its text to a text control when it is polished able to take the focus, or
    // when it takes it, and that control draws the text a pixel higher at some DPIs than the
    // other labels. So the label becomes a stop of the Tab key once polished, and the frame alone
    // handles the focus coming.
    bool event(QEvent* event) override {
        const bool handled = QLabel::event(event);
        if (event->type() == QEvent::Polish)
            setFocusPolicy(Qt::TabFocus);
        return handled;
    }
    void focusInEvent(QFocusEvent* event) override {
        m_keyboardFocus =
            event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        QFrame::focusInEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (!hasFocus() || !m_keyboardFocus)
            return;
        QStylePainter painter(this);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.backgroundColor = palette().color(backgroundRole());
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }

private:
    bool m_keyboardFocus = false;
};

// Screen readers read a link label as a link named by its caption, which they can press.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << pressAction();
    }
    // Pressed as the keyboard presses it.
    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(widget(), &press);
    }
};

QAccessibleInterface* linkAccessible(const QString&, QObject* object) {
    auto* label = dynamic_cast<LinkLabel*>(object);
    return label != nullptr ? new LinkAccessible(label) : nullptr;
}

// The colour roles of the looks: the palette's, which hold the design's black and blue in the
// standard palette and the system's colours in a high-contrast one.
QPalette::ColorRole colourRoleOf(AboutController::Look look) {
    switch (look) {
    case AboutController::Look::Link:
        return QPalette::Link;
    case AboutController::Look::ButtonText:
        return QPalette::ButtonText;
    case AboutController::Look::Plain:
        break;
    }
    return QPalette::WindowText;
}

bool isPressKey(const QEvent* event) {
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

void openWithSystem(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

frmAbout::LinkOpener& linkOpener() {
    static frmAbout::LinkOpener opener = openWithSystem;
    return opener;
}

QString versionText() {
    return QString::fromStdString(
        WindowDescription::versionText(QUENDRAL_VERSION_MAJOR, QUENDRAL_VERSION_MINOR));
}

} // namespace

void frmAbout::setLinkOpener(LinkOpener opener) {
    linkOpener() = opener ? std::move(opener) : openWithSystem;
}

frmAbout::frmAbout(bool mainWindowOnTop, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_onTop(mainWindowOnTop) {
    static const bool linksAccessible = (QAccessible::installFactory(linkAccessible), true);
    (void)linksAccessible;
    setObjectName(WindowDescription::kAboutFormName);
    setWindowTitle(shownText(WindowDescription::kAboutCaption));
    setModal(true);
    setMouseTracking(true);
    Look::apply(*this);
    createControls();
    findChild<QLabel*>(WindowDescription::kVersionLabelName)->setText(versionText());
    // Labels and the picture take the size of their caption or picture.
    for (QLabel* label : findChildren<QLabel*>())
        label->resize(label->sizeHint());
    const WindowDescription::TwipSize client = WindowDescription::kAboutClientSize;
    setFixedSize(Twips::toPixels(QRectF(0, 0, client.width, client.height), *this).size());
}

QLabel* frmAbout::addLabel(const QString& name, const QString& caption, double left, double top,
                           bool link) {
    // The caption comes once the label is whole: it tells screen readers of the label, which
    // then take its accessible kind for good.
    QLabel* label = link ? new LinkLabel(this) : new QLabel(this);
    label->setText(caption);
    label->setObjectName(name);
    label->move(Twips::toPixels(left, *this), Twips::toPixels(top, *this));
    return label;
}

void frmAbout::createControls() {
    for (const WindowDescription::AboutLabel& spec : WindowDescription::aboutLabels()) {
        const bool link = !WindowDescription::descriptionTarget(spec.index).empty();
        QLabel* label =
            addLabel(spec.name, shownText(spec.caption), spec.place.left, spec.place.top, link);
        label->setToolTip(shownText(spec.toolTip));
        if (spec.index < 0)
            continue;
        m_descriptions[static_cast<std::size_t>(spec.index)] = label;
        label->setProperty("Index", spec.index);
        label->setForegroundRole(colourRoleOf(m_controller.lookOf(spec.index)));
        label->setMouseTracking(true);
        label->installEventFilter(this);
    }

    // The rule is part of the background: moving over it restores the plain look.
    auto* line = new QFrame(this);
    line->setObjectName(WindowDescription::kRuleName);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    const WindowDescription::TwipRect rule = WindowDescription::kRulePlace;
    line->setGeometry(Twips::toPixels(QRectF(rule.left, rule.top, rule.width, rule.height), *this));

    const WindowDescription::TwipPoint picture = WindowDescription::kPicturePlace;
    m_picture =
        addLabel(WindowDescription::kPictureName, QString(), picture.left, picture.top, false);
    m_picture->setPixmap(QPixmap(":/quendral/wavpack.png"));
    m_picture->setToolTip(shownText(WindowDescription::kPictureToolTip));
    m_picture->setAccessibleName(shownText(WindowDescription::kPictureAccessibleName));
    m_picture->setCursor(Qt::PointingHandCursor);
    m_picture->setMouseTracking(true);
    m_picture->installEventFilter(this);
}

void frmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_Main::CenterForm(*this);
    if (m_onTop)
        m_Main::SetTopMost(*this, 1);
}

void frmAbout::showLook(int index) {
    QLabel& label = *m_descriptions.at(static_cast<std::size_t>(index));
    const AboutController::Look look = m_controller.lookOf(index);
    const bool link = look == AboutController::Look::Link;
    label.setForegroundRole(colourRoleOf(look));
    QFont font = label.font();
    font.setUnderline(link);
    label.setFont(font);
    if (link)
        label.setCursor(Qt::PointingHandCursor);
    else
        label.unsetCursor();
}

void frmAbout::openLink(const std::string& target) {
    linkOpener()(QUrl(QString::fromStdString(target)));
}

int frmAbout::descriptionIndexOf(const QObject* control) const {
    for (int index = 0; index < static_cast<int>(m_descriptions.size()); ++index)
        if (control == m_descriptions[static_cast<std::size_t>(index)])
            return index;
    return -1;
}

// The labels and the picture keep their mouse moves, so only the background restores the plain
// look.
bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    const int index = descriptionIndexOf(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (index < 0 || !isPressKey(event))
            return QDialog::eventFilter(watched, event);
        m_controller.clickDescription(index);
        return true;
    case QEvent::MouseMove:
        if (index >= 0)
            m_controller.mouseOverDescription(index);
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return true;
        if (watched == m_picture)
            m_controller.clickPicture();
        else if (index >= 0)
            m_controller.clickDescription(index);
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void frmAbout::mouseMoveEvent(QMouseEvent* event) {
    m_controller.mouseOverBackground();
    QDialog::mouseMoveEvent(event);
}
