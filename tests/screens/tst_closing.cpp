// Every close runs the window's own close event, whoever asks for it: the
// window manager, a screen's button or a close list through the registry.

#include "screentest.h"

#include <QCloseEvent>
#include <QSignalSpy>

using namespace sunwarden;
using namespace sunwarden::test;

namespace {

// Counts the close events a window receives.
class CloseCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

class TestClosing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpScreens(); }
    void init() { closeAllScreens(); }
    void cleanup() { closeAllScreens(); }

    void registryCloseRunsCloseEvent_data();
    void registryCloseRunsCloseEvent();
    void aboutRefusesWindowManagerClose_data();
    void aboutRefusesWindowManagerClose();
    void aboutBackStillCloses();
    void guardsRefuseTheCloseBox_data();
    void guardsRefuseTheCloseBox();
    // Last: the program has ended after it.
    void platformQuitEndsTheProgram();
};

void TestClosing::registryCloseRunsCloseEvent_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<bool>("closes");
    for (int i = 0; i < kScreenCount; ++i) {
        const auto s = Screen(i);
        // The two guarded screens refuse until their own button clears the guard.
        const bool guarded = s == Screen::ChooseSport || s == Screen::ReadMeViewer;
        QTest::newRow(qPrintable(screenName(s))) << i << !guarded;
    }
}

void TestClosing::registryCloseRunsCloseEvent()
{
    QFETCH(int, screen);
    QFETCH(bool, closes);
    const auto s = Screen(screen);
    reg().show(s);
    // A second window keeps the program from ending when this one closes.
    reg().show(s == Screen::Directory ? Screen::HeatIndex : Screen::Directory);
    CloseCounter counter;
    reg().window(s)->installEventFilter(&counter);
    QCOMPARE(reg().close(s), closes);
    QCOMPARE(counter.count, 1);
    QCOMPARE(isOpen(s), !closes);
    if (!closes)
        reg().window(s)->removeEventFilter(&counter);
}

void TestClosing::aboutRefusesWindowManagerClose_data()
{
    QTest::addColumn<bool>("spontaneous");
    QTest::newRow("close() on the window") << false;
    QTest::newRow("close event from the window manager") << true;
}

void TestClosing::aboutRefusesWindowManagerClose()
{
    QFETCH(bool, spontaneous);
    // Reached as the user reaches it: the start-up screen's readme button
    // closes the start-up screen, so the about box is the only window.
    reg().show(Screen::Splash);
    click(Screen::Splash, "cmdDisclaimer");
    QCOMPARE(reg().openCount(), 1);
    ScreenBase *about = reg().window(Screen::About);
    QVERIFY(about && about->isVisible());
    QSignalSpy ended(&reg(), &ScreenRegistry::allClosed);

    if (spontaneous) {
        QCloseEvent event;
        QApplication::sendEvent(about, &event);
        QVERIFY(!event.isAccepted());
    } else {
        QVERIFY(!about->close());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(reg().window(Screen::About), about);
    QVERIFY(about->isVisible());
    QCOMPARE(ended.count(), 0);
}

void TestClosing::aboutBackStillCloses()
{
    reg().show(Screen::Splash);
    click(Screen::Splash, "cmdDisclaimer");
    QSignalSpy ended(&reg(), &ScreenRegistry::allClosed);
    click(Screen::About, "cmdOK");
    QVERIFY(!isOpen(Screen::About));
    QVERIFY(isOpen(Screen::Splash));
    QCOMPARE(ended.count(), 0);
}

void TestClosing::guardsRefuseTheCloseBox_data()
{
    QTest::addColumn<int>("screen");
    QTest::newRow("selector") << int(Screen::ChooseSport);
    QTest::newRow("readme viewer") << int(Screen::ReadMeViewer);
}

void TestClosing::guardsRefuseTheCloseBox()
{
    QFETCH(int, screen);
    const auto s = Screen(screen);
    ScreenBase *w = reg().show(s);
    QCloseEvent closeBox;
    QApplication::sendEvent(w, &closeBox);
    QVERIFY(!closeBox.isAccepted());
    QVERIFY(!w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(reg().window(s), w);
    QVERIFY(w->isVisible());
}

// The platform's quit (Cmd+Q or the Dock on macOS, the end of a session)
// reaches the application as a quit event, and Qt ends the program only when
// every window closes: the guarded windows and the about box must not hold it.
void TestClosing::platformQuitEndsTheProgram()
{
    reg().show(Screen::ChooseSport);
    click(Screen::ChooseSport, "cmdIntroduction");  // the readme viewer, guarded
    reg().show(Screen::About);
    reg().show(Screen::EventSafety);
    QVERIFY(isOpen(Screen::ReadMeViewer));
    QSignalSpy ended(&reg(), &ScreenRegistry::allClosed);

    QEvent quit(QEvent::Quit);
    QApplication::sendEvent(qApp, &quit);
    QVERIFY(quit.isAccepted());  // Qt ignores the quit when a window refuses to close
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < kScreenCount; ++i)
        QVERIFY2(!isOpen(Screen(i)), qPrintable(screenName(Screen(i))));
    QCOMPARE(ended.count(), 1);
}

QTEST_MAIN(TestClosing)
#include "tst_closing.moc"
