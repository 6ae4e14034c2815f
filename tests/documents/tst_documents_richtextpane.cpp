// The rich-text pane: read-only behaviour, the change event, selection and
// indents, the two change rules and link handling.

#include "documents/richtextpane.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QtTest>

using namespace sunwarden;

namespace {

constexpr double hundredTwips = 100 / 15.0;
using Margins = QList<QPair<double, double>>;

// Left and right margins of every block, in order.
QList<QPair<double, double>> margins(const RichTextPane &pane)
{
    Margins out;
    for (QTextBlock b = pane.document()->begin(); b.isValid(); b = b.next())
        out.append({b.blockFormat().leftMargin(), b.blockFormat().rightMargin()});
    return out;
}

QByteArray paragraphs(std::initializer_list<const char *> texts)
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (const char *t : texts)
        rtf += QByteArray(t) + "\\par ";
    return rtf + "}";
}

// A window with a line edit holding the focus, and a pane beside it.
struct Window {
    QWidget top;
    QLineEdit *edit = new QLineEdit(&top);
    RichTextPane *pane = new RichTextPane(&top);
    Window()
    {
        auto *layout = new QVBoxLayout(&top);
        layout->addWidget(edit);
        layout->addWidget(pane);
        top.show();
        top.activateWindow();
        edit->setFocus();
    }
};

}  // namespace

class TestRichTextPane : public QObject
{
    Q_OBJECT

private slots:
    void readOnlyButSelectable();
    void changeEventOncePerReplacement();
    void failedLoadEmptiesPane();
    void documentFileName();
    void readNoteFollowsTheDocument();
    void setSelectionClamps_data();
    void setSelectionClamps();
    void indentsTouchSelectedBlocks_data();
    void indentsTouchSelectedBlocks();
    void ruleNone();
    void ruleA_data();
    void ruleA();
    void ruleAOnEmptyText();
    void ruleB();
    void openableLinks_data();
    void openableLinks();
    void clickedLinksFiltered();
    void mouseClickOnLink();
    void nothingLoadedFromOutside();
    void caretMovesByKeyboard();
    void paneFontDoesNotShowThrough();
    void ruleAKeepsTheView();
    void longPageLaidOutWhole();
    void windowActionsFollowPrint();
};

// A window's own action joins the context menu after "Print…", as the window
// left it (enabled or not); one the window has deleted is left out.
void TestRichTextPane::windowActionsFollowPrint()
{
    RichTextPane pane;
    auto kept = std::make_unique<QAction>(QStringLiteral("Save to Log\u2026"));
    kept->setEnabled(false);
    auto *gone = new QAction(QStringLiteral("Gone"));
    pane.addMenuAction(kept.get());
    pane.addMenuAction(gone);
    delete gone;
    std::unique_ptr<QMenu> menu(pane.createContextMenu(QPoint(1, 1)));
    const QList<QAction *> actions = menu->actions();
    QVERIFY(!actions.isEmpty());
    QCOMPARE(actions.last(), kept.get());
    QVERIFY(!actions.last()->isEnabled());
    QCOMPARE(actions[actions.size() - 2]->text(), QStringLiteral("Print\u2026"));
}

void TestRichTextPane::ruleAKeepsTheView()
{
    // Indenting after the first character selects to the end of the document without moving the reader's view.
    RichTextPane pane;
    pane.setChangeRule(RichTextPane::ChangeRule::IndentAfterFirstCharacter);
    pane.resize(250, 120);
    pane.show();
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 60; ++i)
        rtf += "Paragraph " + QByteArray::number(i) + "\\par ";
    rtf += "}";
    QVERIFY(pane.loadRtf(rtf));
    QScrollBar *bar = pane.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(pane.selectionStart(), 1);
    bar->setValue(bar->maximum() / 2);
    const int middle = bar->value();
    pane.applyChangeRule();
    QCOMPARE(bar->value(), middle);
    QCOMPARE(pane.selectionStart(), 1);
    // A new load starts at the top again.
    QVERIFY(pane.loadRtf(rtf));
    QCOMPARE(bar->value(), 0);
}

