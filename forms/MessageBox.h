// The program's message box: one OK button, no icon, the program's title as caption.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace MessageBox {

// Shows the text and waits for OK.
void show(QWidget* owner, const QString& text);

// Who shows the text instead of a real message box; an empty function restores the real one.
using Shower = std::function<void(QWidget* owner, const QString& text)>;
void setShower(Shower shower);

} // namespace MessageBox
