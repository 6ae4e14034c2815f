#pragma once
// The end of a timed click, for the cold benchmark and its floor alike: the
// window has painted what the click changed, as Qt paints it (the regions
// marked for repainting, in the update that follows the click), or, for a
// window the click opened, the window is on screen and painted.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace sunwarden::bench {

// Processes events until the window is on screen; painting it is part of
// being exposed.
inline void waitExposed(QWidget *w)
{
    QElapsedTimer waited;
    waited.start();
    while (!(w->windowHandle() && w->windowHandle()->isExposed()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

// Processes events until the window has handled an update request (the
// repaint of what changed) or, when it was not on screen, until it is.
inline void waitPainted(QWidget *w)
{
    if (!(w->windowHandle() && w->windowHandle()->isExposed())) {
        waitExposed(w);
        return;
    }
    struct Watcher : QObject {
        QObject *widget = nullptr;
        QObject *window = nullptr;
        bool seen = false;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::UpdateRequest && (o == widget || o == window))
                seen = true;
            return false;
        }
    } watcher;
    watcher.widget = w;
    watcher.window = w->windowHandle();
    QCoreApplication::instance()->installEventFilter(&watcher);
    QElapsedTimer waited;
    waited.start();
    // The update is handled within the call that saw it arrive.
    while (!watcher.seen && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::instance()->removeEventFilter(&watcher);
}

}  // namespace sunwarden::bench
