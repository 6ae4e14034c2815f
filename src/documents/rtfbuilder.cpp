#include "documents/rtfbuilder.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPalette>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace sunwarden::rtf {

Builder::Builder(QTextDocument *doc) : doc_(doc), cursor_(doc)
{
}

namespace {

// Qt wraps a word too long for its line in time that grows with the square of
// the word's length: a word of 200,000 letters takes seconds to lay out, one of
// a few million minutes. No text meant to be read has such words (they come
// from damaged files: a font table read as text, say), so a paragraph holding
// one is laid out unwrapped, on lines as long as its text, which takes time in
// proportion to its length, and every letter stays.
constexpr qsizetype maxWordLength = 1000;

// Missing font families named in one document; real documents name a handful.
constexpr qsizetype maxMissingFamilies = 32;

// The pixels of all a document's pictures together, decoded. A compressed
// picture of a few kilobytes can claim a size whose pixels take hundreds of
// megabytes; pictures beyond this are left out, read no further than their size.
constexpr qint64 maxPicturePixels = 16 * 1000 * 1000;

bool endsWord(QChar c)
{
    if (c == QChar::Nbsp || c == u'\u2007' || c == u'\u202F')
        return false;  // spaces that hold words together
    return c.isSpace() || c == u'\u200B';
}

}  // namespace

void Builder::appendText(QStringView s, const CharState &cs)
{
    for (const QChar c : s) {
        if (endsWord(c))
            wordLength_ = 0;
        else if (++wordLength_ > maxWordLength)
            longWord_ = true;
    }
    appendRun(s, cs);
}

void Builder::appendRun(QStringView s, const CharState &cs)
{
    if (!runs_.empty() && runs_.back().image < 0 && runs_.back().cs == cs) {
        runs_.back().text += s;
        return;
    }
    runs_.push_back(Run{s.toString(), cs, -1});
}

void Builder::appendPicture(const Picture &pic, const CharState &cs)
{
    if (pic.kind != Picture::Png && pic.kind != Picture::Jpeg)
        return;
    QBuffer buffer;
    buffer.setData(pic.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, pic.kind == Picture::Png ? "PNG" : "JPG");
    const QSize size = reader.size();
    const qint64 pixels = qint64(std::max(size.width(), 0)) * std::max(size.height(), 0);
    if (pixels <= 0 || pixels > maxPicturePixels - picturePixels_)
        return;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return;
    picturePixels_ += pixels;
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
    runs_.push_back(Run{QString(QChar::ObjectReplacementCharacter), cs, int(images_.size() - 1)});
}

