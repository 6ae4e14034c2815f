#include "documents/appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sunwarden {

namespace {
QString &testFolder()
{
    static QString folder;
    return folder;
}

QString withoutTrailingSeparator(QString folder)
{
    folder = QDir::cleanPath(folder);
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}
}  // namespace

QString applicationFolder()
{
    if (!testFolder().isEmpty())
        return testFolder();
    return documentsFolderBeside(QCoreApplication::applicationDirPath(),
                                 QStandardPaths::standardLocations(QStandardPaths::AppDataLocation));
}

QString documentsFolderBeside(const QString &programFolder, const QStringList &dataFolders)
{
    const QString buildTree = withoutTrailingSeparator(programFolder + QStringLiteral("/documents"));
    QStringList candidates{
        buildTree,
        withoutTrailingSeparator(programFolder + QStringLiteral("/../Resources/documents")),
        withoutTrailingSeparator(programFolder + QStringLiteral("/../share/sunwarden/documents")),
    };
    for (const QString &data : dataFolders) {
        // An empty entry would name /documents at the root.
        if (!data.isEmpty())
            candidates.append(withoutTrailingSeparator(data + QStringLiteral("/documents")));
    }
    for (const QString &folder : candidates) {
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return buildTree;
}

void setApplicationFolderForTesting(const QString &folder)
{
    testFolder() = folder.isEmpty() ? QString() : withoutTrailingSeparator(folder);
}

QString documentPath(std::string_view name)
{
    QString file = QString::fromUtf8(name.data(), qsizetype(name.size()));
    if (file.startsWith(u'\\'))
        file.remove(0, 1);
    return applicationFolder() + u'/' + file;
}

}  // namespace sunwarden