void TestRichTextPane::longPageLaidOutWhole()
{
    // The page is built with its layout set aside; it gets its page back, is
    // laid out where it shows at once and to its end soon after, and every
    // paragraph carries the change rule's indents.
    RichTextPane pane;
    pane.setChangeRule(RichTextPane::ChangeRule::IndentAfterFirstCharacter);
    pane.resize(250, 120);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 400; ++i)
        rtf += "Paragraph " + QByteArray::number(i) + " of a page long enough to be laid out in steps\\par ";
    rtf += "}";
    QVERIFY(pane.loadRtf(rtf));
    // The page is the view's width again, narrowed by the scroll bar the long page brought.
    QCOMPARE(pane.document()->pageSize().width(), qreal(pane.viewport()->width()));
    QVERIFY(pane.document()->firstBlock().layout()->lineCount() > 0);
    const QTextBlock last = pane.document()->lastBlock().previous();
    QTRY_VERIFY(last.layout()->lineCount() > 0);
    QVERIFY(pane.verticalScrollBar()->maximum() > 0);
    QCOMPARE(last.blockFormat().leftMargin(), hundredTwips);
    QCOMPARE(pane.selectionStart(), 1);
    QCOMPARE(pane.selectionLength(), int(pane.plainText().size()) - 1);
}

void TestRichTextPane::paneFontDoesNotShowThrough()
{
    // A pane in a window whose font is bold and italic shows plain text plain.
    QWidget window;
    QFont bold = window.font();
    bold.setBold(true);
    bold.setItalic(true);
    window.setFont(bold);
    RichTextPane pane(&window);
    QVERIFY(pane.loadRtf("{\\rtf1\\ansi plain {\\b bold} plain}"));
    QTextCursor c(pane.document());
    c.setPosition(2);
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Normal));
    QVERIFY(!c.charFormat().fontItalic());
    QVERIFY(!QFontInfo(c.charFormat().font()).bold());
    c.setPosition(8);
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
}

void TestRichTextPane::readOnlyButSelectable()
{
    RichTextPane pane;
    QVERIFY(pane.isReadOnly());
    QVERIFY(!pane.openLinks());
    QVERIFY(!pane.openExternalLinks());
    const Qt::TextInteractionFlags flags = pane.textInteractionFlags();
    QVERIFY(flags.testFlag(Qt::TextSelectableByMouse));
    QVERIFY(flags.testFlag(Qt::TextSelectableByKeyboard));
    QVERIFY(flags.testFlag(Qt::LinksAccessibleByMouse));
    QVERIFY(flags.testFlag(Qt::LinksAccessibleByKeyboard));
    QVERIFY(!flags.testFlag(Qt::TextEditable));
    QCOMPARE(pane.changeRule(), RichTextPane::ChangeRule::None);
}

void TestRichTextPane::changeEventOncePerReplacement()
{
    using Rule = RichTextPane::ChangeRule;
    for (auto rule : {Rule::None, Rule::IndentAfterFirstCharacter, Rule::IndentAllCaretAtTop}) {
        RichTextPane pane;
        pane.setChangeRule(rule);
        QSignalSpy spy(&pane, &RichTextPane::textReplaced);
        QVERIFY(pane.loadRtf(paragraphs({"one", "two"})));
        QCOMPARE(spy.count(), 1);
        pane.setSelection(0, 3);
        pane.setSelectionIndents(300, 0);
        QCOMPARE(spy.count(), 1);
        QVERIFY(pane.loadRtf(paragraphs({"three"})));
        QCOMPARE(spy.count(), 2);
        pane.clearText();
        QCOMPARE(spy.count(), 3);
        QVERIFY(pane.plainText().isEmpty());
    }
}

