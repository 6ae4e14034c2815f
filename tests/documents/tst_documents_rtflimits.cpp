// Reading RTF that is damaged, hostile or huge: it is read as far as it makes
// sense, within the limits, in time that grows with its size, and never crashes.

#include "rtftest.h"

#include <QFontDatabase>
#include <QRandomGenerator>
#include <QtTest>

using namespace sunwarden;
using namespace sunwarden::test;

class TestRtfLimits : public QObject
{
    Q_OBJECT
private slots:
    void damagedInput_data();
    void damagedInput();
    void deepNesting();
    void sizeCap();
    void failureEmptiesDocument();
    void randomBytesNeverCrash();
    void unknownFontFamiliesFallBack();
    void fuzzedFontTable();
    void overlongWords_data();
    void overlongWords();
    void manyResultsOfOneField();
    void longColourTable();
    void raggedTable();
    void picturePixels();
};

void TestRtfLimits::damagedInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("plain");

    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 a}}}}b{c") << true << u"a"_qs;
    QTest::newRow("missing closing braces") << QByteArray("{\\rtf1 {\\b a{\\i b") << true << u"ab"_qs;
    QTest::newRow("truncated in a word") << QByteArray("{\\rtf1 abc\\par de\\pa") << true << u"abc\nde"_qs;
    QTest::newRow("truncated after a backslash") << QByteArray("{\\rtf1 ab\\") << true << u"ab"_qs;
    QTest::newRow("truncated in hex") << QByteArray("{\\rtf1 ab\\'9") << true << u"ab"_qs;
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb}") << true << u"azzb"_qs;
    QTest::newRow("truncated in bin") << QByteArray("{\\rtf1 ab\\bin99999 xyz") << true << u"ab"_qs;
    QTest::newRow("truncated in picture") << QByteArray("{\\rtf1 ab{\\pict\\pngblip 89504e47") << true << u"ab"_qs;
    QTest::newRow("truncated in field") << QByteArray("{\\rtf1 ab{\\field{\\*\\fldinst HYPERLINK \"x") << true << u"ab"_qs;
    QTest::newRow("truncated in table") << QByteArray("{\\rtf1\\trowd\\cellx100\\intbl a\\cell b") << true << u"\na\nb\n"_qs;
    QTest::newRow("huge parameters")
        << QByteArray("{\\rtf1\\fs99999999999999999999 a\\li-99999999999999\\fi-2147483648 b{\\uc99999999999 \\u65 skipped}"
                      "\\f12345678901234 d\\cf-2147483648 e\\highlight4294967296 f\\sb2147483647 g\\picwgoal99999999999 h"
                      "\\u99999999999?i\\ansicpg4294967295 \\'e9\\cellx99999999999\\tx-99999999999 j}")
        << true << u"abAdefgh\uFFFDi\u00E9j"_qs;
    QTest::newRow("huge bin") << QByteArray("{\\rtf1 a\\bin99999999999999999999 b}") << true << u"a"_qs;
    QTest::newRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << true << u"ab"_qs;
    QTest::newRow("very long control word")
        << QByteArray("{\\rtf1 a\\" + QByteArray(100000, 'x') + " b}") << true << u"ab"_qs;
    QTest::newRow("nul bytes") << QByteArray("{\\rtf1 a\0b}", 11) << true << u"ab"_qs;
    QTest::newRow("header only") << QByteArray("{\\rtf") << true << QString();
    QTest::newRow("empty") << QByteArray() << false << QString();
    QTest::newRow("plain text") << QByteArray("Hello, world") << false << QString();
    QTest::newRow("html") << QByteArray("<html><body>{\\rtf1 x}</body></html>") << false << QString();
    QTest::newRow("almost rtf") << QByteArray("{\\rtx1 x}") << false << QString();
    QTest::newRow("no brace") << QByteArray("\\rtf1 x}") << false << QString();
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n", 8) << false << QString();
}

