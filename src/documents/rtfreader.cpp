#include "documents/rtfreader.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sunwarden {

namespace {

constexpr double twipsPerPixel = 15.0;
constexpr int maxTwips = 31680;          // 22 inches: more than any page
constexpr int maxPictureSide = 10000;    // pixels
constexpr int maxTabStops = 32;

int clampTo(int v, int lo, int hi)
{
    return std::clamp(v, lo, hi);
}

// ---------------------------------------------------------------------------
// Code pages

// Windows-1252 bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

char16_t cp1252(unsigned char b)
{
    return (b >= 0x80 && b < 0xA0) ? cp1252High[b - 0x80] : char16_t(b);
}

enum class SymbolSet : quint8 { None, Symbol, Wingdings };

// The Symbol font's Greek letters, by ASCII letter.
constexpr char16_t symbolUpper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
constexpr char16_t symbolLower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";

char16_t fromSymbolFont(SymbolSet set, unsigned code)
{
    if (set == SymbolSet::Wingdings) {
        switch (code) {
        case 0x6C: return 0x25CF;  // black circle
        case 0x6E: return 0x25A0;  // black square
        case 0x71: return 0x2751;  // shadowed square
        case 0x75: return 0x25C6;  // black diamond
        case 0x76: return 0x2756;  // diamond minus x
        case 0x77: return 0x2B25;
        case 0xA7: return 0x25AA;  // small black square
        case 0xA8: return 0x25FB;
        case 0xD8: return 0x27A2;  // arrowhead
        case 0xE0: return 0x27A2;
        case 0xFB: return 0x2717;  // ballot x
        case 0xFC: return 0x2713;  // check mark
        case 0xFE: return 0x2611;
        default: return 0x2022;    // Wingdings is used for list bullets
        }
    }
    if (code >= 'A' && code <= 'Z')
        return symbolUpper[code - 'A'];
    if (code >= 'a' && code <= 'z')
        return symbolLower[code - 'a'];
    switch (code) {
    case 0xA2: return 0x2032;
    case 0xA3: return 0x2264;
    case 0xA5: return 0x221E;
    case 0xA7: return 0x2663;
    case 0xA8: return 0x2666;
    case 0xA9: return 0x2665;
    case 0xAA: return 0x2660;
    case 0xAC: return 0x2190;
    case 0xAD: return 0x2191;
    case 0xAE: return 0x2192;
    case 0xAF: return 0x2193;
    case 0xB0: return 0x00B0;
    case 0xB1: return 0x00B1;
    case 0xB2: return 0x2033;
    case 0xB3: return 0x2265;
    case 0xB4: return 0x00D7;
    case 0xB7: return 0x2022;
    case 0xB8: return 0x00F7;
    case 0xB9: return 0x2260;
    case 0xBB: return 0x2248;
    case 0xD2: case 0xE2: return 0x00AE;
    case 0xD3: case 0xE3: return 0x00A9;
    case 0xD4: case 0xE4: return 0x2122;
    case 0xD6: return 0x221A;
    case 0xD7: return 0x22C5;
    case 0xE0: return 0x25CA;
    case 0xE5: return 0x2211;
    default: return code < 0x80 ? char16_t(code) : cp1252(static_cast<unsigned char>(code));
    }
}

int codepageForCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;  // the document's code page
    }
}

QByteArray codepageName(int cp)
{
    switch (cp) {
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10000: return "macintosh";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 65001: return "UTF-8";
    case 28591: return "ISO-8859-1";
    default: return "windows-" + QByteArray::number(cp);
    }
}

// ---------------------------------------------------------------------------
// Keywords

enum class Kw : quint8 {
    // destinations
    Fonttbl, Colortbl, SkipDest, Field, Fldinst, Fldrslt, Pict, Transparent, Nonshppict, Upr, Ud,
    // characters and breaks
    Par, Line, Tab, Page, Sect, Cell, Row, Nestcell, Char, Ignore, U, Uc, Bin,
    // character formatting
    Plain, B, I, Ul, Ulnone, Strike, Fs, F, Cf, Cb, Highlight, Super, Sub, Nosupersub, V, Caps, Scaps,
    // paragraph formatting
    Pard, Li, Ri, Fi, Sb, Sa, Ql, Qc, Qr, Qj, Tx, Tqr, Tqc, Tqdec, Sl, Slmult, Pagebb, Intbl,
    Trowd, Cellx,
    // document and font table
    Ansi, Ansicpg, Mac, Pc, Pca, Deff, Fcharset, Froman, Fswiss, Fmodern, Fscript, Fdecor,
    // colour table
    Red, Green, Blue,
    // pictures
    Pngblip, Jpegblip, Otherblip, Picwgoal, Pichgoal, Picscalex, Picscaley,
};

struct KwInfo {
    Kw kind;
    char16_t ch = 0;  // the character of Kw::Char
};