void Builder::endParagraph(ParEnd how, const ParaState &ps, const CharState &mark)
{
    Para para{ps, mark, std::move(runs_), std::exchange(longWord_, false)};
    runs_.clear();
    wordLength_ = 0;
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

void Builder::endRow(const ParaState &ps, const CharState &mark)
{
    if (!runs_.empty())
        endParagraph(ParEnd::Cell, ps, mark);
    closeRow();
}

void Builder::closeRow()
{
    if (!cell_.paras.empty())
        row_.cells.push_back(std::exchange(cell_, Cell{}));
    if (row_.cells.empty())
        return;
    // The cell edges are kept for a row that has a cell for each: a row of
    // one cell after a definition of many would otherwise keep them all again.
    if (rowCellx.size() <= row_.cells.size())
        row_.cellx = rowCellx;
    tableRows_.push_back(std::exchange(row_, Row{}));
}

void Builder::flushTable()
{
    if (!cell_.paras.empty() || !row_.cells.empty())
        closeRow();
    if (tableRows_.empty())
        return;
    const std::vector<Row> rows = std::exchange(tableRows_, {});
    const auto width = [](const Row &r) { return std::clamp(int(r.cells.size()), 1, maxTableColumns); };
    int cols = 1;
    qsizetype cells = 0;
    for (const Row &r : rows) {
        cols = std::max(cols, width(r));
        cells += width(r);
    }
    // A table is as wide as its widest row, the others padded with empty
    // cells. A few short rows are padded as a writer means them; but one wide
    // row over many rows of one cell each would make far more cells than the
    // document holds, so then rows of each width make a table of their own.
    if (qsizetype(rows.size()) * cols <= 2 * cells + cols) {
        insertTable(rows.begin(), rows.end(), cols);
        return;
    }
    for (auto first = rows.begin(); first != rows.end();) {
        auto last = std::find_if(first, rows.end(), [&](const Row &r) { return width(r) != width(*first); });
        insertTable(first, last, width(*first));
        first = last;
    }
}

void Builder::insertTable(std::vector<Row>::const_iterator first, std::vector<Row>::const_iterator last, int cols)
{
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setCellSpacing(0);
    tf.setCellPadding(4);
    for (auto it = first; it != last; ++it) {
        if (int(it->cellx.size()) != cols)
            continue;
        QList<QTextLength> widths;
        int left = 0;
        bool sane = true;
        for (int x : it->cellx) {
            sane = sane && x > left;
            widths << QTextLength(QTextLength::FixedLength, (x - left) / twipsPerPixel);
            left = x;
        }
        if (sane)
            tf.setColumnWidthConstraints(widths);
        break;
    }
    QTextTable *table = cursor_.insertTable(int(last - first), cols, tf);
    int r = 0;
    for (auto it = first; it != last; ++it, ++r) {
        const auto &cells = it->cells;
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

QTextBlockFormat Builder::blockFormat(const ParaState &ps) const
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

bool Builder::nameable(const QString &family)
{
    if (!installedFamilies_) {
        installedFamilies_.emplace();
        // The font database needs a GUI application; a QCoreApplication
        // program (a test, a converter) reads documents too.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            for (const QString &name : QFontDatabase::families())
                installedFamilies_->insert(name.toCaseFolded());
        }
    }
    const QString key = family.toCaseFolded();
    if (installedFamilies_->contains(key) || missingFamilies_.contains(key))
        return true;
    if (missingFamilies_.size() >= maxMissingFamilies)
        return false;
    missingFamilies_.insert(key);
    return true;
}

QTextCharFormat Builder::charFormat(const CharState &cs)
{
    QTextCharFormat f;
    if (const auto it = fonts.find(cs.font); it != fonts.end() && it->second.symbols() == SymbolSet::None) {
        // Each family the system lacks costs a font search of its own when
        // the text is laid out: a document naming thousands would take
        // minutes to show. Installed families are always named, and the
        // first few missing ones (Arial where only its look-alike is
        // installed); text in any further missing family takes the pane's
        // font, with the family class (roman, swiss, modern...) as the hint.
        if (!it->second.name.isEmpty() && nameable(it->second.name))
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
        return (index >= 0 && size_t(index) < colors.size()) ? colors[size_t(index)] : QColor();
    };
    const QColor fg = color(cs.fg);
    if (fg.isValid())
        f.setForeground(fg);
    const QColor bg = color(cs.bg);
    if (bg.isValid())
        f.setBackground(bg);
    if (cs.link >= 0 && size_t(cs.link) < links.size()) {
        f.setAnchor(true);
        f.setAnchorHref(links[size_t(cs.link)]);
        f.setFontUnderline(true);
        if (!fg.isValid())
            f.setForeground(qGuiApp ? QGuiApplication::palette().link() : QBrush(Qt::blue));
    }
    return f;
}

void Builder::emitPara(QTextCursor &cursor, bool &blockFree, const Para &para)
{
    if (!blockFree)
        cursor.insertBlock();
    blockFree = false;
    QTextBlockFormat format = blockFormat(para.ps);
    if (para.longWord)
        format.setNonBreakableLines(true);
    cursor.setBlockFormat(format);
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

}  // namespace sunwarden::rtf