void TestRichTextPane::failedLoadEmptiesPane()
{
    RichTextPane pane;
    QVERIFY(pane.loadRtf(paragraphs({"stale guidance"})));
    QSignalSpy spy(&pane, &RichTextPane::textReplaced);
    QString error;
    QVERIFY(!pane.loadRtf("plain text, not rich text", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(pane.plainText().isEmpty());
    QCOMPARE(spy.count(), 1);
}

// The pane takes bytes only, and remembers the name of the document they
// came from while it shows them.
void TestRichTextPane::documentFileName()
{
    RichTextPane pane;
    QSignalSpy spy(&pane, &RichTextPane::textReplaced);
    QVERIFY(pane.loadRtf("{\\rtf1 good}", nullptr, u"good.rtf"_qs));
    QCOMPARE(pane.plainText(), u"good"_qs);
    QCOMPARE(pane.documentFileName(), u"good.rtf"_qs);
    QVERIFY(!pane.loadRtf("not rich text", nullptr, u"bad.rtf"_qs));
    QCOMPARE(pane.documentFileName(), QString());
    QVERIFY(pane.loadRtf("{\\rtf1 from memory}"));
    QCOMPARE(pane.documentFileName(), QString());
    QCOMPARE(spy.count(), 3);
}

// A document in a character set without a decoder is shown with a note the
// screens can pass on; the next document, or emptying the pane, drops it.
void TestRichTextPane::readNoteFollowsTheDocument()
{
    RichTextPane pane;
    QVERIFY(pane.loadRtf("{\\rtf1\\ansi\\ansicpg99999 caf\\'e9}"));
    QCOMPARE(pane.plainText(), u"caf\u00E9"_qs);
    QVERIFY2(pane.readNote().contains(u"code page 99999"_qs), qPrintable(pane.readNote()));
    QVERIFY(pane.loadRtf("{\\rtf1\\ansi caf\\'e9}"));
    QCOMPARE(pane.readNote(), QString());
    QVERIFY(pane.loadRtf("{\\rtf1\\ansi\\ansicpg99999 x}"));
    QVERIFY(!pane.readNote().isEmpty());
    pane.clearText();
    QCOMPARE(pane.readNote(), QString());
}

void TestRichTextPane::setSelectionClamps_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("wantStart");
    QTest::addColumn<int>("wantLength");
    // The text is "Hello\nWorld": 11 characters.
    QTest::newRow("inside") << 2 << 3 << 2 << 3;
    QTest::newRow("whole") << 0 << 11 << 0 << 11;
    QTest::newRow("length past end") << 1 << 11 << 1 << 10;
    QTest::newRow("negative start") << -5 << 3 << 0 << 3;
    QTest::newRow("start past end") << 50 << 2 << 11 << 0;
    QTest::newRow("negative length") << 3 << -4 << 3 << 0;
    QTest::newRow("huge") << INT_MAX << INT_MAX << 11 << 0;
}

void TestRichTextPane::setSelectionClamps()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, wantStart);
    QFETCH(int, wantLength);
    RichTextPane pane;
    pane.loadRtf(paragraphs({"Hello", "World"}));
    QCOMPARE(pane.plainText(), u"Hello\nWorld"_qs);
    pane.setSelection(start, length);
    QCOMPARE(pane.selectionStart(), wantStart);
    QCOMPARE(pane.selectionLength(), wantLength);
    QCOMPARE(pane.textCursor().selectedText().size(), wantLength);
}

void TestRichTextPane::indentsTouchSelectedBlocks_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<bool>>("indented");
    // The text is "aa\nbb\ncc\ndd": blocks start at 0, 3, 6 and 9.
    QTest::newRow("inside one block") << 4 << 1 << QList<bool>{false, true, false, false};
    QTest::newRow("block with its end") << 3 << 3 << QList<bool>{false, true, false, false};
    QTest::newRow("across two") << 4 << 3 << QList<bool>{false, true, true, false};
    QTest::newRow("caret only") << 7 << 0 << QList<bool>{false, false, true, false};
    QTest::newRow("caret at block start") << 6 << 0 << QList<bool>{false, false, true, false};
    QTest::newRow("everything") << 0 << 11 << QList<bool>{true, true, true, true};
    QTest::newRow("from the second character") << 1 << 11 << QList<bool>{true, true, true, true};
}

