// Printing the shown document: every pane that shows one prints it, whole,
// under a header that says what the window showed, through "Print…" in the
// pane's context menu or Ctrl+P; an empty pane prints nothing. The print
// dialog is replaced by a printer that writes a PDF file, and the PDF's text
// is read back with pdftotext.

#include "screentest.h"

#include "documents/documentloader.h"
#include "screens/shell/readmeviewer.h"
#include "models/core/documentnames.h"
#include "screens/shell/printing.h"
#include "screens/shell/ui.h"

#include <QAction>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace sunwarden;
namespace d = sunwarden::docs;

Q_DECLARE_METATYPE(sunwarden::Screen)

namespace {

using S = Screen;

// "name=text" readings to type and "name=item" picks, then Calculate.
void calculate(Screen screen, const QString &sport, const QStringList &entries)
{
    auto &registry = ScreenRegistry::instance();
    registry.field(screen, "txtSportName")->setText(sport);
    registry.show(screen);
    for (const QString &entry : entries) {
        const QByteArray name = entry.section(QLatin1Char('='), 0, 0).toLatin1();
        const QString value = entry.section(QLatin1Char('='), 1);
        if (name.startsWith("cbo"))
            QVERIFY2(test::pick(test::child<QComboBox>(screen, name.constData()), value), name.constData());
        else
            QTest::keyClicks(test::child<QLineEdit>(screen, name.constData()), value);
    }
    test::click(screen, "cmdCalculate");
}

RichTextPane *paneOf(Screen screen)
{
    ScreenBase *w = ScreenRegistry::instance().window(screen);
    return w ? w->findChild<RichTextPane *>() : nullptr;
}

// The "Print…" entry of a pane's context menu, as the user would see it.
struct ContextMenu {
    std::unique_ptr<QMenu> menu;
    QAction *print = nullptr;
    QStringList entries;
};

ContextMenu contextMenu(RichTextPane *pane)
{
    ContextMenu m;
    m.menu.reset(pane->createContextMenu(QPoint(5, 5)));
    for (QAction *a : m.menu->actions()) {
        if (a->isSeparator())
            continue;
        m.entries << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        if (a->text() == QStringLiteral("Print\u2026"))
            m.print = a;
    }
    return m;
}

QAction *windowPrintAction(Screen screen)
{
    ScreenBase *w = ScreenRegistry::instance().window(screen);
    if (!w)
        return nullptr;
    for (QAction *a : w->actions())
        if (a->shortcut() == QKeySequence(QKeySequence::Print))
            return a;
    return nullptr;
}

// The text of a document as a pane of its own shows it, with its runs of
// blanks and line ends made single blanks, as the PDF's text is compared.
QString documentText(std::string_view name)
{
    RichTextPane other;
    loadDocument(&other, name);
    return other.plainText().simplified();
}

}  // namespace

class TestPrinting : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString pdfToText_;
    int printed_ = 0;

    QString pdfPath() const { return dir_.filePath(QStringLiteral("printout.pdf")); }

    // The printout's text, or a note of what went wrong.
    QString printoutText()
    {
        QProcess p;
        p.start(pdfToText_, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath(), QStringLiteral("-")});
        if (!p.waitForFinished() || p.exitCode() != 0)
            return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

private slots:
    void initTestCase()
    {
        test::setUpScreens();
        QVERIFY(dir_.isValid());
        pdfToText_ = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        QVERIFY2(!pdfToText_.isEmpty(), "pdftotext (poppler-utils) is needed to read the printouts back");
        setPrintDialogForTesting([this](QPrinter &printer, QWidget *) {
            ++printed_;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath());
            return true;
        });
    }
    void cleanupTestCase() { setPrintDialogForTesting({}); }
    void init()
    {
        test::closeAllScreens();
        printed_ = 0;
        QFile::remove(pdfPath());
    }
    void cleanup() { test::closeAllScreens(); }

    void everyFigureIsNamed_data();
    void everyFigureIsNamed();
    void weatherScreenPrintsItsFiguresAboveTheGuidance_data();
    void weatherScreenPrintsItsFiguresAboveTheGuidance();
    void documentWindowsPrintWithTheirTitle_data();
    void documentWindowsPrintWithTheirTitle();
    void headerKeepsWhatTheDocumentWasShownFor_data();
    void headerKeepsWhatTheDocumentWasShownFor();
    void eventSafetyPrintsItsPicksAndTotal();
    void ctrlPPrintsTheFocusedWindowsDocument();
    void emptyPanePrintsNothing_data();
    void emptyPanePrintsNothing();
    void resetGreysPrintingOutAgain();
    void cancelledDialogPrintsNothing();
    void withoutItsModuleTheUserIsTold();
};