void TestRtfLimits::damagedInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(bool, readable);
    QFETCH(QString, plain);
    QTextDocument doc;
    QString error = u"unset"_qs;
    QCOMPARE(readRtf(rtf, &doc, &error), readable);
    if (readable) {
        QVERIFY(error.isEmpty());
        QCOMPARE(doc.toPlainText(), plain);
    } else {
        QCOMPARE(error, u"The file is not in rich text format."_qs);
        QVERIFY(doc.isEmpty());
    }
}

void TestRtfLimits::deepNesting()
{
    QTextDocument doc;
    const int deep = 100000;
    // Balanced: the groups deeper than the cap are left out as a whole.
    QByteArray rtf = "{\\rtf1 start";
    rtf += QByteArray(deep, '{') + "x" + QByteArray(deep, '}') + " end}";
    QCOMPARE(read(rtf, doc), u"start end"_qs);

    // Just within the cap, text is kept.
    rtf = "{\\rtf1 a" + QByteArray(maxRtfGroupDepth - 1, '{') + "b" + QByteArray(maxRtfGroupDepth - 1, '}') + "c}";
    QCOMPARE(read(rtf, doc), u"abc"_qs);

    // Never closed.
    rtf = "{\\rtf1 a" + QByteArray(deep, '{') + "b";
    QCOMPARE(read(rtf, doc), u"a"_qs);
    rtf = "{\\rtf1 a" + QByteArray(deep / 2, '{') + "{\\b b";
    QVERIFY(readRtf(rtf, &doc));
}

void TestRtfLimits::sizeCap()
{
    QTextDocument doc;
    QByteArray big = "{\\rtf1 ";
    big += QByteArray(maxRtfSize - big.size() - 1, 'a') + "}";
    QCOMPARE(big.size(), maxRtfSize);
    QVERIFY(readRtf(big, &doc));
    QCOMPARE(doc.characterCount(), int(maxRtfSize - 8 + 1));

    big.insert(7, 'a');
    QString error;
    QVERIFY(!readRtf(big, &doc, &error));
    QVERIFY(doc.isEmpty());
    QCOMPARE(error, u"The file is larger than the 16 MiB a document may have."_qs);
}

void TestRtfLimits::failureEmptiesDocument()
{
    QTextDocument doc;
    QCOMPARE(read("{\\rtf1 old text}", doc), u"old text"_qs);
    QVERIFY(!readRtf("not rtf", &doc));
    QVERIFY(doc.isEmpty());
}

void TestRtfLimits::randomBytesNeverCrash()
{
    // Random mutations of a real document. Every one still starts as RTF and
    // so reads, and what it reads is bounded by its input: every character
    // shown (and every paragraph, cell and picture) comes from at least one
    // byte of it, so a few bytes never grow into a large document.
    const QByteArray base = fixture("word.rtf");
    QRandomGenerator rng(20240517);
    const char alphabet[] = "{}\\'*0123456789-abuxf ";
    QTextDocument doc;
    for (int round = 0; round < 300; ++round) {
        QByteArray rtf = base;
        const int edits = 1 + int(rng.bounded(40));
        for (int e = 0; e < edits; ++e) {
            const int at = 6 + int(rng.bounded(int(rtf.size()) - 6));
            const char c = rng.bounded(4) == 0 ? char(rng.bounded(256)) : alphabet[rng.bounded(int(sizeof alphabet) - 1)];
            if (rng.bounded(2))
                rtf[at] = c;
            else
                rtf.insert(at, c);
        }
        if (rng.bounded(3) == 0)
            rtf.truncate(6 + int(rng.bounded(int(rtf.size()) - 6)));
        QString error;
        QVERIFY2(readRtf(rtf, &doc, &error), qPrintable(error));
        QVERIFY2(doc.characterCount() <= rtf.size() + 1,
                 qPrintable(QStringLiteral("round %1: %2 characters from %3 bytes")
                                .arg(round)
                                .arg(doc.characterCount())
                                .arg(rtf.size())));
    }
}