const std::unordered_map<std::string_view, KwInfo> &keywords()
{
    static const std::unordered_map<std::string_view, KwInfo> table = [] {
        std::unordered_map<std::string_view, KwInfo> t;
        const auto add = [&t](std::string_view w, Kw k, char16_t ch = 0) { t.emplace(w, KwInfo{k, ch}); };
        add("fonttbl", Kw::Fonttbl);
        add("colortbl", Kw::Colortbl);
        for (std::string_view w : {
                 "info", "stylesheet", "header", "footer", "headerl", "headerr", "headerf",
                 "footerl", "footerr", "footerf", "footnote", "object", "themedata",
                 "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "listtable",
                 "listoverridetable", "rsidtbl", "generator", "mmathPr", "pgdsctbl", "pn",
                 "filetbl", "revtbl", "template", "author", "operator", "title", "subject",
                 "keywords", "comment", "doccomm", "company", "creatim", "revtim", "printim",
                 "buptim", "userprops", "docvar", "annotation", "atnid", "atnauthor", "atrfstart",
                 "atrfend", "bkmkstart", "bkmkend", "xe", "tc", "txe", "rxe", "ftnsep", "ftnsepc",
                 "ftncn", "aftnsep", "aftnsepc", "aftncn", "pnseclvl", "listpicture",
                 "protusertbl", "wgrffmtfilter", "defchp", "defpap", "pgptbl", "xmlopen",
                 "xmlclose", "htmltag", "mhtmltag", "do", "fldtype", "panose", "falt",
                 "blipuid", "picprop", "shpinst", "nesttableprops", "formfield", "datafield",
                 "private", "pgdsc", "passwordhash", "docstring"})
            add(w, Kw::SkipDest);
        add("field", Kw::Field);
        add("fldinst", Kw::Fldinst);
        add("fldrslt", Kw::Fldrslt);
        add("pict", Kw::Pict);
        for (std::string_view w : {"shppict", "pntext", "listtext", "shp", "shprslt", "rtf"})
            add(w, Kw::Transparent);
        add("nonshppict", Kw::Nonshppict);
        add("upr", Kw::Upr);
        add("ud", Kw::Ud);

        add("par", Kw::Par);
        add("line", Kw::Line);
        add("tab", Kw::Tab);
        add("page", Kw::Page);
        add("sect", Kw::Sect);
        add("cell", Kw::Cell);
        add("row", Kw::Row);
        add("nestcell", Kw::Nestcell);
        add("bullet", Kw::Char, 0x2022);
        add("endash", Kw::Char, 0x2013);
        add("emdash", Kw::Char, 0x2014);
        add("lquote", Kw::Char, 0x2018);
        add("rquote", Kw::Char, 0x2019);
        add("ldblquote", Kw::Char, 0x201C);
        add("rdblquote", Kw::Char, 0x201D);
        add("emspace", Kw::Char, 0x2003);
        add("enspace", Kw::Char, 0x2002);
        add("qmspace", Kw::Char, 0x2005);
        add("zwj", Kw::Char, 0x200D);
        add("zwnj", Kw::Char, 0x200C);
        add("u", Kw::U);
        add("uc", Kw::Uc);
        add("bin", Kw::Bin);

        add("plain", Kw::Plain);
        add("b", Kw::B);
        add("i", Kw::I);
        for (std::string_view w : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulth",
                                   "ulw", "ulwave", "ulhwave", "ululdbwave", "ulthd", "ulthdash",
                                   "ulldash", "ulthldash", "ulthdashd", "ulthdashdd"})
            add(w, Kw::Ul);
        add("ulnone", Kw::Ulnone);
        add("strike", Kw::Strike);
        add("striked", Kw::Strike);
        add("fs", Kw::Fs);
        add("f", Kw::F);
        add("cf", Kw::Cf);
        add("cb", Kw::Cb);
        add("chcbpat", Kw::Cb);
        add("highlight", Kw::Highlight);
        add("super", Kw::Super);
        add("sub", Kw::Sub);
        add("nosupersub", Kw::Nosupersub);
        add("v", Kw::V);
        add("caps", Kw::Caps);
        add("scaps", Kw::Scaps);

        add("pard", Kw::Pard);
        add("li", Kw::Li);
        add("lin", Kw::Li);
        add("ri", Kw::Ri);
        add("rin", Kw::Ri);
        add("fi", Kw::Fi);
        add("sb", Kw::Sb);
        add("sa", Kw::Sa);
        add("ql", Kw::Ql);
        add("qc", Kw::Qc);
        add("qr", Kw::Qr);
        add("qj", Kw::Qj);
        add("qd", Kw::Qj);
        add("tx", Kw::Tx);
        add("tqr", Kw::Tqr);
        add("tqc", Kw::Tqc);
        add("tqdec", Kw::Tqdec);
        add("sl", Kw::Sl);
        add("slmult", Kw::Slmult);
        add("pagebb", Kw::Pagebb);
        add("intbl", Kw::Intbl);
        add("trowd", Kw::Trowd);
        add("cellx", Kw::Cellx);

        add("ansi", Kw::Ansi);
        add("ansicpg", Kw::Ansicpg);
        add("mac", Kw::Mac);
        add("pc", Kw::Pc);
        add("pca", Kw::Pca);
        add("deff", Kw::Deff);
        add("fcharset", Kw::Fcharset);
        add("froman", Kw::Froman);
        add("fswiss", Kw::Fswiss);
        add("fmodern", Kw::Fmodern);
        add("fscript", Kw::Fscript);
        add("fdecor", Kw::Fdecor);
        add("red", Kw::Red);
        add("green", Kw::Green);
        add("blue", Kw::Blue);

        add("pngblip", Kw::Pngblip);
        add("jpegblip", Kw::Jpegblip);
        for (std::string_view w : {"wmetafile", "emfblip", "macpict", "pmmetafile", "dibitmap", "wbitmap"})
            add(w, Kw::Otherblip);
        add("picwgoal", Kw::Picwgoal);
        add("pichgoal", Kw::Pichgoal);
        add("picscalex", Kw::Picscalex);
        add("picscaley", Kw::Picscaley);
        return t;
    }();
    return table;
}

// ---------------------------------------------------------------------------
// Reader state

enum class Dest : quint8 { Text, Skip, FontTable, ColorTable, FieldInst, Picture, UprWrapper, UprPending };

struct CharState {
    int font = -1;
    int halfPoints = 24;
    int fg = -1;
    int bg = -1;
    int link = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    quint8 vertical = 0;  // 1 superscript, 2 subscript
    quint8 caps = 0;      // 1 all capitals, 2 small capitals
    bool operator==(const CharState &) const = default;
};

struct ParaState {
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0;
    int sl = 0;
    bool slMult = false;
    Qt::Alignment align = Qt::AlignLeft;
    bool inTable = false;
    bool pageBreakBefore = false;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    int tabCount = 0;
    std::array<int, maxTabStops> tabPos{};
    std::array<QTextOption::TabType, maxTabStops> tabType{};
};

struct GroupState {
    CharState cs;
    ParaState ps;
    int uc = 1;
    int field = -1;
    Dest dest = Dest::Text;
    Dest uprOuter = Dest::Text;
    bool destOwner = false;
    bool atStart = true;
    bool starred = false;
};

struct FontInfo {
    QString name;
    int charset = 0;
    QFont::StyleHint hint = QFont::AnyStyle;
    bool nameDone = false;
};

