#pragma once
// Where the shipped documents are, and the path of one of them.

#include <QString>
#include <QStringList>
#include <string_view>

namespace sunwarden {

// The folder holding the shipped documents, without a trailing separator: the
// first that exists of
//   <program folder>/documents                    (the build tree, a Windows folder)
//   <program folder>/../Resources/documents       (a macOS application bundle)
//   <program folder>/../share/sunwarden/documents (an installation)
//   <data folder>/documents, for each of the program's data folders in turn
//                                                 (QStandardPaths::AppDataLocation)
// When none exists the first is returned, so loads fail with a clear message.
// No other folder is searched.
QString applicationFolder();

// The same search for a program in the given folder, with the given data folders.
QString documentsFolderBeside(const QString &programFolder, const QStringList &dataFolders = {});

// Tests run from other folders than the program: they point the documents
// folder somewhere of their choosing. An empty folder restores the search.
void setApplicationFolderForTesting(const QString &folder);

// The path of a shipped document. name is one of the sunwarden::docs constants
// (src/models/documentnames.h), which start with a backslash; that backslash
// becomes the folder separator. Never pass a name built from input.
QString documentPath(std::string_view name);

}  // namespace sunwarden
