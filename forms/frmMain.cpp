// The main window: the file list, the buttons and the three job pages.
#include "frmMain.h"

#include "FileListView.h"
#include "FormAdapter.h"
#include "JobBuilder.h"
#include "Look.h"
#include "MessageBox.h"
#include "TabControl.h"
#include "Twips.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <map>

namespace {

enum class Kind {
    Command,
    BoldCommand,
    PushToggle,
    CheckBox,
    OptionButton,
    TextBox,
    CentredTextBox,
    DropDownList,
    Frame,
    Label,
    FileList,
    Tabs
};

constexpr const char* kPages[] = {"Lossless", "Hybrid", "Unpack"};

constexpr const char* kCaution = "Use with caution!";
constexpr const char* kExtraOptionsTip =
    "Type options exactly as they should be put on the command line";
constexpr const char* kOutputFolderTip =
    "Leave this box empty if you want the output files in the same folder as the input files";
constexpr const char* kBitrateTip =
    "Target bitrate for lossy file (.wv) from 24-4800; 320 is good for CD audio";
constexpr const char* kFolderDialogTitle = "Select an output directory";

// The design size of the client area, and the frame the layout rules were drawn for: 60 twips
// on each side and a 285-twip caption.
constexpr QSizeF kDesignClientSize(6015, 5970);
constexpr QSizeF kClassicFrame(120, 405);
constexpr QSizeF kMinimumOuterSize(6135, 6375);

// The column of buttons along the right edge.
constexpr const char* kButtonColumn[] = {"cmdAdd",   "cmdRmv", "cmdClear",
                                         "cmdAbout", "cmdGo",  "chkOntop"};

struct ControlSpec {
    Kind kind;
    const char* name;
    const char* parent; // a control, a page, or empty for the window itself
    const char* caption;
    const char* toolTip;
    QRectF place; // twips: left, top, width, height
    int keyOrder;
    bool hidden = false;
};

// In the order the settings store visits them; a frame comes before its contents.
const ControlSpec kControls[] = {
    {Kind::BoldCommand, "cmdGo", "", "Go", "", {5040, 1935, 915, 375}, 34},
    {Kind::Tabs, "SSTab1", "", "", "", {60, 2400, 5900, 3530}, 6},
    {Kind::Frame, "Frame11", "Unpack", "Additional options", "", {120, 1800, 2535, 880}, 50},
    {Kind::TextBox,
     "txtOptUnpack",
     "Frame11",
     "",
     kExtraOptionsTip,
     {1550, 345, 850, 285},
     52,
     true},
    {Kind::CheckBox,
     "chkOptUnpack",
     "Frame11",
     "Extra options:",
     "See documentation",
     {120, 360, 1335, 255},
     51},
    {Kind::Frame, "Frame10", "Lossless", "Additional options", "", {120, 1800, 2535, 880}, 46},
    {Kind::CheckBox,
     "chkOpt",
     "Frame10",
     "Extra options:",
     "See documentation",
     {120, 360, 1380, 255},
     48},
    {Kind::TextBox, "txtOpt", "Frame10", "", kExtraOptionsTip, {1550, 345, 850, 285}, 47, true},
    {Kind::Frame, "Frame9", "Hybrid", "Additional options", "", {120, 1800, 2535, 880}, 44},
    {Kind::CheckBox,
     "chkOptLossy",
     "Frame9",
     "Extra options:",
     "See documentation",
     {120, 360, 1380, 255},
     49},
    {Kind::TextBox, "txtOptLossy", "Frame9", "", kExtraOptionsTip, {1550, 345, 850, 285}, 45, true},
    {Kind::Frame, "Frame8", "Unpack", "Output directory", "", {120, 2760, 5640, 650}, 41},
    {Kind::Command, "Command3", "Frame8", "...", "", {5130, 240, 375, 285}, 43},
    {Kind::TextBox, "txtPathUnpack", "Frame8", "", kOutputFolderTip, {120, 240, 4935, 285}, 42},
    {Kind::Frame, "Frame7", "Hybrid", "Output directory", "", {120, 2760, 5640, 650}, 38},
    {Kind::Command, "Command2", "Frame7", "...", "", {5130, 240, 375, 285}, 40},
    {Kind::TextBox, "txtPathLossy", "Frame7", "", kOutputFolderTip, {120, 240, 4935, 285}, 39},
    {Kind::Frame, "Frame6", "Lossless", "Output directory", "", {120, 2760, 5640, 650}, 35},
    {Kind::Command,
     "Command1",
     "Frame6",
     "...",
     "Browse for an output directory",
     {5130, 240, 375, 285},
     37},
    {Kind::TextBox, "txtPath", "Frame6", "", kOutputFolderTip, {120, 240, 4935, 285}, 36},
    {Kind::Frame, "Frame5", "Unpack", "General", "", {2860, 480, 2900, 2200}, 29},
    {Kind::CheckBox,
     "chkYesUnpack",
     "Frame5",
     "Yes to overwrite warning",
     kCaution,
     {120, 1440, 2200, 255},
     33},
    {Kind::CheckBox, "chkTimeUnpack", "Frame5", "Copy time stamp", "", {120, 1080, 1800, 255}, 32},
    {Kind::CheckBox,
     "chkDelUnpack",
     "Frame5",
     "Delete source file(s)",
     kCaution,
     {120, 720, 2055, 255},
     31},
    {Kind::CheckBox, "chkVerify", "Frame5", "Verify only", "", {120, 360, 1800, 255}, 30},
    {Kind::Frame, "Frame4", "Hybrid", "General", "", {2860, 480, 2900, 2200}, 23},
    {Kind::CheckBox,
     "chkYesLossy",
     "Frame4",
     "Yes to overwrite warning",
     kCaution,
     {120, 1800, 2535, 255},
     28},
    {Kind::CheckBox, "chkTimeLossy", "Frame4", "Copy time stamp", "", {120, 1440, 2535, 255}, 27},
    {Kind::CheckBox,
     "chkDelLossy",
     "Frame4",
     "Delete source file(s)",
     kCaution,
     {120, 1080, 2415, 255},
     26},
    {Kind::CheckBox,
     "chkSelfLossy",
     "Frame4",
     "Create self-extracting executable",
     "",
     {120, 720, 2655, 255},
     25},
    {Kind::CheckBox,
     "chkCorrection",
     "Frame4",
     "Create correction file",
     "Create correction file (.wvc) for lossless hybrid compression",
     {120, 360, 2295, 255},
     24},
    {Kind::Frame, "Frame3", "Hybrid", "Quality", "", {120, 480, 2535, 1150}, 18},
    {Kind::CheckBox,
     "chkHigh",
     "Frame3",
     "High quality",
     "Highest quality hybrid compression, but CPU intensive",
     {120, 720, 1815, 255},
     22},
    {Kind::CentredTextBox, "txtBitrate", "Frame3", "320", kBitrateTip, {720, 310, 470, 285}, 20},
    {Kind::Label, "Label2", "Frame3", "kb/s", "", {1250, 360, 330, 195}, 21},
    {Kind::Label, "Label1", "Frame3", "Bitrate:", kBitrateTip, {120, 360, 495, 195}, 19},
    {Kind::Frame, "Frame2", "Lossless", "Mode", "", {120, 480, 2535, 1150}, 13},
    {Kind::OptionButton,
     "optHigh",
     "Frame2",
     "High",
     "Highest possible compression, but CPU intensive",
     {1300, 720, 800, 255},
     17},
    {Kind::OptionButton,
     "optNormal",
     "Frame2",
     "Normal",
     "Best compromise of compression vs. speed",
     {1300, 360, 1000, 255},
     16},
    {Kind::OptionButton,
     "optFast",
     "Frame2",
     "Fast",
     "Fast operation with decent compression",
     {120, 720, 800, 255},
     15},
    {Kind::OptionButton,
     "optVeryFast",
     "Frame2",
     "Very fast",
     "Fastest possible operation, but poorest compression",
     {120, 360, 1100, 255},
     14},
    {Kind::Frame, "Frame1", "Lossless", "General", "", {2860, 480, 2900, 2200}, 7},
    {Kind::DropDownList, "cmbRaw", "Frame1", "", "", {1440, 1755, 1000, 315}, 53, true},
    {Kind::CheckBox,
     "chkRaw",
     "Frame1",
     "Raw mode",
     "For non-wav files that contain 16 bit audio data",
     {120, 1800, 1200, 255},
     12},
    {Kind::CheckBox,
     "chkYes",
     "Frame1",
     "Yes to overwrite warning",
     kCaution,
     {120, 1440, 2535, 255},
     11},
    {Kind::CheckBox, "chkTime", "Frame1", "Copy time stamp", "", {120, 1080, 2535, 255}, 10},
    {Kind::CheckBox,
     "chkSelf",
     "Frame1",
     "Create self-extracting executable",
     "",
     {120, 720, 2655, 255},
     9},
    {Kind::CheckBox,
     "chkDel",
     "Frame1",
     "Delete source file(s)",
     kCaution,
     {120, 360, 2535, 255},
     8},
    {Kind::PushToggle,
     "chkOntop",
     "",
     "On Top",
     "Toggles \"Always On Top\"",
     {5040, 1185, 915, 375},
     4},
    {Kind::Command, "cmdAbout", "", "About", "", {5040, 1560, 915, 375}, 5},
    {Kind::Command,
     "cmdAdd",
     "",
     "Add Files",
     "Add files to the list (you can also drag 'n drop files onto list)",
     {5040, 60, 915, 375},
     1},
    {Kind::Command,
     "cmdClear",
     "",
     "Clear",
     "Clear the contents of the list",
     {5040, 810, 915, 375},
     2},
    {Kind::Command,
     "cmdRmv",
     "",
     "Remove",
     "Remove the selected file(s) from the list",
     {5040, 435, 915, 375},
     3},
    {Kind::FileList, "lvMp3", "", "", "", {60, 60, 4875, 2270}, 0},
};

QComboBox* createDropDownList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->addItems({"stereo", "mono"});
    list->setCurrentIndex(-1);
    return list;
}