struct Run {
    QString text;
    CharState cs;
    int image = -1;  // index into Reader::images_, or -1 for text
};

struct Para {
    ParaState ps;
    CharState mark;
    std::vector<Run> runs;
};

struct Cell {
    std::vector<Para> paras;
};

struct Row {
    std::vector<Cell> cells;
    std::vector<int> cellx;
};

struct Picture {
    enum Kind { None, Png, Jpeg, Other } kind = None;
    QByteArray data;
    int pendingNibble = -1;
    int goalW = 0, goalH = 0, scaleX = 100, scaleY = 100;
};

struct ImageRun {
    QString name;
    double width = 0;
    double height = 0;
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Splits a field instruction into words; quoted words lose their quotes.
QStringList instructionWords(const QString &inst)
{
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = inst.size();
    while (i < n) {
        while (i < n && inst[i].isSpace())
            ++i;
        if (i >= n)
            break;
        QString w;
        if (inst[i] == u'"') {
            ++i;
            while (i < n && inst[i] != u'"')
                w += inst[i++];
            ++i;
        } else {
            while (i < n && !inst[i].isSpace())
                w += inst[i++];
        }
        words << w;
    }
    return words;
}

// The address of a HYPERLINK field, or an empty string for other fields.
QString hyperlinkTarget(const QString &inst)
{
    const QStringList words = instructionWords(inst);
    if (words.isEmpty() || words.first().compare(u"HYPERLINK", Qt::CaseInsensitive) != 0)
        return {};
    QString url;
    QString fragment;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString &w = words[i];
        if (w.startsWith(u'\\') && w.size() == 2) {
            const QChar sw = w[1].toLower();
            if (sw == u'l' && i + 1 < words.size())
                fragment = words[++i];
            else if ((sw == u'o' || sw == u't' || sw == u'm') && i + 1 < words.size())
                ++i;
            continue;
        }
        if (url.isEmpty())
            url = w;
    }
    if (!fragment.isEmpty())
        return url + u'#' + fragment;
    return url;
}

// ---------------------------------------------------------------------------
// The reader

class Reader {
public:
    Reader(const QByteArray &rtf, QTextDocument *doc)
        : p_(rtf.constData()), end_(rtf.constData() + rtf.size()), doc_(doc), cursor_(doc)
    {
    }

    void read();

private:
    // tokens
    void openGroup();
    void closeGroup();
    void skipRestOfGroup();
    const char *skipRaw(const char *from) const;
    void controlWord();
    void controlSymbol(char c);
    void textChunk(const char *from, const char *to);
    void word(std::string_view name, bool hasParam, int param);

    // text
    void deliver(QStringView s);
    void deliverChar(char16_t c) { deliver(QStringView(&c, 1)); }
    void appendText(QStringView s);
    void flushHex();
    void decode(const char *from, const char *to, QString &out);
    int activeFontNumber() const;
    SymbolSet symbolSetOf(int font) const;
    QStringDecoder *decoderFor(int cp);

    // destinations
    void commitFontName();
    void commitColor();
    void finishPicture();

    // structure
    enum class ParEnd { Par, Cell, NestCell, Page, EndOfDocument };
    void endParagraph(ParEnd how);
    void endRow();
    void flushTable();
    void emitPara(QTextCursor &cursor, bool &blockFree, const Para &para);
    QTextBlockFormat blockFormat(const ParaState &ps) const;
    QTextCharFormat charFormat(const CharState &cs) const;

    GroupState &st() { return stack_.back(); }
    const GroupState &st() const { return stack_.back(); }

    const char *p_;
    const char *end_;
    QTextDocument *doc_;
    QTextCursor cursor_;
    bool bodyBlockFree_ = true;

    std::vector<GroupState> stack_;
    int ucSkip_ = 0;
    QByteArray hexBytes_;
    QString scratch_;

    int codepage_ = 1252;
    int defaultFont_ = -1;
    std::unordered_map<int, FontInfo> fonts_;
    int fontEntry_ = -1;
    std::vector<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;
    std::unordered_map<int, std::unique_ptr<QStringDecoder>> decoders_;

    std::vector<QString> fieldInst_;
    std::vector<QString> links_;

    Picture picture_;
    std::vector<ImageRun> images_;

    std::vector<Run> runs_;  // the paragraph being read
    bool pageBreakNext_ = false;
    Cell cell_;
    Row row_;
    std::vector<int> rowCellx_;
    std::vector<Row> tableRows_;
};

void Reader::read()
{
    stack_.reserve(64);
    stack_.push_back(GroupState{});  // outside the document's group
    while (p_ < end_) {
        const char c = *p_;
        if (c == '{') {
            ++p_;
            flushHex();
            ucSkip_ = 0;
            openGroup();
        } else if (c == '}') {
            ++p_;
            flushHex();
            ucSkip_ = 0;
            closeGroup();
        } else if (c == '\\') {
            ++p_;
            controlWord();
        } else {
            const char *q = p_;
            while (q < end_ && *q != '{' && *q != '}' && *q != '\\')
                ++q;
            flushHex();
            textChunk(p_, q);
            p_ = q;
        }
        if (stack_.size() <= 1)
            return;  // the document's group has closed
    }
    // A truncated file: close what is open and show what was read.
    flushHex();
    while (stack_.size() > 1)
        closeGroup();
}

void Reader::openGroup()
{
    if (int(stack_.size()) > maxRtfGroupDepth) {
        p_ = skipRaw(p_);
        return;
    }
    GroupState g = st();
    g.destOwner = false;
    g.atStart = true;
    g.starred = false;
    if (g.dest == Dest::UprWrapper) {
        g.dest = Dest::UprPending;
    }
    stack_.push_back(std::move(g));
}

void Reader::closeGroup()
{
    if (stack_.size() <= 1)
        return;
    if (stack_.size() == 2) {
        // The document's own group: what is pending ends here.
        endParagraph(ParEnd::EndOfDocument);
        stack_.pop_back();
        return;
    }
    const Dest dest = st().dest;
    const bool owner = st().destOwner;
    if (dest == Dest::FontTable)
        commitFontName();
    if (owner && dest == Dest::Picture) {
        stack_.pop_back();
        finishPicture();
        return;
    }
    stack_.pop_back();
}

