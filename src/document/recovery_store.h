// Keeps a copy of the unsaved page in the user's data folder, so that a crash or a killed
// process loses at most the last minute of edits; offers such copies at the next start.
#pragma once

#include "document/document_file_io.h"
#include "document/text_codec.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace velbrook {

struct RecoveredPage {
    QString copyFile;     // the recovery copy on disk
    QString id;           // the instance that wrote it
    QString documentName; // the page's path, or "Untitled"
    FileEncoding encoding;
    std::optional<FileFingerprint> fileOnDisk; // what the page's file held when the copy was made
    QByteArray text;      // the editor's bytes: UTF-8 as read, LF line ends
};

// Each instance names its copy by an id of its own and holds a lock on it while it runs; the
// kernel lets go of the lock when the instance ends, however it ends. A copy whose lock is
// free belongs to an instance that is gone. Copies are private to the user: 0600 in a 0700
// folder.
class RecoveryStore {
public:
    // `folder` defaults to the program's data folder; `id` to a new unique id.
    explicit RecoveryStore(QString folder = QString(), QString id = QString());
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore &) = delete;
    RecoveryStore &operator=(const RecoveryStore &) = delete;

    // Replaces the copy with one holding the page. A copy is kept only when it was written
    // whole and synced; otherwise the earlier copy stays and this gives false.
    bool write(const QString &documentName, const FileEncoding &encoding,
               const std::optional<FileFingerprint> &fileOnDisk, QByteArrayView text);
    void discard();
    QString copyFile() const;
    QString folder() const { return m_folder; }

    // Copies left behind by instances that are no longer running, newest first. Each is held
    // by this store until it is removed or the store ends, so that two instances started
    // together never both offer the same copy. Locks that ended instances left without a copy
    // are cleared away.
    std::vector<RecoveredPage> orphans();
    void remove(const RecoveredPage &page);

private:
    bool makeFolder() const;
    QString lockFile(const QString &id) const;
    void release(QString id, int fd);
    void sweepLocks();

    QString m_folder;
    QString m_id;
    int m_lock = -1;                // held while this instance runs
    std::map<QString, int> m_claims; // other instances' copies that this one is offering
};

} // namespace velbrook