// Each window names every figure it shows, by a caption of its own or by the
// label of the field: a field that lost its label would print without one.
void TestPrinting::everyFigureIsNamed_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::newRow("airport data") << S::AirportData;
    QTest::newRow("sling psychrometer") << S::SlingPsychrometer;
    QTest::newRow("digital psychrometer") << S::DigitalPsychrometer;
    QTest::newRow("event safety") << S::EventSafety;
    QTest::newRow("field WBGT") << S::FieldWbgt;
}

void TestPrinting::everyFigureIsNamed()
{
    QFETCH(Screen, screen);
    const ScreenBase *w = ScreenRegistry::instance().show(screen);
    QVERIFY(w);
    const QList<ShownFigure> shown = w->shownFigures();
    QVERIFY(!shown.isEmpty());
    QStringList captions;
    for (const ShownFigure &f : shown) {
        QVERIFY2(!f.caption.isEmpty(), qPrintable(captions.join(u'|')));
        QVERIFY2(!captions.contains(f.caption), qPrintable(f.caption));
        captions << f.caption;
    }
}

void TestPrinting::weatherScreenPrintsItsFiguresAboveTheGuidance_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<QString>("sport");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QStringList>("header");  // in this order, above the document

    QTest::newRow("airport, football")
        << S::AirportData << "Football"
        << QStringList{"txtTempDB=90", "txtRH=50", "cboTime=2 pm", "cboCloud_Cover=Sunny"}
        << ui::toQString(d::FootballHigh)
        << QStringList{"Football \u2014 Airport Data", "Readings:", "Dry Bulb Temp in °F: 90",
                       "Relative Humidity in %: 50", "Time (DST): 2 pm", "Cloud Cover: Sunny", "Results:",
                       "Wet Bulb Temp (±0.7) °F: 74", "Adj. WB Temp (±1.2) °F: 76.2",
                       "Adj. DB Temp (±1.6) °F: 94.5", "WBGT (± 2.0°) in °F: 87.5", "Printed from Sunwarden on"};
    QTest::newRow("airport, tennis")
        << S::AirportData << "Tennis"
        << QStringList{"txtTempDB=90", "txtRH=50", "cboTime=2 pm", "cboCloud_Cover=Sunny"}
        << ui::toQString(d::TennisHighRisk)
        << QStringList{"Tennis \u2014 Airport Data", "WBGT (± 2.0°) in °F: 87.5"};
    QTest::newRow("digital psychrometer")
        << S::DigitalPsychrometer << "Soccer"
        << QStringList{"txtTempDB=90", "txtTempWB=75", "txtRH=50", "cboCloud_Cover=Partly Cloudy"}
        << QString()
        << QStringList{"Soccer \u2014 Mannix Digital Psychrometer", "Dry Bulb Temp in °F: 90",
                       "Wet Bulb Temp in °F: 75", "Relative Humidity in %: 50", "Cloud Cover: Partly Cloudy",
                       "Adj. Relative Humidity: 55.7", "Adj. Dry Bulb+Rel. Hum.: 142.7",
                       "WBGT (± 2°) in °F: 82.2", "Printed from Sunwarden on"};
    QTest::newRow("sling psychrometer")
        << S::SlingPsychrometer << "Distance Running"
        << QStringList{"txtTempDB=90", "txtTempWB=75", "cboCloud_Cover=Sunny"}
        << QString()
        << QStringList{"Distance Running \u2014 Sling Psychrometer", "Dry Bulb Temp in °F: 90",
                       "Wet Bulb Temp in °F: 75", "Cloud Cover: Sunny", "Relative Humidity in %:",
                       "Dry Bulb + Rel. Humidity:", "WBGT (± 2°) in °F:", "Printed from Sunwarden on"};
}

