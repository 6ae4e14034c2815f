// Draws an SVG picture at given sizes, pixel for pixel as the icon engine
// draws it, for the windows that open with the program: they show the picture
// without loading the SVG library, or any image reader, at start-up.
// Usage: renderpicture PICTURE.svg OUTPUT_PREFIX SIZE...
//        (writes OUTPUT_PREFIX-SIZE.rgba for each size: the square picture's
//        pixels, row by row, as bytes red, green, blue, alpha, premultiplied;
//        the byte order is the same on every machine)

#include <QSaveFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: renderpicture PICTURE.svg OUTPUT_PREFIX SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "%s is not a picture this program can draw\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int pixels = QByteArray(argv[i]).toInt();
        QSize size = svg.defaultSize();
        size.scale(pixels, pixels, Qt::KeepAspectRatio);
        if (size.isEmpty())
            return 1;
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        if (size != QSize(pixels, pixels)) {
            std::fprintf(stderr, "%s is not square\n", argv[1]);
            return 1;
        }
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        const QString out = QString::fromLocal8Bit(argv[2]) + QLatin1Char('-') + QString::number(pixels) + QStringLiteral(".rgba");
        QSaveFile file(out);
        bool written = file.open(QIODevice::WriteOnly);
        for (int y = 0; written && y < rgba.height(); ++y) {
            const auto *row = reinterpret_cast<const char *>(rgba.constScanLine(y));
            written = file.write(row, qint64(rgba.width()) * 4) == qint64(rgba.width()) * 4;
        }
        if (!written || !file.commit()) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
