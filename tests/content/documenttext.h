#pragma once
// What the content tests read from a shipped document: its plain text as the
// program's own reader gives it; the stop rules it states are read by stoprules.h.

#include "documents/rtfreader.h"
#include "stoprules.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTextDocument>

#include <string_view>

namespace sunwarden::test {

// The plain text of a built document, named as the models name it ("\Name.rtf");
// empty when it cannot be read.
inline QString shippedPlainText(std::string_view name)
{
    if (name.starts_with('\\'))
        name.remove_prefix(1);
    QFile f(QDir(QStringLiteral(SUNWARDEN_BUILD_DOCUMENTS_DIR))
                .filePath(QString::fromUtf8(name.data(), qsizetype(name.size()))));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QTextDocument doc;
    if (!readRtf(f.readAll(), &doc))
        return {};
    return doc.toPlainText();
}

}  // namespace sunwarden::test
