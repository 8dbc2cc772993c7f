// A tab control whose pages cover it whole, so their contents are placed from its top left corner.
#include "TabControl.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

TabControl::TabControl(QWidget* parent) : QWidget(parent), m_tabBar(new QTabBar(this)) {
    m_tabBar->setDrawBase(false);
    m_tabBar->setExpanding(false);
    setFocusProxy(m_tabBar);
    connect(m_tabBar, &QTabBar::currentChanged, this, &TabControl::showPage);
}

QWidget* TabControl::addPage(const QString& caption) {
    auto* page = new QWidget(this);
    page->setGeometry(rect());
    m_pages.push_back(page);
    // The row of tabs stays above the pages so it keeps taking the clicks.
    m_tabBar->raise();
    m_tabBar->addTab(caption);
    fitTabBar();
    showPage(m_tabBar->currentIndex());
    return page;
}

int TabControl::Tab() const {
    return m_tabBar->currentIndex();
}

void TabControl::setTab(int index) {
    m_tabBar->setCurrentIndex(index);
}

void TabControl::showPage(int index) {
    emit pageShowing(index);
    for (std::size_t page = 0; page < m_pages.size(); ++page)
        m_pages[page]->setVisible(static_cast<int>(page) == index);
}

QRect TabControl::paneRect() const {
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    return rect().adjusted(0, m_tabBar->height() - overlap, 0, 0);
}

void TabControl::paintEvent(QPaintEvent*) {
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.rect = paneRect();
    option.shape = QTabBar::RoundedNorth;
    option.tabBarSize = m_tabBar->size();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
}

void TabControl::fitTabBar() {
    m_tabBar->resize(m_tabBar->sizeHint());
}

void TabControl::resizeEvent(QResizeEvent*) {
    for (QWidget* page : m_pages)
        page->setGeometry(rect());
    fitTabBar();
}

// The tabs' size follows their captions' font and style.
void TabControl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitTabBar();
    QWidget::changeEvent(event);
}