void TestPrinting::weatherScreenPrintsItsFiguresAboveTheGuidance()
{
    QFETCH(Screen, screen);
    QFETCH(QString, sport);
    QFETCH(QStringList, entries);
    QFETCH(QString, document);
    QFETCH(QStringList, header);

    calculate(screen, sport, entries);
    RichTextPane *pane = paneOf(screen);
    QVERIFY(pane);
    QVERIFY2(pane->hasPrintableText(), "Calculate loads a guidance document");
    if (!document.isEmpty())
        QCOMPARE(pane->documentFileName(), document.mid(1));

    ContextMenu menu = contextMenu(pane);
    QVERIFY2(menu.print, qPrintable(menu.entries.join(QLatin1Char('|'))));
    QVERIFY(menu.entries.contains(QStringLiteral("Copy")));
    QVERIFY(menu.entries.contains(QStringLiteral("Select All")));
    QVERIFY(menu.print->isEnabled());
    menu.print->trigger();
    QCOMPARE(printed_, 1);

    const QString text = printoutText();
    qsizetype at = 0;
    for (const QString &part : header) {
        const qsizetype found = text.indexOf(part, at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("\"%1\" not found in order in: %2").arg(part, text.left(600))));
        at = found + part.size();
    }
    // The whole guidance follows the header: its first and its last words.
    const QString shown = pane->plainText().simplified();
    const QStringList words = shown.split(QLatin1Char(' '));
    QVERIFY(words.size() > 8);
    const QString opening = words.mid(0, 4).join(QLatin1Char(' '));
    const QString ending = words.mid(words.size() - 4).join(QLatin1Char(' '));
    QVERIFY2(text.indexOf(opening, at) >= 0, qPrintable(opening));
    QVERIFY2(text.indexOf(ending, at) >= 0, qPrintable(ending));
    // Printing leaves the pane as it was.
    QCOMPARE(pane->plainText().simplified(), shown);
}

void TestPrinting::documentWindowsPrintWithTheirTitle_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QStringList>("header");

    QTest::newRow("readme viewer") << S::ReadMeViewer << ui::toQString(d::Intro)
                                   << QStringList{"Document: Intro to SWD.rtf", "Printed from Sunwarden on"};
    QTest::newRow("viewer, guideline") << S::ReadMeViewer << ui::toQString(d::NataGuidelines)
                                       << QStringList{"Document: NATA Guidelines.rtf", "Printed from Sunwarden on"};
    QTest::newRow("conditions of use") << S::About << ui::toQString(d::Disclaimer)
                                       << QStringList{"Conditions of Use", "Sunwarden, Version 1.2",
                                                      "Printed from Sunwarden on"};
}

void TestPrinting::documentWindowsPrintWithTheirTitle()
{
    QFETCH(Screen, screen);
    QFETCH(QString, document);
    QFETCH(QStringList, header);

    if (screen == S::ReadMeViewer) {
        openReadme(ReadmeRequest{document.toStdString(), locator::ChooseSport});
    } else {
        test::reg().show(S::Splash);
        test::click(S::Splash, "cmdDisclaimer");
    }
    RichTextPane *pane = paneOf(screen);
    QVERIFY(pane);
    const QString shown = pane->plainText().simplified();
    QCOMPARE(shown, documentText(document.toStdString()));

    ContextMenu menu = contextMenu(pane);
    QVERIFY(menu.print);
    QVERIFY(menu.print->isEnabled());
    menu.print->trigger();
    QCOMPARE(printed_, 1);

    const QString text = printoutText();
    // In the viewer the document's own first line is the title.
    if (screen == S::ReadMeViewer)
        header.prepend(test::firstLine(pane).simplified());
    qsizetype at = 0;
    for (const QString &part : header) {
        const qsizetype found = text.indexOf(part, at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("\"%1\" not found in order in: %2").arg(part, text.left(600))));
        at = found + part.size();
    }
    const QStringList words = shown.split(QLatin1Char(' '));
    const QString ending = words.mid(words.size() - 4).join(QLatin1Char(' '));
    QVERIFY2(text.indexOf(ending, at) >= 0, qPrintable(ending));
}

