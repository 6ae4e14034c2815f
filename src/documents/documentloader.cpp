#include "documents/documentloader.h"

#include "documents/appfolder.h"
#include "documents/documentfile.h"
#include "documents/richtextpane.h"
#include "documents/rtfreader.h"

#include <QFileInfo>

namespace sunwarden {

namespace {

DocumentFailure failureOf(DocumentFile::Status status)
{
    switch (status) {
    case DocumentFile::Status::Read:
        break;
    case DocumentFile::Status::Missing:
        return DocumentFailure::Missing;
    case DocumentFile::Status::NotAFile:
        return DocumentFailure::NotAFile;
    case DocumentFile::Status::TooLarge:
        return DocumentFailure::TooLarge;
    case DocumentFile::Status::Unreadable:
        return DocumentFailure::Unreadable;
    }
    return DocumentFailure::None;
}

}  // namespace

DocumentLoad loadDocument(RichTextPane *pane, std::string_view name)
{
    const QString path = documentPath(name);
    DocumentLoad load;
    load.fileName = QFileInfo(path).fileName();
    if (!pane) {
        load.failure = DocumentFailure::NoPane;
        return load;
    }
    // The file is read once, and what that read found is the reason given:
    // it is not looked at again, where it may have changed in between.
    const DocumentFile file = readDocumentFile(path, maxRtfSize);
    load.failure = failureOf(file.status);
    if (load.failure != DocumentFailure::None)
        pane->clearText();
    else if (!pane->loadRtf(file.bytes, nullptr, load.fileName))
        load.failure = DocumentFailure::Damaged;
    else
        load.note = pane->readNote();
    return load;
}

}  // namespace sunwarden
