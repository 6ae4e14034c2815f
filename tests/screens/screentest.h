#pragma once
// Shared set-up of the window tests: documents from the build tree, message
// boxes and web links recorded instead of shown, and lookups by object name.

#include "documents/appfolder.h"
#include "documents/richtextpane.h"
#include "documents/shellopen.h"
#include "screens/messagebox.h"
#include "screens/screenregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

namespace sunwarden::test {

struct Recorder {
    QStringList messages;
    QStringList links;
};

inline Recorder &recorder()
{
    static Recorder r;
    return r;
}

// Call from initTestCase().
inline void setUpScreens()
{
    QApplication::setQuitOnLastWindowClosed(false);
    setApplicationFolderForTesting(QStringLiteral(SUNWARDEN_TEST_DOCUMENTS_DIR));
    setMessageSink([](QWidget *, const QString &text) { recorder().messages << text; });
    setWebLinkOpenerForTesting([](const QString &address) { recorder().links << address; });
}

// Call from init() and cleanup(): closes every window, guards and all, and
// forgets what was recorded.
inline void closeAllScreens()
{
    auto &registry = ScreenRegistry::instance();
    for (int i = 0; i < kScreenCount; ++i) {
        if (ScreenBase *w = registry.window(Screen(i))) {
            w->setCloseGuard(false);
            registry.close(Screen(i));
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    recorder() = {};
}

inline ScreenRegistry &reg()
{
    return ScreenRegistry::instance();
}

inline bool isOpen(Screen s)
{
    return reg().window(s) != nullptr;
}

template <typename T = QWidget>
T *child(Screen screen, const char *name)
{
    ScreenBase *w = ScreenRegistry::instance().window(screen);
    return w ? w->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

inline QString text(Screen screen, const char *name)
{
    auto *e = child<QLineEdit>(screen, name);
    return e ? e->text() : QStringLiteral("<no field %1>").arg(QString::fromLatin1(name));
}

// Clicks a button of a screen.
inline void click(Screen screen, const char *button)
{
    auto *b = child<QPushButton>(screen, button);
    QVERIFY2(b, button);
    b->click();
}

// The first line of a pane's document: its title.
inline QString firstLine(RichTextPane *pane)
{
    return pane ? pane->plainText().section(QLatin1Char('\n'), 0, 0).trimmed() : QStringLiteral("<no pane>");
}

// Picks the item with the given text, as a user does with the mouse.
inline bool pick(QComboBox *list, const QString &item)
{
    const int i = list->findText(item, Qt::MatchExactly);
    if (i < 0)
        return false;
    list->setCurrentIndex(i);
    emit list->activated(i);
    return true;
}

}  // namespace sunwarden::test