void TestPrinting::headerKeepsWhatTheDocumentWasShownFor_data()
{
    // After Calculate the window may change while the guidance stays: the
    // selector writes another sport in, or a reading is typed over. The
    // header names what the guidance was chosen for and what changed since.
    QTest::addColumn<QString>("sportWrittenIn");
    QTest::addColumn<QString>("dryBulbTypedOver");
    QTest::addColumn<QStringList>("header");

    QTest::newRow("unchanged") << QString() << QString()
                               << QStringList{"Football \u2014 Airport Data", "Dry Bulb Temp in °F: 90",
                                              "WBGT (± 2.0°) in °F: 87.5", "Printed from Sunwarden on"};
    QTest::newRow("another sport written in")
        << "Tennis" << QString()
        << QStringList{"Football \u2014 Airport Data", "Dry Bulb Temp in °F: 90", "WBGT (± 2.0°) in °F: 87.5",
                       "Changed on the screen since this document was shown: Tennis \u2014 Airport Data",
                       "Printed from Sunwarden on"};
    QTest::newRow("reading typed over")
        << QString() << "95"
        << QStringList{"Football \u2014 Airport Data", "Dry Bulb Temp in °F: 90", "WBGT (± 2.0°) in °F: 87.5",
                       "Changed on the screen since this document was shown: Readings: Dry Bulb Temp in °F: 95",
                       "Printed from Sunwarden on"};
}

void TestPrinting::headerKeepsWhatTheDocumentWasShownFor()
{
    QFETCH(QString, sportWrittenIn);
    QFETCH(QString, dryBulbTypedOver);
    QFETCH(QStringList, header);

    calculate(S::AirportData, QStringLiteral("Football"),
              {"txtTempDB=90", "txtRH=50", "cboTime=2 pm", "cboCloud_Cover=Sunny"});
    if (!sportWrittenIn.isEmpty())
        test::reg().field(S::AirportData, "txtSportName")->setText(sportWrittenIn);
    if (!dryBulbTypedOver.isEmpty()) {
        QLineEdit *dryBulb = test::child<QLineEdit>(S::AirportData, "txtTempDB");
        dryBulb->clear();
        QTest::keyClicks(dryBulb, dryBulbTypedOver);
    }
    windowPrintAction(S::AirportData)->trigger();
    QCOMPARE(printed_, 1);
    const QString text = printoutText();
    qsizetype at = 0;
    for (const QString &part : header) {
        const qsizetype found = text.indexOf(part, at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("\"%1\" not found in order in: %2").arg(part, text.left(600))));
        at = found + part.size();
    }
    QCOMPARE(text.contains(QStringLiteral("Changed on the screen")),
             !sportWrittenIn.isEmpty() || !dryBulbTypedOver.isEmpty());
}

void TestPrinting::eventSafetyPrintsItsPicksAndTotal()
{
    test::reg().show(S::EventSafety);
    const QStringList picks{"cbo_WBGT=73-81.9", "cbo_Duration=60 to 120", "cbo_Intensity=Moderate pace throughout",
                            "cbo_Acclimatization=Used to warm weather conditions", "cbo_Ability=Good fitness level",
                            "cbo_Age=18 to 30", "cbo_Drinks=15 to 25", "cbo_Time=9 am to 12 noon",
                            "cbo_Surface=Grass", "cbo_Venue=Outdoors", "cbo_Medical=None"};
    for (const QString &p : picks) {
        const QByteArray list = p.section(QLatin1Char('='), 0, 0).toLatin1();
        QVERIFY2(test::pick(test::child<QComboBox>(S::EventSafety, list.constData()), p.section(QLatin1Char('='), 1)),
                 qPrintable(p));
    }
    test::click(S::EventSafety, "cmd_Calculate");
    RichTextPane *pane = paneOf(S::EventSafety);
    QVERIFY(pane->hasPrintableText());
    const QString total = test::text(S::EventSafety, "txt_Total").trimmed();
    const QString wbgtPoints = test::text(S::EventSafety, "txt_WBGT").trimmed();
    QVERIFY(!total.isEmpty());

    contextMenu(pane).print->trigger();
    QCOMPARE(printed_, 1);
    const QString text = printoutText();
    qsizetype at = 0;
    for (const QString &part : {QStringLiteral("Event Safety Calculator"),
                                QStringLiteral("1. Wet Bulb Globe Temperature: 73-81.9 (%1)").arg(wbgtPoints),
                                QStringLiteral("10. Venue: Outdoors"),
                                QStringLiteral("Total risk points: %1").arg(total),
                                QStringLiteral("Printed from Sunwarden on"), test::firstLine(pane).simplified()}) {
        const qsizetype found = text.indexOf(part, at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("\"%1\" not found in order in: %2").arg(part, text.left(900))));
        at = found + part.size();
    }
}

