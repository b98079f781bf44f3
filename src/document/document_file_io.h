// Reading a page file whole, and replacing one without ever destroying the old copy.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace velbrook {

// Pages larger than this are refused rather than freezing the editor.
constexpr qint64 kLargestDocument = qint64(512) * 1024 * 1024;

enum class ReadResult { Read, CannotOpen, TooLarge };

// A file's identity, size and times. While they stay the same the file was not written, and
// nothing needs to be read to know it, provided the stamp is settled: the file lies on a local
// file system, and its change time lies in a clock tick that had passed when it was taken. The
// system keeps file times to the tick (a few milliseconds), so a file changed in the tick it is
// looked at can be changed again within that tick, keeping its size and times; then only its
// content tells.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool settled = false; // not part of the comparison
    bool operator==(const FileStamp &other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modifiedNs == other.modifiedNs && changedNs == other.changedNs;
    }
};

// A page file opened for reading: a regular file (folders, pipes and devices are refused before
// anything is read from them) no larger than the editor takes. It is read a piece at a time into
// one small buffer, so that a big page is never held whole beside the editor's own copy; or
// whole, when it must be.
class PageFile {
public:
    ReadResult open(const QString &path);
    qint64 size() const { return m_size; }
    // The file as it was opened, before anything was read.
    FileStamp stamp() const { return m_stamp; }
    // The first `length` bytes, fewer in a smaller file; empty when reading fails.
    QByteArray head(qsizetype length);
    // Reads the file from its start and hands it to `take` a piece at a time, until `take` says
    // stop (returns false). False when a piece could not be read or `take` stopped.
    bool readPieces(const std::function<bool(QByteArrayView)> &take);
    bool readAll(QByteArray &bytes);

private:
    QFile m_file;
    qint64 m_size = 0;
    FileStamp m_stamp;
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
// temporary file behind. With `permissionsOf` (a copy of a page's text written beside it), the
// file never has a permission bit that file lacks; only the user's when it cannot be looked at.
WriteResult writeDocumentFile(const QString &path, const QByteArray &bytes,
                              SymbolicLinks links = SymbolicLinks::Follow,
                              const QString &backupFolder = QString(),
                              const QString &permissionsOf = QString());

// What the page file held when it was last read or written, to notice another program's change.
struct FileFingerprint {
    qint64 size = -1;
    size_t hash = 0;
    bool operator==(const FileFingerprint &) const = default;
};
FileFingerprint fingerprintOf(QByteArrayView bytes);
// The fingerprint of bytes that come in pieces of any size: the same as fingerprintOf gives
// for the bytes whole, in every process and on every machine (a recovery copy keeps the
// fingerprint of its page's file for the next start to compare with the disk).
class FingerprintBuilder {
public:
    FingerprintBuilder();
    ~FingerprintBuilder();
    FingerprintBuilder(const FingerprintBuilder &) = delete;
    FingerprintBuilder &operator=(const FingerprintBuilder &) = delete;
    void add(QByteArrayView bytes);
    FileFingerprint result() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
    qint64 m_size = 0;
};
// True when the file still holds what the fingerprint says, or is gone.
bool fileUnchangedSince(const QString &path, const FileFingerprint &fingerprint);
// What the file on disk holds now; nothing when it is gone or unreadable.
std::optional<FileFingerprint> fingerprintOfFile(const QString &path);

// The file's stamp now; an empty one (size -1) when it is gone.
FileStamp stampOf(const QString &path);
// The stamp of a file just written, taken once the clock tick of the write has passed (a few
// milliseconds), so that it is settled.
FileStamp settledStampOf(const QString &path);

// Writes all of bytes to fd, going on after interrupted and short writes.
bool writeWhole(int fd, QByteArrayView bytes);
// Makes a rename or a new file in the folder durable, not only the files' content.
bool syncFolder(const QString &folder);

// The file that saving `path` writes: symbolic links followed to their end as the system does,
// each relative link read from the folder it really lies in. A link to a file that does not
// exist yet resolves to where that file would be created.
QString resolveSymbolicLinks(const QString &path);

} // namespace velbrook
