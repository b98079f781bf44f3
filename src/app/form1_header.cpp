// The main window's document header commands: a new page from the header dialog, rewriting the
// head of the page in the editor, and turning plain text into a page.
#include "app/form1.h"

#include "app/page_check_controller.h"
#include "editor/plus_memo.h"
#include "header/edit_header.h"
#include "header/header_dialog.h"
#include "header/page_skeleton.h"

namespace velbrook {

void TForm1::New1Click()
{
    // Cancel, or a save that is cancelled or fails, keeps the page as it is.
    if (PromptToSave() == PromptResult::Cancelled)
        return;
    headerDialog->setWindowTitle(tr("New HTML document"));
    m_platform.showModal(headerDialog);
    if (headerDialog->HeaderConfirmed) {
        RememberCaretLine();
        // Emptying the editor and writing the new page is one step back.
        TPlusMemo::UndoStep step(*PlusMemo1);
        Document->Reset();
        // An HTML page whatever name it gets: its saves stamp it.
        Document->StartAsHtml();
        CheckController->forget();
        PlusMemo1->ReplaceSelection(pageSkeleton(*headerDialog, AppTitle, QString()));
        // The new page belongs to no file, so the caption names the old one no longer.
        ShowDocumentCaptions();
    }
    // Also after Cancel; this title carries the whole path, not the file name alone.
    setWindowIconText(AppTitle + QLatin1Char('-') + Document->Path());
}

void TForm1::Editheader1Click()
{
    // The whole head is read, wherever the caret is; the dialog shows the page's own values.
    const PageHead page = ReadPageHead(*PlusMemo1);
    const HeadModel &head = page.head;
    if (const QString note = unreadableItemsMessage(head); !note.isEmpty())
        m_platform.message(this, MessageKind::Information, tr("Edit header"), note, MessageButtons::Ok);
    headerDialog->ShowValues(head.values);
    headerDialog->setWindowTitle(tr("Edit header"));
    m_platform.showModal(headerDialog);
    if (!headerDialog->HeaderConfirmed)
        return;
    const HeaderEdits edits = headerEdits(page.text, head, headerDialog->BoxValues());
    ApplyTextEdits(*PlusMemo1, page.text, edits.edits);
    if (!edits.unplaced.isEmpty())
        m_platform.message(this, MessageKind::Information, tr("Edit header"),
                           unplacedItemsMessage(edits.unplaced), MessageButtons::Ok);
}

void TForm1::ConverttexttoHTML1Click()
{
    PlusMemo1->SelectAll();
    headerDialog->setWindowTitle(tr("Convert text to HTML"));
    m_platform.showModal(headerDialog);
    // Cancel leaves the whole text selected.
    if (!headerDialog->HeaderConfirmed)
        return;
    const QString body = QStringLiteral("<pre>") + escapeText(PlusMemo1->SelectedText()) + QStringLiteral("</pre>");
    PlusMemo1->ReplaceSelection(pageSkeleton(*headerDialog, AppTitle, body));
}

} // namespace velbrook
