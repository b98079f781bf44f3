/*
 * Finds the manual on disk by trying folders in order: defaultManualFolders builds the list, and
 * locateManual returns the first hit, so an earlier folder wins over a later one.
 */
#include "app/manual_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace velbrook {

QStringList defaultManualFolders()
{
    QStringList folders{QCoreApplication::applicationDirPath()};
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir(data).filePath(QStringLiteral("velbrook"));
    return folders;
}

QString locateManual(const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QFileInfo manual(QDir(folder), QString::fromLatin1(kManualFileName));
        // A folder that happens to bear the manual's name does not count.
        if (manual.isFile())
            return manual.absoluteFilePath();
    }
    return QString();
}

} // namespace velbrook
