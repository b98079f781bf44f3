// The main window's file commands: open, save, save as, new text document, exit; the question
// about unsaved changes, the modified marker and the generator stamp.
#include "app/form1.h"

#include "app/document_file_io.h"
#include "editor/plus_memo.h"
#include "velbrook_version.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTimer>

namespace velbrook {

namespace {

const QString kModifiedMarker = QStringLiteral(" [modified]");

// Only A to Z are folded, so columns in the copy equal columns in the line.
QString asciiLower(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return text;
}

// Where an attribute value that starts at `from` ends (the index after it): a quoted value at
// its closing quote, whatever it holds; an unquoted one at a space or the tag's ">". -1 when
// a quoted value does not close on the line.
qsizetype endOfAttributeValue(QStringView line, qsizetype from)
{
    if (from < line.size() && (line[from] == QLatin1Char('"') || line[from] == QLatin1Char('\''))) {
        const qsizetype close = line.indexOf(line[from], from + 1);
        return close < 0 ? -1 : close + 1;
    }
    qsizetype end = from;
    while (end < line.size() && !line[end].isSpace() && line[end] != QLatin1Char('>'))
        ++end;
    return end;
}

// Loads the page into the editor as it is read, a piece at a time, when its encoding can be
// known on the way; gives the file's fingerprint, taken on the way too. Nothing when the page
// must be read whole; `touched` then says whether the editor's text was replaced all the same.
std::optional<FileFingerprint> loadInPieces(TPlusMemo &memo, PageFile &file, bool &touched)
{
    const QByteArray head = file.head(PieceDecoder::kHeadSize);
    if (!PieceDecoder::canDecode(head))
        return std::nullopt;
    touched = true;
    FingerprintBuilder fingerprint;
    const auto read = [&](const std::function<bool(QByteArrayView)> &take) {
        return file.readPieces([&](QByteArrayView piece) {
            fingerprint.add(piece);
            return take(piece);
        });
    };
    if (!memo.LoadFileInPieces(file.size(), head, read))
        return std::nullopt;
    return fingerprint.result();
}

} // namespace

TForm1::PromptResult TForm1::PromptToSave()
{
    if (!PlusMemo1->Modified())
        return PromptResult::NotAsked;
    const MessageAnswer answer = m_platform.message(this, MessageKind::Warning, QStringLiteral("Warning"),
                                                    QStringLiteral("Current file is not saved. Save Now?"),
                                                    MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::No)
        return PromptResult::Discarded;
    if (answer != MessageAnswer::Yes)
        return PromptResult::Cancelled;
    // A save that is cancelled or fails stops the command that asked, as Cancel does.
    return SaveDocument() ? PromptResult::Saved : PromptResult::Cancelled;
}

void TForm1::FollowPickedFolder(const QString &path)
{
    // After a file dialog the current folder is the picked file's, so the preview lands beside it.
    QDir::setCurrent(QFileInfo(path).absolutePath());
}

void TForm1::ShowDocumentCaptions()
{
    setWindowTitle(AppTitle + QStringLiteral("- ") + CurrentFileName
                   + (m_readOnly ? QStringLiteral(" [read-only]") : QString())
                   + (PlusMemo1->Modified() ? kModifiedMarker : QString()));
    setWindowIconText(AppTitle + QLatin1Char('-') + QFileInfo(CurrentFileName).fileName());
    ShowEncoding();
}

void TForm1::Open1Click()
{
    if (PromptToSave() == PromptResult::Cancelled)
        return;
    const QString path = m_platform.openFileName(this, QString::fromLatin1(kFileFilter));
    if (!path.isEmpty()) {
        FollowPickedFolder(path);
        OpenPage(path);
        return;
    }
    // A cancelled dialog leaves the document's modified state as it was.
    ShowDocumentCaptions();
}

bool TForm1::OpenPage(const QString &path)
{
    RememberCaretLine();
    if (!LoadDocument(path))
        return false;
    ShowDocumentCaptions();
    // The caret goes back to the line where the user left the page last time.
    if (const int line = m_setUp->CaretLine(path); line > 0)
        PlusMemo1->GoToLine(line);
    m_setUp->AddRecentPage(path);
    FillRecentPages();
    return true;
}

bool TForm1::LoadDocument(const QString &path)
{
    PageFile file;
    switch (file.open(path)) {
    case ReadResult::CannotOpen:
        showError(m_platform, this, QStringLiteral("Cannot open file ") + path);
        return false;
    case ReadResult::TooLarge:
        showError(m_platform, this, QStringLiteral("Cannot open file %1\nIt is larger than %2 MB.")
                                        .arg(path).arg(kLargestDocument / (1024 * 1024)));
        return false;
    case ReadResult::Read:
        break;
    }
    bool touched = false; // the editor holds part of the file, not the page it had
    std::optional<FileFingerprint> fingerprint = loadInPieces(*PlusMemo1, file, touched);
    bool binary = false;
    if (!fingerprint) {
        QByteArray bytes;
        const bool read = file.readAll(bytes);
        binary = read && looksLikeBinary(bytes);
        if (!read) {
            showError(m_platform, this, QStringLiteral("Cannot open file ") + path);
        } else if (!binary
                   || m_platform.message(this, MessageKind::Warning, QStringLiteral("Warning"),
                                         QStringLiteral("%1 looks like a binary file, not a text page. Editing and "
                                                        "saving it here can damage it.\nOpen it anyway?").arg(path),
                                         MessageButtons::YesNo)
                       == MessageAnswer::Yes) {
            PlusMemo1->LoadFile(bytes);
            fingerprint = fingerprintOf(bytes);
        }
        if (!fingerprint) {
            // Half a file must never be saved over the page it came from, nor under its name.
            if (touched)
                StartUntitledPage();
            return false;
        }
    }
    ForgetPageCheck();
    CurrentFileName = path;
    NoteFileOnDisk(*fingerprint);
    m_binary = binary;
    // A page the user may read but not write opens all the same; Save then asks for a new name.
    m_readOnly = !isWritableFile(path);
    PlusMemo1->SetModified(false);
    DiscardRecoveryCopy();
    CheckPageByItself();
    return true;
}

void TForm1::NoteFileOnDisk(const FileFingerprint &fingerprint)
{
    m_fileOnDisk = fingerprint;
    m_fileStamp = stampOf(CurrentFileName);
    m_changeNoticed.reset();
}

void TForm1::ForgetFileOnDisk()
{
    m_fileOnDisk.reset();
    m_fileStamp = {};
    m_changeNoticed.reset();
    m_readOnly = false;
    m_binary = false;
}

void TForm1::Save1Click()
{
    SaveDocument();
}

void TForm1::SaveAs1Click()
{
    SaveDocumentAs();
}

bool TForm1::SaveDocument()
{
    if (CurrentFileName == QLatin1String(kUntitled) || m_readOnly)
        return SaveDocumentAs();
    if (!ConfirmSaveOfBinaryFile() || !ConfirmOverwriteOfChangedFile() || !WriteDocument(CurrentFileName))
        return false;
    ShowDocumentCaptions();
    CheckPageByItself();
    return true;
}

bool TForm1::SaveDocumentAs()
{
    // In the page's own folder with its name, not wherever the last file dialog was left; an
    // untitled page starts in the current folder.
    const QString start = CurrentFileName == QLatin1String(kUntitled) ? QDir::currentPath()
                                                                      : QFileInfo(CurrentFileName).absoluteFilePath();
    const QString path = m_platform.saveFileName(this, QString::fromLatin1(kFileFilter), start);
    if (path.isEmpty()) {
        ShowDocumentCaptions();
        return false;
    }
    FollowPickedFolder(path);
    if (!ConfirmReplaceOnSaveAs(path) || !ConfirmSaveOfBinaryFile()) {
        ShowDocumentCaptions();
        return false;
    }
    if (!WriteDocument(path))
        return false;
    CurrentFileName = path;
    m_fileStamp = stampOf(path);
    m_readOnly = false;
    ShowDocumentCaptions();
    m_setUp->AddRecentPage(path);
    FillRecentPages();
    CheckPageByItself();
    return true;
}

bool TForm1::ConfirmReplaceOnSaveAs(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return m_platform.message(this, MessageKind::Warning, QStringLiteral("Save As"),
                              QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path),
                              MessageButtons::YesNo)
        == MessageAnswer::Yes;
}

