// Reading a page file whole, and replacing one without ever destroying the old copy.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace velbrook {

// Pages larger than this are refused rather than freezing the editor.
constexpr qint64 kLargestDocument = qint64(512) * 1024 * 1024;

enum class ReadResult { Read, CannotOpen, TooLarge };

// Reads a regular file that can be opened for reading and writing; folders, pipes and devices
// are refused before anything is read from them.
ReadResult readDocumentFile(const QString &path, QByteArray &bytes);

enum class WriteResult { Written, CannotCreate, WriteFailed };

// Saves through symbolic links to the file they name. A file is normally replaced by a
// temporary file written beside it, synced and renamed over it; a file with other hard links
// or another owner is rewritten in place after a backup copy, so that it keeps both. Any
// failure leaves the old content whole and no temporary file behind.
WriteResult writeDocumentFile(const QString &path, const QByteArray &bytes);

// What the page file held when it was last read or written, to notice another program's change.
struct FileFingerprint {
    qint64 size = -1;
    size_t hash = 0;
    bool operator==(const FileFingerprint &) const = default;
};
FileFingerprint fingerprintOf(QByteArrayView bytes);
// True when the file still holds what the fingerprint says, or is gone.
bool fileUnchangedSince(const QString &path, const FileFingerprint &fingerprint);

// The file that saving `path` writes: symbolic links followed to their end.
QString resolveSymbolicLinks(const QString &path);

} // namespace velbrook
