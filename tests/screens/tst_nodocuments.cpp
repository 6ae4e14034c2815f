// A program whose documents folder is missing altogether: every document load
// tells the user which document could not be opened, nothing stale stays on
// show, and every window still opens and calculates.

#include "screentest.h"

#include "documents/appfolder.h"
#include "documents/richtextpane.h"
#include "models/core/documentnames.h"
#include "screens/shell/readmeviewer.h"
#include "screens/shell/showdocument.h"
#include "screens/shell/ui.h"

#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace sunwarden;
using namespace sunwarden::test;

namespace {

QString fileName(std::string_view name)
{
    return QString::fromUtf8(name.substr(1).data(), qsizetype(name.size() - 1));
}

const QString kMissing = QStringLiteral("It may be missing from the program's documents folder.");

// The one message recorded since the last check names the document as missing.
bool reportedMissing(std::string_view document, qsizetype expectedCount)
{
    const QStringList &m = recorder().messages;
    if (m.size() != expectedCount) {
        qWarning("%lld messages, expected %lld", qlonglong(m.size()), qlonglong(expectedCount));
        return false;
    }
    const QString &last = m.last();
    if (!last.contains(u'"' + fileName(document) + u'"') || !last.endsWith(kMissing)) {
        qWarning("message: %s", qPrintable(last));
        return false;
    }
    return true;
}

}  // namespace

class TestNoDocuments : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { closeAllScreens(); }
    void cleanup() { closeAllScreens(); }
    void cleanupTestCase() { setApplicationFolderForTesting({}); }

    void everyLoadReportsTheMissingDocument();
    void viewerShowsEveryDocumentAsMissing();
    void everyWindowOpens();
    void conditionsOfUse();
    void calculatorStillCalculates();
    void picturesAreBuiltIn();
    void startUpEmblemsDrawnAsTheSvg_data();
    void startUpEmblemsDrawnAsTheSvg();

private:
    QTemporaryDir parent_;
};

void TestNoDocuments::initTestCase()
{
    setUpScreens();
    QVERIFY(parent_.isValid());
    const QString absent = parent_.filePath(QStringLiteral("documents"));
    setApplicationFolderForTesting(absent);
    QVERIFY(!QFileInfo::exists(absent));
}

void TestNoDocuments::everyLoadReportsTheMissingDocument()
{
    qsizetype count = 0;
    for (std::string_view name : docs::all) {
        RichTextPane pane;
        pane.setPlainText(QStringLiteral("shown before"));
        QVERIFY(!showDocument(&pane, name));
        QVERIFY2(reportedMissing(name, ++count), name.data());
        QVERIFY2(pane.plainText().isEmpty(), name.data());
    }
}

void TestNoDocuments::viewerShowsEveryDocumentAsMissing()
{
    qsizetype count = 0;
    for (std::string_view name : docs::all) {
        openReadme(ReadmeRequest{name, locator::ChooseSport});
        QVERIFY2(reportedMissing(name, ++count), name.data());
        ScreenBase *viewer = reg().window(Screen::ReadMeViewer);
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY(child<RichTextPane>(Screen::ReadMeViewer, "txtAirportHazards")->plainText().isEmpty());
    }
    // Back still leaves the viewer for the selector.
    child<QPushButton>(Screen::ReadMeViewer, "cmdBackfromReadme")->click();
    QVERIFY(reg().window(Screen::ChooseSport));
}

void TestNoDocuments::everyWindowOpens()
{
    for (int i = 0; i < kScreenCount; ++i) {
        ScreenBase *w = reg().show(Screen(i));
        QVERIFY2(w && w->isVisible(), qPrintable(screenName(Screen(i))));
    }
    for (const QString &m : recorder().messages)
        QVERIFY2(m.endsWith(kMissing), qPrintable(m));
}

void TestNoDocuments::conditionsOfUse()
{
    reg().show(Screen::Splash);
    child<QPushButton>(Screen::Splash, "cmdDisclaimer")->click();
    QVERIFY(reportedMissing(docs::Disclaimer, 1));
    QVERIFY(child<RichTextPane>(Screen::About, "txtDisclaimer")->plainText().isEmpty());
    child<QPushButton>(Screen::About, "cmdOK")->click();
    QVERIFY(reg().window(Screen::Splash));
}

