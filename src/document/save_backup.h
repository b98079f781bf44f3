// The named copy of a file's old content that a rewrite in place keeps until the new content
// is safely on disk, and the search for copies that a killed or failed save left behind.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace velbrook {

// The folder that holds the copies: the program's data folder, so that a page in a folder the
// user cannot write to can be rewritten safely too.
QString defaultBackupFolder();

class SaveBackup {
public:
    SaveBackup() = default;
    // Closes the copy without removing it: one that was not removed is the only whole copy.
    ~SaveBackup();
    SaveBackup(const SaveBackup &) = delete;
    SaveBackup &operator=(const SaveBackup &) = delete;

    // Writes `content`, the old content of `page`, into a new file in `folder` and syncs it and
    // the folder. The copy stays locked while this object lives, so no other instance offers it.
    bool create(const QString &folder, const QString &page, const QByteArray &content);
    // The rewrite is complete and synced: the copy is no longer needed.
    void remove();

private:
    int m_fd = -1;
    QString m_file;
};

// A copy whose save never completed: `page` may be torn, `content` is what it held before.
struct InterruptedSave {
    QString backupFile;
    QString page;
    QByteArray content;
};

// Copies in `folder` that no running save holds, oldest first.
std::vector<InterruptedSave> findInterruptedSaves(const QString &folder);
void removeInterruptedSave(const InterruptedSave &save);

} // namespace velbrook
