// The main window: the file list, the buttons and the three job pages.
#pragma once

#include <QWidget>

class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
};
