// Layout faults a user would see, on every window as it opens: a control cut
// off by its window's edge, controls lying over one another, a caption that
// does not fit its control in the font it is drawn with.

#include "screentest.h"

#include "models/core/documentnames.h"
#include "screens/shell/readmeviewer.h"
#include "screens/shell/ui.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>

#include <functional>
#include <vector>

using namespace sunwarden;
using namespace sunwarden::test;

Q_DECLARE_METATYPE(sunwarden::Screen)
Q_DECLARE_METATYPE(sunwarden::ViewerLinks)
Q_DECLARE_METATYPE(sunwarden::ui::Face)

namespace {

// A part of the window that scrolls what the screen placed in it: the
// scroll area itself, or its viewport.
bool scrollsPlacedControls(const QWidget *p)
{
    if (qobject_cast<const QScrollArea *>(p))
        return true;
    const auto *area = p->parentWidget() ? qobject_cast<const QScrollArea *>(p->parentWidget()) : nullptr;
    return area && area->viewport() == p;
}

// The controls the screen itself placed: named, shown, and not the inner parts
// of a compound control (a list's text part, a pane's scroll bars). What a
// window puts in a scroll area of its own is placed by it too.
QList<QWidget *> placedControls(QWidget *window)
{
    QList<QWidget *> out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisibleTo(window) || w->objectName().isEmpty() ||
            w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        bool inner = false;
        for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            inner = inner || (!scrollsPlacedControls(p) && (!qobject_cast<QFrame *>(p) || qobject_cast<QLabel *>(p) ||
                                                            p->inherits("QAbstractScrollArea")));
        if (!inner)
            out << w;
    }
    return out;
}

QString where(Screen screen, const QWidget *w)
{
    return screenName(screen) + u'.' + w->objectName();
}

// The width a button leaves for its caption, as the style draws it.
int captionWidth(QAbstractButton *b)
{
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    const QStyle::SubElement area =
        qobject_cast<QRadioButton *>(b) ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents;
    return b->style()->subElementRect(area, &option, b).width();
}

}  // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpScreens(); }
    void cleanup() { closeAllScreens(); }
    void controlsInsideTheirWindow_data();
    void controlsInsideTheirWindow();
    void controlsDoNotOverlap_data() { controlsInsideTheirWindow_data(); }
    void controlsDoNotOverlap();
    void captionsFit_data() { controlsInsideTheirWindow_data(); }
    void captionsFit();
    void readmeViewerFollowsItsWindow_data();
    void readmeViewerFollowsItsWindow();
    void facesFallBackToTheWindowsFace_data();
    void facesFallBackToTheWindowsFace();
    void wrappedLabelSizesFollowEveryChange();
    void selectableWrappedLabelSizesAreQts_data();
    void selectableWrappedLabelSizesAreQts();
};

void TestLayout::controlsInsideTheirWindow_data()
{
    QTest::addColumn<Screen>("screen");
    for (int i = 0; i < kScreenCount; ++i)
        QTest::newRow(qPrintable(screenName(Screen(i)))) << Screen(i);
}

void TestLayout::controlsInsideTheirWindow()
{
    QFETCH(Screen, screen);
    ScreenBase *window = reg().show(screen);
    const QList<QWidget *> controls = placedControls(window);
    QVERIFY(!controls.isEmpty());
    for (QWidget *w : controls) {
        const QRect box(w->mapTo(window, QPoint(0, 0)), w->size());
        QVERIFY2(window->rect().contains(box), qPrintable(where(screen, w)));
        QVERIFY2(!w->size().isEmpty(), qPrintable(where(screen, w)));
    }
}