void TestPrinting::ctrlPPrintsTheFocusedWindowsDocument()
{
    // Two windows show documents; Ctrl+P prints the one that has the focus.
    calculate(S::AirportData, QStringLiteral("Baseball"),
              {"txtTempDB=90", "txtRH=50", "cboTime=2 pm", "cboCloud_Cover=Sunny"});
    openReadme(ReadmeRequest{d::Intro, locator::ChooseSport});
    ScreenBase *viewer = test::reg().window(S::ReadMeViewer);
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    QAction *print = windowPrintAction(S::ReadMeViewer);
    QVERIFY(print);
    QVERIFY(print->isEnabled());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(printed_, 1);
    const QString text = printoutText();
    QVERIFY2(text.contains(QStringLiteral("Document: Intro to SWD.rtf")), qPrintable(text.left(300)));
    QVERIFY(!text.contains(QStringLiteral("Baseball \u2014 Airport Data")));

    ScreenBase *airport = test::reg().show(S::AirportData);
    QVERIFY(QTest::qWaitForWindowActive(airport));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(printed_, 2);
    QVERIFY(printoutText().contains(QStringLiteral("Baseball \u2014 Airport Data")));
}

void TestPrinting::emptyPanePrintsNothing_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::newRow("airport data") << S::AirportData;
    QTest::newRow("sling psychrometer") << S::SlingPsychrometer;
    QTest::newRow("digital psychrometer") << S::DigitalPsychrometer;
    QTest::newRow("readme viewer") << S::ReadMeViewer;
    QTest::newRow("about box") << S::About;
    QTest::newRow("event safety") << S::EventSafety;
}

void TestPrinting::emptyPanePrintsNothing()
{
    QFETCH(Screen, screen);
    ScreenBase *w = test::reg().show(screen);
    RichTextPane *pane = paneOf(screen);
    QVERIFY(pane);
    QVERIFY(pane->plainText().isEmpty());

    ContextMenu menu = contextMenu(pane);
    QVERIFY(menu.print);
    QVERIFY(!menu.print->isEnabled());
    QAction *print = windowPrintAction(screen);
    QVERIFY(print);
    QVERIFY(!print->isEnabled());

    // Neither way reaches the printer.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_P, Qt::ControlModifier);
    emit pane->printRequested();
    printPane(w, pane);
    QCOMPARE(printed_, 0);
    QVERIFY(!QFile::exists(pdfPath()));
}

void TestPrinting::resetGreysPrintingOutAgain()
{
    calculate(S::DigitalPsychrometer, QStringLiteral("Football"),
              {"txtTempDB=90", "txtTempWB=75", "txtRH=50", "cboCloud_Cover=Partly Cloudy"});
    QAction *print = windowPrintAction(S::DigitalPsychrometer);
    QVERIFY(print);
    QVERIFY(print->isEnabled());
    test::click(S::DigitalPsychrometer, "Reset");
    QVERIFY(!print->isEnabled());
    QVERIFY(!contextMenu(paneOf(S::DigitalPsychrometer)).print->isEnabled());
    print->trigger();
    QCOMPARE(printed_, 0);
}

void TestPrinting::cancelledDialogPrintsNothing()
{
    int asked = 0;
    setPrintDialogForTesting([&asked, this](QPrinter &printer, QWidget *) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath());
        return false;
    });
    openReadme(ReadmeRequest{d::Intro, locator::ChooseSport});
    windowPrintAction(S::ReadMeViewer)->trigger();
    QCOMPARE(asked, 1);
    QVERIFY(!QFile::exists(pdfPath()));
    initTestCase();  // the recording printer again
}

// Printing is a module loaded on first use: without it nothing is printed and
// the user is told why; the window goes on.
void TestPrinting::withoutItsModuleTheUserIsTold()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    setModuleFolderForTesting(empty.path());
    openReadme(ReadmeRequest{d::Intro, locator::ChooseSport});
    windowPrintAction(S::ReadMeViewer)->trigger();
    setModuleFolderForTesting(QStringLiteral(SUNWARDEN_TEST_MODULE_DIR));
    QCOMPARE(printed_, 0);
    QVERIFY(!QFile::exists(pdfPath()));
    QCOMPARE(test::recorder().messages.size(), 1);
    QVERIFY2(test::recorder().messages.first().startsWith(
                 QStringLiteral("Printing is not available: the module sunwarden_print could not be loaded")),
             qPrintable(test::recorder().messages.first()));
    // With the module back, the same window prints.
    windowPrintAction(S::ReadMeViewer)->trigger();
    QCOMPARE(printed_, 1);
    QVERIFY(QFile::exists(pdfPath()));
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
