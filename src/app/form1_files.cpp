// The main window's file commands: open, save, save as, new text document, exit; the question
// about unsaved changes, the modified marker and the generator stamp.
#include "app/form1.h"

#include "app/document_file_io.h"
#include "editor/plus_memo.h"
#include "velbrook_version.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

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
                   + (PlusMemo1->Modified() ? kModifiedMarker : QString()));
    setWindowIconText(AppTitle + QLatin1Char('-') + QFileInfo(CurrentFileName).fileName());
}

void TForm1::Open1Click()
{
    if (PromptToSave() == PromptResult::Cancelled)
        return;
    const QString path = m_platform.openFileName(this, QString::fromLatin1(kFileFilter));
    if (!path.isEmpty()) {
        FollowPickedFolder(path);
        QByteArray bytes;
        switch (readDocumentFile(path, bytes)) {
        case ReadResult::CannotOpen:
            showError(m_platform, this, QStringLiteral("Cannot open file ") + path);
            return;
        case ReadResult::TooLarge:
            showError(m_platform, this, QStringLiteral("Cannot open file %1\nIt is larger than %2 MB.")
                                            .arg(path).arg(kLargestDocument / (1024 * 1024)));
            return;
        case ReadResult::Read:
            break;
        }
        PlusMemo1->LoadFile(bytes);
        m_fileOnDisk = fingerprintOf(bytes);
        bytes.clear();
        CurrentFileName = path;
        PlusMemo1->SetModified(false);
        DiscardRecoveryCopy();
    }
    // A cancelled dialog leaves the document's modified state as it was.
    ShowDocumentCaptions();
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
    if (CurrentFileName == QLatin1String(kUntitled))
        return SaveDocumentAs();
    if (!ConfirmOverwriteOfChangedFile() || !WriteDocument(CurrentFileName))
        return false;
    ShowDocumentCaptions();
    return true;
}

bool TForm1::SaveDocumentAs()
{
    const QString path = m_platform.saveFileName(this, QString::fromLatin1(kFileFilter));
    if (path.isEmpty()) {
        ShowDocumentCaptions();
        return false;
    }
    FollowPickedFolder(path);
    if (!WriteDocument(path))
        return false;
    CurrentFileName = path;
    ShowDocumentCaptions();
    return true;
}

std::optional<QByteArray> TForm1::EncodeDocument()
{
    if (auto bytes = PlusMemo1->SaveFile(UnencodableCharacters::Refuse))
        return bytes;
    // Never replace a character silently: let the user choose how to keep it.
    const MessageAnswer answer = m_platform.message(
        this, MessageKind::Question, QStringLiteral("Save"),
        QStringLiteral("The page holds characters that the file's encoding (%1) cannot store.\n"
                       "Yes: write them as numeric character references.\n"
                       "No: save the file as UTF-8.")
            .arg(PlusMemo1->Encoding().displayName()),
        MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Yes)
        return PlusMemo1->SaveFile(UnencodableCharacters::WriteReferences);
    if (answer == MessageAnswer::No) {
        PlusMemo1->SetEncoding(FileEncoding{});
        return PlusMemo1->SaveFile(UnencodableCharacters::Refuse);
    }
    return std::nullopt;
}

bool TForm1::WriteDocument(const QString &path)
{
    const bool wasModified = PlusMemo1->Modified();
    const TPlusMemo::CaretState caret = PlusMemo1->Caret();
    const bool stamped = StampGenerator();
    // A save that is cancelled or fails leaves the page as it was: the stamp is taken back out.
    auto unstamp = [&] {
        if (stamped) {
            PlusMemo1->UndoLastEdit();
            PlusMemo1->RestoreCaret(caret);
            PlusMemo1->SetModified(wasModified);
            ShowDocumentCaptions();
        }
        return false;
    };
    const std::optional<QByteArray> bytes = EncodeDocument();
    if (!bytes)
        return unstamp();
    switch (writeDocumentFile(path, *bytes)) {
    case WriteResult::CannotCreate:
        showError(m_platform, this, QStringLiteral("Cannot create file ") + path);
        return unstamp();
    case WriteResult::WriteFailed:
        showError(m_platform, this, QStringLiteral("Stream write error"));
        return unstamp();
    case WriteResult::Written:
        break;
    }
    PlusMemo1->SetModified(false);
    m_fileOnDisk = fingerprintOf(*bytes);
    DiscardRecoveryCopy();
    return true;
}

bool TForm1::ConfirmOverwriteOfChangedFile()
{
    if (!m_fileOnDisk || fileUnchangedSince(CurrentFileName, *m_fileOnDisk))
        return true;
    return m_platform.message(this, MessageKind::Warning, QStringLiteral("Warning"),
                              QStringLiteral("The file has been changed by another program. Overwrite it?"),
                              MessageButtons::YesNo)
        == MessageAnswer::Yes;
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
    QApplication::quit();
}

void TForm1::Textdocument1Click()
{
    // Cancel, or a save that is cancelled or fails, keeps the page as it is.
    if (PromptToSave() == PromptResult::Cancelled)
        return;
    PlusMemo1->ClearAll();
    PlusMemo1->SetEncoding(FileEncoding{});
    CurrentFileName = QString::fromLatin1(kUntitled);
    m_fileOnDisk.reset();
    PlusMemo1->SetModified(false);
    DiscardRecoveryCopy();
    setWindowTitle(QStringLiteral("Velbrook ") + QLatin1String(kVersion) + QStringLiteral(" beta - ") + CurrentFileName);
}

void TForm1::PlusMemo1Change()
{
    if (!windowTitle().contains(QLatin1String("[modified]")))
        setWindowTitle(windowTitle() + kModifiedMarker);
    ScheduleRecoveryCopy();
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