// Controls on the same parent either lie apart or one holds the other (a
// frame drawn round a group of fields); they never partly cover each other.
void TestLayout::controlsDoNotOverlap()
{
    QFETCH(Screen, screen);
    ScreenBase *window = reg().show(screen);
    const QList<QWidget *> controls = placedControls(window);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            QWidget *a = controls[i];
            QWidget *b = controls[j];
            if (a->parentWidget() != b->parentWidget())
                continue;
            const QRect ra = a->geometry();
            const QRect rb = b->geometry();
            const QRect common = ra.intersected(rb);
            // Places are given in twips: neighbours that share one pixel
            // row or column after the conversion touch, they do not overlap.
            if (common.isEmpty() || common.width() <= 1 || common.height() <= 1 || ra.contains(rb) || rb.contains(ra))
                continue;
            QFAIL(qPrintable(where(screen, a) + " overlaps " + b->objectName()));
        }
    }
}

// Every caption fits its control, line by line, in the control's own font.
void TestLayout::captionsFit()
{
    QFETCH(Screen, screen);
    ScreenBase *window = reg().show(screen);
    int checked = 0;
    for (QWidget *w : placedControls(window)) {
        QString caption;
        int width = 0;
        int height = 0;
        bool wraps = false;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->text().isEmpty())
                continue;  // a picture
            caption = l->text();
            const QRect area = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
            width = area.width() - qMax(l->indent(), 0);
            height = area.height();
            wraps = l->wordWrap();
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            caption = b->text();
            width = captionWidth(b);
            height = b->height();
            wraps = b->inherits("sunwarden::WrappingButton");
        } else {
            continue;
        }
        caption.remove(QLatin1Char('&'));
        const QFontMetrics metrics(w->font());
        const QString name = where(screen, w) + ": \"" + caption + u'"';
        if (wraps) {
            const QRect needed = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, caption);
            QVERIFY2(needed.height() <= height,
                     qPrintable(name + QString(" needs %1 px, has %2").arg(needed.height()).arg(height)));
        } else {
            // A line break starts a new line; on an option or button that
            // wraps, so does a run of blanks, which stands for one.
            static const QRegularExpression lineBreak(QStringLiteral("\n| {2,}"));
            const QStringList lines = qobject_cast<QLabel *>(w) ? caption.split(QLatin1Char('\n')) : caption.split(lineBreak);
            for (const QString &line : lines) {
                const int needed = metrics.horizontalAdvance(line);
                QVERIFY2(needed <= width, qPrintable(name + QString(" needs %1 px, has %2").arg(needed).arg(width)));
                QVERIFY2(metrics.tightBoundingRect(line).height() <= height, qPrintable(name));
            }
            QVERIFY2(lines.size() == 1 || metrics.lineSpacing() * (lines.size() - 1) + metrics.height() <= height + 2,
                     qPrintable(name));
        }
        ++checked;
    }
    QVERIFY(checked > 0);
}


void TestLayout::readmeViewerFollowsItsWindow_data()
{
    QTest::addColumn<ViewerLinks>("links");
    QTest::newRow("no links") << ViewerLinks::None;
    QTest::newRow("contact links") << ViewerLinks::Contact;
    QTest::newRow("event safety links") << ViewerLinks::EventSafety;
    QTest::newRow("web link") << ViewerLinks::WebLink;
}