void TestRichTextPane::indentsTouchSelectedBlocks()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QList<bool>, indented);
    RichTextPane pane;
    pane.loadRtf("{\\rtf1\\pard\\li600\\ri300 aa\\par bb\\par cc\\par dd\\par}");
    pane.setSelection(start, length);
    pane.setSelectionIndents(1500, 750);
    const auto got = margins(pane);
    QCOMPARE(got.size(), indented.size());
    for (int i = 0; i < got.size(); ++i) {
        const QPair<double, double> want = indented[i] ? qMakePair(100.0, 50.0) : qMakePair(40.0, 20.0);
        QCOMPARE(got[i], want);
    }
    // The selection is left as it was.
    QCOMPARE(pane.selectionStart(), std::clamp(start, 0, 11));
}

void TestRichTextPane::ruleNone()
{
    RichTextPane pane;
    pane.loadRtf(paragraphs({"", "text"}));
    QCOMPARE(margins(pane), (Margins{{0, 0}, {0, 0}}));
    QCOMPARE(pane.selectionStart(), 0);
    QCOMPARE(pane.selectionLength(), 0);
}

void TestRichTextPane::ruleA_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<Margins>("wantMargins");
    const double h = hundredTwips;
    QTest::newRow("starts with an empty paragraph")
        << paragraphs({"", "Play with care", "Drink water"})
        << Margins{{0, 0}, {h, h}, {h, h}};
    QTest::newRow("starts with text")
        << paragraphs({"Play with care", "Drink water"}) << Margins{{h, h}, {h, h}};
    QTest::newRow("indents replaced, not added")
        << QByteArray("{\\rtf1\\pard\\li1500\\ri1500 \\par x\\par}") << Margins{{100, 100}, {h, h}};
}

void TestRichTextPane::ruleA()
{
    QFETCH(QByteArray, rtf);
    QFETCH(Margins, wantMargins);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    QVERIFY(w.edit->hasFocus());
    w.pane->setChangeRule(RichTextPane::ChangeRule::IndentAfterFirstCharacter);
    QVERIFY(w.pane->loadRtf(rtf));
    QCOMPARE(margins(*w.pane), wantMargins);
    const int length = int(w.pane->plainText().size());
    QCOMPARE(w.pane->selectionStart(), 1);
    QCOMPARE(w.pane->selectionLength(), length - 1);
    QVERIFY(w.edit->hasFocus());
    QVERIFY(!w.pane->hasFocus());
}

void TestRichTextPane::ruleAOnEmptyText()
{
    RichTextPane pane;
    pane.setChangeRule(RichTextPane::ChangeRule::IndentAfterFirstCharacter);
    pane.clearText();
    QCOMPARE(pane.selectionStart(), 0);
    QCOMPARE(pane.selectionLength(), 0);
    QVERIFY(pane.loadRtf("{\\rtf1}"));
    QVERIFY(pane.plainText().isEmpty());
}

void TestRichTextPane::ruleB()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    QVERIFY(w.edit->hasFocus());
    w.pane->setChangeRule(RichTextPane::ChangeRule::IndentAllCaretAtTop);
    QVERIFY(w.pane->loadRtf(paragraphs({"", "Conditions of use", "Read them"})));
    const double h = hundredTwips;
    QCOMPARE(margins(*w.pane), (Margins{{h, h}, {h, h}, {h, h}}));
    QCOMPARE(w.pane->selectionStart(), 0);
    QCOMPARE(w.pane->selectionLength(), 0);
    QVERIFY(w.pane->hasFocus());
}

void TestRichTextPane::openableLinks_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("openable");
    QTest::newRow("http") << u"http://www.vantu.com.au/"_qs << true;
    QTest::newRow("https") << u"https://www.vantu.com.au/sports_p.htm"_qs << true;
    QTest::newRow("upper-case scheme") << u"HTTPS://EXAMPLE.ORG/"_qs << true;
    QTest::newRow("mailto") << u"mailto:webmaster@vantu.com.au"_qs << true;
    QTest::newRow("empty mailto") << u"mailto:"_qs << false;
    QTest::newRow("http without host") << u"http:"_qs << false;
    QTest::newRow("file") << u"file:///etc/passwd"_qs << false;
    QTest::newRow("relative") << u"Intro to SWD.rtf"_qs << false;
    QTest::newRow("bookmark") << u"#Top"_qs << false;
    QTest::newRow("ftp") << u"ftp://example.org/x"_qs << false;
    QTest::newRow("javascript") << u"javascript:alert(1)"_qs << false;
    QTest::newRow("data") << u"data:text/html,hi"_qs << false;
    QTest::newRow("empty") << QString() << false;
}