void TestNoDocuments::calculatorStillCalculates()
{
    reg().field(Screen::AirportData, "txtSportName")->setText(QStringLiteral("Football"));
    reg().show(Screen::AirportData);
    QTest::keyClicks(child<QLineEdit>(Screen::AirportData, "txtTempDB"), QStringLiteral("90"));
    QTest::keyClicks(child<QLineEdit>(Screen::AirportData, "txtRH"), QStringLiteral("50"));
    QVERIFY(pick(child<QComboBox>(Screen::AirportData, "cboTime"), QStringLiteral("2 pm")));
    QVERIFY(pick(child<QComboBox>(Screen::AirportData, "cboCloud_Cover"), QStringLiteral("Sunny")));
    child<QPushButton>(Screen::AirportData, "cmdCalculate")->click();
    QCOMPARE(recorder().messages.size(), 1);
    QVERIFY2(recorder().messages.first().endsWith(kMissing), qPrintable(recorder().messages.first()));
    for (const char *result : {"txtTempWB", "txtAdjWB", "txtAdjDB", "txtWBGT", "txtMaxHazard"})
        QVERIFY2(!text(Screen::AirportData, result).isEmpty(), result);
    QVERIFY(child<RichTextPane>(Screen::AirportData, "txtGuidelines")->plainText().isEmpty());

    // A second calculation reports the document again rather than failing silently.
    child<QPushButton>(Screen::AirportData, "cmdCalculate")->click();
    QCOMPARE(recorder().messages.size(), 2);
}

// The program's icon and the emblem come with the program, not the folder.
void TestNoDocuments::picturesAreBuiltIn()
{
    QVERIFY(!ui::appIcon().pixmap(QSize(32, 32)).isNull());
    QWidget parent;
    parent.resize(200, 200);
    QLabel *label = ui::emblem(&parent, "imgNoMelt", QRect(0, 0, 100, 100));
    label->grab();  // drawn when first painted
    const QImage picture = label->pixmap().toImage();
    QVERIFY(!picture.isNull());
    // Not a blank: the emblem has opaque pixels.
    bool drawn = false;
    for (int y = 0; y < picture.height() && !drawn; ++y) {
        for (int x = 0; x < picture.width() && !drawn; ++x)
            drawn = qAlpha(picture.pixel(x, y)) > 0;
    }
    QVERIFY(drawn);
}

void TestNoDocuments::startUpEmblemsDrawnAsTheSvg_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("90 pixels, the start-up screen") << qreal(1);
    QTest::newRow("180, the same on a screen of two pixels to the pixel") << qreal(2);
}

// The start-up screen's emblems come drawn at build time, so the program
// starts without the SVG library: pixel for pixel what the SVG gives.
void TestNoDocuments::startUpEmblemsDrawnAsTheSvg()
{
    QFETCH(qreal, ratio);
    const QSize size(90, 90);
    const int pixels = qRound(90 * ratio);
    const QPixmap drawn = ui::preDrawnEmblem(size, ratio);
    QVERIFY(!drawn.isNull());
    QCOMPARE(drawn.devicePixelRatio(), ratio);
    const QImage svg = QIcon(QStringLiteral(":/emblem.svg"))
                           .pixmap(size, ratio)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage image = drawn.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(image.size(), QSize(pixels, pixels));
    QCOMPARE(image, svg);
    if (ratio == 1) {
        // The start-up screen's emblem labels show the drawn picture, one
        // picture for them all.
        QWidget parent;
        parent.resize(200, 200);
        QLabel *first = ui::emblem(&parent, "Image1", QRect(0, 0, 90, 90));
        QLabel *second = ui::emblem(&parent, "imgNoMelt2", QRect(100, 0, 90, 90));
        parent.grab();
        QCOMPARE(first->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), svg);
        QCOMPARE(first->pixmap().cacheKey(), second->pixmap().cacheKey());
    }
    // Sizes not drawn at build time are left to the SVG.
    QVERIFY(ui::preDrawnEmblem(QSize(60, 60), ratio).isNull());
    QVERIFY(ui::preDrawnEmblem(QSize(90, 60), ratio).isNull());
}

QTEST_MAIN(TestNoDocuments)
#include "tst_nodocuments.moc"
