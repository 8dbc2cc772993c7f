// The main window: the file list, the buttons and the three job pages.
#include "frmMain.h"

#include "FileListView.h"
#include "Look.h"
#include "MessageBox.h"
#include "ScreenPlace.h"
#include "ShownText.h"
#include "TabControl.h"
#include "WidgetTwips.h"
#include "WindowDescription.h"
#include "frmAbout.h"
#include "m_Folder.h"
#include "m_ListView.h"
#include "m_MainWindowPlacement.h"

#include <QAccessible>
#include <QAccessibleWidget>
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
#include <QShortcut>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

namespace {

using WindowDescription::ControlKind;
using WindowDescription::ControlSpec;

QRectF toQt(const WindowDescription::TwipRect& place) {
    return {place.left, place.top, place.width, place.height};
}

QSizeF toQt(const WindowDescription::TwipSize& size) {
    return {size.width, size.height};
}

// A check box, push button that stays down or option button whose click the controller answers,
// by its click rule: left to itself a box restored grayed would go round to grayed again.
template <class Button> class ControllerClickedButton : public Button {
public:
    ControllerClickedButton(const QString& caption, QWidget* parent, std::function<void()> clicked)
        : Button(caption, parent), m_clicked(std::move(clicked)) {}

protected:
    // Qt asks the selected option button of a group for its next state to clear it when another is
    // selected; that is no click.
    void nextCheckState() override {
        if constexpr (std::is_same_v<Button, QRadioButton>) {
            if (this->isChecked()) {
                Button::nextCheckState();
                return;
            }
        }
        m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

// Enter presses the button that has the focus, as Space does.
QPushButton* createCommandButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(true);
    return button;
}

QComboBox* createDropDownList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    // Each entry shows translated and carries the mode as it is stored.
    for (const char* mode : WindowDescription::kRawModes)
        list->addItem(shownText(mode), QString::fromLatin1(mode));
    list->setCurrentIndex(-1);
    return list;
}

QWidget* createControl(ControlKind kind, const QString& caption, QWidget* parent,
                       const std::function<void()>& clicked) {
    switch (kind) {
    case ControlKind::Command:
        return createCommandButton(caption, parent);
    case ControlKind::BoldCommand: {
        QPushButton* button = createCommandButton(caption, parent);
        QFont bold;
        bold.setBold(true);
        button->setFont(bold);
        return button;
    }
    case ControlKind::PushToggle: {
        auto* button = new ControllerClickedButton<QPushButton>(caption, parent, clicked);
        button->setCheckable(true);
        return button;
    }
    case ControlKind::CheckBox:
        return new ControllerClickedButton<QCheckBox>(caption, parent, clicked);
    case ControlKind::OptionButton:
        return new ControllerClickedButton<QRadioButton>(caption, parent, clicked);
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

// The main window reads as a frame, the tab control and its job pages as panes named by what they
// hold: left as plain widgets they would read as nameless fillers.
QAccessibleInterface* accessibleFrameOrPane(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return nullptr;
    if (className == QLatin1String(frmMain::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Window);
    const bool page = className == QLatin1String("QWidget") &&
                      qobject_cast<TabControl*>(widget->parentWidget()) != nullptr;
    if (page || className == QLatin1String("TabControl"))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    return nullptr;
}

// Taken from its bare bytes: reading a PNG would cost the start more than all else the icon does.
QPixmap windowIcon16() {
    constexpr int kSide = 16;
    const QResource bytes(QStringLiteral(":/quendral/quendral-16.rgba"));
    return QPixmap::fromImage(QImage(bytes.data(), kSide, kSide, QImage::Format_RGBA8888));
}

// The settings file holds text in the locale's encoding.
std::string toFileText(const QString& text) {
    return text.toLocal8Bit().toStdString();
}
QString fromFileText(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

frmMain::frmMain(QWidget* parent)
    : QWidget(parent), m_pageMade(std::size(WindowDescription::kPageCaptions)) {
    static const bool accessibleFactory =
        (QAccessible::installFactory(accessibleFrameOrPane), true);
    (void)accessibleFactory;
    setObjectName(WindowDescription::kMainFormName);
    setWindowTitle(WindowDescription::kMainCaption);
    setAccessibleName(WindowDescription::kMainCaption);
    setWindowIcon(windowIcon16());
    Look::apply(*this);
    m_modeGroup = new QButtonGroup(this);
    // The window always starts on the first page.
    makeControls({-1, 0});
    connect(m_tabs, &TabControl::pageShowing, this, &frmMain::makePage);
    addPageKeys();
    setKeyOrder();
    resize(Twips::toPixels(QRectF({}, toQt(WindowDescription::kDesignClientSize)), *this).size());
    m_controller.load();
    m_files->setFocus();
}

// The four mode buttons are one stop for the Tab key, as in a dialog: the focus lands on the
// selected one, or on the first when none is, and goes on past the group (Qt's own step leaves a
// group at once). The arrow keys move among them.
bool frmMain::focusNextPrevChild(bool next) {
    if (!QWidget::focusNextPrevChild(next))
        return false;
    auto* mode = qobject_cast<QAbstractButton*>(focusWidget());
    if (mode != nullptr && mode->group() == m_modeGroup) {
        QAbstractButton* selected = m_modeGroup->checkedButton();
        QAbstractButton* stop =
            selected != nullptr
                ? selected
                : made<QAbstractButton>(WindowDescription::optionGroupLeader().name);
        stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
    return true;
}

// Ctrl+Tab and Ctrl+PgDn go to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the one before, from
// anywhere in the window, as a tab dialog's keys do.
void frmMain::addPageKeys() {
    const int pages = static_cast<int>(std::size(WindowDescription::kPageCaptions));
    const auto turn = [this, pages](int step) { m_tabs->setTab((Tab() + step + pages) % pages); };
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [turn] { turn(1); });
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                     QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [turn] { turn(-1); });
}

// Made in the order the settings store visits them, which is also the order they stack in.
void frmMain::makeControls(std::initializer_list<int> pages) {
    const int dpi = Twips::dpiOf(*this);
    for (const ControlSpec& spec : WindowDescription::mainWindowControls())
        if (std::find(pages.begin(), pages.end(), WindowDescription::pageOf(spec)) != pages.end())
            makeControl(spec, dpi);
    for (const int page : pages)
        if (page >= 0)
            m_pageMade.at(static_cast<std::size_t>(page)) = true;
    // A label's Alt letter gives the focus to the box it names, made with it on its page; only then
    // does its mark read as one, and the label is as large as its caption.
    for (const ControlSpec& spec : WindowDescription::mainWindowControls())
        if (auto* label = made<QLabel>(spec.name); label != nullptr && label->buddy() == nullptr) {
            label->setBuddy(made<QWidget>(WindowDescription::labelledControl(spec).name));
            label->resize(label->sizeHint());
        }
}

// A control shows what the controller holds for it from the start, and tells it every change.
void frmMain::makeControl(const ControlSpec& spec, int dpi) {
    const char* name = spec.name;
    QWidget* created = createControl(spec.kind, shownText(spec.caption), parentOf(spec),
                                     [this, name] { m_controller.clicked(name); });
    created->setObjectName(spec.name);
    // The tool tip is also what a screen reader gives as the control's description.
    created->setToolTip(shownText(spec.toolTip));
    created->setAccessibleName(QString::fromStdString(WindowDescription::spokenName(spec)));
    created->setGeometry(Twips::toPixels(toQt(spec.place), dpi));
    m_controlsByName.emplace(spec.name, created);
    if (spec.kind == ControlKind::OptionButton)
        m_modeGroup->addButton(static_cast<QRadioButton*>(created));
    if (spec.kind == ControlKind::FileList)
        m_files = static_cast<FileListView*>(created);
    // On Linux a screen reader calls a drop-down list by its entry and the label that names it,
    // which the design does not show.
    if (spec.kind == ControlKind::DropDownList) {
        auto* label = new QLabel(created->accessibleName(), created->parentWidget());
        label->setGeometry(created->geometry());
        label->setBuddy(created);
        label->hide();
    }
    if (spec.kind == ControlKind::Tabs) {
        m_tabs = static_cast<TabControl*>(created);
        for (const char* caption : WindowDescription::kPageCaptions)
            m_tabs->addPage(shownText(caption))
                ->setAccessibleName(
                    QString::fromStdString(WindowDescription::plainCaption(translated(caption))));
    }
    const ControlValues::ControlValue& value = m_controller.values().valueOf(spec);
    if (!value.shown)
        created->hide();
    if (!value.enabled)
        created->setEnabled(false);
    showValue(spec);
    forwardChanges(spec, created);
}

QWidget* frmMain::parentOf(const ControlSpec& spec) {
    const std::string_view parent = spec.parent;
    if (parent.empty())
        return this;
    if (const int page = WindowDescription::pageIndexOf(parent); page >= 0)
        return m_tabs->page(page);
    return made<QWidget>(parent);
}

// A click reaches the controller through the button itself. A control's own change signal covers
// the user's typing and picking, and a change made to the widget from elsewhere; the controller
// takes what the control already shows without telling it back.
void frmMain::forwardChanges(const ControlSpec& spec, QWidget* control) {
    const char* name = spec.name;
    ControlValues& values = m_controller.values();
    switch (spec.kind) {
    case ControlKind::CheckBox:
        connect(static_cast<QCheckBox*>(control), &QCheckBox::stateChanged, this,
                [&values, name](int state) {
                    values.setCheckValue(name, state == Qt::PartiallyChecked ? 2
                                               : state == Qt::Checked        ? 1
                                                                             : 0);
                });
        break;
    case ControlKind::PushToggle:
        connect(static_cast<QPushButton*>(control), &QPushButton::toggled, this,
                [&values, name](bool down) { values.setCheckValue(name, down ? 1 : 0); });
        break;
    case ControlKind::OptionButton:
        connect(static_cast<QRadioButton*>(control), &QRadioButton::toggled, this,
                [&values, name](bool selected) { values.setOptionValue(name, selected); });
        break;
    case ControlKind::TextBox:
    case ControlKind::CentredTextBox:
        connect(static_cast<QLineEdit*>(control), &QLineEdit::textChanged, this,
                [this, name](const QString& text) { m_controller.typed(name, toFileText(text)); });
        break;
    // The list's value is the stored form of its entry, or empty when none is selected.
    case ControlKind::DropDownList: {
        auto* list = static_cast<QComboBox*>(control);
        connect(list, &QComboBox::currentIndexChanged, this, [this, list, name](int index) {
            m_controller.picked(name, toFileText(list->itemData(index).toString()));
        });
        break;
    }
    case ControlKind::Command:
    case ControlKind::BoldCommand:
        connect(static_cast<QPushButton*>(control), &QPushButton::clicked, this,
                [this, name] { m_controller.clicked(name); });
        break;
    default:
        break;
    }
}

// A page's controls are made just before it is first shown, as they would have been at start.
void frmMain::makePage(int page) {
    if (m_pageMade.at(static_cast<std::size_t>(page)))
        return;
    makeControls({page});
    setKeyOrder();
}

QWidget* frmMain::controlNamed(std::string_view name) {
    if (QWidget* control = made<QWidget>(name))
        return control;
    const ControlSpec* spec = WindowDescription::controlNamed(name);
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

void frmMain::showValue(const ControlSpec& control) {
    const ControlValues::ControlValue& value = m_controller.values().valueOf(control);
    QWidget* shown = made<QWidget>(control.name);
    switch (shown != nullptr ? control.kind : ControlKind::Frame) {
    case ControlKind::CheckBox:
        static_cast<QCheckBox*>(shown)->setCheckState(value.check == 2   ? Qt::PartiallyChecked
                                                      : value.check == 1 ? Qt::Checked
                                                                         : Qt::Unchecked);
        break;
    case ControlKind::PushToggle:
        static_cast<QPushButton*>(shown)->setChecked(value.check == 1);
        break;
    case ControlKind::OptionButton:
        setOptionButtonValue(*static_cast<QRadioButton*>(shown), value.check == 1);
        break;
    // Setting the same text again would move the cursor of a box being typed in.
    case ControlKind::TextBox:
    case ControlKind::CentredTextBox:
        if (auto* box = static_cast<QLineEdit*>(shown); toFileText(box->text()) != value.text)
            box->setText(fromFileText(value.text));
        break;
    case ControlKind::DropDownList: {
        auto* list = static_cast<QComboBox*>(shown);
        list->setCurrentIndex(list->findData(fromFileText(value.text)));
        break;
    }
    default:
        break;
    }
}

void frmMain::showState(const ControlSpec& control) {
    if (QWidget* shown = made<QWidget>(control.name)) {
        const ControlValues::ControlValue& value = m_controller.values().valueOf(control);
        shown->setVisible(value.shown);
        shown->setEnabled(value.enabled);
    }
}

void frmMain::setTopMost(bool onTop) {
    m_Main::SetTopMost(*this, onTop ? 1 : 0);
}

int frmMain::activePage() const {
    return Tab();
}

std::vector<ListEntry> frmMain::entries() const {
    return m_files->entries();
}

void frmMain::addFiles() {
    m_files->addFiles();
}

void frmMain::removeSelected() {
    m_files->removeSelected();
}

void frmMain::clearEntries() {
    m_files->clearEntries();
}

void frmMain::focusFileList() {
    m_files->setFocus();
}

int frmMain::columnCount() const {
    return m_files->header()->count();
}

int frmMain::columnWidth(int column) const {
    return m_files->columnWidth(column);
}

void frmMain::setColumnWidth(int column, int pixels) {
    m_files->setColumnWidth(column, pixels);
}

void frmMain::showMessage(const std::string& text) {
    MessageBox::show(this, QString::fromLocal8Bit(text));
}

std::string frmMain::browseForFolder(const std::string& title) {
    return toFileText(m_Folder::BrowseForFolder(this, QString::fromStdString(title)));
}

void frmMain::showAbout(bool onTop) {
    frmAbout about(onTop);
    about.exec();
}

int frmMain::dpi() const {
    return Twips::dpiOf(*this);
}

WindowDescription::TwipRect frmMain::outerGeometry() const {
    const QRectF outer = outerGeometryTwips();
    return {outer.left(), outer.top(), outer.width(), outer.height()};
}

// The window is laid out once, at its new size. A bound the settings do not give is not touched:
// a window never moved keeps the place the desktop chooses for it.
void frmMain::restorePlacement(const RestoredPlacement& placement) {
    const QRectF outer = outerGeometryTwips();
    if (placement.left || placement.top)
        moveTwips({placement.left.value_or(outer.left()), placement.top.value_or(outer.top())});
    if (placement.width || placement.height)
        resizeOuterTwips(
            {placement.width.value_or(outer.width()), placement.height.value_or(outer.height())});
    // Before the window is first shown the state is kept and takes effect when it is shown.
    if (placement.maximized)
        QWidget::setWindowState(QWidget::windowState() | Qt::WindowMaximized);
}

bool frmMain::shownMinimized() const {
    return isMinimized();
}

bool frmMain::shownMaximized() const {
    return isMaximized();
}

// A box not made yet masks nothing yet.
std::string frmMain::passwordChar(const ControlSpec& box) const {
    const auto* shown = made<QLineEdit>(box.name);
    if (shown == nullptr || shown->echoMode() == QLineEdit::Normal)
        return "";
    const int mask =
        shown->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, shown);
    return toFileText(QString(QChar(mask)));
}

namespace {

ScreenPlace::Rect desktopRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

} // namespace

ScreenPlace::Rect frmMain::frameOnDesktop() const {
    return desktopRect(frameGeometry());
}

std::vector<ScreenPlace::Rect> frmMain::screenAreas() const {
    std::vector<ScreenPlace::Rect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.push_back(desktopRect(screen->availableGeometry()));
    return areas;
}

void frmMain::moveFrameTo(int left, int top) {
    move(left, top);
}

// Closing is never refused.
void frmMain::closeEvent(QCloseEvent* event) {
    m_controller.closing();
    event->accept();
}

int frmMain::Tab() const {
    return m_tabs->Tab();
}

bool frmMain::isOnTop() const {
    return m_controller.values().isOnTop();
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

// A move may take the window to a screen of another resolution.
void frmMain::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    tellMinimumSize();
}

// The desktop holds a drag of the frame at the client area the outer minimum leaves inside the
// frame the layout rules were drawn for, as the layout does and as the window starts, whatever
// frame the desktop draws. Only the native window learns it: a resize from code still goes
// through and is snapped by the layout.
void frmMain::tellMinimumSize() {
    if (QWindow* native = windowHandle())
        native->setMinimumSize(
            Twips::toPixels(QRectF({}, toQt(WindowDescription::kMinimumClientSize)), *this).size());
}

void frmMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        layOut();
}

WindowDescription::MainWindowLayout frmMain::currentLayout() const {
    const QSizeF client = clientSizeTwips();
    return m_controller.layout({client.width(), client.height()});
}

void frmMain::layOut() {
    if (isMinimized())
        return;
    WindowDescription::MainWindowLayout layout = currentLayout();
    if (toQt(layout.client) != clientSizeTwips()) {
        resize(Twips::toPixels(QRectF({}, toQt(layout.client)), *this).size());
        layout = currentLayout();
    }
    // The controls inside the tab control go with it.
    const int dpi = Twips::dpiOf(*this);
    for (const ControlSpec& spec : WindowDescription::mainWindowControls())
        if (*spec.parent == '\0')
            made<QWidget>(spec.name)->setGeometry(
                Twips::toPixels(toQt(WindowDescription::placeInClient(spec, layout)), dpi));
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
