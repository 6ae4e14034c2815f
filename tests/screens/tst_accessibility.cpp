// Every interactive control of every window has an accessible name, and a
// description where the window gives it a tooltip.

#include "screentest.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTextEdit>

using namespace sunwarden;
using namespace sunwarden::test;

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpScreens(); }
    void cleanup() { closeAllScreens(); }
    void everyControlIsNamed();
    void namesComeFromCaptionsAndLabels();
};

void TestAccessibility::everyControlIsNamed()
{
    int controls = 0;
    for (int i = 0; i < kScreenCount; ++i) {
        ScreenBase *window = ScreenRegistry::instance().show(Screen(i));
        for (QWidget *w : window->findChildren<QWidget *>()) {
            const bool interactive = qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) ||
                                     qobject_cast<QTextEdit *>(w) ||
                                     (qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget()));
            if (!interactive)
                continue;
            ++controls;
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            QVERIFY(a);
            const QString where = screenName(Screen(i)) + "." + w->objectName();
            QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(where));
            if (!w->toolTip().isEmpty())
                QVERIFY2(!a->text(QAccessible::Description).isEmpty(), qPrintable(where));
        }
    }
    QVERIFY(controls > 100);
}

void TestAccessibility::namesComeFromCaptionsAndLabels()
{
    ScreenRegistry::instance().show(Screen::AirportData);
    QCOMPARE(child<QWidget>(Screen::AirportData, "cmdCalculate")->accessibleName(), QStringLiteral("Calculate"));
    QCOMPARE(child<QWidget>(Screen::AirportData, "txtTempDB")->accessibleName(), QStringLiteral("Dry Bulb Temp in °F"));
    QCOMPARE(child<QWidget>(Screen::AirportData, "txtWBGT")->accessibleName(), QStringLiteral("WBGT (± 2.0°) in °F"));
    QCOMPARE(child<QWidget>(Screen::AirportData, "txtSky")->accessibleName(), QStringLiteral("Sky index"));
    ScreenRegistry::instance().show(Screen::ChooseSport);
    QCOMPARE(child<QWidget>(Screen::ChooseSport, "OptMannixDigital")->accessibleName(),
             QStringLiteral("Mannix Digital Psychrometer"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
