#pragma once
// Shared set-up of the window tests: documents from the build tree, message
// boxes and web links recorded instead of shown, and lookups by object name.

#include "documents/appfolder.h"
#include "documents/shellopen.h"
#include "screens/messagebox.h"
#include "screens/screenregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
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