bool TForm1::ConfirmSaveOfBinaryFile()
{
    if (!m_binary)
        return true;
    return m_platform.message(this, MessageKind::Warning, QStringLiteral("Warning"),
                              QStringLiteral("%1 looks like a binary file. Saving it from the editor can damage it: "
                                             "line ends become CR LF and other bytes may change.\nSave it anyway?")
                                  .arg(CurrentFileName),
                              MessageButtons::YesNo)
        == MessageAnswer::Yes;
}

std::optional<QByteArray> TForm1::EncodeDocument(bool &declarationChanged)
{
    if (auto bytes = PlusMemo1->SaveFile(UnencodableCharacters::Refuse))
        return bytes;
    // Never replace a character silently: let the user choose how to keep it.
    const bool declared = findCharsetDeclaration(PlusMemo1->Bytes()).has_value();
    const MessageAnswer answer = m_platform.message(
        this, MessageKind::Question, QStringLiteral("Save"),
        QStringLiteral("The page holds characters that the file's encoding (%1) cannot store.\n"
                       "Yes: write them as numeric character references.\n"
                       "No: save the file as UTF-8%2.")
            .arg(PlusMemo1->Encoding().displayName(),
                 declared ? QStringLiteral(" and change the page's charset declaration to UTF-8") : QString()),
        MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Yes)
        return PlusMemo1->SaveFile(UnencodableCharacters::WriteReferences);
    if (answer == MessageAnswer::No) {
        declarationChanged = ChangeCharsetDeclarationToUtf8();
        FileEncoding utf8;
        utf8.lineEnds = PlusMemo1->Encoding().lineEnds;
        PlusMemo1->SetEncoding(utf8);
        return PlusMemo1->SaveFile(UnencodableCharacters::Refuse);
    }
    return std::nullopt;
}

