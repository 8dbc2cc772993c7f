// The main window: the file list, the buttons and the three job pages.
#include "frmMain.h"

#include "FileListView.h"
#include "FormAdapter.h"
#include "JobBuilder.h"
#include "Look.h"
#include "MessageBox.h"
#include "TabControl.h"
#include "Twips.h"
#include "WindowDescription.h"
#include "f_INI.h"
#include "frmAbout.h"
#include "m_Folder.h"
#include "m_ListView.h"
#include "m_Main.h"
#include "m_MainWindowPlacement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include <map>

namespace {

using WindowDescription::Aspect;
using WindowDescription::ControlKind;
using WindowDescription::ControlSpec;

QRectF toQt(const WindowDescription::TwipRect& place) {
    return {place.left, place.top, place.width, place.height};
}

QSizeF toQt(const WindowDescription::TwipSize& size) {
    return {size.width, size.height};
}

QComboBox* createDropDownList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    for (const char* mode : WindowDescription::kRawModes)
        list->addItem(QString::fromLatin1(mode));
    list->setCurrentIndex(-1);
    return list;
}

QWidget* createControl(ControlKind kind, const QString& caption, QWidget* parent) {
    switch (kind) {
    case ControlKind::Command:
        return new QPushButton(caption, parent);
    case ControlKind::BoldCommand: {
        auto* button = new QPushButton(caption, parent);
        QFont bold;
        bold.setBold(true);
        button->setFont(bold);
        return button;
    }
    case ControlKind::PushToggle: {
        auto* button = new QPushButton(caption, parent);
        button->setCheckable(true);
        return button;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(caption, parent);
    case ControlKind::OptionButton:
        return new QRadioButton(caption, parent);
    case ControlKind::TextBox:
        return new QLineEdit(caption, parent);
    case ControlKind::CentredTextBox: {
        auto* box = new QLineEdit(caption, parent);
        box->setAlignment(Qt::AlignCenter);
        return box;
    }
    case ControlKind::DropDownList:
        return createDropDownList(parent);
    case ControlKind::Frame:
        return new QGroupBox(caption, parent);
    case ControlKind::Label:
        return new QLabel(caption, parent);
    case ControlKind::FileList:
        return new FileListView(parent);
    case ControlKind::Tabs:
        return new TabControl(parent);
    }
    return nullptr;
}

// Read as the PNG it is: finding the format out would load every image plugin to ask it.
QPixmap windowIcon16() {
    QImageReader reader(QStringLiteral(":/quendral/quendral.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
    setObjectName("frmMain");
    setWindowTitle(WindowDescription::kMainCaption);
    setWindowIcon(windowIcon16());
    Look::apply(*this);
    createControls();
    sizeLabelsToCaptions();
    setKeyOrder();
    connectHandlers();
    resize(Twips::toPixels(QRectF({}, toQt(WindowDescription::kDesignClientSize)), *this).size());
    load();
}

void frmMain::createControls() {
    std::map<QString, QWidget*> parents{{QString(), this}};
    m_modeGroup = new QButtonGroup(this);
    const double twipsPerPixel = Twips::perPixel(*this);
    for (const ControlSpec& spec : WindowDescription::mainWindowControls()) {
        QWidget* created = createControl(spec.kind, QString::fromLatin1(spec.caption),
                                         parents.at(QString::fromLatin1(spec.parent)));
        created->setObjectName(spec.name);
        created->setToolTip(spec.toolTip);
        created->setAccessibleName(*spec.caption ? spec.caption : spec.name);
        created->setGeometry(Twips::toPixels(toQt(spec.place), twipsPerPixel));
        if (spec.hidden)
            created->hide();
        parents[spec.name] = created;
        m_controls.push_back(created);
        m_controlsByName.emplace(spec.name, created);
        if (spec.kind == ControlKind::OptionButton)
            m_modeGroup->addButton(static_cast<QRadioButton*>(created));
        if (spec.kind == ControlKind::Tabs) {
            m_tabs = static_cast<TabControl*>(created);
            for (const char* caption : WindowDescription::kPageCaptions)
                parents[caption] = m_tabs->addPage(caption);
        }
    }
    m_files = control<FileListView>("lvMp3");
}

void frmMain::setKeyOrder() {
    const std::vector<const char*> order = WindowDescription::focusOrder();
    for (std::size_t stop = 1; stop < order.size(); ++stop)
        setTabOrder(control<QWidget>(order[stop - 1]), control<QWidget>(order[stop]));
}

void frmMain::sizeLabelsToCaptions() {
    for (QLabel* label : findChildren<QLabel*>())
        label->resize(label->sizeHint());
}

void frmMain::connectHandlers() {
    for (const WindowDescription::DependentRule& rule : WindowDescription::dependentRules()) {
        // The button's own change signal covers a user's click and a value set from code alike.
        auto* box = control<QAbstractButton>(rule.checkBox);
        if (auto* checkBox = qobject_cast<QCheckBox*>(box))
            connect(checkBox, &QCheckBox::stateChanged, this, [this, &rule] { applyRule(rule); });
        else
            connect(box, &QAbstractButton::toggled, this, [this, &rule] { applyRule(rule); });
    }
    for (const WindowDescription::BrowseButton& browse : WindowDescription::browseButtons())
        browseInto(browse.button, browse.box);
    connect(control<QPushButton>("cmdAbout"), &QPushButton::clicked, this, &frmMain::showAbout);
    connect(control<QPushButton>("cmdAdd"), &QPushButton::clicked, m_files,
            &FileListView::addFiles);
    connect(control<QPushButton>("cmdRmv"), &QPushButton::clicked, m_files,
            &FileListView::removeSelected);
    connect(control<QPushButton>("cmdClear"), &QPushButton::clicked, m_files,
            &FileListView::clearEntries);
    connect(control<QPushButton>("cmdGo"), &QPushButton::clicked, this, &frmMain::go);
}

// A check box's value as the settings file holds it: 0 clear, 1 checked, 2 grayed.
double frmMain::checkValue(const char* name) const {
    auto* box = control<QAbstractButton>(name);
    if (auto* checkBox = qobject_cast<QCheckBox*>(box))
        return checkBox->checkState() == Qt::PartiallyChecked ? 2 : checkBox->isChecked() ? 1 : 0;
    return box->isChecked() ? 1 : 0;
}

// Hiding or disabling never changes a control's own text or value.
void frmMain::applyRule(const WindowDescription::DependentRule& rule) {
    const bool applies = WindowDescription::ruleApplies(rule, checkValue(rule.checkBox));
    if (rule.aspect == Aspect::TopMost)
        m_Main::SetTopMost(*this, applies ? 1 : 0);
    for (const char* name : rule.dependents) {
        QWidget* dependent = control<QWidget>(name);
        if (rule.aspect == Aspect::Visible)
            dependent->setVisible(applies);
        else
            dependent->setEnabled(applies);
    }
}

// A cancelled dialog gives the empty text, which empties the box.
void frmMain::browseInto(const char* buttonName, const char* boxName) {
    QLineEdit* box = control<QLineEdit>(boxName);
    connect(control<QPushButton>(buttonName), &QPushButton::clicked, box, [this, box] {
        box->setText(m_Folder::BrowseForFolder(this, WindowDescription::kFolderDialogTitle));
    });
}

void frmMain::showAbout() {
    frmAbout about(isOnTop());
    about.exec();
}

// "Go": the job runs over the list and the active page; the cleaned boxes show what it used.
void frmMain::go() {
    const JobBuilder::JobEnvironment environment = JobBuilder::systemEnvironment(
        [this](const std::string& text) { MessageBox::show(this, QString::fromLocal8Bit(text)); });
    FormAdapter form(*this);
    const JobBuilder::JobOutcome outcome = JobBuilder::runJob(
        m_files->entries(), WindowDescription::gatherActiveTab(Tab(), form), environment);
    if (outcome.cleaned)
        showCleanedBoxes(*outcome.cleaned);
    if (outcome.started)
        m_files->setFocus();
}

void frmMain::showCleanedBoxes(const JobBuilder::CleanedBoxes& cleaned) {
    const WindowDescription::PageBoxes boxes = WindowDescription::pageBoxes(Tab());
    control<QLineEdit>(boxes.outputFolder)->setText(QString::fromLocal8Bit(cleaned.outputFolder));
    control<QLineEdit>(boxes.extraOptions)->setText(QString::fromLocal8Bit(cleaned.extraOptions));
}

void frmMain::load() {
    if (m_Main::FileExists(f_INI::defaultSettingsFile())) {
        FormAdapter form(*this);
        f_INI::LoadFormSettings(form, "", false);
    } else {
        control<QRadioButton>(WindowDescription::kDefaultModeButton)->setChecked(true);
    }
    auto* rawMode = control<QComboBox>("cmbRaw");
    if (rawMode->currentText().isEmpty())
        rawMode->setCurrentText(WindowDescription::kDefaultRawMode);
    // Every rule holds from the start, whatever the restore did or left undone.
    for (const WindowDescription::DependentRule& rule : WindowDescription::dependentRules())
        applyRule(rule);
}

// Closing is never refused.
void frmMain::closeEvent(QCloseEvent* event) {
    FormAdapter form(*this);
    f_INI::SaveFormSettings(form, "", true);
    event->accept();
}

int frmMain::Tab() const {
    return m_tabs->Tab();
}

bool frmMain::isOnTop() const {
    return control<QPushButton>("chkOntop")->isChecked();
}

QRectF frmMain::outerGeometryTwips() const {
    const QPointF place(Twips::fromPixels(x(), *this), Twips::fromPixels(y(), *this));
    return {place, clientSizeTwips() + toQt(WindowDescription::kClassicFrame)};
}

void frmMain::moveTwips(const QPointF& place) {
    move(Twips::toPixels(place.x(), *this), Twips::toPixels(place.y(), *this));
}

// A hidden window gets its resize event only when shown; the layout must not wait for it.
void frmMain::resizeOuterTwips(const QSizeF& outer) {
    resize(
        Twips::toPixels(QRectF({}, outer - toQt(WindowDescription::kClassicFrame)), *this).size());
    if (!isVisible())
        layOut();
}

void frmMain::holdLayout() {
    m_layoutHeld = true;
}

void frmMain::releaseLayout() {
    if (!m_layoutHeld)
        return;
    m_layoutHeld = false;
    layOut();
}

QSizeF frmMain::clientSizeTwips() const {
    return Twips::fromPixels(rect(), *this).size();
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void frmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    tellMinimumSize();
}

// The desktop tells of the frame it draws only once the window is up, with a move.
void frmMain::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    tellMinimumSize();
}

// The desktop holds a drag of the frame at the outer minimum, less the frame it really draws; the
// client area never gets smaller than the layout needs either way. Only the native window learns
// it: a resize from code still goes through and is snapped by the layout.
void frmMain::tellMinimumSize() {
    QWindow* native = windowHandle();
    if (native == nullptr)
        return;
    const QSize classicFrame =
        Twips::toPixels(QRectF({}, toQt(WindowDescription::kClassicFrame)), *this).size();
    QSize frame = frameGeometry().size() - size();
    if (frame.isNull())
        frame = classicFrame;
    const QSize outerMinimum =
        Twips::toPixels(QRectF({}, toQt(WindowDescription::kMinimumOuterSize)), *this).size();
    native->setMinimumSize((outerMinimum - frame).expandedTo(outerMinimum - classicFrame));
}

void frmMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        layOut();
}

WindowDescription::MainWindowLayout frmMain::currentLayout() const {
    const QSizeF client = clientSizeTwips();
    const double buttonWidth = Twips::fromPixels(control<QWidget>("cmdRmv")->width(), *this);
    return WindowDescription::layOutMainWindow({client.width(), client.height()}, buttonWidth);
}

void frmMain::layOut() {
    if (m_layoutHeld || isMinimized())
        return;
    WindowDescription::MainWindowLayout layout = currentLayout();
    if (toQt(layout.client) != clientSizeTwips()) {
        resize(Twips::toPixels(QRectF({}, toQt(layout.client)), *this).size());
        layout = currentLayout();
    }
    m_files->resize(Twips::toPixels(layout.list.width, *this),
                    Twips::toPixels(layout.list.height, *this));
    m_tabs->move(Twips::toPixels(layout.tabs.left, *this), Twips::toPixels(layout.tabs.top, *this));
    for (const char* name : WindowDescription::buttonColumn()) {
        QWidget* button = control<QWidget>(name);
        button->move(Twips::toPixels(layout.buttonColumnLeft, *this), button->y());
    }
    m_ListView::AutoSizeLastColumn(*m_files);
}

void setOptionButtonValue(QRadioButton& button, bool selected) {
    QButtonGroup* group = button.group();
    const bool exclusive = group != nullptr && group->exclusive();
    if (exclusive && !selected)
        group->setExclusive(false);
    button.setChecked(selected);
    if (exclusive && !selected)
        group->setExclusive(true);
}