// The readme viewer may be enlarged to read more at once: its pane grows with
// the window and the button row stays beneath it, inside the window, with the
// same margins as at the designed size, which is also the smallest.
void TestLayout::readmeViewerFollowsItsWindow()
{
    QFETCH(ViewerLinks, links);
    openReadme({docs::Intro, locator::ChooseSport, nullptr, links});
    ScreenBase *viewer = reg().window(Screen::ReadMeViewer);
    QVERIFY(viewer);
    auto *pane = child<RichTextPane>(Screen::ReadMeViewer, "txtAirportHazards");
    auto *back = child<QPushButton>(Screen::ReadMeViewer, "cmdBackfromReadme");
    const QSize designed = viewer->size();
    QCOMPARE(viewer->minimumSize(), designed);
    const QRect paneBefore = pane->geometry();
    const int backRight = designed.width() - back->geometry().right();
    const int backBottom = designed.height() - back->geometry().bottom();

    const QSize grown(designed.width() + 300, designed.height() + 200);
    viewer->resize(grown);
    QCoreApplication::processEvents();
    QCOMPARE(viewer->size(), grown);
    QCOMPARE(pane->geometry(), QRect(paneBefore.topLeft(), paneBefore.size() + QSize(300, 200)));
    QCOMPARE(grown.width() - back->geometry().right(), backRight);
    QCOMPARE(grown.height() - back->geometry().bottom(), backBottom);
    const QList<QWidget *> controls = placedControls(viewer);
    for (QWidget *w : controls) {
        QVERIFY2(viewer->rect().contains(w->geometry()), qPrintable(where(Screen::ReadMeViewer, w)));
        if (w != pane)
            QVERIFY2(w->geometry().top() > pane->geometry().bottom(), qPrintable(where(Screen::ReadMeViewer, w)));
        for (QWidget *other : controls)
            QVERIFY2(w == other || w->geometry().intersected(other->geometry()).width() <= 1
                         || w->geometry().intersected(other->geometry()).height() <= 1,
                     qPrintable(where(Screen::ReadMeViewer, w) + " overlaps " + other->objectName()));
    }
}

// A wrapped label answers its sizes from what it worked out before: after each
// change it must answer as a plain label does, never with a size it kept.
void TestLayout::wrappedLabelSizesFollowEveryChange()
{
    QWidget window;
    QLabel *kept = ui::wrappedLabel(&window, "lblKept");
    QLabel plain(&window);
    plain.setWordWrap(true);
    const auto same = [&](const char *after) {
        QCOMPARE(kept->sizeHint(), plain.sizeHint());
        QCOMPARE(kept->minimumSizeHint(), plain.minimumSizeHint());
        for (int width : {40, 180, 420, 180})
            QVERIFY2(kept->heightForWidth(width) == plain.heightForWidth(width),
                     qPrintable(QStringLiteral("%1, at %2 pixels").arg(QLatin1String(after)).arg(width)));
    };
    const auto both = [&](const std::function<void(QLabel *)> &change, const char *what) {
        change(kept);
        change(&plain);
        same(what);
    };
    const QString longer = QStringLiteral("Safe to train until 10:00; from 11:00 to 17:00 the hazard is high: "
                                          "move practice to the early morning or the evening.");
    both([](QLabel *) {}, "as made");
    both([&](QLabel *l) { l->setText(longer); }, "a text");
    both([](QLabel *l) { l->setText(QStringLiteral("Short.")); }, "a shorter text");
    both([&](QLabel *l) { l->setText(longer); }, "the text again");
    both([](QLabel *l) { l->setFont(ui::sans(14, true)); }, "a larger face");
    both([](QLabel *l) { l->setMinimumHeight(120); }, "a minimum height");
    both([](QLabel *l) { l->setMargin(6); }, "a margin");
    both([](QLabel *l) { l->setIndent(20); }, "an indent");
    both([](QLabel *l) { l->setMaximumWidth(150); }, "a maximum width");
    both([](QLabel *l) { l->setTextInteractionFlags(Qt::TextSelectableByMouse); }, "selectable");
    both([](QLabel *l) { l->setWordWrap(false); }, "unwrapped");
}

// A selectable wrapped label is measured on a copy of its text: every size
// it gives is the one Qt's own selectable label gives, whatever the text, face,
// margins and alignment.
void TestLayout::selectableWrappedLabelSizesAreQts_data()
{
    QTest::addColumn<QString>("text");
    const QString summary = QStringLiteral(
        "Rated 24 of 24 hours.\nBelow 82 \u00b0F in sun: 00:00-09:59 and 16:00-23:59. Reaches 82 \u00b0F at 10:00.\n"
        "Below 86 \u00b0F in sun: 00:00-11:59 and 15:00-23:59. Reaches 86 \u00b0F at 12:00.\n"
        "Below 90 \u00b0F in sun: every hour rated. Never reaches 90 \u00b0F.");
    QTest::newRow("lines") << summary;
    QTest::newRow("one line") << QStringLiteral("Practice 15:30 to 17:30: its hottest hour (15:00, 85.3 \u00b0F in sun) "
                                                "decides: 45 min work / 15 rest each hour; no games.");
    QTest::newRow("short") << QStringLiteral("Safe.");
    QTest::newRow("a long word") << QStringLiteral("See https://example.org/a/very/long/address/that/cannot/break/"
                                                   "anywhere/at/all then rest");
    QTest::newRow("blank lines") << QStringLiteral("First.\n\n\nLast, after blank lines.");
}

