// The main window's document header commands: a new page from the header dialog, rewriting the
// head of the page in the editor, and turning plain text into a page.
#include "app/form1.h"

#include "app/element_commands.h"
#include "app/page_check_controller.h"
#include "editor/plus_memo.h"

namespace velbrook {

void TForm1::New1Click()
{
    // Cancel, or a save that is cancelled or fails, keeps the page as it is.
    if (PromptToSave() == PromptResult::Cancelled)
        return;
    if (const std::optional<QString> newPage = Elements->askNewPage()) {
        RememberCaretLine();
        // Emptying the editor and writing the new page is one step back.
        TPlusMemo::UndoStep step(*PlusMemo1);
        Document->Reset();
        // An HTML page whatever name it gets: its saves stamp it.
        Document->StartAsHtml();
        CheckController->forget();
        PlusMemo1->ReplaceSelection(*newPage);
        // The new page belongs to no file, so the caption names the old one no longer.
        ShowDocumentCaptions();
    }
    // Also after Cancel; this title carries the whole path, not the file name alone.
    setWindowIconText(AppTitle + QLatin1Char('-') + Document->Path());
}

void TForm1::Editheader1Click()
{
    Elements->editHeader();
}

void TForm1::ConverttexttoHTML1Click()
{
    Elements->convertTextToHtml();
}

} // namespace velbrook
