// Draws an SVG picture into PNG files of given sizes, pixel for pixel as the
// icon engine draws it, for the windows that open with the program: they
// show the picture without loading the SVG library at start-up.
// Usage: renderpicture PICTURE.svg OUTPUT_PREFIX SIZE...
//        (writes OUTPUT_PREFIX-SIZE.png, SIZE pixels square, for each size)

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
        const QString out = QString::fromLocal8Bit(argv[2]) + QLatin1Char('-') + QString::number(pixels) + QStringLiteral(".png");
        if (!image.save(out)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