QWidget* createControl(Kind kind, const QString& caption, QWidget* parent) {
    switch (kind) {
    case Kind::Command:
        return new QPushButton(caption, parent);
    case Kind::BoldCommand: {
        auto* button = new QPushButton(caption, parent);
        QFont bold;
        bold.setBold(true);
        button->setFont(bold);
        return button;
    }
    case Kind::PushToggle: {
        auto* button = new QPushButton(caption, parent);
        button->setCheckable(true);
        return button;
    }
    case Kind::CheckBox:
        return new QCheckBox(caption, parent);
    case Kind::OptionButton:
        return new QRadioButton(caption, parent);
    case Kind::TextBox:
        return new QLineEdit(caption, parent);
    case Kind::CentredTextBox: {
        auto* box = new QLineEdit(caption, parent);
        box->setAlignment(Qt::AlignCenter);
        return box;
    }
    case Kind::DropDownList:
        return createDropDownList(parent);
    case Kind::Frame:
        return new QGroupBox(caption, parent);
    case Kind::Label:
        return new QLabel(caption, parent);
    case Kind::FileList:
        return new FileListView(parent);
    case Kind::Tabs:
        return new TabControl(parent);
    }
    return nullptr;
}

} // namespace

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
    setObjectName("frmMain");
    setWindowTitle(f_INI::kProgramTitle);
    setWindowIcon(QIcon(":/quendral/quendral.png"));
    Look::apply(*this);
    createControls();
    sizeLabelsToCaptions();
    setKeyOrder();
    connectHandlers();
    resize(Twips::toPixels(QRectF({}, kDesignClientSize), *this).size());
    load();
}

