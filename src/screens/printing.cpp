#include "screens/printing.h"

#include "documents/richtextpane.h"
#include "models/corrections.h"
#include "screens/screen.h"
#include "screens/ui.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>

#include <span>
#include <string_view>

namespace sunwarden {

namespace {

// One figure a weather screen shows: its caption is the text of a label, or,
// for a list, the list's prompt; its value is the text of a field or the item
// a list shows.
struct Shown {
    const char *label;         // null: the caption is the prompt
    std::string_view prompt;
    const char *value;
};

struct WeatherFigures {
    Screen screen;
    std::span<const Shown> readings;
    std::span<const Shown> results;
};

constexpr Shown kAirportReadings[] = {
    {"lblTempDB", {}, "txtTempDB"},
    {"lblRH", {}, "txtRH"},
    {nullptr, kAirportTimePrompt, "cboTime"},
    {nullptr, kCloudCoverPrompt, "cboCloud_Cover"},
};
constexpr Shown kAirportResults[] = {
    {"lblTempWB", {}, "txtTempWB"},
    {"lblAdjWB", {}, "txtAdjWB"},
    {"lblAdjDb", {}, "txtAdjDB"},
    {"lblWBGT", {}, "txtWBGT"},
};
constexpr Shown kSlingReadings[] = {
    {"lblDryBulb", {}, "txtTempDB"},
    {"lblTempWB", {}, "txtTempWB"},
    {nullptr, kCloudCoverPrompt, "cboCloud_Cover"},
};
constexpr Shown kSlingResults[] = {
    {"lblRH", {}, "txtRH"},
    {"lblDBplusRH", {}, "txtDryBulbplusRelHum"},
    {"lblWBGT", {}, "txtWBGT"},
};
constexpr Shown kDigitalReadings[] = {
    {"DbTemp", {}, "txtTempDB"},
    {"lblTempWB", {}, "txtTempWB"},
    {"lblRH", {}, "txtRH"},
    {nullptr, kCloudCoverPrompt, "cboCloud_Cover"},
};
constexpr Shown kDigitalResults[] = {
    {"lblAdjRh", {}, "txtAdjRH"},
    {"lblAdjDBplusRH", {}, "txtAdjDBplusRH"},
    {"lblWBGT", {}, "txtWBGT"},
};

constexpr Shown kFieldReadings[] = {
    {"lblSport", {}, "cboSport"},         {"lblPlace", {}, "cboPlace"},
    {"lblLatitude", {}, "txtLatitude"},   {nullptr, "Longitude", "txtLongitude"},
    {"lblDate", {}, "dteDate"},           {nullptr, "Time", "tmeTime"},
    {"lblTimeZone", {}, "cboTimeZone"},   {"lblAirTemp", {}, "txtAirTemp"},
    {nullptr, "Unit", "cboTempUnit"},     {"lblRH", {}, "txtRH"},
    {"lblDewPoint", {}, "txtDewPoint"},   {"lblWind", {}, "txtWind"},
    {nullptr, "Wind unit", "cboWindUnit"}, {"lblWindHeight", {}, "cboWindHeight"},
    {"lblSky", kCloudCoverPrompt, "cboSky"},           {"lblSolar", {}, "txtSolar"},
    {"lblPressure", {}, "txtPressure"},   {"lblMeasuredWBGT", {}, "txtMeasuredWBGT"},
};
constexpr Shown kFieldResults[] = {
    {"lblWBGT", {}, "txtWBGT"},
    {"lblWBGTShade", {}, "txtWBGTShade"},
    {"lblWBGTStill", {}, "txtWBGTStill"},
    {"lblHazard", {}, "txtHazard"},
    {"lblNaturalWB", {}, "txtNaturalWB"},
    {"lblGlobe", {}, "txtGlobe"},
    {"lblPsychroWB", {}, "txtPsychroWB"},
    {"lblSunElevation", {}, "txtSunElevation"},
    {"lblSolarUsed", {}, "txtSolarUsed"},
    {"lblWind2m", {}, "txtWind2m"},
    {"lblAirportEstimate", {}, "txtAirportEstimate"},
};

constexpr WeatherFigures kWeatherFigures[] = {
    {Screen::AirportData, kAirportReadings, kAirportResults},
    {Screen::SlingPsychrometer, kSlingReadings, kSlingResults},
    {Screen::DigitalPsychrometer, kDigitalReadings, kDigitalResults},
    {Screen::FieldWbgt, kFieldReadings, kFieldResults},
};

const QString kDash = QStringLiteral(" \u2014 ");

// A label's text as a caption: without the mark of a required field.
QString caption(const QString &labelText)
{
    QString text = labelText.trimmed();
    while (text.endsWith(u'*'))
        text.chop(1);
    return text.trimmed();
}

QString labelText(const QWidget *window, const char *name)
{
    const auto *label = window->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? caption(label->text()) : QString();
}

// What a field or list shows; empty for a list that shows only its prompt.
QString shownValue(const QWidget *window, const char *name, const QString &prompt)
{
    const QString objectName = QString::fromLatin1(name);
    if (const auto *field = window->findChild<QLineEdit *>(objectName))
        return field->text().trimmed();
    if (const auto *edit = window->findChild<QDateTimeEdit *>(objectName))
        return edit->text().trimmed();
    if (const auto *list = window->findChild<QComboBox *>(objectName)) {
        const QString text = list->currentText().trimmed();
        return text == prompt ? QString() : text;
    }
    return {};
}

// "Caption: value" for each figure the window shows, in the given order.
QString figuresLine(const QWidget *window, const QString &heading, std::span<const Shown> figures)
{
    QStringList parts;
    for (const Shown &f : figures) {
        const QString prompt = ui::toQString(f.prompt);
        const QString value = shownValue(window, f.value, prompt);
        if (value.isEmpty())
            continue;
        parts << QStringLiteral("%1: %2").arg(f.label ? labelText(window, f.label) : prompt, value);
    }
    return parts.isEmpty() ? QString() : heading + parts.join(QStringLiteral("; "));
}

QString printedLine()
{
    const QLocale locale;
    return QStringLiteral("Printed from Sunwarden on %1")
        .arg(locale.toString(QDateTime::currentDateTime(), QLocale::LongFormat));
}

// The document's own title: its first line with any text on it.
QString firstLine(const QTextDocument *document)
{
    constexpr int kLongest = 120;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text().simplified();
        if (!text.isEmpty())
            return text.size() > kLongest ? text.left(kLongest - 1) + QChar(0x2026) : text;
    }
    return {};
}

PrintHeader weatherHeader(const ScreenBase *window, const WeatherFigures &figures)
{
    PrintHeader header;
    const QString sport = shownValue(window, "txtSportName", {});
    header.title = sport.isEmpty() ? window->windowTitle() : sport + kDash + window->windowTitle();
    for (const QString &line : {figuresLine(window, QStringLiteral("Readings: "), figures.readings),
                                figuresLine(window, QStringLiteral("Results: "), figures.results)})
        if (!line.isEmpty())
            header.lines << line;
    return header;
}

// The event safety calculator: each factor's pick with its points, then the
// total. A factor's label, list and points field share the part after the
// kind prefix of their names.
PrintHeader eventSafetyHeader(const ScreenBase *window)
{
    PrintHeader header;
    header.title = window->windowTitle();
    for (const QComboBox *list : window->findChildren<QComboBox *>()) {
        const QString pick = list->currentText().trimmed();
        const QString factor = list->objectName().mid(3);  // after "cbo"
        if (pick.isEmpty() || factor.isEmpty())
            continue;
        const QByteArray labelName = ("lbl" + factor).toLatin1();
        const QByteArray pointsName = ("txt" + factor).toLatin1();
        const QString points = shownValue(window, pointsName.constData(), {});
        QString line = QStringLiteral("%1: %2").arg(labelText(window, labelName.constData()), pick);
        if (!points.isEmpty())
            line += QStringLiteral(" (%1)").arg(points);
        header.lines << line;
    }
    const QString total = shownValue(window, "txt_Total", {});
    if (!total.isEmpty())
        header.lines << QStringLiteral("Total risk points: %1").arg(total);
    return header;
}

// What the window shows now, above its document.
PrintHeader shownNow(const ScreenBase *window, const RichTextPane *pane)
{
    PrintHeader header;
    for (const WeatherFigures &figures : kWeatherFigures)
        if (window->screen() == figures.screen)
            header = weatherHeader(window, figures);
    switch (window->screen()) {
    case Screen::About:
        header.title = QStringLiteral("Conditions of Use");
        if (const QString version = labelText(window, "lblTitle"); !version.isEmpty())
            header.lines << version;
        break;
    case Screen::ReadMeViewer:
        header.title = firstLine(pane->document());
        if (!pane->documentFileName().isEmpty())
            header.lines << QStringLiteral("Document: %1").arg(pane->documentFileName());
        break;
    case Screen::EventSafety:
        header = eventSafetyHeader(window);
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

bool runPrintDialog(QPrinter &printer, QWidget *parent)
{
    if (const PrintDialogRunner &runner = dialogRunner())
        return runner(printer, parent);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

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
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(header.title);
    if (!runPrintDialog(printer, window))
        return;
    printDocument(*pane->document(), header, &printer);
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

void setPrintDialogForTesting(PrintDialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

}  // namespace sunwarden
