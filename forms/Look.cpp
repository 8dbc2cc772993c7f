// The look both windows share: Fusion with tighter check boxes, and one 8.25-point sans-serif font.
#include "Look.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QWidget>
#include <qdrawutil.h>

namespace Look {

namespace {

constexpr double kPointSize = 8.25;
// The widest caption, "Create self-extracting executable", needs 4 pixels more than Fusion's
// usual gap between box and text leaves it.
constexpr int kCheckBoxLabelSpacing = 2;

// A frame's caption sits in its top border, a few pixels in from the left, as the window's places
// were drawn for: the border runs through the middle of the caption, so the frame's contents,
// placed from its top, stay clear of the border. Fusion would put the border below the caption.
class WindowStyle : public QProxyStyle {
public:
    WindowStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_CheckBoxLabelSpacing)
            return kCheckBoxLabelSpacing;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    // Only the caption's own place needs its text measured, which is the dearest part: the
    // frame needs only the caption's height, and the contents are Fusion's.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || box == nullptr)
            return QProxyStyle::subControlRect(control, option, part, widget);
        switch (part) {
        case SC_GroupBoxLabel:
            return captionRect(*box);
        case SC_GroupBoxFrame:
            return frameRect(*box);
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || box == nullptr) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect caption = captionRect(*box);
        const QRect frame = frameRect(*box);
        // The border breaks where the caption stands. It is drawn once for each rectangle of what
        // the caption leaves: the painter draws far slower through a clip of any other shape.
        for (const QRect& part : QRegion(box->rect) - caption) {
            painter->save();
            painter->setClipRect(part);
            qDrawShadeRect(painter, frame.adjusted(0, 0, -1, -1), box->palette, true);
            painter->restore();
        }
        proxy()->drawItemText(painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic,
                              box->palette, box->state.testFlag(State_Enabled), box->text,
                              QPalette::WindowText);
    }

private:
    static constexpr int kCaptionGap = 2;

    static int captionIndent(const QStyleOptionGroupBox& box) {
        return box.fontMetrics.averageCharWidth();
    }

    static QRect captionRect(const QStyleOptionGroupBox& box) {
        const QSize text = box.fontMetrics.size(Qt::TextShowMnemonic, box.text);
        return {box.rect.left() + captionIndent(box), box.rect.top(),
                text.width() + 2 * kCaptionGap, text.height()};
    }

    // The border runs through the middle of the caption's line.
    static QRect frameRect(const QStyleOptionGroupBox& box) {
        const int captionMiddle =
            (box.fontMetrics.size(Qt::TextShowMnemonic, QString()).height() - 1) / 2;
        return box.rect.adjusted(0, captionMiddle, 0, 0);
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
