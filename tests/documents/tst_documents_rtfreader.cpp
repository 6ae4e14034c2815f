// Reading RTF: text, formatting, structure and fixtures from several writers.

#include "rtftest.h"

#include <QFontDatabase>
#include <QRandomGenerator>
#include <QtTest>

using namespace sunwarden;
using namespace sunwarden::test;

class TestRtfReader : public QObject
{
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void undecodableCodePageIsNoted_data();
    void undecodableCodePageIsNoted();
    void characterFormatting();
    void paragraphFormatting();
    void paragraphStateFollowsGroups();
    void hyperlinks_data();
    void hyperlinks();
    void tables();
    void pictures();
    void pandocDocument();
    void wordDocument();
    void libreOfficeDocument();
    void wordPadDocument();
    void replacesPreviousContent();
};

void TestRtfReader::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("plain");

    QTest::newRow("plain") << QByteArray("{\\rtf1 Hello world}") << u"Hello world"_qs;
    QTest::newRow("leading whitespace") << QByteArray("\r\n {\\rtf1 x}") << u"x"_qs;
    QTest::newRow("par and line") << QByteArray("{\\rtf1 a\\par b\\line c}") << u"a\nb\nc"_qs;
    QTest::newRow("tab") << QByteArray("{\\rtf1 a\\tab b}") << u"a\tb"_qs;
    QTest::newRow("page") << QByteArray("{\\rtf1 a\\page b}") << u"a\nb"_qs;
    QTest::newRow("backslash newline is par") << QByteArray("{\\rtf1 a\\\nb}") << u"a\nb"_qs;
    QTest::newRow("line breaks ignored") << QByteArray("{\\rtf1 a\r\nb\nc\rd}") << u"abcd"_qs;
    QTest::newRow("delimiting space eaten") << QByteArray("{\\rtf1 \\b  two\\b0 x}") << u" twox"_qs;
    QTest::newRow("final empty paragraph dropped") << QByteArray("{\\rtf1 a\\par}") << u"a"_qs;
    QTest::newRow("leading empty paragraph kept") << QByteArray("{\\rtf1 \\par a\\par}") << u"\na"_qs;
    QTest::newRow("two final pars") << QByteArray("{\\rtf1 a\\par\\par}") << u"a\n"_qs;
    QTest::newRow("empty document") << QByteArray("{\\rtf1}") << QString();
    QTest::newRow("control symbols")
        << QByteArray("{\\rtf1 \\{x\\}\\\\ a\\~b c\\-d e\\_f}") << u"{x}\\ a b c\u00ADd e\u2011f"_qs;
    QTest::newRow("special characters")
        << QByteArray("{\\rtf1 \\bullet\\endash\\emdash\\lquote\\rquote\\ldblquote\\rdblquote}")
        << u"\u2022\u2013\u2014\u2018\u2019\u201C\u201D"_qs;
    QTest::newRow("cp1252 by default") << QByteArray("{\\rtf1 \\'93caf\\'e9\\'94 \\'80}") << u"\u201Ccaf\u00E9\u201D \u20AC"_qs;
    QTest::newRow("cp1252 raw bytes") << QByteArray("{\\rtf1\\ansi caf\xe9 \x93q\x94}") << u"caf\u00E9 \u201Cq\u201D"_qs;
    QTest::newRow("ansicpg1251") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}") << u"Привет"_qs;
    QTest::newRow("unknown code page falls back")
        << QByteArray("{\\rtf1\\ansi\\ansicpg99999 caf\\'e9}") << u"caf\u00E9"_qs;
    QTest::newRow("font charset")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset161 Greek;}}\\f1 \\'e1\\'e2\\f0  \\'e1}")
        << u"αβ á"_qs;
    QTest::newRow("double-byte code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0x}") << u"あx"_qs;
    QTest::newRow("symbol font bullet")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f3\\fcharset2 Symbol;}}{\\f3 \\'b7}{\\f3\\u-3913?}}")
        << u"\u2022\u2022"_qs;
    QTest::newRow("wingdings bullet")
        << QByteArray("{\\rtf1{\\fonttbl{\\f10\\fnil\\fcharset2 Wingdings;}}{\\f10 \\'a7\\'fc}}") << u"\u25AA\u2713"_qs;
    QTest::newRow("unicode with fallback") << QByteArray("{\\rtf1 \\u8220?hi\\u8221?}") << u"\u201Chi\u201D"_qs;
    QTest::newRow("unicode uc2 hex fallback") << QByteArray("{\\rtf1\\uc2 \\u8212\\'97\\'97x}") << u"\u2014x"_qs;
    QTest::newRow("unicode uc0") << QByteArray("{\\rtf1\\uc0 \\u233 x}") << u"\u00E9x"_qs;
    QTest::newRow("unicode negative") << QByteArray("{\\rtf1 \\u-3?}") << u"\uFFFD"_qs;
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << u"\U0001F600"_qs;
    QTest::newRow("uc is group scoped") << QByteArray("{\\rtf1{\\uc2 \\u233 ab}\\u233 ab}") << u"\u00E9\u00E9b"_qs;
    QTest::newRow("fallback ends at group") << QByteArray("{\\rtf1\\uc3 \\u233{x}y}") << u"\u00E9xy"_qs;
    QTest::newRow("unknown words ignored") << QByteArray("{\\rtf1 \\foo123 a\\bar-5 b\\zz c}") << u"abc"_qs;
    QTest::newRow("ignorable destination") << QByteArray("{\\rtf1 a{\\*\\unknown hidden {nested}}b}") << u"ab"_qs;
    QTest::newRow("known destinations skipped")
        << QByteArray("{\\rtf1{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}{\\header H}{\\footer F}"
                      "{\\headerl L}{\\footerf G}a{\\footnote N\\par}b{\\*\\generator Gen}{\\*\\pgdsctbl{\\pgdsc0 Default;}}"
                      "{\\*\\themedata 504b}{\\*\\datastore 0105}{\\*\\latentstyles{\\lsdlockedexcept Normal;}}"
                      "{\\listtable{\\list{\\listname L;}}}{\\listoverridetable{\\listoverride\\ls1}}"
                      "{\\*\\rsidtbl\\rsid1}{\\*\\xmlnstbl{\\xmlns1 x}}{\\mmathPr\\mmathFont34}"
                      "{\\*\\colorschememapping 3c3f}c}")
        << u"abc"_qs;
    QTest::newRow("colour and font tables not shown")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\froman Times;}}{\\colortbl;\\red1\\green2\\blue3;}x}") << u"x"_qs;
    QTest::newRow("other field shows its result")
        << QByteArray("{\\rtf1 Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}.}") << u"Page 7."_qs;
    QTest::newRow("field without result") << QByteArray("{\\rtf1 a{\\field{\\*\\fldinst DATE}}b}") << u"ab"_qs;
    QTest::newRow("fldinst outside a field") << QByteArray("{\\rtf1 a{\\*\\fldinst SECRET}b}") << u"ab"_qs;
    QTest::newRow("bin skips raw bytes") << QByteArray("{\\rtf1 a\\bin3 x}yb}") << u"ab"_qs;
    QTest::newRow("bin inside skipped group") << QByteArray("{\\rtf1 a{\\*\\foo \\bin2 }}}b}") << u"ab"_qs;
    QTest::newRow("object skipped")
        << QByteArray("{\\rtf1 a{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result{R}}}b}") << u"ab"_qs;
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v hidden}b\\v c\\v0 d}") << u"abd"_qs;
    QTest::newRow("upr shows unicode half")
        << QByteArray("{\\rtf1 {\\upr{ansi text}{\\*\\ud{unicode text}}}}") << u"unicode text"_qs;
    QTest::newRow("old style pn skipped")
        << QByteArray("{\\rtf1{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb X}}item\\par}") << u"\u00B7\titem"_qs;
    QTest::newRow("nonshppict skipped")
        << QByteArray("{\\rtf1 a{\\nonshppict{\\pict\\wmetafile8 0100}}b}") << u"ab"_qs;
    QTest::newRow("other pictures skipped")
        << QByteArray("{\\rtf1 a{\\pict\\wmetafile8\\picw10 010009}{\\pict\\emfblip 0100}b}") << u"ab"_qs;
}

