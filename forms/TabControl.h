// A tab control whose pages cover it whole, so their contents are placed from its top left corner.
#pragma once

#include <QWidget>

#include <vector>

class QTabBar;

class TabControl : public QWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);

    // Adds a tab and gives the page that holds its contents.
    QWidget* addPage(const QString& caption);

    // The index of the selected tab.
    int Tab() const;
    void setTab(int index);

    QWidget* page(int index) const { return m_pages.at(static_cast<std::size_t>(index)); }

    QTabBar* tabBar() const { return m_tabBar; }

signals:
    // A page is about to be shown, by a click on its tab or a tab selected from code.
    void pageShowing(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showPage(int index);
    void fitTabBar();
    QRect paneRect() const;

    QTabBar* m_tabBar;
    std::vector<QWidget*> m_pages;
};
