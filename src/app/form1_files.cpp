// The main window's file commands: open, save, save as, new text document, exit; the question
// about unsaved changes, the modified marker and the generator stamp.
#include "app/form1.h"

#include "app/page_check_controller.h"
#include "app/page_tab.h"
#include "app/page_tabs.h"
#include "document/document_file_io.h"
#include "editor/plus_memo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTimer>

namespace velbrook {

// Carries pages between disk and editor, with a question before unsaved text or a changed file is
// lost. Opening runs from PromptToSave through OpenPage to LoadDocument; saving runs through the
// confirmations to WriteDocument, and a refusal or failure comes back as false or Cancelled so
// that the calling command stops. Document, CurrentPage and PlusMemo1 stand for the page being
// worked on, and its recovery copy is dropped once a load or a save has succeeded. The window's
// activation and closing lead to the same questions, and saves that were cut short are offered for
// repair.
TForm1::PromptResult TForm1::PromptToSave()
{
    if (!Document->Modified())
        return PromptResult::NotAsked;
    const MessageAnswer answer = m_platform.message(this, MessageKind::Warning, tr("Warning"),
                                                    tr("Current file is not saved. Save Now?"),
                                                    MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::No)
        return PromptResult::Discarded;
    // Any answer other than Yes or No counts as Cancel, so a question left without a choice never
    // discards the text.
    if (answer != MessageAnswer::Yes)
        return PromptResult::Cancelled;
    // A save that is cancelled or fails stops the command that asked, as Cancel does.
    return SaveDocument() ? PromptResult::Saved : PromptResult::Cancelled;
}

void TForm1::ShowDocumentCaptions()
{
    SetCaptionLead(AppTitle + QStringLiteral("- "));
    CurrentPage->iconText = AppTitle + QLatin1Char('-') + QFileInfo(Document->Path()).fileName();
    setWindowIconText(CurrentPage->iconText);
}

void TForm1::SetCaptionLead(const QString &lead)
{
    // The lead is kept per page in CurrentPage, and an unchanged one does not set the window title
    // again.
    if (lead == CurrentPage->captionLead)
        return;
    CurrentPage->captionLead = lead;
    ShowCaption();
}

void TForm1::ShowCaption()
{
    // Both markers are tested on their own, so a read-only page with edits ends in " [read-only]
    // [modified]".
    setWindowTitle(CurrentPage->captionLead + Document->Path()
                   + (Document->ReadOnly() ? tr(" [read-only]") : QString())
                   + (Document->Modified() ? tr(" [modified]") : QString()));
}

void TForm1::Open1Click()
{
    // Only Cancelled stops the command: NotAsked, Saved and Discarded all mean the text in the
    // editor may be replaced.
    if (PromptToSave() == PromptResult::Cancelled)
        return;
    const QString path = m_platform.openFileName(this, tr(kFileFilter));
    if (path.isEmpty()) {
        // A cancelled dialog leaves the document's modified state as it was.
        ShowDocumentCaptions();
        return;
    }
    // Noted before the search through the tabs, so the picked file counts even when its page is
    // already open and nothing is loaded.
    Document->FollowPickedFile(path);
    // A page open in another tab is shown there rather than twice.
    if (PageTab *open = FindOpenPage(path); open && open != CurrentPage) {
        ShowPage(open);
        return;
    }
    // Also reached when the picked file is the current page itself, which is then read again from
    // disk.
    OpenPage(path);
}

bool TForm1::OpenPage(const QString &path)
{
    // Has to come before the load, which replaces the text that the caret line belongs to.
    RememberCaretLine();
    if (!LoadDocument(path))
        return false;
    ShowDocumentCaptions();
    // The caret goes back to the line where the user left the page last time.
    if (const int line = m_setUp->CaretLine(path); line > 0)
        PlusMemo1->GoToLine(line);
    return true;
}

bool TForm1::LoadDocument(const QString &path)
{
    // Handed to Open as a callback, so the question can be put in the course of opening, before
    // the result is known here.
    const auto openBinaryAnyway = [&] {
        return m_platform.message(this, MessageKind::Warning, tr("Warning"),
                                  tr("%1 looks like a binary file, not a text page. Editing and "
                                                 "saving it here can damage it.\nOpen it anyway?").arg(path),
                                  MessageButtons::YesNo)
            == MessageAnswer::Yes;
    };
    const PageDocument::Opening opening = Document->Open(path, openBinaryAnyway);
    switch (opening.result) {
    case PageDocument::OpenResult::Opened:
        break;
    case PageDocument::OpenResult::TooLarge:
        showError(m_platform, this, tr("Cannot open file %1\nIt is larger than %2 MB.")
                                        .arg(path).arg(kLargestDocument / (1024 * 1024)));
        return false;
    case PageDocument::OpenResult::CannotOpen:
        showError(m_platform, this, tr("Cannot open file ") + path);
        // After its error message, a failed open needs the same handling of lost text as a
        // declined one.
        [[fallthrough]];
    case PageDocument::OpenResult::Declined:
        // With the earlier text gone, an untitled page takes its place; otherwise the earlier page
        // stays in the editor. Either way the caller gets false.
        if (opening.textLost)
            StartUntitledPage();
        return false;
    }
    // The earlier page's results are dropped before the new text is checked, so the two do not
    // mix.
    CheckController->forget();
    DiscardRecoveryCopy();
    CheckController->checkByItself();
    return true;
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
    // An untitled page has no file to write to and a read-only one cannot take the text, so both
    // need a path picked by the user.
    if (Document->IsUntitled() || Document->ReadOnly())
        return SaveDocumentAs();
    // Evaluated from left to right: the first refusal ends the save, and the file is written only
    // after both questions are passed.
    if (!ConfirmSaveOfBinaryFile() || !ConfirmOverwriteOfChangedFile() || !WriteDocument(Document->Path()))
        return false;
    ShowDocumentCaptions();
    CheckController->checkByItself();
    return true;
}

bool TForm1::SaveDocumentAs()
{
    // In the page's own folder with its name, not wherever the last file dialog was left; an
    // untitled page starts in the folder of the last picked file.
    const QString start = Document->IsUntitled() ? Document->PickedFolder()
                                                 : QFileInfo(Document->Path()).absoluteFilePath();
    const QString path = m_platform.saveFileName(this, tr(kFileFilter), start);
    if (path.isEmpty()) {
        ShowDocumentCaptions();
        return false;
    }
    Document->FollowPickedFile(path);
    // ConfirmOverwriteOfChangedFile is not asked on this way; a picked path that already exists
    // gets the replace question instead, even if it is the page's own.
    if (!ConfirmReplaceOnSaveAs(path) || !ConfirmSaveOfBinaryFile()) {
        ShowDocumentCaptions();
        return false;
    }
    if (!WriteDocument(path))
        return false;
    ShowDocumentCaptions();
    CheckController->checkByItself();
    return true;
}

bool TForm1::ConfirmReplaceOnSaveAs(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows a symbolic link and is false when its target is missing, so the link itself
    // is tested too and is not written to without a question.
    if (!info.exists() && !info.isSymLink())
        return true;
    return m_platform.message(this, MessageKind::Warning, tr("Save As"),
                              tr("%1 already exists.\nDo you want to replace it?").arg(path),
                              MessageButtons::YesNo)
        == MessageAnswer::Yes;
}

bool TForm1::ConfirmSaveOfBinaryFile()
{
    if (!Document->Binary())
        return true;
    return m_platform.message(this, MessageKind::Warning, tr("Warning"),
                              tr("%1 looks like a binary file. Saving it from the editor can damage it: "
                                             "line ends become CR LF and other bytes may change.\nSave it anyway?")
                                  .arg(Document->Path()),
                              MessageButtons::YesNo)
        == MessageAnswer::Yes;
}

bool TForm1::WriteDocument(const QString &path)
{
    // Save calls this back when the text does not fit the encoding, and the answer decides how the
    // writing goes on.
    const auto ask = [this](const QString &encoding, bool declared) { return AskUnencodable(encoding, declared); };
    // Without the stamp, the page is written as it stands.
    const QString generator = m_setUp->StampPages ? AppTitle : QString();
    switch (Document->Save(path, {generator, BackupFolder, ask, m_setUp->KeepPlaceAfterStamp})) {
    case PageDocument::SaveResult::Saved:
        // Dropped only after a successful write; on the other results the recovery copy stays, as
        // the file does not hold the new text.
        DiscardRecoveryCopy();
        return true;
    case PageDocument::SaveResult::CannotCreate:
        showError(m_platform, this, tr("Cannot create file ") + path);
        return false;
    case PageDocument::SaveResult::WriteFailed:
        showError(m_platform, this, tr("Stream write error"));
        return false;
    // Ends without an error message, unlike the two failures above, and still returns false so
    // that the calling command stops.
    case PageDocument::SaveResult::Cancelled:
        break;
    }
    return false;
}

PageDocument::UnencodableChoice TForm1::AskUnencodable(const QString &encoding, bool declared)
{
    const MessageAnswer answer = m_platform.message(
        this, MessageKind::Question, tr("Save"),
        tr("The page holds characters that the file's encoding (%1) cannot store.\n"
                       "Yes: write them as numeric character references.\n"
                       "No: save the file as UTF-8%2.")
            .arg(encoding, declared ? tr(" and change the page's charset declaration to UTF-8") : QString()),
        MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Yes)
        return PageDocument::UnencodableChoice::WriteReferences;
    if (answer == MessageAnswer::No)
        return PageDocument::UnencodableChoice::SaveAsUtf8;
    // Whatever is neither Yes nor No cancels, so neither the page's characters nor its encoding
    // change without a clear choice.
    return PageDocument::UnencodableChoice::Cancel;
}

bool TForm1::ConfirmOverwriteOfChangedFile()
{
    // A page that another program deleted or moved away is not silently put back.
    if (Document->FileGone())
        return m_platform.message(this, MessageKind::Warning, tr("Warning"),
                                  tr("The file %1 has been deleted or moved by another program.\n"
                                                 "Save the page there again?").arg(Document->Path()),
                                  MessageButtons::YesNo)
            == MessageAnswer::Yes;
    if (Document->UnchangedOnDisk())
        return true;
    return m_platform.message(this, MessageKind::Warning, tr("Warning"),
                              tr("The file has been changed by another program. Overwrite it?"),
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
    // Closing a message box can activate the window again and queue another check. While a
    // question from here is open, that check returns at once.
    if (m_checkingDisk)
        return;
    const PageDocument::DiskChange change = Document->CheckDisk();
    if (change == PageDocument::DiskChange::None)
        return;
    // Set only when there is something to tell, and restored on every way out, including the early
    // returns below.
    const QScopedValueRollback<bool> checking(m_checkingDisk, true);
    const QString path = Document->Path();
    if (change == PageDocument::DiskChange::Gone) {
        m_platform.message(this, MessageKind::Warning, tr("Warning"),
                           tr("The file %1 has been deleted or moved by another program. "
                                          "The page is still in the editor.").arg(path),
                           MessageButtons::Ok);
        return;
    }
    // Only a page without edits is offered a reload, so a reload cannot throw away typed text.
    // LoadDocument runs only after Yes, and the captions change only if it succeeds.
    if (!Document->Modified()) {
        if (m_platform.message(this, MessageKind::Question, tr("Reload"),
                               tr("The file %1 has been changed by another program.\nReload it?")
                                   .arg(path),
                               MessageButtons::YesNo)
                == MessageAnswer::Yes
            && LoadDocument(path))
            ShowDocumentCaptions();
        return;
    }
    m_platform.message(this, MessageKind::Warning, tr("Warning"),
                       tr("The file %1 has been changed by another program. Your changes in the "
                                      "editor are not saved; saving will ask before it overwrites the file.")
                           .arg(path),
                       MessageButtons::Ok);
}

void TForm1::OfferInterruptedSaves()
{
    // Each save is settled by itself, so a page that cannot be restored does not keep the next
    // ones from being offered.
    for (const InterruptedSave &save : findInterruptedSaves(BackupFolder)) {
        QString state;
        switch (save.pageHolds) {
        case PageContent::Earlier: state = tr("The file is whole: it still holds its earlier content."); break;
        case PageContent::New: state = tr("The file is whole: it holds all of its new content."); break;
        case PageContent::Torn:
            state = tr("The file is incomplete: it holds neither its earlier content nor all of its new content.");
            break;
        }
        // Enter takes the safe side: a whole file stays as it is, a torn one gets its content back.
        const bool torn = save.pageHolds == PageContent::Torn;
        const MessageAnswer answer = m_platform.message(
            this, MessageKind::Question, tr("Recover"),
            tr("Velbrook was stopped while saving %1. A copy of its earlier content was kept. %2\n"
                           "Yes: put the earlier content back.\n"
                           "No: keep the file as it is and delete the copy.").arg(save.page, state),
            MessageButtons::YesNo, torn ? MessageAnswer::Yes : MessageAnswer::No);
        if (answer != MessageAnswer::Yes) {
            removeInterruptedSave(save);
            continue;
        }
        // The kept copy is removed only once its content is back in the page. If the write fails,
        // the copy stays and the message says where it is.
        if (writeDocumentFile(save.page, save.content, SymbolicLinks::Follow, BackupFolder) == WriteResult::Written)
            removeInterruptedSave(save);
        else
            showError(m_platform, this, tr("The earlier content of %1 could not be put back. "
                                                       "It is kept in %2.").arg(save.page, save.backupFile));
    }
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Closing the window asks about each page's unsaved changes as Exit does.
    if (!PromptToSaveAll()) {
        // One Cancel or failed save among the pages keeps the whole window open, before anything
        // below has been stored or discarded.
        event->ignore();
        return;
    }
    event->accept();
    // Stopped before the final SaveSession, so no later tick follows it while the pages are being
    // wound up.
    m_sessionTimer->stop();
    SaveSession();
    for (PageTab *page : Tabs->pages()) {
        // Unsaved changes have been asked about by now, so the recovery copies are no longer
        // needed.
        page->discardRecoveryCopy();
        // Deferred is tested first, so the editor of such a page is not asked for a caret line; an
        // untitled page has no path to remember one under.
        if (!page->deferred() && !page->document().IsUntitled())
            m_setUp->RememberCaretLine(page->document().Path(), page->editor().CaretLine());
    }
    // Comes after the loop, so the caret lines just remembered are in the set-up when it is saved.
    SaveSetUp();
    QApplication::quit();
}

void TForm1::Textdocument1Click()
{
    // Cancel, or a save that is cancelled or fails, keeps the page as it is.
    if (PromptToSave() == PromptResult::Cancelled)
        return;
    // Has to run while the old page is still there, as StartUntitledPage resets the document.
    RememberCaretLine();
    StartUntitledPage();
}

// Asks nothing, so a caller whose page may hold unsaved text has to call PromptToSave first.
// LoadDocument also comes here, when a failed open has already lost the text.
void TForm1::StartUntitledPage()
{
    Document->Reset();
    DiscardRecoveryCopy();
    // The old page's results are dropped, and no new check is started for the untitled page.
    CheckController->forget();
    SetCaptionLead(AppTitle + QStringLiteral("beta - "));
}

} // namespace velbrook