void TestRtfReader::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, plain);
    QTextDocument doc;
    QCOMPARE(read(rtf, doc), plain);
}

// Text in a code page without a decoder is read as Western text, and the
// read says so; text it can decode reads without a note.
void TestRtfReader::undecodableCodePageIsNoted_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("noted");  // the code page the note names; empty: no note
    QTest::newRow("Western") << QByteArray("{\\rtf1\\ansi caf\\'e9}") << QString();
    QTest::newRow("Cyrillic") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0}") << QString();
    QTest::newRow("symbol font") << QByteArray("{\\rtf1{\\fonttbl{\\f3\\fcharset2 Symbol;}}{\\f3 \\'b7}}") << QString();
    QTest::newRow("unknown document code page") << QByteArray("{\\rtf1\\ansi\\ansicpg99999 caf\\'e9}")
                                                << QStringLiteral("99999");
    QTest::newRow("unknown code page, only Ascii text")
        << QByteArray("{\\rtf1\\ansi\\ansicpg99999 cafe}") << QStringLiteral("99999");
}

void TestRtfReader::undecodableCodePageIsNoted()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, noted);
    QTextDocument doc;
    QString error, note = QStringLiteral("left from before");
    QVERIFY(readRtf(rtf, &doc, &error, &note));
    if (noted.isEmpty()) {
        QVERIFY2(note.isEmpty(), qPrintable(note));
    } else {
        QVERIFY2(note.contains(QStringLiteral("code page ") + noted), qPrintable(note));
        QVERIFY(note.contains(QStringLiteral("Western")));
    }
}