bool TForm1::ChangeCharsetDeclarationToUtf8()
{
    // A browser believes the declaration: it must name the encoding the bytes are written in.
    const QByteArrayView text = PlusMemo1->Bytes();
    const std::optional<CharsetDeclaration> declaration = findCharsetDeclaration(text);
    if (!declaration)
        return false;
    const QByteArrayView before = text.first(declaration->offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const int line = int(before.count('\n'));
    // The editor counts columns in characters: every byte but a UTF-8 continuation byte starts one.
    const QByteArrayView inLine = before.sliced(lineStart);
    const int column = int(std::count_if(inLine.begin(), inLine.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    PlusMemo1->SetCaretLine(line);
    PlusMemo1->SetCaretColumn(column);
    PlusMemo1->SetSelectionLength(int(declaration->length));
    PlusMemo1->ReplaceSelection(QStringLiteral("utf-8"));
    return true;
}

bool TForm1::WriteDocument(const QString &path)
{
    const bool wasModified = PlusMemo1->Modified();
    const TPlusMemo::CaretState caret = PlusMemo1->Caret();
    const FileEncoding encoding = PlusMemo1->Encoding();
    const bool stamped = StampGenerator();
    bool declarationChanged = false;
    // A save that is cancelled or fails leaves the page as it was: the stamp, and a charset
    // declaration changed for saving as UTF-8, are taken back out.
    auto takeBack = [&] {
        if (declarationChanged)
            PlusMemo1->UndoLastEdit();
        PlusMemo1->SetEncoding(encoding);
        if (stamped)
            PlusMemo1->UndoLastEdit();
        if (stamped || declarationChanged) {
            PlusMemo1->RestoreCaret(caret);
            PlusMemo1->SetModified(wasModified);
            ShowDocumentCaptions();
        }
        return false;
    };
    const std::optional<QByteArray> bytes = EncodeDocument(declarationChanged);
    if (!bytes)
        return takeBack();
    switch (writeDocumentFile(path, *bytes, SymbolicLinks::Follow, BackupFolder)) {
    case WriteResult::CannotCreate:
        showError(m_platform, this, QStringLiteral("Cannot create file ") + path);
        return takeBack();
    case WriteResult::WriteFailed:
        showError(m_platform, this, QStringLiteral("Stream write error"));
        return takeBack();
    case WriteResult::Written:
        break;
    }
    PlusMemo1->SetModified(false);
    m_fileOnDisk = fingerprintOf(*bytes);
    m_fileStamp = stampOf(path);
    m_changeNoticed.reset();
    DiscardRecoveryCopy();
    return true;
}

bool TForm1::ConfirmOverwriteOfChangedFile()
{
    if (!m_fileOnDisk)
        return true;
    // A page that another program deleted or moved away is not silently put back.
    if (!QFileInfo::exists(CurrentFileName))
        return m_platform.message(this, MessageKind::Warning, QStringLiteral("Warning"),
                                  QStringLiteral("The file %1 has been deleted or moved by another program.\n"
                                                 "Save the page there again?").arg(CurrentFileName),
                                  MessageButtons::YesNo)
            == MessageAnswer::Yes;
    if (fileUnchangedSince(CurrentFileName, *m_fileOnDisk))
        return true;
    return m_platform.message(this, MessageKind::Warning, QStringLiteral("Warning"),
                              QStringLiteral("The file has been changed by another program. Overwrite it?"),
                              MessageButtons::YesNo)
        == MessageAnswer::Yes;
}

bool TForm1::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    // Looked at once the activation is over, so a question does not interrupt it.
    if (event->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, &TForm1::CheckFileOnDisk);
    return handled;
}

void TForm1::CheckFileOnDisk()
{
    if (m_checkingDisk || !m_fileOnDisk)
        return;
    const FileStamp stamp = stampOf(CurrentFileName);
    if (stamp == m_fileStamp)
        return;
    m_fileStamp = stamp;
    const std::optional<FileFingerprint> disk = fingerprintOfFile(CurrentFileName);
    if (disk == m_fileOnDisk)
        return; // touched, not changed
    // Each change is reported once; a gone file counts as one state.
    const FileFingerprint state = disk.value_or(FileFingerprint{});
    if (m_changeNoticed == state)
        return;
    m_changeNoticed = state;
    const QScopedValueRollback<bool> checking(m_checkingDisk, true);
    if (!disk) {
        m_platform.message(this, MessageKind::Warning, QStringLiteral("Warning"),
                           QStringLiteral("The file %1 has been deleted or moved by another program. "
                                          "The page is still in the editor.").arg(CurrentFileName),
                           MessageButtons::Ok);
        return;
    }
    if (!PlusMemo1->Modified()) {
        if (m_platform.message(this, MessageKind::Question, QStringLiteral("Reload"),
                               QStringLiteral("The file %1 has been changed by another program.\nReload it?")
                                   .arg(CurrentFileName),
                               MessageButtons::YesNo)
                == MessageAnswer::Yes
            && LoadDocument(CurrentFileName))
            ShowDocumentCaptions();
        return;
    }
    m_platform.message(this, MessageKind::Warning, QStringLiteral("Warning"),
                       QStringLiteral("The file %1 has been changed by another program. Your changes in the "
                                      "editor are not saved; saving will ask before it overwrites the file.")
                           .arg(CurrentFileName),
                       MessageButtons::Ok);
}

void TForm1::OfferInterruptedSaves()
{
    for (const InterruptedSave &save : findInterruptedSaves(BackupFolder)) {
        const MessageAnswer answer = m_platform.message(
            this, MessageKind::Question, QStringLiteral("Recover"),
            QStringLiteral("Velbrook was stopped while saving %1, so the file may be incomplete. A copy of its "
                           "earlier content was kept.\nYes: put the earlier content back.\n"
                           "No: keep the file as it is and delete the copy.").arg(save.page),
            MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes) {
            removeInterruptedSave(save);
            continue;
        }
        if (writeDocumentFile(save.page, save.content, SymbolicLinks::Follow, BackupFolder) == WriteResult::Written)
            removeInterruptedSave(save);
        else
            showError(m_platform, this, QStringLiteral("The earlier content of %1 could not be put back. "
                                                       "It is kept in %2.").arg(save.page, save.backupFile));
    }
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Closing the window asks about unsaved changes as Exit does.
    if (PlusMemo1->Modified() && PromptToSave() == PromptResult::Cancelled) {
        event->ignore();
        return;
    }
    event->accept();
    DiscardRecoveryCopy();
    RememberCaretLine();
    SaveSetUp();
    QApplication::quit();
}

void TForm1::Textdocument1Click()
{
    // Cancel, or a save that is cancelled or fails, keeps the page as it is.
    if (PromptToSave() == PromptResult::Cancelled)
        return;
    RememberCaretLine();
    StartUntitledPage();
}

void TForm1::StartUntitledPage()
{
    PlusMemo1->ClearAll();
    PlusMemo1->SetEncoding(FileEncoding{});
    CurrentFileName = QString::fromLatin1(kUntitled);
    ForgetFileOnDisk();
    PlusMemo1->SetModified(false);
    DiscardRecoveryCopy();
    ForgetPageCheck();
    setWindowTitle(QStringLiteral("Velbrook ") + QLatin1String(kVersion) + QStringLiteral(" beta - ") + CurrentFileName);
    ShowEncoding();
}

void TForm1::PlusMemo1Change()
{
    if (!windowTitle().contains(QLatin1String("[modified]")))
        setWindowTitle(windowTitle() + kModifiedMarker);
    UpdateUndoItems();
    ScheduleRecoveryCopy();
    SchedulePageCheck();
}

bool TForm1::StampGenerator()
{
    const QString opening = QStringLiteral("<meta name=generator content=");
    const QString tag = QStringLiteral("meta name=generator content=\"") + AppTitle + QLatin1Char('"');

    const int metaLine = PlusMemo1->FirstLineContaining(opening);
    if (metaLine >= 0) {
        // Only the tag's name and value are rewritten; what follows the value (more attributes,
        // "/>", other tags) stays as it was.
        const QString text = PlusMemo1->LineText(metaLine);
        const qsizetype start = asciiLower(text).indexOf(opening);
        const qsizetype end = endOfAttributeValue(text, start + opening.size());
        // A generator tag whose quoted value does not close on its line is left as it is.
        if (end < 0)
            return false;
        const int from = TPlusMemo::ColumnOf(text, start + 1);
        PlusMemo1->SetCaretLine(metaLine);
        PlusMemo1->SetCaretColumn(from);
        PlusMemo1->SetSelectionLength(TPlusMemo::ColumnOf(text, end) - from);
        PlusMemo1->ReplaceSelection(tag);
        return true;
    }

    const int headLine = PlusMemo1->FirstLineContaining(QStringLiteral("</head>"));
    if (headLine >= 0) {
        const QString text = PlusMemo1->LineText(headLine);
        PlusMemo1->SetCaretLine(headLine);
        PlusMemo1->SetCaretColumn(TPlusMemo::ColumnOf(text, asciiLower(text).indexOf(QLatin1String("</head>"))));
        PlusMemo1->SetSelectionLength(0);
        PlusMemo1->ReplaceSelection(QLatin1Char('<') + tag + QStringLiteral(">\r"));
        return true;
    }
    return false;
}

} // namespace velbrook