const char *Reader::skipRaw(const char *q) const
{
    int depth = 1;
    while (q < end_) {
        const char c = *q++;
        if (c == '\\') {
            if (end_ - q > 3 && std::memcmp(q, "bin", 3) == 0 && isDigit(q[3])) {
                q += 3;
                qint64 n = 0;
                int digits = 0;
                while (q < end_ && isDigit(*q)) {
                    if (digits++ < 10)
                        n = n * 10 + (*q - '0');
                    ++q;
                }
                if (q < end_ && *q == ' ')
                    ++q;
                q += std::min<qint64>(n, end_ - q);
            } else if (q < end_) {
                ++q;
            }
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return q;
        }
    }
    return end_;
}

void Reader::skipRestOfGroup()
{
    p_ = skipRaw(p_);
    if (stack_.size() == 2)
        closeGroup();
    else if (stack_.size() > 2)
        stack_.pop_back();
}

void Reader::controlWord()
{
    if (p_ >= end_)
        return;
    if (!isLetter(*p_)) {
        controlSymbol(*p_++);
        return;
    }
    const char *nameStart = p_;
    while (p_ < end_ && isLetter(*p_))
        ++p_;
    const std::string_view name(nameStart, size_t(p_ - nameStart));
    bool hasParam = false;
    bool negative = false;
    qint64 value = 0;
    if (p_ < end_ && *p_ == '-' && p_ + 1 < end_ && isDigit(p_[1])) {
        negative = true;
        ++p_;
    }
    int digits = 0;
    while (p_ < end_ && isDigit(*p_)) {
        hasParam = true;
        if (digits++ < 10)
            value = value * 10 + (*p_ - '0');
        ++p_;
    }
    if (p_ < end_ && *p_ == ' ')
        ++p_;
    value = std::min<qint64>(value, INT_MAX);
    const int param = int(negative ? -value : value);
    flushHex();
    if (name == "bin") {
        // Raw bytes follow, whatever the destination.
        const qint64 n = std::clamp<qint64>(hasParam ? param : 0, 0, end_ - p_);
        if (st().dest == Dest::Picture)
            picture_.data.append(p_, qsizetype(n));
        p_ += n;
        st().atStart = false;
        return;
    }
    if (ucSkip_ > 0) {
        --ucSkip_;
        return;
    }
    word(name, hasParam, param);
}

void Reader::controlSymbol(char c)
{
    GroupState &g = st();
    if (c == '*') {
        if (g.atStart)
            g.starred = true;
        return;
    }
    if (c == '\'') {
        // Two hex digits; a lone digit (a damaged or truncated file) gives nothing.
        int b = -1;
        if (p_ < end_ && hexValue(p_[0]) >= 0) {
            if (end_ - p_ >= 2 && hexValue(p_[1]) >= 0) {
                b = hexValue(p_[0]) * 16 + hexValue(p_[1]);
                p_ += 2;
            } else {
                ++p_;
            }
        }
        g.atStart = false;
        if (ucSkip_ > 0) {
            --ucSkip_;
            return;
        }
        if (b >= 0)
            hexBytes_.append(char(b));
        return;
    }
    flushHex();
    g.atStart = false;
    if (ucSkip_ > 0) {
        --ucSkip_;
        return;
    }
    switch (c) {
    case '\\': case '{': case '}':
        deliverChar(char16_t(c));
        break;
    case '~':
        deliverChar(0x00A0);
        break;
    case '-':
        deliverChar(0x00AD);
        break;
    case '_':
        deliverChar(0x2011);
        break;
    case '\n': case '\r':
        if (g.dest == Dest::Text)
            endParagraph(ParEnd::Par);
        break;
    case '\t':
        deliverChar(u'\t');
        break;
    default:
        break;  // \: \| and unknown symbols
    }
}

void Reader::textChunk(const char *from, const char *to)
{
    GroupState &g = st();
    while (ucSkip_ > 0 && from < to) {
        if (*from != '\r' && *from != '\n')
            --ucSkip_;
        ++from;
    }
    if (from == to)
        return;
    bool onlyBreaks = true;
    for (const char *q = from; q < to && onlyBreaks; ++q)
        onlyBreaks = (*q == '\r' || *q == '\n');
    if (onlyBreaks)
        return;
    if (g.dest == Dest::UprPending) {
        g.dest = Dest::Skip;  // the ANSI half of \upr
        g.atStart = false;
        return;
    }
    g.atStart = false;
    switch (g.dest) {
    case Dest::Skip:
    case Dest::UprWrapper:
    case Dest::UprPending:
        return;
    case Dest::Picture:
        for (const char *q = from; q < to; ++q) {
            const int v = hexValue(*q);
            if (v < 0)
                continue;
            if (picture_.pendingNibble < 0) {
                picture_.pendingNibble = v;
            } else {
                picture_.data.append(char(picture_.pendingNibble * 16 + v));
                picture_.pendingNibble = -1;
            }
        }
        return;
    case Dest::Text:
        if (g.cs.hidden)
            return;
        break;
    default:
        break;
    }
    scratch_.resize(0);
    decode(from, to, scratch_);
    deliver(scratch_);
}

int Reader::activeFontNumber() const
{
    return st().dest == Dest::FontTable ? fontEntry_ : st().cs.font;
}

SymbolSet Reader::symbolSetOf(int font) const
{
    const auto it = fonts_.find(font);
    if (it == fonts_.end())
        return SymbolSet::None;
    const FontInfo &f = it->second;
    if (f.name.startsWith(u"Wingdings", Qt::CaseInsensitive) || f.name.startsWith(u"Webdings", Qt::CaseInsensitive))
        return SymbolSet::Wingdings;
    if (f.charset == 2 || f.name.compare(u"Symbol", Qt::CaseInsensitive) == 0)
        return SymbolSet::Symbol;
    return SymbolSet::None;
}

