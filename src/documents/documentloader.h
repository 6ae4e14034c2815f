#pragma once
// Loads a shipped document into a pane.

#include <QString>

#include <string_view>

namespace sunwarden {

class RichTextPane;

// Why a document is not shown, as the one read of its file found it.
enum class DocumentFailure {
    None,        // loaded
    NoPane,      // there was no pane to load it into
    Missing,     // no file of that name in the documents folder
    NotAFile,    // a folder, a device or a pipe of that name
    TooLarge,    // larger than a document may be
    Unreadable,  // there, but reading it failed (no permission, a read error)
    Damaged,     // read, but not RTF
};

// What a load did, for the caller to report: the document's file name and,
// when it failed, why. True when the document is shown.
struct DocumentLoad {
    QString fileName;
    DocumentFailure failure = DocumentFailure::None;
    // Shown, but not faithfully (text in a character set this system cannot
    // decode): the reader's sentence for the user; empty otherwise.
    QString note;

    explicit operator bool() const { return failure == DocumentFailure::None; }
};

// Reads the document called name (one of the sunwarden::docs constants) from the
// documents folder anew, in one read of the file, and replaces the pane's whole
// text with it; the pane's change event is raised once. When the document
// cannot be read or is not RTF the pane is emptied, so nothing stale stays on
// show, and the failure says why. Nothing is shown to the user here: the
// caller decides what to say.
DocumentLoad loadDocument(RichTextPane *pane, std::string_view name);

}  // namespace sunwarden
