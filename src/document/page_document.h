// The page document: which page the editor holds and where it lives. It keeps the page's file
// (its path, what the file held and its stamp when last read or written, whether it can be
// written, whether it looked binary), its encoding and line ends, whether it is modified, the
// recovery copy of unsaved changes, and the folder of the last picked file. The editor it is shown
// in holds the text and reports each change of it; the document decodes the file into the editor
// and encodes the editor's text back. The window asks and shows; the document opens, saves,
// resets and checks the disk.
#pragma once

#include "document/document_file_io.h"
#include "document/recovery_store.h"
#include "document/text_codec.h"

#include <QFutureWatcher>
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

    // The encoding and line ends the page was read in, which the next save writes.
    const FileEncoding &Encoding() const { return m_encoding; }
    void SetEncoding(const FileEncoding &encoding);
    // The line ends the next save writes; a change of them is a change of the page.
    void SetLineEnds(LineEnds lineEnds);
    // Whether the page has changed since it was opened, saved or reset: every change of the
    // editor's text makes it so, and undo and redo back to the text as it was then unmake it.
    bool Modified() const { return m_modified; }
    // True: the page has changed in a way its text does not show (its line ends), so that it
    // stays modified whatever undo does. False: the page as it stands is the unchanged one.
    void SetModified(bool modified);
    // The page as its file's bytes: its lines joined by its line ends, in its encoding; nothing
    // when a character cannot be held and the policy is Refuse.
    std::optional<QByteArray> FileBytes(UnencodableCharacters policy) const;
    // Whether the page, written as the file `path`, is HTML and so takes the generator stamp:
    // the file's name says so (.htm, .html, .shtml, .xhtml and the like), or the program started
    // the page as HTML.
    bool IsHtml(const QString &path) const;
    // The program started the page as HTML (New HTML document); opening, resetting or
    // recovering a page forgets it.
    void StartAsHtml() { m_startedAsHtml = true; }
    // What the page is, by its file's name: a style sheet (.css), an HTML page (see IsHtml; a
    // page with no file is taken for one), or other text.
    enum class Kind { Html, StyleSheet, Text };
    Kind PageKind() const;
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

    // What a save does with characters that the page's encoding cannot hold, as the user chose.
    enum class UnencodableChoice { WriteReferences, SaveAsUtf8, Cancel };
    struct SaveOptions {
        // The generator tag's value written into the page (see Stamp); empty for none.
        QString generator;
        // Where the old content of a file rewritten in place is kept until the save is done.
        QString backupFolder;
        // Asked only when the page holds such characters, with the encoding's name and whether
        // the page declares its charset (saving as UTF-8 then changes the declaration to match).
        std::function<UnencodableChoice(const QString &encoding, bool declared)> unencodable;
    };
    enum class SaveResult { Saved, Cancelled, CannotCreate, WriteFailed };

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
    // Stamps an HTML page (see IsHtml), encodes it and writes it safely as the file at `path`,
    // which becomes the page's file, not modified. A save that is cancelled leaves the page as it
    // was: the stamp and a changed charset declaration are taken back, the encoding and modified
    // state restored. One that fails takes back the declaration and the encoding, but the stamp
    // stays in the page as an edit of it, which leaves the page modified.
    SaveResult Save(const QString &path, const SaveOptions &options);
    // Writes the generator tag naming `generator` into the page: rewrites the one there, or adds
    // one before "</head>"; false when the page has neither, or the tag there is not closed.
    // Only real tags count: none in a comment, a script or a style.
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
    // instances left, one of which the page can take over. Each of these first waits for a
    // copy still being written beside the window's work.
    bool WriteRecoveryCopy();
    // Writes the copy on a worker, from a copy of the text taken now, so that the window does
    // not wait while tens of megabytes are written and synced; RecoveryCopyWritten says how
    // it went.
    void WriteRecoveryCopyBeside();
    void DiscardRecoveryCopy();
    QString RecoveryFolder() const;
    std::vector<RecoveredPage> RecoveryOrphans();
    void RemoveRecoveryOrphan(const RecoveredPage &page);
    // Takes the page of a copy over: its text, name and what its file held. The copy stays
    // until it is removed, once this page's own copy is written.
    void Recover(const RecoveredPage &page);

signals:
    // The text was changed by typing or a command. Reading, resetting or recovering the page
    // replaces the text without it, so nothing that follows edits has to be undone after a load.
    void Edited();
    // The page stands for another file, or for none ("Untitled").
    void PathChanged(const QString &path);
    void ModifiedChanged(bool modified);
    void ReadOnlyChanged(bool readOnly);
    // Another encoding or other line ends for the next save.
    void EncodingChanged(const FileEncoding &encoding);
    // A copy written beside the window's work is done: false when it could not be kept.
    void RecoveryCopyWritten(bool written);

private:
    // What the page file holds, and its stamp from before it was read or just after it was written.
    void noteFileOnDisk(const FileFingerprint &fingerprint, const FileStamp &stamp);
    void forgetFileOnDisk();
    void setReadOnly(bool readOnly);
    // The page is modified when its text is not the one last called unchanged, or a change
    // beside the text says so.
    void updateModified();
    // The page's bytes for saving; asks how to keep characters the encoding cannot hold.
    std::optional<QByteArray> encodeForSaving(const SaveOptions &options, bool &declarationChanged);
    // Makes the page's charset declaration name UTF-8; false when it has none.
    bool declareUtf8();
    // Reads the page into the editor a piece at a time where its encoding can be known on the way.
    std::optional<FileFingerprint> loadInPieces(PageFile &file, bool &touched, FileEncoding &encoding);

    void waitForRecoveryCopy();
    void textChanged();

    TPlusMemo &m_text;
    std::unique_ptr<RecoveryStore> m_recovery;
    QFutureWatcher<bool> *m_copyWriting; // the copy being written beside the window's work
    QString m_path = QString::fromLatin1(kUntitled);
    QString m_pickedFolder;
    std::optional<FileFingerprint> m_fileOnDisk;    // what the page file held at load or save
    FileStamp m_fileStamp;                          // its size and times then, or when last found unchanged
    std::optional<FileFingerprint> m_changeNoticed; // another program's change already reported
    bool m_readOnly = false;
    bool m_replacingText = false; // the document itself is putting another text in
    bool m_binary = false;
    bool m_startedAsHtml = false;
    FileEncoding m_encoding;
    bool m_modified = false;
    bool m_changedBesideText = false; // see SetModified
};

} // namespace velbrook
