// The main window's recovery copies of unsaved pages (each page times its own), and the offer to
// bring pages back after an instance ended without closing.
#include "app/form1.h"

#include "app/page_tab.h"
#include "app/page_tab.h"
#include "app/page_tabs.h"
#include "editor/plus_memo.h"

namespace velbrook {

void TForm1::WriteRecoveryCopy()
{
    CurrentPage->writeRecoveryCopy();
}

void TForm1::RecoveryCopyFailed(const QString &folder)
{
    // No copy (a read-only or full home folder): say so once, rather than at every minute.
    if (m_recoveryWarned)
        return;
    m_recoveryWarned = true;
    m_platform.message(this, MessageKind::Warning, tr("Warning"),
                       tr("Velbrook cannot keep a recovery copy of the page in %1.\n"
                                      "If the program ends unexpectedly, unsaved changes will be lost.")
                           .arg(folder),
                       MessageButtons::Ok);
}

void TForm1::DiscardRecoveryCopy()
{
    CurrentPage->discardRecoveryCopy();
}

void TForm1::OfferRecovery()
{
    // The copies are claimed by the page that finds them, which lets go of each once it is
    // taken back into a tab of its own or declined.
    PageDocument &finder = *Document;
    for (const RecoveredPage &page : finder.RecoveryOrphans()) {
        const QString name = page.documentName == QLatin1String(kUntitled)
            ? tr("an untitled page") : page.documentName;
        const MessageAnswer answer = m_platform.message(
            this, MessageKind::Question, tr("Recover"),
            tr("Velbrook ended without saving the changes to %1. Recover them?").arg(name),
            MessageButtons::YesNo);
        if (answer == MessageAnswer::Yes) {
            if (!CurrentPage->isBlank())
                AddPage();
            Document->Recover(page);
            ShowDocumentCaptions();
            // The page is this instance's now: copy it before the old copy goes.
            WriteRecoveryCopy();
        }
        finder.RemoveRecoveryOrphan(page);
    }
}

} // namespace velbrook