void TestRtfReader::characterFormatting()
{
    QTextDocument doc;
    read("{\\rtf1{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fmodern Courier New;}}"
         "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\deff0\\fs24 "
         "norm {\\b bold}{\\i ital}{\\ul under\\ulnone notunder}{\\uldb dbl}{\\strike struck}"
         "{\\fs40 big}{\\f1 mono}{\\cf1 red}{\\highlight2 lit}{\\cb1 shade}"
         "{\\super sup}{\\sub sub\\nosupersub flat}{\\b\\i\\ul\\cf1\\plain plain}{\\b1 onword\\b0 offword}{\\caps caps}}",
         doc);
    struct Case {
        const char *needle;
        std::function<bool(const QTextCharFormat &)> check;
    };
    const QList<Case> cases = {
        {"norm", [](const QTextCharFormat &f) {
             return f.fontWeight() == QFont::Normal && !f.fontItalic() && !f.fontUnderline()
                 && f.fontPointSize() == 12 && f.fontFamilies().toStringList() == QStringList{"Times New Roman"}
                 && !f.hasProperty(QTextFormat::ForegroundBrush);
         }},
        {"bold", [](const QTextCharFormat &f) { return f.fontWeight() == QFont::Bold; }},
        {"ital", [](const QTextCharFormat &f) { return f.fontItalic() && f.fontWeight() != QFont::Bold; }},
        {"under", [](const QTextCharFormat &f) { return f.fontUnderline(); }},
        {"notunder", [](const QTextCharFormat &f) { return !f.fontUnderline(); }},
        {"dbl", [](const QTextCharFormat &f) { return f.fontUnderline(); }},
        {"struck", [](const QTextCharFormat &f) { return f.fontStrikeOut(); }},
        {"big", [](const QTextCharFormat &f) { return f.fontPointSize() == 20; }},
        {"mono", [](const QTextCharFormat &f) {
             return f.fontFamilies().toStringList() == QStringList{"Courier New"} && f.fontStyleHint() == QFont::TypeWriter;
         }},
        {"red", [](const QTextCharFormat &f) { return f.foreground().color() == QColor(255, 0, 0); }},
        {"lit", [](const QTextCharFormat &f) { return f.background().color() == QColor(0, 0, 255); }},
        {"shade", [](const QTextCharFormat &f) { return f.background().color() == QColor(255, 0, 0); }},
        {"sup", [](const QTextCharFormat &f) { return f.verticalAlignment() == QTextCharFormat::AlignSuperScript; }},
        {"sub", [](const QTextCharFormat &f) { return f.verticalAlignment() == QTextCharFormat::AlignSubScript; }},
        {"flat", [](const QTextCharFormat &f) { return f.verticalAlignment() == QTextCharFormat::AlignNormal; }},
        {"plain", [](const QTextCharFormat &f) {
             return f.fontWeight() == QFont::Normal && !f.fontItalic() && !f.fontUnderline()
                 && !f.hasProperty(QTextFormat::ForegroundBrush) && f.fontPointSize() == 12;
         }},
        {"onword", [](const QTextCharFormat &f) { return f.fontWeight() == QFont::Bold; }},
        {"offword", [](const QTextCharFormat &f) { return f.fontWeight() == QFont::Normal; }},
        {"caps", [](const QTextCharFormat &f) { return f.fontCapitalization() == QFont::AllUppercase; }},
    };
    for (const Case &c : cases)
        QVERIFY2(c.check(formatOf(doc, QString::fromLatin1(c.needle))), c.needle);
    QCOMPARE(textsWhere(doc, [](const QTextCharFormat &f) { return f.fontWeight() == QFont::Bold; }),
             (QStringList{"bold", "onword"}));
}

