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
    StampGenerator();
    const std::optional<QByteArray> bytes = EncodeDocument();
    if (!bytes)
        return false;
    switch (writeDocumentFile(path, *bytes)) {
    case WriteResult::CannotCreate:
        showError(m_platform, this, QStringLiteral("Cannot create file ") + path);
        return false;
    case WriteResult::WriteFailed:
        showError(m_platform, this, QStringLiteral("Stream write error"));
        return false;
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

void TForm1::StampGenerator()
{
    const QString tag = QStringLiteral("meta name=generator content=\"") + AppTitle + QLatin1Char('"');

    const int metaLine = PlusMemo1->FirstLineContaining(QStringLiteral("<meta name=generator content="));
    if (metaLine >= 0) {
        const QString lower = asciiLower(PlusMemo1->LineText(metaLine));
        const int c = int(lower.indexOf(QLatin1String("<meta name=generator content=")));
        const int e = int(lower.indexOf(QLatin1String("\">"), c));
        // A generator tag with no closing quote on its line is left as it is.
        if (e < 0)
            return;
        PlusMemo1->SetCaretLine(metaLine);
        PlusMemo1->SetCaretColumn(c + 1);
        PlusMemo1->SetSelectionLength(e - c);
        PlusMemo1->ReplaceSelection(tag);
        return;
    }

    const int headLine = PlusMemo1->FirstLineContaining(QStringLiteral("</head>"));
    if (headLine >= 0) {
        const int c = int(asciiLower(PlusMemo1->LineText(headLine)).indexOf(QLatin1String("</head>")));
        PlusMemo1->SetCaretLine(headLine);
        PlusMemo1->SetCaretColumn(c);
        PlusMemo1->SetSelectionLength(0);
        PlusMemo1->ReplaceSelection(QLatin1Char('<') + tag + QStringLiteral(">\r"));
    }
}

} // namespace velbrook