void frmMain::createControls() {
    std::map<QString, QWidget*> parents{{QString(), this}};
    m_modeGroup = new QButtonGroup(this);
    for (const ControlSpec& spec : kControls) {
        QWidget* created = createControl(spec.kind, QString::fromLatin1(spec.caption),
                                         parents.at(QString::fromLatin1(spec.parent)));
        created->setObjectName(spec.name);
        created->setToolTip(spec.toolTip);
        created->setAccessibleName(*spec.caption ? spec.caption : spec.name);
        created->setGeometry(Twips::toPixels(spec.place, *this));
        if (spec.hidden)
            created->hide();
        parents[spec.name] = created;
        m_controls.push_back(created);
        if (spec.kind == Kind::OptionButton)
            m_modeGroup->addButton(static_cast<QRadioButton*>(created));
        if (spec.kind == Kind::Tabs) {
            m_tabs = static_cast<TabControl*>(created);
            for (const char* caption : kPages)
                parents[caption] = m_tabs->addPage(caption);
        }
    }
    m_files = control<FileListView>("lvMp3");
}

// Frames and labels hold a place in the key order but never take the focus.
void frmMain::setKeyOrder() {
    std::vector<std::pair<int, QWidget*>> stops;
    for (std::size_t index = 0; index < m_controls.size(); ++index) {
        const Kind kind = kControls[index].kind;
        if (kind != Kind::Frame && kind != Kind::Label)
            stops.emplace_back(kControls[index].keyOrder, m_controls[index]);
    }
    std::sort(stops.begin(), stops.end());
    for (std::size_t stop = 1; stop < stops.size(); ++stop)
        setTabOrder(stops[stop - 1].second, stops[stop].second);
}