void TestRtfReader::paragraphFormatting()
{
    QTextDocument doc;
    read("{\\rtf1\\pard\\li720\\ri360\\fi-360\\sb150\\sa300\\qc centre\\par"
         "\\pard\\qr right\\par\\pard\\qj justified\\par\\pard left\\par"
         "\\pard\\tx1440\\tqr\\tx2880 tabs\\par\\pard\\sl360\\slmult1 spaced\\par"
         "\\pard\\li1080\\fi-360\\tx1080 -\\tab item\\par\\pard\\li720\\fi-360 -\\tab implicit\\par}",
         doc);
    const QTextBlockFormat centre = blockOf(doc, "centre").blockFormat();
    QCOMPARE(centre.leftMargin(), 48.0);
    QCOMPARE(centre.rightMargin(), 24.0);
    QCOMPARE(centre.textIndent(), -24.0);
    QCOMPARE(centre.topMargin(), 10.0);
    QCOMPARE(centre.bottomMargin(), 20.0);
    QCOMPARE(centre.alignment(), Qt::AlignHCenter);
    QCOMPARE(blockOf(doc, "right").blockFormat().alignment(), Qt::AlignRight);
    QCOMPARE(blockOf(doc, "justified").blockFormat().alignment(), Qt::AlignJustify);
    const QTextBlockFormat left = blockOf(doc, "left").blockFormat();
    QCOMPARE(left.alignment(), Qt::AlignLeft);
    QCOMPARE(left.leftMargin(), 0.0);
    QCOMPARE(left.textIndent(), 0.0);
    const QList<QTextOption::Tab> tabs = blockOf(doc, "tabs").blockFormat().tabPositions();
    QCOMPARE(tabs.size(), 2);
    QCOMPARE(tabs[0].position, 96.0);
    QCOMPARE(tabs[1].type, QTextOption::RightTab);
    // Qt measures tabs from the start of the first line, RTF from the margin.
    const QList<QTextOption::Tab> listTabs = blockOf(doc, "item").blockFormat().tabPositions();
    QCOMPARE(listTabs.size(), 1);
    QCOMPARE(listTabs[0].position, 24.0);
    QCOMPARE(blockOf(doc, "implicit").blockFormat().tabPositions().value(0).position, 24.0);
    QVERIFY(blockOf(doc, "left").blockFormat().tabPositions().isEmpty());
    const QTextBlockFormat spaced = blockOf(doc, "spaced").blockFormat();
    QCOMPARE(spaced.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    QCOMPARE(spaced.lineHeight(), 150.0);
}

void TestRtfReader::paragraphStateFollowsGroups()
{
    QTextDocument doc;
    read("{\\rtf1{\\pard\\li1500 inner\\par}outer\\par{\\b bold \\par}after\\par}", doc);
    QCOMPARE(blockOf(doc, "inner").blockFormat().leftMargin(), 100.0);
    QCOMPARE(blockOf(doc, "outer").blockFormat().leftMargin(), 0.0);
    QCOMPARE(formatOf(doc, "after").fontWeight(), QFont::Normal);
    QCOMPARE(doc.toPlainText(), u"inner\nouter\nbold \nafter"_qs);
}

void TestRtfReader::hyperlinks_data()
{
    QTest::addColumn<QByteArray>("fieldInstruction");
    QTest::addColumn<QString>("href");

    QTest::newRow("quoted") << QByteArray("HYPERLINK \"https://example.org/a?b=1\"") << u"https://example.org/a?b=1"_qs;
    QTest::newRow("unquoted") << QByteArray("HYPERLINK http://example.org/") << u"http://example.org/"_qs;
    QTest::newRow("lower case") << QByteArray(" hyperlink \"mailto:a@b.org\" ") << u"mailto:a@b.org"_qs;
    QTest::newRow("tooltip switch") << QByteArray("HYPERLINK \"http://x.org/\" \\\\o \"tip\"") << u"http://x.org/"_qs;
    QTest::newRow("tooltip first") << QByteArray("HYPERLINK \\\\o \"tip\" \"http://x.org/\"") << u"http://x.org/"_qs;
    QTest::newRow("bookmark") << QByteArray("HYPERLINK \\\\l \"Top\"") << u"#Top"_qs;
    QTest::newRow("address and bookmark") << QByteArray("HYPERLINK \"http://x.org/\" \\\\l \"s2\"") << u"http://x.org/#s2"_qs;
    QTest::newRow("split over groups") << QByteArray("{HYPERLINK }{\"http://x.org/p\"}") << u"http://x.org/p"_qs;
}

void TestRtfReader::hyperlinks()
{
    QFETCH(QByteArray, fieldInstruction);
    QFETCH(QString, href);
    QTextDocument doc;
    const QByteArray rtf = "{\\rtf1 see {\\field{\\*\\fldinst " + fieldInstruction
        + "}{\\fldrslt {\\ul link }{\\plain text}}} and {\\field{\\*\\fldinst PAGE}{\\fldrslt 4}}.}";
    QCOMPARE(read(rtf, doc), u"see link text and 4."_qs);
    const auto found = links(doc);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].first, u"link text"_qs);
    QCOMPARE(found[0].second, href);
    QVERIFY(formatOf(doc, "link").fontUnderline());
    QVERIFY(!formatOf(doc, "see").isAnchor());
    QVERIFY(!formatOf(doc, " and").isAnchor());
}