QStringDecoder *Reader::decoderFor(int cp)
{
    auto it = decoders_.find(cp);
    if (it == decoders_.end()) {
        if (decoders_.size() >= 32)
            return nullptr;
        auto d = std::make_unique<QStringDecoder>(codepageName(cp).constData(), QStringConverter::Flag::Stateless);
        if (!d->isValid())
            d.reset();
        it = decoders_.emplace(cp, std::move(d)).first;
    }
    return it->second.get();
}

void Reader::decode(const char *from, const char *to, QString &out)
{
    const int font = activeFontNumber();
    const SymbolSet symbols = st().dest == Dest::FontTable ? SymbolSet::None : symbolSetOf(font);
    int cp = codepage_;
    if (const auto it = fonts_.find(font); it != fonts_.end()) {
        if (const int fcp = codepageForCharset(it->second.charset))
            cp = fcp;
    }
    QStringDecoder *decoder = (cp == 1252 || symbols != SymbolSet::None) ? nullptr : decoderFor(cp);
    if (decoder) {
        QByteArray bytes;
        bytes.reserve(to - from);
        for (const char *q = from; q < to; ++q) {
            const auto b = static_cast<unsigned char>(*q);
            if (b >= 0x20 || b == '\t')
                bytes.append(char(b));
        }
        out += decoder->decode(bytes);
        return;
    }
    const qsizetype start = out.size();
    out.resize(start + (to - from));
    QChar *d = out.data() + start;
    for (const char *q = from; q < to; ++q) {
        const auto b = static_cast<unsigned char>(*q);
        if (b < 0x20 && b != '\t')
            continue;
        if (symbols != SymbolSet::None && b >= 0x20)
            *d++ = QChar(fromSymbolFont(symbols, b));
        else
            *d++ = QChar(cp1252(b));
    }
    out.resize(d - out.constData());
}

void Reader::flushHex()
{
    if (hexBytes_.isEmpty())
        return;
    const QByteArray bytes = std::exchange(hexBytes_, QByteArray());
    GroupState &g = st();
    if (g.dest == Dest::Picture || g.dest == Dest::Skip || (g.dest == Dest::Text && g.cs.hidden))
        return;
    scratch_.resize(0);
    decode(bytes.constData(), bytes.constData() + bytes.size(), scratch_);
    deliver(scratch_);
}

void Reader::deliver(QStringView s)
{
    if (s.isEmpty())
        return;
    GroupState &g = st();
    g.atStart = false;
    switch (g.dest) {
    case Dest::Text:
        if (!g.cs.hidden)
            appendText(s);
        break;
    case Dest::FieldInst:
        if (g.field >= 0 && fieldInst_[size_t(g.field)].size() < 4096)
            fieldInst_[size_t(g.field)] += s;
        break;
    case Dest::FontTable:
        for (QChar c : s) {
            if (c == u';') {
                commitFontName();
                if (auto it = fonts_.find(fontEntry_); it != fonts_.end())
                    it->second.nameDone = true;
            } else if (auto it = fonts_.find(fontEntry_); it != fonts_.end() && !it->second.nameDone) {
                if (it->second.name.size() < 256)
                    it->second.name += c;
            }
        }
        break;
    case Dest::ColorTable:
        for (QChar c : s) {
            if (c == u';')
                commitColor();
        }
        break;
    case Dest::UprPending:
        g.dest = Dest::Skip;
        break;
    default:
        break;
    }
}

void Reader::appendText(QStringView s)
{
    const CharState &cs = st().cs;
    if (!runs_.empty() && runs_.back().image < 0 && runs_.back().cs == cs) {
        runs_.back().text += s;
        return;
    }
    runs_.push_back(Run{s.toString(), cs, -1});
}

void Reader::commitFontName()
{
    auto it = fonts_.find(fontEntry_);
    if (it != fonts_.end())
        it->second.name = it->second.name.trimmed();
}

void Reader::commitColor()
{
    colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
    red_ = green_ = blue_ = 0;
    colorSet_ = false;
}

void Reader::finishPicture()
{
    Picture pic = std::exchange(picture_, Picture{});
    if (pic.kind != Picture::Png && pic.kind != Picture::Jpeg)
        return;
    if (st().dest != Dest::Text || st().cs.hidden)
        return;
    QImage image;
    if (!image.loadFromData(pic.data, pic.kind == Picture::Png ? "PNG" : "JPG") || image.isNull())
        return;
    double w = image.width();
    double h = image.height();
    if (pic.goalW > 0 && pic.goalH > 0) {
        w = pic.goalW / twipsPerPixel;
        h = pic.goalH / twipsPerPixel;
    } else if (pic.goalW > 0) {
        w = pic.goalW / twipsPerPixel;
        h = image.height() * w / image.width();
    } else if (pic.goalH > 0) {
        h = pic.goalH / twipsPerPixel;
        w = image.width() * h / image.height();
    }
    w = std::clamp(w * pic.scaleX / 100.0, 1.0, double(maxPictureSide));
    h = std::clamp(h * pic.scaleY / 100.0, 1.0, double(maxPictureSide));
    const QString name = QStringLiteral("rtfpicture%1").arg(images_.size() + 1);
    doc_->addResource(QTextDocument::ImageResource, QUrl(name), QVariant(image));
    images_.push_back(ImageRun{name, w, h});
    runs_.push_back(Run{QString(QChar::ObjectReplacementCharacter), st().cs, int(images_.size() - 1)});
}

