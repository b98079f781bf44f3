// The named copy of a file's old content that a rewrite in place keeps until the new content
// is safely on disk, and the search for copies that a killed or failed save left behind.
#pragma once

#include "document/document_file_io.h"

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

    // Writes `content`, the old content of `page`, into a new file in `folder` with the
    // fingerprints of the old content and of `newContent`, the content about to be written,
    // syncs it, and only then gives it its name: a copy cut short by a kill keeps its temporary
    // name. The copy stays locked while this object lives, so no other instance offers it.
    bool create(const QString &folder, const QString &page, const QByteArray &content,
                const FileFingerprint &newContent);
    // The rewrite is complete and synced: the copy is no longer needed.
    void remove();

private:
    int m_fd = -1;
    QString m_file;
};

// What the page holds after its save was stopped: the content it had before the save (the
// rewrite had not started), all of the new content (the rewrite had finished), or neither.
enum class PageContent { Earlier, New, Torn };

// A whole copy whose save never completed: `content` is what `page` held before.
struct InterruptedSave {
    QString backupFile;
    QString page;
    QByteArray content;
    PageContent pageHolds = PageContent::Torn;
};

// Whole copies in `folder` that no running save holds, oldest first. Copies whose writing was
// stopped are removed; a copy whose content does not match its fingerprint is left alone.
std::vector<InterruptedSave> findInterruptedSaves(const QString &folder);
void removeInterruptedSave(const InterruptedSave &save);

} // namespace velbrook
