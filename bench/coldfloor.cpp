// The floor for a cold click: a Qt Widgets program of one window holding a
// rich-text pane of the guidance pane's size and a button. After the same
// moment of idleness as coldclick.cpp, one click reads a guidance page, puts
// it into the pane and the window paints it (painted.h); that click is timed and printed in
// milliseconds. The page is read as HTML (QTextEdit::setHtml) or as RTF
// through the program's reader, by the file's suffix.
// Usage: coldfloor PAGE.rtf|PAGE.html [WIDTHxHEIGHT]   (the pane's size, by
//        default the airport window's guidance pane, 249x313)
//        coldfloor --to-html PAGE.rtf OUT.html   (writes the page as HTML)

#include "documents/rtfreader.h"
#include "painted.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdio>
#include <cstring>

namespace {

QByteArray readAll(const char *path)
{
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--to-html") == 0) {
        QTextDocument doc;
        if (!sunwarden::readRtf(readAll(argv[2]), &doc))
            return 1;
        QFile out(QString::fromLocal8Bit(argv[3]));
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(doc.toHtml().toUtf8());
        return 0;
    }
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: coldfloor PAGE.rtf|PAGE.html [WIDTHxHEIGHT]\n");
        return 2;
    }
    QSize paneSize(249, 313);
    if (argc == 3) {
        const QStringList wh = QString::fromLatin1(argv[2]).split(QLatin1Char('x'));
        if (wh.size() == 2)
            paneSize = QSize(wh[0].toInt(), wh[1].toInt());
    }
    const char *page = argv[1];
    const bool html = QString::fromLocal8Bit(page).endsWith(QLatin1String(".html"));

    QWidget window;
    window.resize(paneSize.width() + 150, paneSize.height() + 80);
    QTextEdit pane(&window);
    pane.setReadOnly(true);
    pane.setGeometry(16, 16, paneSize.width(), paneSize.height());
    QPushButton button(QStringLiteral("Calculate"), &window);
    button.setGeometry(paneSize.width() + 30, 16, 100, 30);
    QObject::connect(&button, &QPushButton::clicked, &pane, [&] {
        const QByteArray bytes = readAll(page);
        if (html)
            pane.setHtml(QString::fromUtf8(bytes));
        else
            sunwarden::readRtf(bytes, pane.document());
    });
    window.show();
    sunwarden::bench::waitExposed(&window);
    QTest::qWait(500);

    QElapsedTimer t;
    t.start();
    button.click();
    sunwarden::bench::waitPainted(&window);
    std::printf("%.3f\n", t.nsecsElapsed() / 1e6);
    return 0;
}
