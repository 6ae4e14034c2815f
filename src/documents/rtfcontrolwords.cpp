#include "documents/rtffields.h"
#include "documents/rtfkeywords.h"
#include "documents/rtfreaderstate.h"

namespace sunwarden::rtf {

void Reader::word(std::string_view name, bool hasParam, int param)
{
    GroupState &g = st();
    const KwInfo *known = findKeyword(name);
    const bool starred = g.starred && g.atStart;
    if (!known) {
        if (g.dest == Dest::UprPending)
            g.dest = Dest::Skip;
        if (starred) {
            skipRestOfGroup();
            return;
        }
        g.atStart = false;
        return;
    }
    const KwInfo info = *known;
    if (g.dest == Dest::UprPending && info.kind != Kw::Ud)
        g.dest = Dest::Skip;  // the ANSI half of \upr
    if (starred && info.kind != Kw::Fldinst && info.kind != Kw::Transparent && info.kind != Kw::Ud) {
        skipRestOfGroup();
        return;
    }
    g.atStart = false;
    if (applyFormatting(info.kind, hasParam, param, g.cs, g.ps))
        return;
    const bool inText = g.dest == Dest::Text;

    switch (info.kind) {
    case Kw::Fonttbl:
        g.dest = Dest::FontTable;
        g.destOwner = true;
        break;
    case Kw::Colortbl:
        g.dest = Dest::ColorTable;
        g.destOwner = true;
        out_.colors.clear();
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
        break;
    case Kw::SkipDest:
    case Kw::Nonshppict:
        skipRestOfGroup();
        break;
    case Kw::Field:
        if (fields_.size() < maxFields) {
            g.field = int(fields_.size());
            fields_.emplace_back();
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
                if (const int link = fieldLink(fields_[size_t(g.field)]); link >= 0)
                    g.cs.link = link;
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
            out_.endRow(g.ps, g.cs);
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
    case Kw::F:
        if (g.dest == Dest::FontTable) {
            fontEntry_ = param;
            if (out_.fonts.size() < maxFontEntries || out_.fonts.count(param))
                out_.fonts[param] = FontInfo{};
        } else {
            g.cs.font = param;
        }
        break;
    case Kw::Trowd:
        out_.rowCellx.clear();
        break;
    case Kw::Cellx:
        if (out_.rowCellx.size() < size_t(maxTableColumns))
            out_.rowCellx.push_back(clampTo(param, -maxTwips, maxTwips));
        break;

    case Kw::Ansi:
        codepage_ = 1252;
        break;
    case Kw::Ansicpg:
        codepage_ = (param > 0 && decoder_.knows(param)) ? param : 1252;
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
        if (auto f = out_.fonts.find(fontEntry_); g.dest == Dest::FontTable && f != out_.fonts.end())
            f->second.charset = param;
        break;
    case Kw::Froman:
    case Kw::Fswiss:
    case Kw::Fmodern:
    case Kw::Fscript:
    case Kw::Fdecor:
        if (auto f = out_.fonts.find(fontEntry_); g.dest == Dest::FontTable && f != out_.fonts.end()) {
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
    default:
        break;  // character and paragraph formatting, applied above
    }
}

}  // namespace sunwarden::rtf
