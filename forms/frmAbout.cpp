// The about window: the program's name, version and author, and links to its pages.
#include "frmAbout.h"

#include "Look.h"
#include "WidgetTwips.h"
#include "WindowDescription.h"
#include "m_MainWindowPlacement.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr QColor kLinkColour(0, 0, 255);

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
    setObjectName("frmAbout");
    setWindowTitle(WindowDescription::kAboutCaption);
    setModal(true);
    setMouseTracking(true);
    Look::apply(*this);
    createControls();
    findChild<QLabel*>("lblVersion")->setText(versionText());
    // Labels and the picture take the size of their caption or picture.
    for (QLabel* label : findChildren<QLabel*>())
        label->resize(label->sizeHint());
    const WindowDescription::TwipSize client = WindowDescription::kAboutClientSize;
    setFixedSize(Twips::toPixels(QRectF(0, 0, client.width, client.height), *this).size());
}

QLabel* frmAbout::addLabel(const QString& name, const QString& caption, double left, double top) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    label->move(Twips::toPixels(left, *this), Twips::toPixels(top, *this));
    return label;
}

void frmAbout::createControls() {
    for (const WindowDescription::AboutLabel& spec : WindowDescription::aboutLabels()) {
        QLabel* label = addLabel(spec.name, spec.caption, spec.place.left, spec.place.top);
        label->setToolTip(spec.toolTip);
        if (spec.index < 0)
            continue;
        m_descriptions[static_cast<std::size_t>(spec.index)] = label;
        label->setProperty("Index", spec.index);
        label->setMouseTracking(true);
        label->installEventFilter(this);
    }
    // The product name starts in the button-text colour, the others plain.
    for (int index = 0; index < static_cast<int>(m_descriptions.size()); ++index)
        if (m_controller.lookOf(index) == AboutController::Look::ButtonText)
            m_descriptions[static_cast<std::size_t>(index)]->setForegroundRole(
                QPalette::ButtonText);

    // The rule is part of the background: moving over it restores the plain look.
    auto* line = new QFrame(this);
    line->setObjectName("Line1");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    const WindowDescription::TwipRect rule = WindowDescription::kRulePlace;
    line->setGeometry(Twips::toPixels(QRectF(rule.left, rule.top, rule.width, rule.height), *this));

    const WindowDescription::TwipPoint picture = WindowDescription::kPicturePlace;
    m_picture = addLabel(WindowDescription::kPictureName, QString(), picture.left, picture.top);
    m_picture->setPixmap(QPixmap(":/quendral/wavpack.png"));
    m_picture->setToolTip(WindowDescription::kPictureToolTip);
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

// Leaving the link look keeps the label's colour role, the product name's too.
void frmAbout::showLook(int index) {
    QLabel& label = *m_descriptions.at(static_cast<std::size_t>(index));
    const bool link = m_controller.lookOf(index) == AboutController::Look::Link;
    QPalette palette = label.palette();
    palette.setColor(label.foregroundRole(), link ? kLinkColour : QColor(Qt::black));
    label.setPalette(palette);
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
