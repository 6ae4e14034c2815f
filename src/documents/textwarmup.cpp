#include "documents/textwarmup.h"

#include "documents/appfolder.h"
#include "documents/documentfile.h"
#include "documents/rtfreader.h"
#include "models/core/documentnames.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

namespace sunwarden {

namespace {

// The longest sport page: its title, headings, body, bold and italic runs
// use every face and size the guidance pages use.
constexpr std::string_view kSamplePage = docs::FootballHigh;
constexpr int kDelayMs = 250;

void drawSample(const QFont &font, QSize size, qreal ratio)
{
    const DocumentFile file = readDocumentFile(documentPath(kSamplePage), maxRtfSize);
    if (file.status != DocumentFile::Status::Read || size.isEmpty())
        return;
    QTextDocument doc;
    doc.setDefaultFont(font);
    if (!readRtf(file.bytes, &doc))
        return;
    doc.setTextWidth(size.width());
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    doc.drawContents(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
}

}  // namespace

void warmTextCachesOnce(QWidget *pane)
{
    static bool done = false;
    if (done || !pane)
        return;
    done = true;
    // A moment after the pane appears, when the window has been drawn and
    // before a person has read it and clicked. The timer is the pane's, so it
    // goes with the pane, fired or not.
    auto *timer = new QTimer(pane);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, pane, [pane, timer] {
        drawSample(pane->font(), pane->size(), pane->devicePixelRatioF());
        timer->deleteLater();
    });
    timer->start(kDelayMs);
}

void drawGlyphsOffScreen(const QList<QFont> &faces, const QString &characters, qreal ratio)
{
    // Glyphs are kept for each quarter of a pixel they start at: the
    // characters are drawn four times, a quarter of a pixel further each time.
    constexpr int kQuarters = 4;
    for (const QFont &face : faces) {
        const QFontMetricsF fm(face);
        const QSize size(int(fm.horizontalAdvance(characters)) + 4, int(fm.height() * kQuarters) + 4);
        QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(face);
        for (int i = 0; i < kQuarters; ++i)
            painter.drawText(QPointF(1 + i / double(kQuarters), fm.ascent() + i * fm.height()), characters);
    }
}

void drawGlyphsSoon(QWidget *window, std::function<QList<QFont>()> faces)
{
    static QSet<QString> drawn;
    if (!window || drawn.contains(window->objectName()))
        return;
    drawn.insert(window->objectName());
    QTimer::singleShot(kDelayMs, window, [window, faces = std::move(faces)] {
        drawGlyphsOffScreen(faces(), windowCharacters(), window->devicePixelRatioF());
    });
}

QString windowCharacters()
{
    QString characters;
    for (char16_t c = u' '; c <= u'~'; ++c)
        characters += QChar(c);
    return characters + QStringLiteral("\u00b0\u00b2\u2013\u2026\u2019");
}

}  // namespace sunwarden