void frmMain::sizeLabelsToCaptions() {
    for (QLabel* label : findChildren<QLabel*>())
        label->resize(label->sizeHint());
}

void frmMain::connectHandlers() {
    showWhenChecked("chkOpt", "txtOpt");
    showWhenChecked("chkOptLossy", "txtOptLossy");
    showWhenChecked("chkOptUnpack", "txtOptUnpack");
    showWhenChecked("chkRaw", "cmbRaw");
    connect(control<QCheckBox>("chkVerify"), &QCheckBox::stateChanged, this,
            &frmMain::applyVerifyOnly);
    connect(control<QPushButton>("chkOntop"), &QPushButton::toggled, this, &frmMain::applyOnTop);
    browseInto("Command1", "txtPath");
    browseInto("Command2", "txtPathLossy");
    browseInto("Command3", "txtPathUnpack");
    connect(control<QPushButton>("cmdAbout"), &QPushButton::clicked, this, &frmMain::showAbout);
    connect(control<QPushButton>("cmdAdd"), &QPushButton::clicked, m_files,
            &FileListView::addFiles);
    connect(control<QPushButton>("cmdRmv"), &QPushButton::clicked, m_files,
            &FileListView::removeSelected);
    connect(control<QPushButton>("cmdClear"), &QPushButton::clicked, m_files,
            &FileListView::clearEntries);
    connect(control<QPushButton>("cmdGo"), &QPushButton::clicked, this, &frmMain::go);
}

// The check box's state change covers a user's click and a value set from code alike.
void frmMain::showWhenChecked(const char* checkBoxName, const char* dependentName) {
    QWidget* dependent = control<QWidget>(dependentName);
    connect(control<QCheckBox>(checkBoxName), &QCheckBox::stateChanged, dependent,
            [dependent](int state) { dependent->setVisible(state == Qt::Checked); });
}

void frmMain::applyVerifyOnly() {
    const bool enabled = !control<QCheckBox>("chkVerify")->isChecked();
    for (const char* name :
         {"chkYesUnpack", "chkTimeUnpack", "chkDelUnpack", "Frame8", "txtPathUnpack", "Command3"})
        control<QWidget>(name)->setEnabled(enabled);
}

void frmMain::applyOnTop() {
    m_Main::SetTopMost(*this, isOnTop() ? 1 : 0);
}

// A cancelled dialog gives the empty text, which empties the box.
void frmMain::browseInto(const char* buttonName, const char* boxName) {
    QLineEdit* box = control<QLineEdit>(boxName);
    connect(control<QPushButton>(buttonName), &QPushButton::clicked, box,
            [this, box] { box->setText(m_Folder::BrowseForFolder(this, kFolderDialogTitle)); });
}

void frmMain::showAbout() {
    frmAbout about(isOnTop());
    about.exec();
}

frmMain::ScriptStarter& frmMain::scriptStarter() {
    static ScriptStarter starter = platform::startConsole;
    return starter;
}

void frmMain::setScriptStarter(ScriptStarter starter) {
    scriptStarter() = starter ? std::move(starter) : ScriptStarter(platform::startConsole);
}

// "Go": the job runs over the list and the active page; the cleaned boxes show what it used.
void frmMain::go() {
    JobBuilder::JobEnvironment environment = JobBuilder::systemEnvironment(
        [this](const std::string& text) { MessageBox::show(this, QString::fromLocal8Bit(text)); });
    environment.startScript = scriptStarter();
    const JobBuilder::JobOutcome outcome =
        JobBuilder::runJob(m_files->entries(), activeTab(), environment);
    if (outcome.cleaned)
        showCleanedBoxes(*outcome.cleaned);
    if (outcome.started)
        m_files->setFocus();
}

bool frmMain::ticked(const char* name) const {
    return control<QAbstractButton>(name)->isChecked();
}

std::string frmMain::text(const char* name) const {
    if (auto* list = control<QComboBox>(name))
        return list->currentText().toLocal8Bit().toStdString();
    return control<QLineEdit>(name)->text().toLocal8Bit().toStdString();
}

