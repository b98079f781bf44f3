// The page document: which page the editor holds and where it lives. It keeps the page's file
// (its path, what the file held and its stamp when last read or written, whether it can be
// written, whether it looked binary), the recovery copy of unsaved changes, and the folder of the
// last picked file; the text with its encoding, line ends and modified state is held by the editor
// it is shown in. The window asks and shows; the document opens, saves, resets and checks the disk.
#pragma once

#include "document/document_file_io.h"
#include "document/recovery_store.h"
#include "editor/text_codec.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velbrook {

class TPlusMemo;

class PageDocument : public QObject {
    Q_OBJECT
public:
    // The name of a page that has no file.
    static constexpr const char *kUntitled = "Untitled";

    // `text` is the editor the page is shown and edited in; `recovery` keeps its recovery copy
    // (the program's data folder when none is given).
    explicit PageDocument(TPlusMemo &text, std::unique_ptr<RecoveryStore> recovery = nullptr,
                          QObject *parent = nullptr);
    ~PageDocument() override;

    // The page file's full path, or "Untitled".
    QString Path() const { return m_path; }
    bool IsUntitled() const { return m_path == QLatin1String(kUntitled); }
    // The path, or nothing for an untitled page.
    QString FilePath() const { return IsUntitled() ? QString() : m_path; }
    // Names the page without reading or writing anything (a page a command gave a name to).
    void SetPath(const QString &path);

    const FileEncoding &Encoding() const;
    // The line ends the next save writes; a change of them is a change of the page.
    void SetLineEnds(LineEnds lineEnds);
    bool Modified() const;
    void SetModified(bool modified);
    // The page file cannot be written: saving needs a new name.
    bool ReadOnly() const { return m_readOnly; }
    // The user chose to open a file that looks binary.
    bool Binary() const { return m_binary; }

    // The folder of the last file picked in a file dialog, where a page that has no folder of
    // its own takes files from and puts its preview; at first the folder the program started in.
    QString PickedFolder() const { return m_pickedFolder; }
    void FollowPickedFile(const QString &path);
    // Where files the page names are found: the page's own folder, else the picked folder.
    QString Folder() const;

    enum class OpenResult { Opened, CannotOpen, TooLarge, Declined };
    struct Opening {
        OpenResult result = OpenResult::CannotOpen;
        // On failure: the editor's text was replaced by part of the file, so the page is lost.
        bool textLost = false;
    };
    // Reads the file into the editor. A file that looks binary is opened only when
    // `openBinaryAnyway` says so.
    Opening Open(const QString &path, const std::function<bool()> &openBinaryAnyway);
    // An empty untitled page with no file, not modified.
    void Reset();
    // Writes the page's bytes as the file at `path`, which becomes the page's file.
    WriteResult Save(const QString &path, const QByteArray &bytes, const QString &backupFolder);
    // Writes the generator tag naming `generator` into the page: rewrites the one there, or adds
    // one before "</head>"; false when the page has neither, or the tag there is not closed.
    bool Stamp(const QString &generator);

    // Whether the file still holds what it held when it was last read or written (true for a
    // page with no file, or a file gone: see FileGone).
    bool UnchangedOnDisk() const;
    bool FileGone() const;
    bool HasFileOnDisk() const { return m_fileOnDisk.has_value(); }
    // What another program did to the page file since it was last looked at. Each change is
    // reported once; a file that was only touched is no change.
    enum class DiskChange { None, Changed, Gone };
    DiskChange CheckDisk();

    // The recovery copy of unsaved changes: written, dropped, and the copies that ended
    // instances left, one of which the page can take over.
    bool WriteRecoveryCopy();
    void DiscardRecoveryCopy();
    QString RecoveryFolder() const;
    std::vector<RecoveredPage> RecoveryOrphans();
    void RemoveRecoveryOrphan(const RecoveredPage &page);
    // Takes the page of a copy over: its text, name and what its file held. The copy stays
    // until it is removed, once this page's own copy is written.
    void Recover(const RecoveredPage &page);

signals:
    void PathChanged(const QString &path);
    void ModifiedChanged(bool modified);

private:
    void noteFileOnDisk(const FileFingerprint &fingerprint);
    void forgetFileOnDisk();
    void reportModified();

    TPlusMemo &m_text;
    std::unique_ptr<RecoveryStore> m_recovery;
    QString m_path = QString::fromLatin1(kUntitled);
    QString m_pickedFolder;
    std::optional<FileFingerprint> m_fileOnDisk;    // what the page file held at load or save
    FileStamp m_fileStamp;                          // its size and times then, a cheap first check
    std::optional<FileFingerprint> m_changeNoticed; // another program's change already reported
    bool m_readOnly = false;
    bool m_binary = false;
    bool m_modified = false; // as last reported
};

} // namespace velbrook
