// The first click of a fresh process, as a coach meets it: the window is
// opened and filled in, the program is left idle for a moment (a person reads
// the window before clicking), then one click is timed from the button's
// press to the window painted with the answer (painted.h). Prints
// milliseconds, and the size of the window's guidance pane for the floor.
// Usage: coldclick CLICK        (coldclick --list names them)
// bench/run.sh runs it in several fresh processes and reports the median,
// beside the floor (coldfloor.cpp).

#include "clicks.h"
#include "painted.h"
#include "screens/shell/messagebox.h"
#include "screentest.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

using namespace sunwarden;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: coldclick CLICK | --list\n");
        return 2;
    }
    const auto all = bench::clicks();
    if (std::strcmp(argv[1], "--list") == 0) {
        for (const bench::Click &c : all)
            std::printf("%s\t%s\n", c.key, c.label);
        return 0;
    }
    const bench::Click *click = nullptr;
    for (const bench::Click &c : all) {
        if (std::strcmp(argv[1], c.key) == 0)
            click = &c;
    }
    if (!click) {
        std::fprintf(stderr, "no click called %s (coldclick --list names them)\n", argv[1]);
        return 2;
    }
    test::setUpScreens();
    setMessageSink([](QWidget *, const QString &text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });

    click->prepare();
    for (int i = 0; i < kScreenCount; ++i) {
        if (QWidget *w = test::reg().window(Screen(i)); w && w->isVisible())
            bench::waitExposed(w);
    }
    // The moment between the window appearing and the click.
    QTest::qWait(500);

    QElapsedTimer t;
    t.start();
    click->action();
    bench::waitPainted(test::reg().window(click->shown));
    const double ms = t.nsecsElapsed() / 1e6;
    // The window's guidance pane, for a floor of the same size; the weather
    // windows' pane where the window has none.
    QSize pane(249, 313);
    if (auto *shown = test::child<RichTextPane>(click->shown, "txtGuidelines"))
        pane = shown->size();
    std::printf("%.3f %dx%d\n", ms, pane.width(), pane.height());
    test::closeAllScreens();
    return 0;
}