// A document naming many font families the system does not have, and one it
// has, each for one word: the first missing ones keep their names (a font
// look-alike may stand in), nearly all the rest take the pane's font.
void TestRtfLimits::unknownFontFamiliesFallBack()
{
    const QStringList installed = QFontDatabase::families();
    QVERIFY(!installed.isEmpty());
    const QString real = installed.first();
    constexpr int unknown = 1500;
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl";
    rtf += "{\\f" + QByteArray::number(unknown) + "\\fnil " + real.toUtf8() + ";}";
    for (int i = 0; i < unknown; ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fswiss No Such Family " + QByteArray::number(i) + ";}";
    rtf += "}\n";
    QString expected;
    for (int i = 0; i < unknown; ++i) {
        rtf += "{\\f" + QByteArray::number(i) + " w" + QByteArray::number(i) + " }";
        expected += u"w%1 "_qs.arg(i);
    }
    rtf += "{\\f" + QByteArray::number(unknown) + " last}\\par}";
    expected += u"last"_qs;

    QTextDocument doc;
    QCOMPARE(read(rtf, doc), expected);
    QCOMPARE(formatOf(doc, "w0 ").fontFamilies().toStringList(), QStringList{u"No Such Family 0"_qs});
    QCOMPARE(formatOf(doc, "last").fontFamilies().toStringList(), QStringList{real});
    int fallbacks = 0;
    for (const Fragment &f : fragments(doc)) {
        if (f.format.fontFamilies().toStringList().isEmpty()) {
            QCOMPARE(f.format.fontStyleHint(), QFont::SansSerif);  // \\fswiss still guides the fallback
            fallbacks += int(f.text.count(u' '));
        }
    }
    QVERIFY2(fallbacks > unknown * 9 / 10, qPrintable(QString::number(fallbacks)));
}

// Found by fuzzing: a damaged brace ends a font table of 30,000 entries early,
// and the rest of it, 290,000 characters without a space, becomes the text.
// It took seconds to show; all of the text must still be there, as the reader
// gave it before (287,325 characters, fuzzed bytes included).
void TestRtfLimits::fuzzedFontTable()
{
    QTextDocument doc;
    const QString plain = read(fixture("slow-fonts-fuzzed.rtf"), doc);
    QVERIFY2(plain.startsWith(u"Font10578;Font10579;Font10580;"), qPrintable(plain.left(40)));
    QVERIFY(plain.endsWith(u"Font29998;Font29999;text"));
    QVERIFY(plain.contains(u"Font16569;cffFont16570;"));
    QCOMPARE(plain.size(), 287325);
}

// Words far longer than any line keep every letter, in order and with their
// formatting; their paragraph is laid out unwrapped.
void TestRtfLimits::overlongWords_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<bool>("wrapped");

    QTest::newRow("one word") << "{\\rtf1 " + QByteArray(5000, 'x') + "}" << QString(5000, u'x') << false;
    QTest::newRow("across runs") << "{\\rtf1 " + QByteArray("{\\b ab}{\\i cd}").repeated(1500) + "}"
                                 << u"abcd"_qs.repeated(1500) << false;
    QTest::newRow("joined by no-break spaces") << "{\\rtf1 " + QByteArray("ab\\~").repeated(2000) + "}"
                                               << u"ab\u00A0"_qs.repeated(2000) << false;
    QTest::newRow("short words") << "{\\rtf1 " + QByteArray("word ").repeated(3000) + "}"
                                 << u"word "_qs.repeated(3000) << true;
    QTest::newRow("long word, then a paragraph of short ones")
        << "{\\rtf1 " + QByteArray(5000, 'x') + "\\par " + QByteArray("word ").repeated(3000) + "}"
        << QString(5000, u'x') + u"\u2029"_qs + u"word "_qs.repeated(3000) << true;
}

