#pragma once
// The RTF reader's own state: the group stack, where text goes, and the
// reader class, whose tokens and groups are read in rtfreader.cpp and whose
// control words are carried out in rtfcontrolwords.cpp.

#include "documents/rtfbuilder.h"
#include "documents/rtfcodepages.h"
#include "documents/rtfformat.h"

#include <QByteArray>
#include <QString>

#include <string_view>
#include <vector>

class QTextDocument;

namespace sunwarden::rtf {

// Where the text of a group goes.
enum class Dest : quint8 { Text, Skip, FontTable, ColorTable, FieldInst, Picture, UprWrapper, UprPending };

// A field (\field): its instruction as read, then, from its first result
// group on, the hyperlink it gives every result group of the field.
struct Field {
    QString instruction;
    int link = -1;         // index into the builder's links, or -1 for none
    bool settled = false;  // the instruction has been worked out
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

class Reader {
public:
    Reader(const QByteArray &rtf, QTextDocument *doc)
        : p_(rtf.constData()), end_(rtf.constData() + rtf.size()), out_(doc)
    {
    }

    void read();
    // The code pages the text named that this system has no decoder for.
    const std::set<int> &missingCodepages() const { return decoder_.missing(); }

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
    void flushHex();
    void decode(const char *from, const char *to, QString &out);
    int activeFontNumber() const;
    SymbolSet symbolSetOf(int font) const;

    // destinations
    void commitFontName();
    void commitColor();
    int fieldLink(Field &field);
    void finishPicture();

    void endParagraph(ParEnd how) { out_.endParagraph(how, st().ps, st().cs); }

    GroupState &st() { return stack_.back(); }
    const GroupState &st() const { return stack_.back(); }

    const char *p_;
    const char *end_;
    Builder out_;

    std::vector<GroupState> stack_;
    int ucSkip_ = 0;
    QByteArray hexBytes_;
    QString scratch_;

    int codepage_ = 1252;
    int defaultFont_ = -1;
    int fontEntry_ = -1;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;
    TextDecoder decoder_;

    std::vector<Field> fields_;
    Picture picture_;
};

}  // namespace sunwarden::rtf
