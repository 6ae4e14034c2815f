#pragma once
// Builds the QTextDocument from what the RTF reader reads: runs of text with
// their character state, paragraphs ended by \par, \cell or \page with their
// paragraph state, table rows, pictures, and the font, colour and hyperlink
// tables the formats refer to.

#include "documents/rtfformat.h"

#include <QColor>
#include <QSet>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <optional>
#include <unordered_map>
#include <vector>

class QTextDocument;

namespace sunwarden::rtf {

enum class ParEnd { Par, Cell, NestCell, Page, EndOfDocument };

class Builder {
public:
    explicit Builder(QTextDocument *doc);

    // The tables the reader fills as it meets them; formats refer to them by number.
    std::unordered_map<int, FontInfo> fonts;
    std::vector<QColor> colors;
    std::vector<QString> links;
    std::vector<int> rowCellx;  // the cell edges (\cellx) of the row being defined

    void appendText(QStringView s, const CharState &cs);
    // A PNG or JPEG picture; pictures of other kinds, or damaged ones, are left out.
    void appendPicture(const Picture &pic, const CharState &cs);
    // Ends the paragraph read so far, with the group's state at its end.
    void endParagraph(ParEnd how, const ParaState &ps, const CharState &mark);
    // Ends the table row (\row), with the paragraph read so far as its last cell.
    void endRow(const ParaState &ps, const CharState &mark);

private:
    struct Run {
        QString text;
        CharState cs;
        int image = -1;  // index into images_, or -1 for text
    };
    struct Para {
        ParaState ps;
        CharState mark;
        std::vector<Run> runs;
        bool longWord = false;  // a word far longer than any line
    };
    struct Cell {
        std::vector<Para> paras;
    };
    struct Row {
        std::vector<Cell> cells;
        std::vector<int> cellx;
    };
    struct ImageRun {
        QString name;
        double width = 0;
        double height = 0;
    };

    void appendRun(QStringView s, const CharState &cs);
    void closeRow();
    void flushTable();
    void insertTable(std::vector<Row>::const_iterator first, std::vector<Row>::const_iterator last, int cols);
    void emitPara(QTextCursor &cursor, bool &blockFree, const Para &para);
    QTextBlockFormat blockFormat(const ParaState &ps) const;
    QTextCharFormat charFormat(const CharState &cs);
    bool nameable(const QString &family);

    QTextDocument *doc_;
    QTextCursor cursor_;
    bool bodyBlockFree_ = true;
    std::vector<ImageRun> images_;
    qint64 picturePixels_ = 0;  // decoded so far
    std::optional<QSet<QString>> installedFamilies_;  // case-folded, read once
    QSet<QString> missingFamilies_;                   // case-folded, named all the same

    std::vector<Run> runs_;  // the paragraph being read
    qsizetype wordLength_ = 0;  // letters since the last break opportunity
    bool longWord_ = false;     // in the paragraph being read
    bool pageBreakNext_ = false;
    Cell cell_;
    Row row_;
    std::vector<Row> tableRows_;
};

}  // namespace sunwarden::rtf
