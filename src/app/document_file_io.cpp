#include "app/document_file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velbrook {

std::optional<QByteArray> readDocumentFile(const QString &path)
{
    // Folders, pipes and devices are refused before anything is read from them.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

WriteResult writeDocumentFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return WriteResult::CannotCreate;
    // QSaveFile only notices a full disk while flushing its buffer, and may then still commit
    // an empty file; so flush first and give up on any error before the rename.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        file.commit();
        return WriteResult::WriteFailed;
    }
    return file.commit() ? WriteResult::Written : WriteResult::WriteFailed;
}

} // namespace velbrook