void Reader::word(std::string_view name, bool hasParam, int param)
{
    GroupState &g = st();
    const auto &table = keywords();
    const auto it = table.find(name);
    const bool starred = g.starred && g.atStart;
    if (it == table.end()) {
        if (g.dest == Dest::UprPending)
            g.dest = Dest::Skip;
        if (starred) {
            skipRestOfGroup();
            return;
        }
        g.atStart = false;
        return;
    }
    const KwInfo info = it->second;
    if (g.dest == Dest::UprPending && info.kind != Kw::Ud)
        g.dest = Dest::Skip;  // the ANSI half of \upr
    if (starred && info.kind != Kw::Fldinst && info.kind != Kw::Transparent && info.kind != Kw::Ud) {
        skipRestOfGroup();
        return;
    }
    g.atStart = false;
    const bool on = !hasParam || param != 0;
    const bool inText = g.dest == Dest::Text;
    const auto twips = [&] { return clampTo(param, -maxTwips, maxTwips); };

    switch (info.kind) {
    case Kw::Fonttbl:
        g.dest = Dest::FontTable;
        g.destOwner = true;
        break;
    case Kw::Colortbl:
        g.dest = Dest::ColorTable;
        g.destOwner = true;
        colors_.clear();
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
        break;
    case Kw::SkipDest:
    case Kw::Nonshppict:
        skipRestOfGroup();
        break;
    case Kw::Field:
        if (fieldInst_.size() < 100000) {
            g.field = int(fieldInst_.size());
            fieldInst_.emplace_back();
        }
        break;
    case Kw::Fldinst:
        if (g.field < 0) {
            skipRestOfGroup();
        } else {
            g.dest = Dest::FieldInst;
            g.destOwner = true;
        }
        break;
    case Kw::Fldrslt:
        if (g.dest != Dest::Skip) {
            g.dest = Dest::Text;
            if (g.field >= 0) {
                const QString target = hyperlinkTarget(fieldInst_[size_t(g.field)]);
                if (!target.isEmpty()) {
                    links_.push_back(target);
                    g.cs.link = int(links_.size() - 1);
                }
            }
        }
        break;
    case Kw::Pict:
        if (g.dest != Dest::Text) {
            skipRestOfGroup();
        } else {
            picture_ = Picture{};
            g.dest = Dest::Picture;
            g.destOwner = true;
        }
        break;
    case Kw::Transparent:
        break;
    case Kw::Upr:
        g.uprOuter = g.dest;
        g.dest = Dest::UprWrapper;
        break;
    case Kw::Ud:
        if (g.dest == Dest::UprPending)
            g.dest = g.uprOuter;
        break;

    case Kw::Par:
    case Kw::Sect:
        if (inText)
            endParagraph(ParEnd::Par);
        break;
    case Kw::Page:
        if (inText)
            endParagraph(ParEnd::Page);
        break;
    case Kw::Cell:
        if (inText)
            endParagraph(ParEnd::Cell);
        break;
    case Kw::Nestcell:
        if (inText)
            endParagraph(ParEnd::NestCell);
        break;
    case Kw::Row:
        if (inText)
            endRow();
        break;
    case Kw::Line:
        deliverChar(QChar::LineSeparator);
        break;
    case Kw::Tab:
        deliverChar(u'\t');
        break;
    case Kw::Char:
        deliverChar(info.ch);
        break;
    case Kw::Ignore:
        break;
    case Kw::U: {
        int code = param;
        if (code < 0)
            code += 65536;
        char16_t ch = (code >= 0 && code <= 0xFFFF) ? char16_t(code) : char16_t(0xFFFD);
        if (ch >= 0xF020 && ch <= 0xF0FF) {
            const SymbolSet set = symbolSetOf(g.cs.font);
            if (set != SymbolSet::None)
                ch = fromSymbolFont(set, ch - 0xF000u);
        }
        if (ch != 0)
            deliverChar(ch);
        ucSkip_ = g.uc;
        break;
    }
    case Kw::Uc:
        g.uc = clampTo(param, 0, 16);
        break;
    case Kw::Bin:
        break;  // handled while tokenizing

    case Kw::Plain: {
        const int link = g.cs.link;
        g.cs = CharState{};
        g.cs.font = defaultFont_;
        g.cs.link = link;
        break;
    }
    case Kw::B:
        g.cs.bold = on;
        break;
    case Kw::I:
        g.cs.italic = on;
        break;
    case Kw::Ul:
        g.cs.underline = on;
        break;
    case Kw::Ulnone:
        g.cs.underline = false;
        break;
    case Kw::Strike:
        g.cs.strike = on;
        break;
    case Kw::Fs:
        g.cs.halfPoints = hasParam ? clampTo(param, 2, 3276) : 24;
        break;
    case Kw::F:
        if (g.dest == Dest::FontTable) {
            fontEntry_ = param;
            if (fonts_.size() < 4096 || fonts_.count(param))
                fonts_[param] = FontInfo{};
        } else {
            g.cs.font = param;
        }
        break;
    case Kw::Cf:
        g.cs.fg = param;
        break;
    case Kw::Cb:
    case Kw::Highlight:
        g.cs.bg = param;
        break;
    case Kw::Super:
        g.cs.vertical = on ? 1 : 0;
        break;
    case Kw::Sub:
        g.cs.vertical = on ? 2 : 0;
        break;
    case Kw::Nosupersub:
        g.cs.vertical = 0;
        break;
    case Kw::V:
        g.cs.hidden = on;
        break;
    case Kw::Caps:
        g.cs.caps = on ? 1 : 0;
        break;
    case Kw::Scaps:
        g.cs.caps = on ? 2 : 0;
        break;

    case Kw::Pard:
        g.ps = ParaState{};
        break;
    case Kw::Li:
        g.ps.li = twips();
        break;
    case Kw::Ri:
        g.ps.ri = twips();
        break;
    case Kw::Fi:
        g.ps.fi = twips();
        break;
    case Kw::Sb:
        g.ps.sb = clampTo(param, 0, maxTwips);
        break;
    case Kw::Sa:
        g.ps.sa = clampTo(param, 0, maxTwips);
        break;
    case Kw::Ql:
        g.ps.align = Qt::AlignLeft;
        break;
    case Kw::Qc:
        g.ps.align = Qt::AlignHCenter;
        break;
    case Kw::Qr:
        g.ps.align = Qt::AlignRight;
        break;
    case Kw::Qj:
        g.ps.align = Qt::AlignJustify;
        break;
    case Kw::Tqr:
        g.ps.nextTabType = QTextOption::RightTab;
        break;
    case Kw::Tqc:
        g.ps.nextTabType = QTextOption::CenterTab;
        break;
    case Kw::Tqdec:
        g.ps.nextTabType = QTextOption::DelimiterTab;
        break;
    case Kw::Tx:
        if (g.ps.tabCount < maxTabStops) {
            g.ps.tabPos[size_t(g.ps.tabCount)] = clampTo(param, 0, maxTwips);
            g.ps.tabType[size_t(g.ps.tabCount)] = g.ps.nextTabType;
            ++g.ps.tabCount;
        }
        g.ps.nextTabType = QTextOption::LeftTab;
        break;
    case Kw::Sl:
        g.ps.sl = clampTo(param, -maxTwips, maxTwips);
        break;
    case Kw::Slmult:
        g.ps.slMult = on;
        break;
    case Kw::Pagebb:
        g.ps.pageBreakBefore = on;
        break;
    case Kw::Intbl:
        g.ps.inTable = on;
        break;
    case Kw::Trowd:
        rowCellx_.clear();
        break;
    case Kw::Cellx:
        if (rowCellx_.size() < 256)
            rowCellx_.push_back(clampTo(param, -maxTwips, maxTwips));
        break;

    case Kw::Ansi:
        codepage_ = 1252;
        break;
    case Kw::Ansicpg:
        codepage_ = (param > 0 && param != 1252 && decoderFor(param)) ? param : 1252;
        break;
    case Kw::Mac:
        codepage_ = 10000;
        break;
    case Kw::Pc:
        codepage_ = 437;
        break;
    case Kw::Pca:
        codepage_ = 850;
        break;
    case Kw::Deff:
        defaultFont_ = param;
        if (stack_.size() >= 2)
            stack_[1].cs.font = param;
        g.cs.font = param;
        break;
    case Kw::Fcharset:
        if (auto f = fonts_.find(fontEntry_); g.dest == Dest::FontTable && f != fonts_.end())
            f->second.charset = param;
        break;
    case Kw::Froman:
    case Kw::Fswiss:
    case Kw::Fmodern:
    case Kw::Fscript:
    case Kw::Fdecor:
        if (auto f = fonts_.find(fontEntry_); g.dest == Dest::FontTable && f != fonts_.end()) {
            static constexpr QFont::StyleHint hints[] = {QFont::Serif, QFont::SansSerif, QFont::TypeWriter,
                                                         QFont::Cursive, QFont::Decorative};
            f->second.hint = hints[int(info.kind) - int(Kw::Froman)];
        }
        break;

    case Kw::Red:
        red_ = clampTo(param, 0, 255);
        colorSet_ = true;
        break;
    case Kw::Green:
        green_ = clampTo(param, 0, 255);
        colorSet_ = true;
        break;
    case Kw::Blue:
        blue_ = clampTo(param, 0, 255);
        colorSet_ = true;
        break;

    case Kw::Pngblip:
        picture_.kind = Picture::Png;
        break;
    case Kw::Jpegblip:
        picture_.kind = Picture::Jpeg;
        break;
    case Kw::Otherblip:
        if (g.dest == Dest::Picture)
            picture_.kind = Picture::Other;
        break;
    case Kw::Picwgoal:
        picture_.goalW = clampTo(param, 0, maxTwips * 10);
        break;
    case Kw::Pichgoal:
        picture_.goalH = clampTo(param, 0, maxTwips * 10);
        break;
    case Kw::Picscalex:
        picture_.scaleX = param > 0 ? clampTo(param, 1, 1000) : 100;
        break;
    case Kw::Picscaley:
        picture_.scaleY = param > 0 ? clampTo(param, 1, 1000) : 100;
        break;
    }
}

