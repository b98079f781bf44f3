// The View menu's page and site check commands; the checks themselves are their controllers'.
#include "app/form1.h"

#include "app/page_check_controller.h"
#include "app/page_tab.h"
#include "app/page_tabs.h"
#include "app/problems_panel.h"
#include "app/site_check_controller.h"
#include "check/image_size_fix.h"
#include "check/text_map.h"
#include "document/page_document.h"
#include "editor/plus_memo.h"
#include "pickers/image_dialog.h"
#include "toolkit/platform.h"

#include <QAction>
#include <QFileInfo>

namespace velbrook {

// Links the editor to the page check and the site check, which share one problems panel.
// createPageCheck has to run before the commands here, since they use the two controllers it
// makes, and the page controller comes first because the site checker is built on its panel.
// Choices made in the panel come back as a line and a column, for PlusMemo1 to move its caret or
// for an image tag to be given its size.
void TForm1::createPageCheck()
{
    CheckController = new PageCheckController(*this, *action(QStringLiteral("Problems1")));
    connect(CheckController, &PageCheckController::goTo, this, [this](int line, int column) { PlusMemo1->GoToPosition(line, column); });
    SiteChecker = new SiteCheckController(CheckController->panel(), m_platform, this);
    connect(&CheckController->panel(), &ProblemsPanel::OpenAt, this, [this](const QString &path, int line, int column) {
        // The line and column belong to the page at this path, so the caret stays put when that
        // page could not be opened.
        if (OpenInTab(path))
            PlusMemo1->GoToPosition(line, column);
    });
    connect(&CheckController->panel(), &ProblemsPanel::SizeFromFile, this, &TForm1::SizeFromFile);
}

void TForm1::Problems1Click()
{
    CheckController->setPanelShown(!CheckController->panelShown());
}

void TForm1::SizeFromFile(int line, int column)
{
    const QByteArrayView text = PlusMemo1->Bytes();
    const qsizetype tagOffset = TextMap(text).offsetOf(line, column);
    const ImageSizeFix fix = imageSizeFix(text, tagOffset, Document->FilePath());
    // The row may be older than the text: no image without a size stands there any more.
    if (!fix.found)
        return;
    // An image was found but there is no place to insert a size, so the user is told which source
    // it was and the text stays unchanged.
    if (fix.at < 0) {
        m_platform.message(this, MessageKind::Information, tr("Size from file"),
                           ImageDialog::tr(ImageDialog::kNoSizeMessage).arg(fix.source), MessageButtons::Ok);
        return;
    }
    // Start and end are the same offset, so the attributes are inserted and nothing is
    // overwritten.
    PlusMemo1->ReplaceRange(fix.at, fix.at, fix.attributes);
}

void TForm1::Checkpage1Click()
{
    CheckController->setPanelShown(true);
    CheckController->checkNow();
}

void TForm1::Checksite1Click()
{
    const QString folder = siteFolder();
    CheckController->setPanelShown(true);
    if (folder.isEmpty()) {
        CheckController->panel().ShowNote(ProblemsPanel::tr(ProblemsPanel::kNoSiteNote));
        return;
    }
    // Pages open in tabs are checked as they stand in their editors.
    QHash<QString, QByteArray> openPages;
    for (PageTab *page : Tabs->pages()) {
        const QString path = page->document().FilePath();
        // A page without a path has no key to be found by, and a deferred page is passed over
        // before its editor is asked for.
        if (!path.isEmpty() && !page->deferred()) {
            const QByteArrayView text = page->editor().Bytes();
            // QByteArray(data, size) copies the bytes, so the map does not depend on the view into
            // the editor.
            openPages.insert(QFileInfo(path).absoluteFilePath(), QByteArray(text.data(), text.size()));
        }
    }
    SiteChecker->check(folder, std::move(openPages));
}

} // namespace velbrook