JobBuilder::ActiveTab frmMain::activeTab() const {
    switch (Tab()) {
    case 1:
        return JobBuilder::HybridTab{text("txtBitrate"),      ticked("chkHigh"),
                                     ticked("chkCorrection"), ticked("chkSelfLossy"),
                                     ticked("chkDelLossy"),   ticked("chkTimeLossy"),
                                     ticked("chkYesLossy"),   ticked("chkOptLossy"),
                                     text("txtOptLossy"),     text("txtPathLossy")};
    case 2:
        return JobBuilder::UnpackTab{ticked("chkVerify"),     ticked("chkDelUnpack"),
                                     ticked("chkTimeUnpack"), ticked("chkYesUnpack"),
                                     ticked("chkOptUnpack"),  text("txtOptUnpack"),
                                     text("txtPathUnpack")};
    default:
        return JobBuilder::LosslessTab{ticked("optVeryFast"), ticked("optFast"), ticked("optHigh"),
                                       ticked("optNormal"),   ticked("chkDel"),  ticked("chkSelf"),
                                       ticked("chkTime"),     ticked("chkYes"),  ticked("chkRaw"),
                                       text("cmbRaw"),        ticked("chkOpt"),  text("txtOpt"),
                                       text("txtPath")};
    }
}

void frmMain::showCleanedBoxes(const JobBuilder::CleanedBoxes& cleaned) {
    constexpr const char* kOutputFolderBoxes[] = {"txtPath", "txtPathLossy", "txtPathUnpack"};
    constexpr const char* kExtraOptionsBoxes[] = {"txtOpt", "txtOptLossy", "txtOptUnpack"};
    control<QLineEdit>(kOutputFolderBoxes[Tab()])
        ->setText(QString::fromLocal8Bit(cleaned.outputFolder));
    control<QLineEdit>(kExtraOptionsBoxes[Tab()])
        ->setText(QString::fromLocal8Bit(cleaned.extraOptions));
}

void frmMain::load() {
    if (m_Main::FileExists(f_INI::defaultSettingsFile())) {
        FormAdapter form(*this);
        f_INI::LoadFormSettings(form, "", false);
    } else {
        control<QRadioButton>("optNormal")->setChecked(true);
    }
    applyOnTop();
    auto* rawMode = control<QComboBox>("cmbRaw");
    if (rawMode->currentText().isEmpty())
        rawMode->setCurrentText("stereo");
    rawMode->setVisible(control<QCheckBox>("chkRaw")->isChecked());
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
    return {place, clientSizeTwips() + kClassicFrame};
}

void frmMain::moveTwips(const QPointF& place) {
    move(Twips::toPixels(place.x(), *this), Twips::toPixels(place.y(), *this));
}

// A hidden window gets its resize event only when shown; the layout must not wait for it.
void frmMain::resizeOuterTwips(const QSizeF& outer) {
    resize(Twips::toPixels(QRectF({}, outer - kClassicFrame), *this).size());
    if (!isVisible())
        layOut();
}

QSizeF frmMain::clientSizeTwips() const {
    return Twips::fromPixels(rect(), *this).size();
}

void frmMain::placeTwips(QWidget* placed, double left, double top) {
    placed->move(Twips::toPixels(left, *this), Twips::toPixels(top, *this));
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void frmMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        layOut();
}

// The rules use the outer size the window would have with the frame they were drawn for, so the
// layout comes out the same whatever frame the desktop draws around the client area.
void frmMain::layOut() {
    if (isMinimized())
        return;
    const QSizeF minimumClient = kMinimumOuterSize - kClassicFrame;
    const QSizeF before = clientSizeTwips();
    if (before.width() < minimumClient.width() || before.height() < minimumClient.height())
        resize(Twips::toPixels(QRectF({}, before.expandedTo(minimumClient)), *this).size());
    const QSizeF client = clientSizeTwips();
    const double width = client.width() + kClassicFrame.width();
    const double height = client.height() + kClassicFrame.height();
    const double buttonWidth = Twips::fromPixels(control<QWidget>("cmdRmv")->width(), *this);
    m_files->resize(Twips::toPixels(client.width() - 180 - buttonWidth, *this),
                    Twips::toPixels(client.height() - 3700, *this));
    placeTwips(m_tabs, width / 2 - 3008, height - 3975);
    for (const char* name : kButtonColumn) {
        QWidget* button = control<QWidget>(name);
        button->move(Twips::toPixels(width - 1095, *this), button->y());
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
