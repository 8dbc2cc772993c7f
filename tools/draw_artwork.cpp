// Draws Quendral's icons and the about window's WavPack picture: quendral_artwork <folder>.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979;

// A sound wave that fades out towards both ends, across the given box.
QPainterPath wave(const QRectF& box, double cycles) {
    QPainterPath path;
    const int steps = 200;
    for (int step = 0; step <= steps; ++step) {
        const double t = static_cast<double>(step) / steps;
        const double envelope = std::sin(kPi * t);
        const double y =
            box.center().y() - envelope * std::sin(2 * kPi * cycles * t) * box.height() / 2;
        const QPointF point(box.left() + t * box.width(), y);
        if (step == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

QImage drawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, size - 1, size - 1);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, QColor(40, 110, 200));
    fill.setColorAt(1, QColor(20, 50, 120));
    painter.setPen(QPen(QColor(15, 35, 80), size / 16.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, size / 5.0, size / 5.0);
    painter.setPen(QPen(Qt::white, size / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(wave(box.adjusted(size / 8.0, size / 4.0, -size / 8.0, -size / 4.0), 2.5));
    return image;
}

// The picture at the standard DPI's size times `scale`, drawn at that size rather than grown.
QImage drawWavPackPicture(double scale = 1) {
    QImage image(qRound(167 * scale), qRound(90 * scale), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    QLinearGradient sky(0, 0, 0, 90);
    sky.setColorAt(0, QColor(250, 250, 255));
    sky.setColorAt(1, QColor(205, 220, 240));
    painter.fillRect(image.rect(), sky);
    painter.setPen(QPen(QColor(120, 160, 220), 1.5));
    painter.drawPath(wave(QRectF(6, 52, 155, 30), 7));
    painter.setPen(QPen(QColor(30, 70, 150), 2.0));
    painter.drawPath(wave(QRectF(6, 56, 155, 22), 4));
    QFont title("Liberation Sans");
    title.setPixelSize(26);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QColor(20, 45, 110));
    painter.drawText(QRect(0, 6, 167, 34), Qt::AlignCenter, "WavPack");
    QFont caption("Liberation Sans");
    caption.setPixelSize(10);
    painter.setFont(caption);
    painter.setPen(QColor(60, 60, 60));
    painter.drawText(QRect(0, 36, 167, 14), Qt::AlignCenter, "hybrid lossless audio");
    painter.setPen(QColor(150, 160, 180));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0, 0, 167, 90).adjusted(0, 0, -1, -1));
    return image;
}

void appendLittleEndian(QByteArray& bytes, quint32 value, int size) {
    for (int byte = 0; byte < size; ++byte)
        bytes.append(static_cast<char>((value >> (8 * byte)) & 0xFF));
}

// An image of an icon file as Windows reads it: 32 bits a pixel from the bottom row up, twice as
// high as it is to make room for the mask after it, which the alpha channel makes unused.
QByteArray iconBitmap(const QImage& image) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32).mirrored();
    const int maskRow = (image.width() + 31) / 32 * 4;
    QByteArray bytes;
    for (const quint32 field : {40u, quint32(image.width()), quint32(image.height() * 2)})
        appendLittleEndian(bytes, field, 4);
    appendLittleEndian(bytes, 1, 2);  // planes
    appendLittleEndian(bytes, 32, 2); // bits a pixel
    for (int field = 0; field < 6; ++field)
        appendLittleEndian(bytes, 0, 4);
    bytes.append(reinterpret_cast<const char*>(pixels.constBits()),
                 static_cast<qsizetype>(pixels.sizeInBytes()));
    bytes.append(QByteArray(maskRow * image.height(), '\0'));
    return bytes;
}

// An icon file holding the images, the largest as PNG, as Windows takes from 256 px on.
bool saveIcon(const QList<QImage>& images, const QDir& folder, const QString& name) {
    QByteArray header;
    appendLittleEndian(header, 0, 2);
    appendLittleEndian(header, 1, 2); // an icon, not a cursor
    appendLittleEndian(header, static_cast<quint32>(images.size()), 2);
    QByteArray data;
    for (const QImage& image : images) {
        QByteArray bytes;
        if (image.width() >= 256) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        } else {
            bytes = iconBitmap(image);
        }
        // A width or height of 256 is written as 0.
        header.append(static_cast<char>(image.width() & 0xFF));
        header.append(static_cast<char>(image.height() & 0xFF));
        appendLittleEndian(header, 0, 2); // no palette
        appendLittleEndian(header, 1, 2);
        appendLittleEndian(header, 32, 2);
        appendLittleEndian(header, static_cast<quint32>(bytes.size()), 4);
        appendLittleEndian(header,
                           static_cast<quint32>(6 + 16 * images.size() + data.size()), 4);
        data += bytes;
    }
    QFile file(folder.filePath(name));
    if (file.open(QIODevice::WriteOnly) && file.write(header + data) == header.size() + data.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
    return false;
}

bool save(const QImage& image, const QDir& folder, const QString& name) {
    if (image.save(folder.filePath(name)))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
    return false;
}

// The window's small icon also as its bare bytes, RGBA row by row from the top: the window shows
// it at start without decoding a PNG.
bool saveBytes(const QImage& image, const QDir& folder, const QString& name) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QFile file(folder.filePath(name));
    const auto size = static_cast<qint64>(rgba.sizeInBytes());
    if (file.open(QIODevice::WriteOnly) &&
        file.write(reinterpret_cast<const char*>(rgba.constBits()), size) == size)
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QImage smallIcon = drawIcon(16);
    bool saved = save(smallIcon, folder, "quendral.png") &&
                 saveBytes(smallIcon, folder, "quendral-16.rgba") &&
                 save(drawIcon(48), folder, "quendral-48.png") &&
                 save(drawWavPackPicture(), folder, "wavpack.png") &&
                 save(drawWavPackPicture(), folder, "wavpack.bmp");
    // Windows picks the icon's image for the size it shows, from 16 px at 100 % to 256 px.
    QList<QImage> icons;
    for (const int size : {16, 20, 24, 32, 40, 48, 64, 256})
        icons.append(drawIcon(size));
    saved = saved && saveIcon(icons, folder, "quendral.ico");
    // The about window's picture for the screens of 125, 150 and 200 %.
    for (const int percent : {125, 150, 200})
        saved = saved && save(drawWavPackPicture(percent / 100.0), folder,
                              QString("wavpack-%1.bmp").arg(percent));
    return saved ? 0 : 1;
}
