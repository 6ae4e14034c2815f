#pragma once
// The formatting state an RTF group carries, as the reader keeps it and the
// document builder turns it into Qt's text formats.

#include "documents/rtfcodepages.h"

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QTextOption>

#include <algorithm>
#include <array>

namespace sunwarden::rtf {

// A twip is 1/1440 inch; a device-independent pixel is 1/96 inch.
inline constexpr double twipsPerPixel = 15.0;
inline constexpr int maxTwips = 31680;        // 22 inches: more than any page
inline constexpr int maxPictureSide = 10000;  // pixels
inline constexpr int maxTabStops = 32;
inline constexpr int maxTableColumns = 256;
// Tables that a document names its fonts and colours in: a real document has a
// few dozen entries; these caps keep a crafted one from growing without end.
inline constexpr size_t maxFontEntries = 4096;
inline constexpr size_t maxColorEntries = 4096;
// The most fields (\field) whose instruction is kept, and the longest instruction.
inline constexpr size_t maxFields = 100000;
inline constexpr qsizetype maxFieldInstruction = 4096;

inline int clampTo(int v, int lo, int hi)
{
    return std::clamp(v, lo, hi);
}

// Character formatting; \\plain resets it.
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

// Paragraph formatting; \\pard resets it.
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

// An entry of the font table.
struct FontInfo {
    QString name;
    int charset = 0;
    QFont::StyleHint hint = QFont::AnyStyle;
    bool nameDone = false;
    SymbolSet symbols() const { return symbolSetOfFont(name, charset); }
};

// A picture (\pict) as read: its data and the size the document asks for.
struct Picture {
    enum Kind { None, Png, Jpeg, Other } kind = None;
    QByteArray data;
    int pendingNibble = -1;
    int goalW = 0, goalH = 0, scaleX = 100, scaleY = 100;
};

}  // namespace sunwarden::rtf
