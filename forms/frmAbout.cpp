// The about window: the program's name, version and author, and links to its pages.
#include "frmAbout.h"

#include "Look.h"
#include "Twips.h"
#include "m_MainWindowPlacement.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr QSizeF kClientSize(2610, 2730);
constexpr QColor kLinkColour(0, 0, 255);

void openWithSystem(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

frmAbout::LinkOpener& linkOpener() {
    static frmAbout::LinkOpener opener = openWithSystem;
    return opener;
}

QString versionText() {
    return QStringLiteral("version %1.%2").arg(QUENDRAL_VERSION_MAJOR).arg(QUENDRAL_VERSION_MINOR);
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
    setWindowTitle("About");
    setModal(true);
    setMouseTracking(true);
    Look::apply(*this);
    createControls();
    findChild<QLabel*>("lblVersion")->setText(versionText());
    // Labels and the picture take the size of their caption or picture.
    for (QLabel* label : findChildren<QLabel*>())
        label->resize(label->sizeHint());
    setFixedSize(Twips::toPixels(QRectF({}, kClientSize), *this).size());
}

QLabel* frmAbout::addLabel(const QString& name, const QString& caption, QPointF placeTwips) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    label->move(Twips::toPixels(placeTwips.x(), *this), Twips::toPixels(placeTwips.y(), *this));
    return label;
}

void frmAbout::createControls() {
    m_descriptions[2] = addLabel("lblDescription", "Quendral", {266, 240});
    m_descriptions[2]->setToolTip("Visit the Quendral homepage");
    m_descriptions[2]->setForegroundRole(QPalette::ButtonText);
    addLabel("lblVersion", "version", {266, 480});
    m_descriptions[0] = addLabel("lblDescription", "by Tovrin", {266, 720});
    m_descriptions[1] = addLabel("lblDescription", ProgramLinks::kAuthorAddress, {266, 960});
    for (int index = 0; index < static_cast<int>(m_descriptions.size()); ++index) {
        m_descriptions[index]->setProperty("Index", index);
        m_descriptions[index]->setMouseTracking(true);
        m_descriptions[index]->installEventFilter(this);
    }

    // The rule is part of the background: moving over it restores the plain look.
    auto* line = new QFrame(this);
    line->setObjectName("Line1");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setGeometry(Twips::toPixels(QRectF(120, 1245, 2361, 30), *this));

    m_picture = addLabel("Picture1", QString(), {64, 1304});
    m_picture->setPixmap(QPixmap(":/quendral/wavpack.png"));
    m_picture->setToolTip("Visit the WavPack website");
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

void frmAbout::setLinkLook(QLabel& label, bool link) {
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

QUrl frmAbout::targetOf(QObject* control) const {
    if (control == m_descriptions[1])
        return QUrl(QStringLiteral("mailto:") + ProgramLinks::kAuthorAddress);
    if (control == m_descriptions[2])
        return QUrl(ProgramLinks::kHomepage);
    if (control == m_picture)
        return QUrl(ProgramLinks::kWavPackWebsite);
    return {};
}

// The labels and the picture keep their mouse moves, so only the background restores the plain
// look; "by Tovrin" takes no part in either.
bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    const QUrl target = targetOf(watched);
    switch (event->type()) {
    case QEvent::MouseMove:
        if (!target.isEmpty() && watched != m_picture)
            setLinkLook(*static_cast<QLabel*>(watched), true);
        return true;
    case QEvent::MouseButtonRelease:
        if (!target.isEmpty() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            linkOpener()(target);
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void frmAbout::mouseMoveEvent(QMouseEvent* event) {
    setLinkLook(*m_descriptions[1], false);
    setLinkLook(*m_descriptions[2], false);
    QDialog::mouseMoveEvent(event);
}
