#include "toolkit/file_names.h"

#include <QDir>
#include <QFileInfo>

namespace velbrook {

QString localReference(const QString &pickedPath, const QString &documentPath)
{
    const QFileInfo picked(pickedPath);
    const QFileInfo document(documentPath);
    // Only a full path names a folder; "Untitled" and an empty text do not.
    if (documentPath.isEmpty() || !document.isAbsolute())
        return picked.fileName();
    return document.absoluteDir().relativeFilePath(picked.absoluteFilePath());
}

} // namespace velbrook