void Reader::endParagraph(ParEnd how)
{
    const GroupState &g = st();
    Para para{g.ps, g.cs, std::move(runs_)};
    runs_.clear();
    para.ps.pageBreakBefore = para.ps.pageBreakBefore || pageBreakNext_;

    if (how == ParEnd::Page && para.runs.empty()) {
        pageBreakNext_ = true;
        return;
    }
    pageBreakNext_ = (how == ParEnd::Page);
    para.ps.inTable = para.ps.inTable || how == ParEnd::Cell || how == ParEnd::NestCell;
    if (how == ParEnd::Cell) {
        if (!para.runs.empty() || cell_.paras.empty())
            cell_.paras.push_back(std::move(para));
        row_.cells.push_back(std::exchange(cell_, Cell{}));
        return;
    }
    if (para.ps.inTable && how == ParEnd::EndOfDocument && !para.runs.empty()) {
        cell_.paras.push_back(std::move(para));
        flushTable();
        return;
    }
    if (para.ps.inTable && how != ParEnd::EndOfDocument) {
        cell_.paras.push_back(std::move(para));
        return;
    }
    flushTable();
    if (how == ParEnd::EndOfDocument && para.runs.empty())
        return;
    para.ps.inTable = false;
    emitPara(cursor_, bodyBlockFree_, para);
}

void Reader::endRow()
{
    if (!runs_.empty())
        endParagraph(ParEnd::Cell);
    if (!cell_.paras.empty())
        row_.cells.push_back(std::exchange(cell_, Cell{}));
    if (row_.cells.empty())
        return;
    row_.cellx = rowCellx_;
    tableRows_.push_back(std::exchange(row_, Row{}));
}

void Reader::flushTable()
{
    if (!cell_.paras.empty() || !row_.cells.empty())
        endRow();
    if (tableRows_.empty())
        return;
    const std::vector<Row> rows = std::exchange(tableRows_, {});
    int cols = 1;
    for (const Row &r : rows)
        cols = std::max(cols, int(r.cells.size()));
    cols = std::min(cols, 256);

    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setCellSpacing(0);
    tf.setCellPadding(4);
    for (const Row &r : rows) {
        if (int(r.cellx.size()) != cols)
            continue;
        QList<QTextLength> widths;
        int left = 0;
        bool sane = true;
        for (int x : r.cellx) {
            sane = sane && x > left;
            widths << QTextLength(QTextLength::FixedLength, (x - left) / twipsPerPixel);
            left = x;
        }
        if (sane)
            tf.setColumnWidthConstraints(widths);
        break;
    }
    QTextTable *table = cursor_.insertTable(int(rows.size()), cols, tf);
    for (int r = 0; r < int(rows.size()); ++r) {
        const auto &cells = rows[size_t(r)].cells;
        for (int c = 0; c < int(cells.size()) && c < cols; ++c) {
            QTextCursor cc = table->cellAt(r, c).firstCursorPosition();
            bool free = true;
            for (const Para &para : cells[size_t(c)].paras)
                emitPara(cc, free, para);
        }
    }
    cursor_ = table->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
    bodyBlockFree_ = true;
}