void TestRtfReader::tables()
{
    QTextDocument doc;
    read("{\\rtf1 before\\par\\trowd\\trgaph108\\cellx1500\\cellx4500\\pard\\intbl a\\cell\\pard\\intbl b1\\par b2\\cell\\row"
         "\\trowd\\cellx1500\\cellx4500\\intbl\\b c\\b0\\cell d\\cell\\row\\pard after\\par}",
         doc);
    const auto found = test::tables(doc);
    QCOMPARE(found.size(), 1);
    QTextTable *t = found[0];
    QCOMPARE(t->rows(), 2);
    QCOMPARE(t->columns(), 2);
    QCOMPARE(cellText(t, 0, 0), u"a"_qs);
    QCOMPARE(cellText(t, 0, 1), u"b1\nb2"_qs);
    QCOMPARE(cellText(t, 1, 0), u"c"_qs);
    QCOMPARE(cellText(t, 1, 1), u"d"_qs);
    QCOMPARE(formatOf(doc, "c").fontWeight(), QFont::Bold);
    const auto widths = t->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 2);
    QCOMPARE(widths[0].rawValue(), 100.0);
    QCOMPARE(widths[1].rawValue(), 200.0);
    QCOMPARE(bodyBlocks(doc), (QStringList{"before", "after"}));

    // A table first and last in the document, in pandoc's grouping.
    read("{\\rtf1{\\trowd\\cellx2000\\cellx4000\\intbl{{\\pard\\intbl x\\par}\\cell}{{\\pard\\intbl y\\par}\\cell}\\intbl\\row}}", doc);
    // A QTextDocument always has a block before a table.
    QCOMPARE(test::tables(doc).size(), 1);
    QCOMPARE(doc.begin().text(), QString());
    QVERIFY(QTextCursor(doc.begin().next()).currentTable());
    QCOMPARE(cellText(test::tables(doc)[0], 0, 1), u"y"_qs);

    // Rows of different widths, and a row never ended.
    read("{\\rtf1\\trowd\\cellx1000\\intbl one\\cell\\row\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl 1\\cell 2\\cell 3\\cell\\row"
         "\\intbl x\\cell y}",
         doc);
    QTextTable *u = test::tables(doc).value(0);
    QVERIFY(u);
    QCOMPARE(u->rows(), 3);
    QCOMPARE(u->columns(), 3);
    QCOMPARE(cellText(u, 0, 0), u"one"_qs);
    QCOMPARE(cellText(u, 1, 2), u"3"_qs);
    QCOMPARE(cellText(u, 2, 1), u"y"_qs);
}

