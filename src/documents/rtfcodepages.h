#pragma once
// Character sets of RTF text: Windows code pages named by number or by a
// font's charset, and the symbol fonts whose letters stand for other signs.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <memory>
#include <set>
#include <unordered_map>

namespace sunwarden::rtf {

enum class SymbolSet : quint8 { None, Symbol, Wingdings };

// A Windows-1252 byte as Unicode.
char16_t cp1252(unsigned char b);

// The character a symbol font draws for code.
char16_t fromSymbolFont(SymbolSet set, unsigned code);

// Which symbol font, if any, a font table entry names.
SymbolSet symbolSetOfFont(const QString &name, int charset);

// The code page of a font charset (\fcharset), or 0 for the document's own.
int codepageForCharset(int charset);

// The name QStringDecoder knows a Windows code page by.
QByteArray codepageName(int cp);

// Decodes the bytes of RTF text by code page, keeping one decoder per code page.
class TextDecoder {
public:
    // Whether text in code page cp can be decoded; one that cannot is noted.
    bool knows(int cp);
    // Appends bytes [from, to) in code page cp, or in a symbol font, to out;
    // control characters other than the tab are dropped. Text in a code page
    // without a decoder (the Qt build has no ICU, or the page is unknown) is
    // read as Windows-1252, and the code page is noted.
    void decode(const char *from, const char *to, int cp, SymbolSet symbols, QString &out);
    // The code pages asked for that could not be decoded.
    const std::set<int> &missing() const { return missing_; }

private:
    QStringDecoder *decoderFor(int cp);
    std::unordered_map<int, std::unique_ptr<QStringDecoder>> decoders_;
    std::set<int> missing_;
};

}  // namespace sunwarden::rtf