QTextBlockFormat Reader::blockFormat(const ParaState &ps) const
{
    QTextBlockFormat f;
    f.setAlignment(ps.align);
    if (ps.li)
        f.setLeftMargin(ps.li / twipsPerPixel);
    if (ps.ri)
        f.setRightMargin(ps.ri / twipsPerPixel);
    if (ps.fi)
        f.setTextIndent(ps.fi / twipsPerPixel);
    if (ps.sb)
        f.setTopMargin(ps.sb / twipsPerPixel);
    if (ps.sa)
        f.setBottomMargin(ps.sa / twipsPerPixel);
    if (ps.sl != 0) {
        if (ps.slMult && ps.sl > 0)
            f.setLineHeight(std::clamp(ps.sl * 100.0 / 240.0, 50.0, 300.0), QTextBlockFormat::ProportionalHeight);
        else if (!ps.slMult && ps.sl > 0)
            f.setLineHeight(ps.sl / twipsPerPixel, QTextBlockFormat::MinimumHeight);
        else if (ps.sl < 0)
            f.setLineHeight(-ps.sl / twipsPerPixel, QTextBlockFormat::FixedHeight);
    }
    // RTF measures tab stops from the left margin; Qt from where the line
    // starts, which for the first line is the left indent plus the first-line
    // indent. Tabs matter mostly there (list markers), so they are placed for it.
    const int firstLine = ps.li + ps.fi;
    QList<QTextOption::Tab> tabs;
    for (int i = 0; i < ps.tabCount; ++i) {
        const int at = ps.tabPos[size_t(i)] - firstLine;
        if (at > 0)
            tabs << QTextOption::Tab(at / twipsPerPixel, ps.tabType[size_t(i)]);
    }
    if (tabs.isEmpty() && ps.fi < 0)
        tabs << QTextOption::Tab(-ps.fi / twipsPerPixel, QTextOption::LeftTab);  // a hanging indent's marker tab
    if (!tabs.isEmpty())
        f.setTabPositions(tabs);
    if (ps.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return f;
}

QTextCharFormat Reader::charFormat(const CharState &cs) const
{
    QTextCharFormat f;
    if (const auto it = fonts_.find(cs.font); it != fonts_.end() && symbolSetOf(cs.font) == SymbolSet::None
        && !it->second.name.isEmpty()) {
        f.setFontFamilies(QStringList{it->second.name});
        f.setFontStyleHint(it->second.hint);
    }
    f.setFontPointSize(cs.halfPoints / 2.0);
    // Explicit both ways: a pane's own font (a bold window font, say) must not show through.
    f.setFontWeight(cs.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(cs.italic);
    if (cs.underline)
        f.setFontUnderline(true);
    if (cs.strike)
        f.setFontStrikeOut(true);
    if (cs.vertical == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (cs.vertical == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (cs.caps == 1)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (cs.caps == 2)
        f.setFontCapitalization(QFont::SmallCaps);
    const auto color = [this](int index) {
        return (index >= 0 && size_t(index) < colors_.size()) ? colors_[size_t(index)] : QColor();
    };
    const QColor fg = color(cs.fg);
    if (fg.isValid())
        f.setForeground(fg);
    const QColor bg = color(cs.bg);
    if (bg.isValid())
        f.setBackground(bg);
    if (cs.link >= 0 && size_t(cs.link) < links_.size()) {
        f.setAnchor(true);
        f.setAnchorHref(links_[size_t(cs.link)]);
        f.setFontUnderline(true);
        if (!fg.isValid())
            f.setForeground(qGuiApp ? QGuiApplication::palette().link() : QBrush(Qt::blue));
    }
    return f;
}

void Reader::emitPara(QTextCursor &cursor, bool &blockFree, const Para &para)
{
    if (!blockFree)
        cursor.insertBlock();
    blockFree = false;
    cursor.setBlockFormat(blockFormat(para.ps));
    cursor.setBlockCharFormat(charFormat(para.mark));
    for (const Run &run : para.runs) {
        if (run.image >= 0) {
            const ImageRun &img = images_[size_t(run.image)];
            QTextImageFormat f;
            f.merge(charFormat(run.cs));
            f.setName(img.name);
            f.setWidth(img.width);
            f.setHeight(img.height);
            cursor.insertImage(f);
        } else {
            cursor.insertText(run.text, charFormat(run.cs));
        }
    }
}

}  // namespace

bool readRtf(const QByteArray &rtf, QTextDocument *doc, QString *error)
{
    if (!doc)
        return false;
    const auto fail = [&](const QString &why) {
        doc->clear();
        if (error)
            *error = why;
        return false;
    };
    if (rtf.size() > maxRtfSize)
        return fail(QStringLiteral("The file is larger than the %1 MiB a document may have.")
                        .arg(maxRtfSize / (1024 * 1024)));
    qsizetype start = 0;
    while (start < rtf.size() && (rtf[start] == ' ' || rtf[start] == '\t' || rtf[start] == '\r' || rtf[start] == '\n'))
        ++start;
    if (!rtf.mid(start, 5).startsWith("{\\rtf"))
        return fail(QStringLiteral("The file is not in rich text format."));

    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    {
        // Emptying the document inside the same edit block makes the whole load
        // one change from nothing to the new text, which a view's layout treats
        // as a fresh document: it lays out the first screenful at once and the
        // rest in the background, instead of all of it before returning.
        QTextCursor all(doc);
        all.beginEditBlock();
        doc->clear();
        const QByteArray data = start == 0 ? rtf : rtf.mid(start);
        Reader reader(data, doc);
        reader.read();
        all.endEditBlock();
    }
    doc->setUndoRedoEnabled(undo);
    if (error)
        error->clear();
    return true;
}

}  // namespace sunwarden