void TestRichTextPane::openableLinks()
{
    QFETCH(QString, url);
    QFETCH(bool, openable);
    QCOMPARE(RichTextPane::isOpenableLink(QUrl(url)), openable);
}

void TestRichTextPane::clickedLinksFiltered()
{
    QList<QUrl> opened;
    RichTextPane::setLinkOpenerForTesting([&opened](const QUrl &u) { opened << u; });
    RichTextPane pane;
    for (const char *u : {"https://example.org/", "file:///tmp/x", "other.rtf", "mailto:a@b.org", "#Top"})
        emit pane.anchorClicked(QUrl(QString::fromLatin1(u)));
    RichTextPane::setLinkOpenerForTesting({});
    QCOMPARE(opened, (QList<QUrl>{QUrl(u"https://example.org/"_qs), QUrl(u"mailto:a@b.org"_qs)}));
    QVERIFY(pane.plainText().isEmpty());  // the pane never navigates
}

void TestRichTextPane::mouseClickOnLink()
{
    QList<QUrl> opened;
    RichTextPane::setLinkOpenerForTesting([&opened](const QUrl &u) { opened << u; });
    RichTextPane pane;
    pane.resize(400, 200);
    pane.loadRtf("{\\rtf1 Go to {\\field{\\*\\fldinst HYPERLINK \"https://www.vantu.com.au/\"}{\\fldrslt the maker's site}} now.}");
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QTextCursor c(pane.document());
    c.setPosition(int(pane.plainText().indexOf(u"maker")) + 2);
    const QPoint at = pane.cursorRect(c).center();
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, at);
    RichTextPane::setLinkOpenerForTesting({});
    QCOMPARE(opened, (QList<QUrl>{QUrl(u"https://www.vantu.com.au/"_qs)}));
    QVERIFY(pane.plainText().startsWith(u"Go to"));
}

void TestRichTextPane::nothingLoadedFromOutside()
{
    QTemporaryDir dir;
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QString png = dir.filePath(u"outside.png"_qs);
    QVERIFY(img.save(png));
    RichTextPane pane;
    pane.setSearchPaths({dir.path()});
    for (const QUrl &url : {QUrl::fromLocalFile(png), QUrl(u"outside.png"_qs)}) {
        const QVariant r = pane.document()->resource(QTextDocument::ImageResource, url);
        QVERIFY(r.value<QImage>().isNull());
        QVERIFY(r.value<QByteArray>().isEmpty());
    }
    // A loaded document naming the file shows nothing in its place.
    pane.loadRtf("{\\rtf1 {\\field{\\*\\fldinst INCLUDEPICTURE \"" + png.toUtf8() + "\"}{\\fldrslt x}}}");
    QCOMPARE(pane.plainText(), u"x"_qs);
}

void TestRichTextPane::caretMovesByKeyboard()
{
    RichTextPane pane;
    pane.loadRtf(paragraphs({"abc", "def"}));
    pane.show();
    QVERIFY(QTest::qWaitForWindowActive(&pane));
    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_Right);
    QTest::keyClick(&pane, Qt::Key_Right);
    QCOMPARE(pane.textCursor().position(), 2);
    QTest::keyClick(&pane, Qt::Key_Down);
    QCOMPARE(pane.textCursor().block().text(), u"def"_qs);
    QTest::keyClick(&pane, Qt::Key_X);
    QCOMPARE(pane.plainText(), u"abc\ndef"_qs);
}

QTEST_MAIN(TestRichTextPane)
#include "tst_documents_richtextpane.moc"
