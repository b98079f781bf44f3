// Reading a page file whole, and replacing one without ever destroying the old copy.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <optional>

namespace velbrook {

// Pages larger than this are refused rather than freezing the editor.
constexpr qint64 kLargestDocument = qint64(512) * 1024 * 1024;

enum class ReadResult { Read, CannotOpen, TooLarge };

// A page file opened for reading: a regular file (folders, pipes and devices are refused before
// anything is read from them) no larger than the editor takes. It is read a piece at a time into
// one small buffer, so that a big page is never held whole beside the editor's own copy; or
// whole, when it must be.
class PageFile {
public:
    ReadResult open(const QString &path);
    qint64 size() const { return m_size; }
    // The first `length` bytes, fewer in a smaller file; empty when reading fails.
    QByteArray head(qsizetype length);
    // Reads the file from its start and hands it to `take` a piece at a time, until `take` says
    // stop (returns false). False when a piece could not be read or `take` stopped.
    bool readPieces(const std::function<bool(QByteArrayView)> &take);
    bool readAll(QByteArray &bytes);

private:
    QFile m_file;
    qint64 m_size = 0;
};

// Reads a page file whole (see PageFile).
ReadResult readDocumentFile(const QString &path, QByteArray &bytes);

// Whether saving could write the file itself (false for a read-only page).
bool isWritableFile(const QString &path);

enum class WriteResult { Written, CannotCreate, WriteFailed };

// What a save does with a symbolic link at the path: write the file it names, or put a new
// file in the link's place (for files such as the browser preview, where a planted link must
// never make the program overwrite another file).
enum class SymbolicLinks { Follow, Replace };

// A file is normally replaced by a temporary file written beside it, given the old file's
// group, mode, extended attributes and access control lists, synced and renamed over it. A file
// with other hard links or another owner, in a folder the user cannot write to, or whose
// attributes the new file cannot take, is rewritten in place after a synced backup copy in
// `backupFolder`, which stays there until the new content is synced (and is offered at the next
// start when a crash stopped the save). Any failure leaves the old content whole and no
// temporary file behind.
WriteResult writeDocumentFile(const QString &path, const QByteArray &bytes,
                              SymbolicLinks links = SymbolicLinks::Follow,
                              const QString &backupFolder = QString());

// What the page file held when it was last read or written, to notice another program's change.
struct FileFingerprint {
    qint64 size = -1;
    size_t hash = 0;
    bool operator==(const FileFingerprint &) const = default;
};
FileFingerprint fingerprintOf(QByteArrayView bytes);
// The fingerprint of bytes that come in pieces of any size: the same as fingerprintOf gives
// for the bytes whole.
class FingerprintBuilder {
public:
    void add(QByteArrayView bytes);
    FileFingerprint result() const;

private:
    void mix(QByteArrayView block);
    qint64 m_size = 0;
    size_t m_hash = 0;
    QByteArray m_partial; // a block that the pieces so far do not fill yet
};
// True when the file still holds what the fingerprint says, or is gone.
bool fileUnchangedSince(const QString &path, const FileFingerprint &fingerprint);
// What the file on disk holds now; nothing when it is gone or unreadable.
std::optional<FileFingerprint> fingerprintOfFile(const QString &path);

// A file's identity, size and change time: when they are the same, the file was not touched,
// and nothing needs to be read to know it.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileStamp &) const = default;
};
FileStamp stampOf(const QString &path);

// Writes all of bytes to fd, going on after interrupted and short writes.
bool writeWhole(int fd, QByteArrayView bytes);
// Makes a rename or a new file in the folder durable, not only the files' content.
bool syncFolder(const QString &folder);

// The file that saving `path` writes: symbolic links followed to their end as the system does,
// each relative link read from the folder it really lies in. A link to a file that does not
// exist yet resolves to where that file would be created.
QString resolveSymbolicLinks(const QString &path);

} // namespace velbrook
