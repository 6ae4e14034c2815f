// How long the program takes to answer a click once it has answered it
// before (warm): Calculate on every calculator and a day plan of 24 hours
// (rated, tabled and drawn), each to the window painted (painted.h), opening the readme
// viewer with the largest document, "Go To Calculator" and "Home". Median of
// repeated runs in one process, in milliseconds. coldclick.cpp times the
// first click of a fresh process.

#include "documents/appfolder.h"
#include "screens/shell/readmeviewer.h"
#include "models/core/documentnames.h"
#include "screens/shell/messagebox.h"
#include "screens/shell/screenregistry.h"
#include "screentest.h"
#include "clicks.h"
#include "painted.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace sunwarden;

namespace {

// Times `action` after `prepare`, runs times, and prints the median.
void measure(const char *what, const std::function<void()> &prepare, const std::function<void()> &action, int runs = 31)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        action();
        ms.push_back(t.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s %8.3f ms (median of %d, max %.3f)\n", what, ms[ms.size() / 2], runs, ms.back());
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    test::setUpScreens();
    setMessageSink([](QWidget *, const QString &text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });

    for (const bench::Click &c : bench::clicks()) {
        measure(c.label,
                [&c] {
                    if (c.opensWindow)
                        test::closeAllScreens();
                    c.prepare();
                },
                [&c] {
                    c.action();
                    bench::waitPainted(test::reg().window(c.shown));
                });
    }
    test::closeAllScreens();

    // The largest shipped document.
    std::string_view largest = docs::all.front();
    qint64 largestSize = 0;
    for (auto name : docs::all) {
        const qint64 size = QFileInfo(documentPath(name)).size();
        if (size > largestSize) {
            largestSize = size;
            largest = name;
        }
    }
    const std::string label = "Open the viewer, " + std::string(largest.substr(1));
    measure(label.c_str(), [] { test::closeAllScreens(); test::reg().show(Screen::Directory); },
            [largest] { openReadme({largest, nullptr, nullptr, ViewerLinks::None}); });

    test::closeAllScreens();
    return 0;
}
