#include "documents/rtfcodepages.h"

#include <array>
#include <utility>

namespace sunwarden::rtf {

namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// The Symbol font's Greek letters, by ASCII letter.
constexpr char16_t symbolUpper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
constexpr char16_t symbolLower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";

}  // namespace

char16_t cp1252(unsigned char b)
{
    return (b >= 0x80 && b < 0xA0) ? cp1252High[b - 0x80] : char16_t(b);
}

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

SymbolSet symbolSetOfFont(const QString &name, int charset)
{
    if (name.startsWith(u"Wingdings", Qt::CaseInsensitive) || name.startsWith(u"Webdings", Qt::CaseInsensitive))
        return SymbolSet::Wingdings;
    if (charset == 2 || name.compare(u"Symbol", Qt::CaseInsensitive) == 0)
        return SymbolSet::Symbol;
    return SymbolSet::None;
}

QStringDecoder *TextDecoder::decoderFor(int cp)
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

bool TextDecoder::knows(int cp)
{
    if (cp == 1252 || decoderFor(cp))
        return true;
    missing_.insert(cp);
    return false;
}

void TextDecoder::decode(const char *from, const char *to, int cp, SymbolSet symbols, QString &out)
{
    QStringDecoder *decoder = (cp == 1252 || symbols != SymbolSet::None) ? nullptr : decoderFor(cp);
    if (!decoder && cp != 1252 && symbols == SymbolSet::None)
        missing_.insert(cp);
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

}  // namespace sunwarden::rtf
