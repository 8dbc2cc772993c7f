// The look both windows share: Fusion with tighter check boxes, and one 8.25-point sans-serif font.
#include "Look.h"

#include <QApplication>
#include <QFont>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

namespace Look {

namespace {

constexpr double kPointSize = 8.25;
// The widest caption, "Create self-extracting executable", needs 4 pixels more than Fusion's
// usual gap between box and text leaves it.
constexpr int kCheckBoxLabelSpacing = 2;

class WindowStyle : public QProxyStyle {
public:
    WindowStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_CheckBoxLabelSpacing)
            return kCheckBoxLabelSpacing;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The application owns it once it is set, and keeps it to the end.
QStyle* sharedStyle() {
    static QStyle* style = new WindowStyle;
    return style;
}

} // namespace

QFont windowFont() {
    QFont font("Liberation Sans");
    font.setPointSizeF(kPointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void apply(QWidget& window) {
    if (QApplication::style() != sharedStyle()) {
        QApplication::setStyle(sharedStyle());
        QApplication::setFont(windowFont());
    }
    // A window made before the application took the font keeps its old one.
    window.setFont(windowFont());
}

} // namespace Look
