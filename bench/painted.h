#pragma once
// The end of a timed click, for the benchmarks and the floor alike: the
// window has painted what the click changed, as Qt paints it (the regions
// marked for repainting, in the update that follows the click), or, for a
// window the click opened, the window is on screen and painted.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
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

// Delivers what the click left posted, the window's update request (the
// repaint of what changed) among it, or, for a window the click opened,
// processes events until it is on screen. Timers, the background layout of
// the rest of a long page among them, are not waited for.
inline void waitPainted(QWidget *w)
{
    if (!(w->windowHandle() && w->windowHandle()->isExposed())) {
        waitExposed(w);
        return;
    }
    // A layout request can post a repaint of its own: twice.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

}  // namespace sunwarden::bench
