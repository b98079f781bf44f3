#include "app/document_file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QSaveFile>
#include <QTemporaryFile>
#include <sys/stat.h>
#include <unistd.h>

namespace velbrook {

namespace {

// Writes, flushes and syncs. A full disk may only show while the buffer is flushed, and a
// failing sync means the data may not be on disk: both count as a failed write.
bool writeAll(QFileDevice &file, const QByteArray &bytes, qint64 length = -1)
{
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError)
        return false;
    if (length >= 0 && !file.resize(length))
        return false;
    return ::fdatasync(file.handle()) == 0;
}

// A file with other hard links or another owner would lose them if it were replaced.
bool mustRewriteInPlace(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return st.st_nlink > 1 || st.st_uid != ::geteuid();
}

WriteResult replaceAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return WriteResult::CannotCreate;
    if (!writeAll(file, bytes)) {
        file.cancelWriting();
        file.commit(); // removes the temporary file
        return WriteResult::WriteFailed;
    }
    return file.commit() ? WriteResult::Written : WriteResult::WriteFailed;
}

WriteResult rewriteInPlace(const QString &path, const QByteArray &bytes)
{
    // The backup lives beside the file until the new content is safely on disk.
    const QFileInfo info(path);
    QTemporaryFile backup(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX~").arg(info.fileName())));
    QFile file(path);
    if (!backup.open() || !file.open(QIODevice::ReadWrite))
        return WriteResult::CannotCreate;
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError || !writeAll(backup, old))
        return WriteResult::CannotCreate;

    // Overwrite from the start and cut to length afterwards: the old blocks are reused, so
    // putting the old content back after a failure needs no new space.
    if (file.seek(0) && writeAll(file, bytes, bytes.size()))
        return WriteResult::Written;
    if (!file.seek(0) || !writeAll(file, old, old.size()))
        backup.setAutoRemove(false); // the backup is now the only whole copy
    return WriteResult::WriteFailed;
}

} // namespace

ReadResult readDocumentFile(const QString &path, QByteArray &bytes)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return ReadResult::CannotOpen;
    if (info.size() > kLargestDocument)
        return ReadResult::TooLarge;
    QFile file(path);
    // The check above and the open are two steps: refuse what is not a regular file after
    // the open too, so that a pipe swapped in between cannot block the read.
    if (!file.open(QIODevice::ReadWrite) || file.isSequential())
        return ReadResult::CannotOpen;
    if (file.size() > kLargestDocument)
        return ReadResult::TooLarge;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError ? ReadResult::Read : ReadResult::CannotOpen;
}

FileFingerprint fingerprintOf(QByteArrayView bytes)
{
    return {bytes.size(), qHash(bytes, 0)};
}

bool fileUnchangedSince(const QString &path, const FileFingerprint &fingerprint)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (!info.isFile() || info.size() != fingerprint.size)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return fingerprintOf(file.readAll()) == fingerprint;
}

QString resolveSymbolicLinks(const QString &path)
{
    QString target = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

WriteResult writeDocumentFile(const QString &path, const QByteArray &bytes)
{
    const QString target = resolveSymbolicLinks(path);
    if (mustRewriteInPlace(target))
        return rewriteInPlace(target, bytes);
    return replaceAtomically(target, bytes);
}

} // namespace velbrook