void TestRtfReader::pictures()
{
    QTextDocument doc;
    const QByteArray png = pngBytes(40, 20);
    // Scaled to its goal size, given in twips.
    read("{\\rtf1 a{\\pict\\pngblip\\picw40\\pich20\\picwgoal1200\\pichgoal900 " + hex(png) + "}b}", doc);
    QCOMPARE(doc.toPlainText(), u"a\uFFFCb"_qs);
    QTextImageFormat img = formatOf(doc, QString(QChar::ObjectReplacementCharacter)).toImageFormat();
    QVERIFY(img.isValid());
    QCOMPARE(img.width(), 80.0);
    QCOMPARE(img.height(), 60.0);
    const QImage stored = doc.resource(QTextDocument::ImageResource, QUrl(img.name())).value<QImage>();
    QCOMPARE(stored.size(), QSize(40, 20));

    // Natural size, one goal only (kept in proportion), percentage scaling.
    read("{\\rtf1 {\\pict\\pngblip " + hex(png) + "}{\\pict\\pngblip\\picwgoal1200 " + hex(png)
             + "}{\\pict\\pngblip\\picscalex50\\picscaley200 " + hex(png) + "}}",
         doc);
    QList<QSizeF> sizes;
    for (const Fragment &f : fragments(doc)) {
        if (f.format.isImageFormat()) {
            for (int i = 0; i < f.text.size(); ++i)
                sizes << QSizeF(f.format.toImageFormat().width(), f.format.toImageFormat().height());
        }
    }
    QCOMPARE(sizes, (QList<QSizeF>{{40, 20}, {80, 40}, {20, 40}}));

    // JPEG, binary data, and pictures that are not shown.
    read("{\\rtf1 {\\pict\\jpegblip\\picwgoal300\\pichgoal300\n" + hex(jpegBytes(8, 8)) + "}"
         "{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png + "}"
         "{\\pict\\wmetafile8 0100090000}{\\pict\\emfblip 01000000}{\\pict\\pngblip 00ff00ff}"
         "{\\*\\shppict{\\pict\\pngblip " + hex(png) + "}}{\\nonshppict{\\pict\\pngblip " + hex(png) + "}}}",
         doc);
    int images = 0;
    for (const Fragment &f : fragments(doc))
        images += f.format.isImageFormat() ? int(f.text.size()) : 0;
    QCOMPARE(images, 3);
    QCOMPARE(formatOf(doc, QString(QChar::ObjectReplacementCharacter)).toImageFormat().width(), 20.0);
}

void TestRtfReader::pandocDocument()
{
    QTextDocument doc;
    const QString plain = read(fixture("pandoc.rtf"), doc);
    QVERIFY2(plain.startsWith(u"Playing in the Heat\nCoaches should watch"), qPrintable(plain));
    QVERIFY(plain.contains(u"\u201Cevery\u201D session \u2014 caf\u00E9 rules."));
    QCOMPARE(formatOf(doc, "Playing").fontPointSize(), 18.0);
    QCOMPARE(textsWhere(doc, [](const QTextCharFormat &f) { return f.fontWeight() == QFont::Bold; }),
             (QStringList{"Playing in the Heat", "heat illness"}));
    QCOMPARE(links(doc), (QList<QPair<QString, QString>>{{"guidelines", "https://example.org/heat?lang=en"}}));
    const QTextBlock bullet = blockOf(doc, "Drink water");
    QCOMPARE(bullet.text(), u"\u2022\tDrink water"_qs);
    QCOMPARE(bullet.blockFormat().leftMargin(), 24.0);
    QCOMPARE(bullet.blockFormat().textIndent(), -24.0);
    QCOMPARE(blockOf(doc, "Check the").text(), u"1.\tCheck the WBGT"_qs);
    QTextTable *t = test::tables(doc).value(0);
    QVERIFY(t);
    QCOMPARE(t->rows(), 3);
    QCOMPARE(t->columns(), 2);
    QCOMPARE(cellText(t, 0, 1), u"Action"_qs);
    QCOMPARE(cellText(t, 2, 0), u"High"_qs);
    QCOMPARE(blockOf(doc, "Stay safe.").blockFormat().leftMargin(), 48.0);
}