void TestLayout::selectableWrappedLabelSizesAreQts()
{
    QFETCH(QString, text);
    struct Setting {
        const char *name;
        std::function<void(QLabel *)> apply;
    };
    const std::vector<Setting> settings{
        {"as made", [](QLabel *) {}},
        {"bold 11", [](QLabel *l) { l->setFont(ui::sans(11, true)); }},
        {"margin", [](QLabel *l) { l->setMargin(4); }},
        {"top left", [](QLabel *l) { l->setAlignment(Qt::AlignLeft | Qt::AlignTop); }},
        {"centred", [](QLabel *l) { l->setAlignment(Qt::AlignCenter); }},
        {"indent", [](QLabel *l) { l->setIndent(12); }},
        {"frame", [](QLabel *l) { l->setFrameShape(QFrame::Box); }},
        {"contents margins", [](QLabel *l) { l->setContentsMargins(3, 5, 7, 2); }},
        {"minimum width", [](QLabel *l) { l->setMinimumWidth(260); }},
        {"keyboard too", [](QLabel *l) { l->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                                                      Qt::TextSelectableByKeyboard); }},
    };
    QWidget window;
    QLabel *kept = ui::wrappedLabel(&window, "lblKept");
    QLabel plain(&window);
    plain.setWordWrap(true);
    for (QLabel *l : {kept, &plain}) {
        l->setTextFormat(Qt::PlainText);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setText(text);
    }
    for (const Setting &setting : settings) {
        setting.apply(kept);
        setting.apply(&plain);
        const QString where = QStringLiteral("after %1").arg(QLatin1String(setting.name));
        QVERIFY2(kept->sizeHint() == plain.sizeHint(), qPrintable(where));
        QVERIFY2(kept->minimumSizeHint() == plain.minimumSizeHint(), qPrintable(where));
        for (int width = 0; width <= 1400; width += 23)
            QVERIFY2(kept->heightForWidth(width) == plain.heightForWidth(width),
                     qPrintable(QStringLiteral("%1, at %2 pixels").arg(where).arg(width)));
    }
}

QTEST_MAIN(TestLayout)
// Each face asks first for the installed family the layout is measured with,
// so the layout here does not move, and then for the Windows face the layout
// was drawn with, which a Windows machine has.
void TestLayout::facesFallBackToTheWindowsFace_data()
{
    QTest::addColumn<ui::Face>("face");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("windows");
    QTest::newRow("MS Sans Serif") << ui::Face::MsSansSerif << "Liberation Sans" << "Microsoft Sans Serif";
    QTest::newRow("Arial") << ui::Face::Arial << "Liberation Sans" << "Arial";
    QTest::newRow("Comic Sans MS") << ui::Face::ComicSansMs << "Comic Neue" << "Comic Sans MS";
    QTest::newRow("Verdana") << ui::Face::Verdana << "DejaVu Sans" << "Verdana";
}

void TestLayout::facesFallBackToTheWindowsFace()
{
    QFETCH(ui::Face, face);
    QFETCH(QString, installed);
    QFETCH(QString, windows);
    const QFont f = ui::font(face, 12, true);
    const QStringList families = f.families();
    QVERIFY2(!families.isEmpty() && families.first() == installed, qPrintable(families.join(u',')));
    QVERIFY2(families.contains(windows), qPrintable(families.join(u',')));
    QCOMPARE(QFontInfo(f).family(), installed);
}

#include "tst_layout.moc"
