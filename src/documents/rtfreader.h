#pragma once
// Reads rich text format (RTF) as written by word processors, LibreOffice,
// WordPad and pandoc into a QTextDocument.
//
// The reader shows text, character and paragraph formatting, lists (through the
// marker text writers store in \pntext and \listtext), simple tables, hyperlinks
// and PNG/JPEG pictures. Everything else (headers, footers, footnotes, style
// sheets, metadata, embedded objects, other picture kinds) is left out. Nothing
// is ever fetched or run while reading: a hyperlink only becomes an anchor.
//
// Damaged input is read as far as it makes sense: a missing closing brace or a
// truncated file shows what was there. Input that is not RTF, or that is larger
// than maxRtfSize, fails with an error.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace sunwarden {

// The largest RTF input read, in bytes.
inline constexpr qsizetype maxRtfSize = 16 * 1024 * 1024;

// Groups nested deeper than this are left out whole.
inline constexpr int maxRtfGroupDepth = 512;

// Replaces the content (and image resources) of doc with the document in rtf.
// Returns false, with doc emptied and *error (when given) set to a sentence for
// the user, when rtf is not RTF or is too large. A document read whole but not
// faithfully (text in a character set this system cannot decode, shown as
// Western text) sets *note (when given) to a sentence for the user; otherwise
// *note is emptied.
bool readRtf(const QByteArray &rtf, QTextDocument *doc, QString *error = nullptr, QString *note = nullptr);

}  // namespace sunwarden
