// The main window: the file list, the buttons and the three job pages.
#include "frmMain.h"

#include "FileListView.h"
#include "FormAdapter.h"
#include "JobBuilder.h"
#include "Look.h"
#include "MessageBox.h"
#include "ScreenPlace.h"
#include "TabControl.h"
#include "WidgetTwips.h"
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
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QResource>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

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

// Taken from its bare bytes: reading a PNG would cost the start more than all else the icon does.
QPixmap windowIcon16() {
    constexpr int kSide = 16;
    const QResource bytes(QStringLiteral(":/quendral/quendral-16.rgba"));
    return QPixmap::fromImage(QImage(bytes.data(), kSide, kSide, QImage::Format_RGBA8888));
}

const ControlSpec* specNamed(std::string_view name) {
    for (const ControlSpec& spec : WindowDescription::mainWindowControls())
        if (spec.name == name)
            return &spec;
    return nullptr;
}

bool holdsValue(ControlKind kind) {
    return kind == ControlKind::CheckBox || kind == ControlKind::TextBox ||
           kind == ControlKind::CentredTextBox;
}

bool contains(const std::vector<const char*>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

template <class Values> auto& heldFor(Values& held, std::string_view name) {
    const auto found = held.find(name);
    if (found == held.end())
        throw std::logic_error("no value held for " + std::string(name));
    return found->second;
}

} // namespace

frmMain::frmMain(QWidget* parent)
    : QWidget(parent), m_pageMade(std::size(WindowDescription::kPageCaptions)) {
    setObjectName("frmMain");
    setWindowTitle(WindowDescription::kMainCaption);
    setWindowIcon(windowIcon16());
    Look::apply(*this);
    m_modeGroup = new QButtonGroup(this);
    // The window always starts on the first page.
    for (const ControlSpec& spec : WindowDescription::mainWindowControls())
        if (WindowDescription::pageOf(spec) > 0 && holdsValue(spec.kind))
            m_held.emplace(spec.name, HeldValue{0, QString::fromLatin1(spec.caption)});
    makeControls({-1, 0});
    connect(m_tabs, &TabControl::pageShowing, this, &frmMain::makePage);
    setKeyOrder();
    connectButtons();
    resize(Twips::toPixels(QRectF({}, toQt(WindowDescription::kDesignClientSize)), *this).size());
    load();
    keepOnAScreen();
}

// Made in the order the settings store visits them, which is also the order they stack in.
std::vector<const char*> frmMain::makeControls(std::initializer_list<int> pages) {
    const int dpi = Twips::dpiOf(*this);
    std::vector<const char*> madeNames;
    for (const ControlSpec& spec : WindowDescription::mainWindowControls()) {
        if (std::find(pages.begin(), pages.end(), WindowDescription::pageOf(spec)) == pages.end())
            continue;
        makeControl(spec, dpi);
        takeHeldValue(spec);
        madeNames.push_back(spec.name);
    }
    for (const int page : pages)
        if (page >= 0)
            m_pageMade.at(static_cast<std::size_t>(page)) = true;
    connectRulesAndBrowsing(madeNames);
    return madeNames;
}

void frmMain::makeControl(const ControlSpec& spec, int dpi) {
    QWidget* created = createControl(spec.kind, QString::fromLatin1(spec.caption), parentOf(spec));
    created->setObjectName(spec.name);
    created->setToolTip(spec.toolTip);
    created->setAccessibleName(*spec.caption ? spec.caption : spec.name);
    created->setGeometry(Twips::toPixels(toQt(spec.place), dpi));
    // A label is as large as its caption.
    if (spec.kind == ControlKind::Label)
        created->resize(created->sizeHint());
    if (spec.hidden)
        created->hide();
    m_controlsByName.emplace(spec.name, created);
    if (spec.kind == ControlKind::OptionButton)
        m_modeGroup->addButton(static_cast<QRadioButton*>(created));
    if (spec.kind == ControlKind::FileList)
        m_files = static_cast<FileListView*>(created);
    if (spec.kind == ControlKind::Tabs) {
        m_tabs = static_cast<TabControl*>(created);
        for (const char* caption : WindowDescription::kPageCaptions)
            m_tabs->addPage(caption);
    }
}

QWidget* frmMain::parentOf(const ControlSpec& spec) {
    const std::string_view parent = spec.parent;
    if (parent.empty())
        return this;
    if (const int page = WindowDescription::pageIndexOf(parent); page >= 0)
        return m_tabs->page(page);
    return made<QWidget>(parent);
}

