// The session: the pages open at exit, where the user was in each, the page shown and the panes,
// kept with the settings and opened again at the next start.
#include "app/form1.h"

#include "app/page_check_controller.h"
#include "app/page_tab.h"
#include "app/page_tabs.h"
#include "app/problems_panel.h"
#include "app/site_panel.h"
#include "preview/preview_controller.h"

#include <QFileInfo>
#include <QShowEvent>
#include <QStatusBar>

namespace velbrook {

void TForm1::SaveSession()
{
    Preferences &setUp = *m_setUp;
    setUp.SessionPages.clear();
    setUp.SessionCurrent = 0;
    for (const PageTab *page : Tabs->pages()) {
        const PageTab::Place place = page->place();
        if (place.path.isEmpty())
            continue; // an untitled page has no file to open again
        if (page == CurrentPage)
            setUp.SessionCurrent = int(setUp.SessionPages.size());
        setUp.SessionPages.append({place.path, place.caretLine, place.caretColumn, place.firstVisibleLine});
    }
    setUp.ProblemsShown = CheckController->panelShown();
    setUp.PreviewShown = Preview && Preview->isShown();
    setUp.SiteFolder = m_site.openedFolder();
    setUp.SitePanelShown = SitePanel1->isVisibleTo(this);
}

void TForm1::ScheduleSessionSave()
{
    if (isVisible() && !m_sessionHeld)
        m_sessionTimer->start();
}

void TForm1::HoldSession(bool held)
{
    m_sessionHeld = held;
    if (held)
        m_sessionTimer->stop();
    else
        ScheduleSessionSave();
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Pages given before the window was shown (the command line, the session) are kept even if
    // the program is killed soon after.
    ScheduleSessionSave();
}

void TForm1::RestoreSession()
{
    const Preferences &setUp = *m_setUp;
    if (!setUp.ReopenLastPages)
        return;
    QStringList gone;
    if (!setUp.SiteFolder.isEmpty()) {
        if (QFileInfo(setUp.SiteFolder).isDir()) {
            OpenSite(setUp.SiteFolder);
            SitePanel1->setVisible(setUp.SitePanelShown);
        } else {
            gone << setUp.SiteFolder;
        }
    }
    PageTab *shown = nullptr;
    for (qsizetype n = 0; n < setUp.SessionPages.size(); ++n) {
        const Preferences::SessionPage &saved = setUp.SessionPages[n];
        if (!QFileInfo(saved.path).isFile()) {
            gone << saved.path;
            continue;
        }
        if (FindOpenPage(saved.path))
            continue; // a recovered page took its place
        // Only the page shown is read now; the others when their tabs are first shown.
        PageTab *page = CurrentPage->isBlank() ? CurrentPage : AddPage(false);
        page->deferLoading({saved.path, saved.caretLine, saved.caretColumn, saved.firstVisibleLine});
        if (n == setUp.SessionCurrent || !shown)
            shown = page;
    }
    Tabs->refreshTitles();
    if (shown)
        ShowPage(shown);
    if (!gone.isEmpty())
        statusBar()->showMessage(tr("Not reopened, no longer there: %1").arg(gone.join(QStringLiteral(", "))), 15000);
    if (setUp.ProblemsShown)
        CheckController->setPanelShown(true);
    if (setUp.PreviewShown && !(Preview && Preview->isShown()))
        Preview1Click();
}

} // namespace velbrook