void TestRtfLimits::overlongWords()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, plain);
    QFETCH(bool, wrapped);
    QTextDocument doc;
    QVERIFY(readRtf(rtf, &doc));
    QCOMPARE(doc.toRawText(), plain);
    QCOMPARE(!doc.lastBlock().blockFormat().nonBreakableLines(), wrapped);
    if (rtf.contains("\\b ")) {
        const QStringList bold = textsWhere(doc, [](const QTextCharFormat &f) { return f.fontWeight() == QFont::Bold; });
        QCOMPARE(bold.join(QString()), u"ab"_qs.repeated(1500));
    }
}

QTEST_MAIN(TestRtfLimits)
#include "tst_documents_rtflimits.moc"

// A field whose instruction is as long as an instruction may be, then 300,000
// empty result groups (3 MB): the instruction is worked out once for the
// field. Worked out once per result group it took minutes for a file this size.
void TestRtfLimits::manyResultsOfOneField()
{
    QByteArray rtf = "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"https://example.org/a\"";
    rtf += QByteArray(" w").repeated(2000) + "}";
    rtf += QByteArray("{\\fldrslt}").repeated(300000) + "{\\fldrslt link}} after}";
    QVERIFY(rtf.size() < maxRtfSize);
    QTextDocument doc;
    QCOMPARE(read(rtf, doc), u"link after"_qs);
    QCOMPARE(links(doc), (QList<QPair<QString, QString>>{{u"link"_qs, u"https://example.org/a"_qs}}));
}

// A colour table of a hundred thousand entries keeps only its first ones, as
// the font table does: the last entry (red) is not kept, the first is.
void TestRtfLimits::longColourTable()
{
    const QByteArray red = "\\red255\\green0\\blue0;";
    QByteArray rtf = "{\\rtf1{\\colortbl" + red + QByteArray(100000, ';') + red + "}";
    rtf += "{\\cf0 first}{\\cf100001 last}}";
    QTextDocument doc;
    QCOMPARE(read(rtf, doc), u"firstlast"_qs);
    QCOMPARE(formatOf(doc, u"first"_qs).foreground().color(), QColor(Qt::red));
    QVERIFY(formatOf(doc, u"last"_qs).foreground().color() != QColor(Qt::red));
}

// One row of 256 cells over a thousand rows of one cell each: padding every
// row to the widest would make a quarter of a million cells from 10 KB. The
// document holds no more cells than a small multiple of those it names.
void TestRtfLimits::raggedTable()
{
    QByteArray rtf = "{\\rtf1\\trowd\\intbl " + QByteArray("w\\cell ").repeated(256) + "\\row ";
    rtf += QByteArray("\\trowd\\intbl n\\cell\\row ").repeated(1000) + "\\pard stop}";
    QTextDocument doc;
    const QString plain = read(rtf, doc);
    QCOMPARE(plain.count(u'w'), 256);
    QCOMPARE(plain.count(u'n'), 1000);
    QVERIFY(plain.endsWith(u"stop"));
    int cells = 0;
    for (QTextTable *t : tables(doc))
        cells += t->rows() * t->columns();
    QVERIFY2(cells <= 2 * (256 + 1000), qPrintable(QString::number(cells)));
}

// Pictures are decoded only up to a total pixel count: a compressed picture
// of a few kilobytes can claim millions of pixels. A small picture is shown, a
// larger one beside it (18 million pixels, 2 KB of PNG) is left out.
void TestRtfLimits::picturePixels()
{
    QImage large(4500, 4000, QImage::Format_Mono);
    large.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(large.save(&buffer, "PNG"));
    QVERIFY(png.size() < 100000);
    QTextDocument doc;
    read("{\\rtf1 a{\\pict\\pngblip " + hex(pngBytes(4, 4)) + "}b{\\pict\\pngblip " + hex(png) + "}c}", doc);
    QCOMPARE(doc.toPlainText(), u"a\uFFFCbc"_qs);
    QVERIFY(!doc.resource(QTextDocument::ImageResource, QUrl(u"rtfpicture1"_qs)).isNull());
    QVERIFY(doc.resource(QTextDocument::ImageResource, QUrl(u"rtfpicture2"_qs)).isNull());
}
