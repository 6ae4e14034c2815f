#include "screens/shell/printing.h"

#include "documents/richtextpane.h"
#include "screens/shell/messagebox.h"
#include "screens/shell/screen.h"
#include "services/modules.h"

#include <QAction>
#include <QDateTime>
#include <QLocale>
#include <QTextBlock>
#include <QTextDocument>

namespace sunwarden {

namespace {

const QString kDash = QStringLiteral(" \u2014 ");

QString figureText(const ShownFigure &f)
{
    return f.caption.isEmpty() ? f.value : QStringLiteral("%1: %2").arg(f.caption, f.value);
}

// "Caption: value" for each figure of the kind the window shows, in its order.
QString figuresLine(const QList<ShownFigure> &figures, ShownFigure::Kind kind, const QString &heading)
{
    QStringList parts;
    for (const ShownFigure &f : figures)
        if (f.kind == kind && !f.value.isEmpty())
            parts << figureText(f);
    return parts.isEmpty() ? QString() : heading + parts.join(QStringLiteral("; "));
}

QString printedLine()
{
    const QLocale locale;
    return QStringLiteral("Printed from Sunwarden on %1")
        .arg(locale.toString(QDateTime::currentDateTime(), QLocale::LongFormat));
}

// The figures the window shows: the sport in the title; the readings on one
// line and the results on the next, or, where the window lists its figures
// one under the other, a line each.
PrintHeader figuresHeader(const ScreenBase *window)
{
    PrintHeader header;
    header.title = window->windowTitle();
    const QList<ShownFigure> figures = window->shownFigures();
    for (const ShownFigure &f : figures)
        if (f.kind == ShownFigure::Kind::Sport && !f.value.isEmpty())
            header.title = f.value + kDash + window->windowTitle();
    const bool lineEach = window->screen() == Screen::EventSafety || window->screen() == Screen::About;
    if (lineEach) {
        for (const ShownFigure &f : figures)
            if (f.kind != ShownFigure::Kind::Sport && f.kind != ShownFigure::Kind::Policy && !f.value.isEmpty())
                header.lines << figureText(f);
    } else {
        for (const QString &line : {figuresLine(figures, ShownFigure::Kind::Reading, QStringLiteral("Readings: ")),
                                    figuresLine(figures, ShownFigure::Kind::Result, QStringLiteral("Results: "))})
            if (!line.isEmpty())
                header.lines << line;
    }
    // The heat policy's line, as the window shows it under its results.
    for (const ShownFigure &f : figures)
        if (f.kind == ShownFigure::Kind::Policy && !f.value.isEmpty())
            header.lines << f.value;
    return header;
}

// What the window shows now, above its document.
PrintHeader shownNow(const ScreenBase *window, const RichTextPane *pane)
{
    PrintHeader header = figuresHeader(window);
    switch (window->screen()) {
    case Screen::About:
        header.title = QStringLiteral("Conditions of Use");
        break;
    case Screen::ReadMeViewer:
        header.title = documentTitle(pane->document());
        if (!pane->documentFileName().isEmpty())
            header.lines << QStringLiteral("Document: %1").arg(pane->documentFileName());
        break;
    default:
        break;
    }
    if (header.title.isEmpty())
        header.title = window->windowTitle();
    return header;
}

// What the window showed when its document came, kept with the pane: the
// title first, then the lines.
const char *const kShownWith = "sunwardenShownWithDocument";

void keepShownWithDocument(const ScreenBase *window, RichTextPane *pane)
{
    const PrintHeader shown = shownNow(window, pane);
    pane->setProperty(kShownWith, QStringList{shown.title} + shown.lines);
}

PrintHeader shownWithDocument(const RichTextPane *pane)
{
    const QStringList kept = pane->property(kShownWith).toStringList();
    if (kept.isEmpty())
        return {};
    return PrintHeader{kept.first(), kept.mid(1)};
}

PrintDialogRunner &dialogRunner()
{
    static PrintDialogRunner runner;
    return runner;
}

}  // namespace

QString documentTitle(const QTextDocument *document)
{
    constexpr int kLongest = 120;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text().simplified();
        if (!text.isEmpty())
            return text.size() > kLongest ? text.left(kLongest - 1) + QChar(0x2026) : text;
    }
    return {};
}

PrintHeader printHeader(const ScreenBase *window, const RichTextPane *pane)
{
    PrintHeader header = shownWithDocument(pane);
    if (header.title.isEmpty())
        header = shownNow(window, pane);
    else if (const PrintHeader now = shownNow(window, pane); now.title != header.title || now.lines != header.lines) {
        // The window was changed after the document came (another sport
        // written in, a reading typed over): the header gives the figures the
        // document was shown for, and says what the window shows now.
        QStringList changed;
        if (now.title != header.title)
            changed << now.title;
        for (const QString &line : now.lines)
            if (!header.lines.contains(line))
                changed << line;
        header.lines << QStringLiteral("Changed on the screen since this document was shown: %1")
                            .arg(changed.join(QStringLiteral("; ")));
    }
    header.lines << printedLine();
    return header;
}

void printPane(ScreenBase *window, RichTextPane *pane)
{
    if (!window || !pane || !pane->hasPrintableText())
        return;
    const PrintHeader header = printHeader(window, pane);
    PrintJob job;
    job.documentName = header.title;
    job.draw = [&](QPagedPaintDevice &printer) { printDocument(*pane->document(), header, &printer); };
    printThroughDialog(job, window);
}

void offerPrinting(ScreenBase *window)
{
    RichTextPane *pane = window ? window->findChild<RichTextPane *>() : nullptr;
    if (!pane)
        return;
    auto *print = new QAction(QStringLiteral("Print\u2026"), window);
    print->setObjectName(QStringLiteral("actionPrint"));
    print->setShortcut(QKeySequence::Print);
    print->setShortcutContext(Qt::WindowShortcut);
    print->setEnabled(pane->hasPrintableText());
    window->addAction(print);
    QObject::connect(pane, &RichTextPane::textReplaced, print, [window, print, pane] {
        print->setEnabled(pane->hasPrintableText());
        keepShownWithDocument(window, pane);
    });
    QObject::connect(print, &QAction::triggered, window, [window, pane] { printPane(window, pane); });
    QObject::connect(pane, &RichTextPane::printRequested, window, [window, pane] { printPane(window, pane); });
}

bool printThroughDialog(const PrintJob &job, QWidget *parent)
{
    QString why;
    auto print = reinterpret_cast<PrintModuleEntry>(moduleEntry(kPrintModule, kPrintModuleEntry, &why));
    if (!print) {
        showMessage(parent, QStringLiteral("Printing is not available: %1.").arg(why));
        return false;
    }
    return print(&job, parent, &dialogRunner());
}

void setPrintDialogForTesting(PrintDialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

}  // namespace sunwarden
