// Keeps a copy of the unsaved page in the user's data folder, so that a crash or a killed
// process loses at most the last minute of edits; offers such copies at the next start.
#pragma once

#include "editor/text_codec.h"

#include <QLockFile>
#include <QString>
#include <memory>
#include <vector>

namespace velbrook {

struct RecoveredPage {
    QString copyFile;     // the recovery copy on disk
    QString documentName; // the page's path, or "Untitled"
    FileEncoding encoding;
    QByteArray text;      // UTF-8, LF line ends
};

class RecoveryStore {
public:
    // `folder` defaults to the program's data folder; `id` to the process id.
    explicit RecoveryStore(QString folder = QString(), QString id = QString());
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore &) = delete;
    RecoveryStore &operator=(const RecoveryStore &) = delete;

    bool write(const QString &documentName, const FileEncoding &encoding, QByteArrayView text);
    void discard();
    QString copyFile() const;

    // Copies left behind by instances that are no longer running, newest first.
    std::vector<RecoveredPage> orphans() const;
    static void remove(const RecoveredPage &page);

private:
    QString m_folder;
    QString m_id;
    std::unique_ptr<QLockFile> m_lock; // held while this instance runs
};

} // namespace velbrook
