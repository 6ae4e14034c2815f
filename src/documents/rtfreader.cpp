#include "documents/rtfreader.h"

#include "documents/rtffields.h"
#include "documents/rtfreaderstate.h"

#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sunwarden {

namespace rtf {

namespace {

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

}  // namespace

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
    const auto it = out_.fonts.find(font);
    return it == out_.fonts.end() ? SymbolSet::None : it->second.symbols();
}

void Reader::decode(const char *from, const char *to, QString &out)
{
    const int font = activeFontNumber();
    const SymbolSet symbols = st().dest == Dest::FontTable ? SymbolSet::None : symbolSetOf(font);
    int cp = codepage_;
    if (const auto it = out_.fonts.find(font); it != out_.fonts.end()) {
        if (const int fcp = codepageForCharset(it->second.charset))
            cp = fcp;
    }
    decoder_.decode(from, to, cp, symbols, out);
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
            out_.appendText(s, g.cs);
        break;
    case Dest::FieldInst:
        // An instruction after the field's first result comes too late to change it.
        if (g.field >= 0) {
            Field &field = fields_[size_t(g.field)];
            if (!field.settled && field.instruction.size() < maxFieldInstruction)
                field.instruction += s.first(std::min(s.size(), maxFieldInstruction - field.instruction.size()));
        }
        break;
    case Dest::FontTable:
        for (QChar c : s) {
            if (c == u';') {
                commitFontName();
                if (auto it = out_.fonts.find(fontEntry_); it != out_.fonts.end())
                    it->second.nameDone = true;
            } else if (auto it = out_.fonts.find(fontEntry_); it != out_.fonts.end() && !it->second.nameDone) {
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

void Reader::commitFontName()
{
    auto it = out_.fonts.find(fontEntry_);
    if (it != out_.fonts.end())
        it->second.name = it->second.name.trimmed();
}

void Reader::commitColor()
{
    if (out_.colors.size() < maxColorEntries)
        out_.colors.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
    red_ = green_ = blue_ = 0;
    colorSet_ = false;
}

int Reader::fieldLink(Field &field)
{
    // Worked out once per field: a field may have any number of result
    // groups, and each would otherwise read the instruction again.
    if (!field.settled) {
        field.settled = true;
        const QString target = hyperlinkTarget(field.instruction);
        field.instruction = QString();
        if (!target.isEmpty()) {
            out_.links.push_back(target);
            field.link = int(out_.links.size() - 1);
        }
    }
    return field.link;
}

void Reader::finishPicture()
{
    Picture pic = std::exchange(picture_, Picture{});
    if (st().dest != Dest::Text || st().cs.hidden)
        return;
    out_.appendPicture(pic, st().cs);
}

}  // namespace rtf

bool readRtf(const QByteArray &rtf, QTextDocument *doc, QString *error, QString *note)
{
    if (!doc)
        return false;
    if (note)
        note->clear();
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
        rtf::Reader reader(data, doc);
        reader.read();
        all.endEditBlock();
        if (note && !reader.missingCodepages().empty()) {
            QStringList pages;
            for (int cp : reader.missingCodepages())
                pages << QString::number(cp);
            *note = QStringLiteral("Some of the text is in a character set this system cannot read (code page %1); "
                                   "it is shown as Western text and may show wrong letters.")
                        .arg(pages.join(QStringLiteral(", ")));
        }
    }
    doc->setUndoRedoEnabled(undo);
    if (error)
        error->clear();
    return true;
}

}  // namespace sunwarden