// The value set while the control was not made; its rules run once its whole page is made.
void frmMain::takeHeldValue(const ControlSpec& spec) {
    const auto held = m_held.find(std::string_view(spec.name));
    if (held == m_held.end())
        return;
    const HeldValue value = held->second;
    m_held.erase(held);
    if (spec.kind == ControlKind::CheckBox)
        setCheckValue(spec.name, value.check);
    else
        setText(spec.name, value.text);
}

// A page's controls are made just before it is first shown, as they would have been at start.
void frmMain::makePage(int page) {
    if (m_pageMade.at(static_cast<std::size_t>(page)))
        return;
    const std::vector<const char*> madeNames = makeControls({page});
    for (const WindowDescription::DependentRule& rule : WindowDescription::dependentRules())
        if (std::any_of(rule.dependents.begin(), rule.dependents.end(),
                        [&](const char* name) { return contains(madeNames, name); }))
            applyRule(rule);
    setKeyOrder();
}

QWidget* frmMain::controlNamed(std::string_view name) {
    if (QWidget* control = made<QWidget>(name))
        return control;
    const ControlSpec* spec = specNamed(name);
    if (spec == nullptr)
        return nullptr;
    makePage(WindowDescription::pageOf(*spec));
    return made<QWidget>(name);
}

// Controls not made yet keep their places: they are ordered when their page is made.
void frmMain::setKeyOrder() {
    QWidget* previous = nullptr;
    for (const char* name : WindowDescription::focusOrder()) {
        QWidget* stop = made<QWidget>(name);
        if (stop == nullptr)
            continue;
        if (previous != nullptr)
            setTabOrder(previous, stop);
        previous = stop;
    }
}

void frmMain::connectRulesAndBrowsing(const std::vector<const char*>& madeNames) {
    for (const WindowDescription::DependentRule& rule : WindowDescription::dependentRules()) {
        if (!contains(madeNames, rule.checkBox))
            continue;
        // The button's own change signal covers a user's click and a value set from code alike.
        auto* box = made<QAbstractButton>(rule.checkBox);
        if (auto* checkBox = qobject_cast<QCheckBox*>(box))
            connect(checkBox, &QCheckBox::stateChanged, this, [this, &rule] { applyRule(rule); });
        else
            connect(box, &QAbstractButton::toggled, this, [this, &rule] { applyRule(rule); });
    }
    for (const WindowDescription::BrowseButton& browse : WindowDescription::browseButtons())
        if (contains(madeNames, browse.button))
            browseInto(browse.button, browse.box);
}

void frmMain::connectButtons() {
    connect(made<QPushButton>("cmdAbout"), &QPushButton::clicked, this, &frmMain::showAbout);
    connect(made<QPushButton>("cmdAdd"), &QPushButton::clicked, m_files, &FileListView::addFiles);
    connect(made<QPushButton>("cmdRmv"), &QPushButton::clicked, m_files,
            &FileListView::removeSelected);
    connect(made<QPushButton>("cmdClear"), &QPushButton::clicked, m_files,
            &FileListView::clearEntries);
    connect(made<QPushButton>("cmdGo"), &QPushButton::clicked, this, &frmMain::go);
}

int frmMain::checkValue(std::string_view name) const {
    auto* box = made<QAbstractButton>(name);
    if (box == nullptr)
        return heldFor(m_held, name).check;
    if (auto* checkBox = qobject_cast<QCheckBox*>(box))
        return checkBox->checkState() == Qt::PartiallyChecked ? 2 : checkBox->isChecked() ? 1 : 0;
    return box->isChecked() ? 1 : 0;
}

// A made control's own change signal runs its rules.
void frmMain::setCheckValue(std::string_view name, int value) {
    auto* box = made<QAbstractButton>(name);
    if (box == nullptr) {
        heldFor(m_held, name).check = value;
        applyRulesOf(name);
    } else if (auto* checkBox = qobject_cast<QCheckBox*>(box)) {
        checkBox->setCheckState(value == 2   ? Qt::PartiallyChecked
                                : value == 1 ? Qt::Checked
                                             : Qt::Unchecked);
    } else {
        box->setChecked(value == 1);
    }
}

QString frmMain::text(std::string_view name) const {
    if (auto* box = made<QLineEdit>(name))
        return box->text();
    return heldFor(m_held, name).text;
}