void TestRtfReader::wordDocument()
{
    QTextDocument doc;
    const QString plain = read(fixture("word.rtf"), doc);
    for (const char *absent : {"Header text", "Footer text", "Footnote text", "Heat guidance", "Normal", "Hyperlink",
                               "Times New Roman", "Calibri", "504b", "0100090000", "3c3f", "Bureau\"", "PAGE", "schemas"})
        QVERIFY2(!plain.contains(QLatin1String(absent)), absent);
    QVERIFY2(plain.startsWith(u"Heat Policy\nThe coach decides\u2026 \u201Cquoted\u201D and \u201Csmart\u201D text2."),
             qPrintable(plain));
    const QTextBlock title = blockOf(doc, "Heat Policy");
    QCOMPARE(title.blockFormat().alignment(), Qt::AlignHCenter);
    QCOMPARE(formatOf(doc, "Heat Policy").fontWeight(), QFont::Bold);
    QCOMPARE(formatOf(doc, "Heat Policy").fontPointSize(), 16.0);
    QCOMPARE(formatOf(doc, "Heat Policy").foreground().color(), QColor(0, 0, 128));
    const QTextBlockFormat body = blockOf(doc, "The coach").blockFormat();
    QCOMPARE(body.leftMargin(), 567 / 15.0);
    QCOMPARE(body.rightMargin(), 284 / 15.0);
    QCOMPARE(body.alignment(), Qt::AlignJustify);
    QCOMPARE(formatOf(doc, "2.").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(blockOf(doc, "First point").text(), u"\u2022\tFirst point"_qs);
    QCOMPARE(blockOf(doc, "Second point").text(), u"\u2022\tSecond point"_qs);
    QCOMPARE(blockOf(doc, "Second point").blockFormat().textIndent(), -24.0);
    QCOMPARE(blockOf(doc, "Visit").text(), u"Visit the Bureau or page 3."_qs);
    QCOMPARE(links(doc), (QList<QPair<QString, QString>>{{"the Bureau", "http://www.bom.gov.au/"}}));
    QTextTable *t = test::tables(doc).value(0);
    QVERIFY(t);
    QCOMPARE(t->rows(), 2);
    QCOMPARE(t->columns(), 2);
    QCOMPARE(cellText(t, 0, 0), u"WBGT"_qs);
    QCOMPARE(cellText(t, 0, 1), u"Advice"_qs);
    QCOMPARE(cellText(t, 1, 0), u"Under 26"_qs);
    QCOMPARE(cellText(t, 1, 1), u"Play on\nwith care"_qs);
    QCOMPARE(formatOf(doc, "Advice").fontWeight(), QFont::Bold);
    QCOMPARE(bodyBlocks(doc).mid(5), (QStringList{u"Picture: \uFFFC end."_qs}));
    const QTextImageFormat img = formatOf(doc, QString(QChar::ObjectReplacementCharacter)).toImageFormat();
    QCOMPARE(img.width(), 40.0);
    QCOMPARE(img.height(), 30.0);
    QCOMPARE(doc.resource(QTextDocument::ImageResource, QUrl(img.name())).value<QImage>().size(), QSize(4, 3));
}

void TestRtfReader::libreOfficeDocument()
{
    QTextDocument doc;
    const QString plain = read(fixture("libreoffice.rtf"), doc);
    QVERIFY2(plain.startsWith(u"Football guidance\nConditions are hot and humid: \u201Ctake care\u201D \u2013 drink water every hour 20 minutes.\n"),
             qPrintable(plain));
    for (const char *absent : {"LibreOffice", "Internet Link", "Heading", "Football\n", "Sport", "OpenSymbol"})
        QVERIFY2(!plain.contains(QLatin1String(absent)), absent);
    QCOMPARE(formatOf(doc, "Football").fontWeight(), QFont::Bold);
    QCOMPARE(formatOf(doc, "Football").fontPointSize(), 14.0);
    QCOMPARE(formatOf(doc, "Football").fontFamilies().toStringList(), QStringList{"Arial"});
    QCOMPARE(formatOf(doc, "Conditions").fontFamilies().toStringList(), QStringList{"Liberation Serif"});
    QCOMPARE(textsWhere(doc, [](const QTextCharFormat &f) { return f.fontWeight() == QFont::Bold; }),
             (QStringList{"Football guidance", "hot"}));
    QVERIFY(formatOf(doc, "humid").fontItalic());
    QVERIFY(formatOf(doc, "water").fontUnderline());
    QVERIFY(formatOf(doc, "hour").fontStrikeOut());
    QCOMPARE(formatOf(doc, "20 minutes").background().color(), QColor(255, 255, 0));
    QCOMPARE(blockOf(doc, "Conditions").blockFormat().leftMargin(), 567 / 15.0);
    QCOMPARE(blockOf(doc, "Conditions").blockFormat().bottomMargin(), 140 / 15.0);
    const QTextBlock item = blockOf(doc, "Add breaks");
    QCOMPARE(item.text(), u"\u2022\tAdd breaks"_qs);
    QCOMPARE(item.blockFormat().leftMargin(), 48.0);
    QCOMPARE(item.blockFormat().textIndent(), -24.0);
    QCOMPARE(links(doc), (QList<QPair<QString, QString>>{{"SMA hot weather", "https://www.sma.org.au/resources/hot-weather/"},
                                                         {"mail us", "mailto:info@example.org"},
                                                         {"top", "#Top"}}));
    QCOMPARE(blockOf(doc, "Details").blockFormat().alignment(), Qt::AlignRight);
    QCOMPARE(formatOf(doc, "Details").foreground().color(), QColor(128, 0, 0));
    QCOMPARE(formatOf(doc, "Details").fontPointSize(), 10.0);
    QCOMPARE(blockOf(doc, "Temperature").text(), u"Temperature 30\u00B0C, H2O, m2\u00A0and soft\u00ADhyphen"_qs);
    QCOMPARE(formatOf(doc, "2O").verticalAlignment(), QTextCharFormat::AlignSubScript);
    QCOMPARE(formatOf(doc, "2 and").verticalAlignment(), QTextCharFormat::AlignSuperScript);
}

void TestRtfReader::wordPadDocument()
{
    QTextDocument doc;
    const QString plain = read(fixture("wordpad.rtf"), doc);
    QCOMPARE(plain,
             u"Caf\u00E9 \u201Crules\u201D for hot days\n\u2022\tWear a hat\n\u2022\tSunscreen\n1.\tRest\n2.\tDrink\n"
             u"Warning: stop at 32\u00B0C"_qs);
    QCOMPARE(blockOf(doc, "Sunscreen").blockFormat().leftMargin(), 48.0);
    QCOMPARE(blockOf(doc, "Caf").blockFormat().bottomMargin(), 200 / 15.0);
    QCOMPARE(formatOf(doc, "Caf").fontPointSize(), 11.0);
    QCOMPARE(formatOf(doc, "Warning").fontWeight(), QFont::Bold);
    QCOMPARE(formatOf(doc, "Warning").foreground().color(), QColor(255, 0, 0));
    QCOMPARE(formatOf(doc, "stop").fontWeight(), QFont::Normal);
    QVERIFY(!formatOf(doc, "stop").hasProperty(QTextFormat::ForegroundBrush));
}

void TestRtfReader::replacesPreviousContent()
{
    QTextDocument doc;
    read("{\\rtf1 {\\pict\\pngblip " + hex(pngBytes(2, 2)) + "}\\trowd\\cellx100\\intbl x\\cell\\row}", doc);
    QCOMPARE(test::tables(doc).size(), 1);
    QCOMPARE(read("{\\rtf1 fresh}", doc), u"fresh"_qs);
    QCOMPARE(doc.blockCount(), 1);
    QVERIFY(test::tables(doc).isEmpty());
    QVERIFY(doc.resource(QTextDocument::ImageResource, QUrl(u"rtfpicture1"_qs)).isNull());
}

QTEST_MAIN(TestRtfReader)
#include "tst_documents_rtfreader.moc"
