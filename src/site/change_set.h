// Edits to many files at once (link updates on a move, replace in files), shown before they are
// written, written all or nothing, and taken back as a whole.
#pragma once

#include "document/document_file_io.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace velbrook {

// One replaced stretch of a file: bytes offset..offset + length become `replacement`.
struct FileEdit {
    qsizetype offset = 0;
    qsizetype length = 0;
    QByteArray replacement;
    int line = 0;      // from 1, where the edit starts
    QString oldValue;  // what the user is shown
    QString newValue;
    bool checked = true;
};

// The pages open in the editor: their text is the editor's (UTF-8, LF line ends), not the file's.
// The window implements it over its tabs.
struct OpenPages {
    virtual ~OpenPages() = default;
    // The text of the page open for the file, or nothing when it is not open.
    virtual std::optional<QByteArray> textOf(const QString &path) = 0;
    // Replaces the stretches (offsets into textOf, in order) as one undo step.
    virtual bool apply(const QString &path, const QList<FileEdit> &edits) = 0;
    // The file of an open page was moved or renamed (a folder move moves what is inside).
    virtual void moved(const QString &from, const QString &to) = 0;
};

struct FileChange {
    QString path;
    bool open = false;           // edits go to the open page's editor
    FileFingerprint fingerprint; // of the bytes (or the open page's text) the edits were made for
    QList<FileEdit> edits;       // in order, not overlapping
};

// What apply did, kept to take it back.
struct AppliedChanges {
    struct File {
        QString path;
        bool open = false;
        QByteArray before;             // a file's old bytes
        FileFingerprint after;         // what it holds once changed
        QList<FileEdit> inverse;       // an open page's edits taken back
    };
    QList<File> files;
};

struct ChangeResult {
    bool done = false;
    QString error;          // which file and why, when not done
    QStringList readOnly;   // files that cannot be written, found before anything was written
};

class ChangeSet {
public:
    QList<FileChange> files;

    // How files are written; tests put a failing one in its place.
    std::function<WriteResult(const QString &path, const QByteArray &bytes)> write =
        [](const QString &path, const QByteArray &bytes) { return writeDocumentFile(path, bytes); };

    // The checked edits only; files left with none are dropped.
    ChangeSet checkedOnly() const;
    int editCount() const;

    // Writes every file, then runs `between` (empty result: it succeeded; else why not), then
    // changes the open pages. Nothing is written when a file changed since it was planned or is
    // read-only; a failure on the way puts back what was written (and `between` is not run or
    // its own work is the caller's to undo when a later step fails: see `undoBetween`).
    ChangeResult apply(OpenPages *open, AppliedChanges &applied, const std::function<QString()> &between = {},
                       const std::function<void()> &undoBetween = {}) const;
    // Takes applied changes back: files whose content is still what the change wrote get their
    // old bytes, open pages their old text. Gives the files that had changed since and were left.
    QStringList undo(const AppliedChanges &applied, OpenPages *open) const;

    // The bytes with the edits made.
    static QByteArray edited(QByteArrayView bytes, const QList<FileEdit> &edits);
};

} // namespace velbrook