void frmMain::setText(std::string_view name, const QString& text) {
    if (auto* box = made<QLineEdit>(name))
        box->setText(text);
    else
        heldFor(m_held, name).text = text;
}

void frmMain::applyRulesOf(std::string_view checkBox) {
    for (const WindowDescription::DependentRule& rule : WindowDescription::dependentRules())
        if (rule.checkBox == checkBox)
            applyRule(rule);
}

// Hiding or disabling never changes a control's own text or value. A control not made yet takes
// its state when its page is made.
void frmMain::applyRule(const WindowDescription::DependentRule& rule) {
    const bool applies = WindowDescription::ruleApplies(rule, checkValue(rule.checkBox));
    if (rule.aspect == Aspect::TopMost)
        m_Main::SetTopMost(*this, applies ? 1 : 0);
    for (const char* name : rule.dependents) {
        QWidget* dependent = made<QWidget>(name);
        if (dependent == nullptr)
            continue;
        if (rule.aspect == Aspect::Visible)
            dependent->setVisible(applies);
        else
            dependent->setEnabled(applies);
    }
}

// A cancelled dialog gives the empty text, which empties the box.
void frmMain::browseInto(const char* buttonName, const char* boxName) {
    QLineEdit* box = made<QLineEdit>(boxName);
    connect(made<QPushButton>(buttonName), &QPushButton::clicked, box, [this, box] {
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
    setText(boxes.outputFolder, QString::fromLocal8Bit(cleaned.outputFolder));
    setText(boxes.extraOptions, QString::fromLocal8Bit(cleaned.extraOptions));
}

void frmMain::load() {
    if (m_Main::FileExists(f_INI::defaultSettingsFile())) {
        FormAdapter form(*this);
        f_INI::LoadFormSettings(form, "", false);
    } else {
        made<QRadioButton>(WindowDescription::kDefaultModeButton)->setChecked(true);
    }
    auto* rawMode = made<QComboBox>("cmbRaw");
    if (rawMode->currentText().isEmpty())
        rawMode->setCurrentText(WindowDescription::kDefaultRawMode);
    // Every rule holds from the start, whatever the restore did or left undone.
    for (const WindowDescription::DependentRule& rule : WindowDescription::dependentRules())
        applyRule(rule);
}

// A saved place on no screen today comes up whole on the nearest one; any other stays exactly.
void frmMain::keepOnAScreen() {
    const auto rectOf = [](const QRect& rect) {
        return ScreenPlace::Rect{rect.left(), rect.top(), rect.left() + rect.width(),
                                 rect.top() + rect.height()};
    };
    std::vector<ScreenPlace::Rect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.push_back(rectOf(screen->availableGeometry()));
    if (const auto placed = ScreenPlace::placeOnNearestScreen(rectOf(frameGeometry()), areas))
        move(placed->left, placed->top);
}

void frmMain::saveSettings() {
    FormAdapter form(*this);
    f_INI::SaveFormSettings(form, "", true);
}

// Closing is never refused.
void frmMain::closeEvent(QCloseEvent* event) {
    saveSettings();
    event->accept();
}

int frmMain::Tab() const {
    return m_tabs->Tab();
}

bool frmMain::isOnTop() const {
    return made<QPushButton>("chkOntop")->isChecked();
}

QRectF frmMain::outerGeometryTwips() const {
    const QRectF client = Twips::fromPixels(QRect(pos(), size()), *this);
    return {client.topLeft(), client.size() + toQt(WindowDescription::kClassicFrame)};
}

void frmMain::moveTwips(const QPointF& place) {
    move(Twips::toPixels(QRectF(place, QSizeF()), *this).topLeft());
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
    const double buttonWidth = Twips::fromPixels(made<QWidget>("cmdRmv")->width(), *this);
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
    const int dpi = Twips::dpiOf(*this);
    m_files->resize(Twips::toPixels(layout.list.width, dpi),
                    Twips::toPixels(layout.list.height, dpi));
    m_tabs->move(Twips::toPixels(layout.tabs.left, dpi),
                 Twips::toPixels(layout.tabs.top, dpi));
    const int buttonColumnLeft = Twips::toPixels(layout.buttonColumnLeft, dpi);
    for (const char* name : WindowDescription::buttonColumn()) {
        QWidget* button = made<QWidget>(name);
        button->move(buttonColumnLeft, button->y());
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
