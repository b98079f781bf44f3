// Find in files (Edit menu, Ctrl+Shift+F) and the Search results panel of the View menu.
#include "app/form1.h"

#include "app/find_in_files_dialog.h"
#include "app/page_tabs.h"
#include "app/search_results_panel.h"
#include "editor/plus_memo.h"
#include "search/folder_search.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

namespace velbrook {

void TForm1::createFindInFiles()
{
    FilesSearch = new FolderSearch(this);
    FindInFilesDialog1 = new FindInFilesDialog(m_platform, this);
    SearchResults = new SearchResultsPanel(*FilesSearch, this);
    addDockWidget(Qt::BottomDockWidgetArea, SearchResults);
    SearchResults->hide();
    connect(SearchResults, &SearchResultsPanel::GoTo, this, &TForm1::OpenSearchResult);
    QAction *item = action(QStringLiteral("Searchresults1"));
    item->setCheckable(true);
    // The panel's own close button unticks the menu item.
    connect(SearchResults, &QDockWidget::visibilityChanged, item, [this, item] {
        if (isVisible())
            item->setChecked(SearchResults->isVisibleTo(this));
    });
}

QString TForm1::searchFolder() const
{
    const QString site = siteFolder();
    return site.isEmpty() ? QDir::homePath() : site;
}

void TForm1::FindInFiles1Click()
{
    // A selection within one line is what the user means to find.
    const QString selected = PlusMemo1->SelectedText();
    const QString text = selected.contains(QLatin1Char('\n')) ? QString() : selected;
    std::optional<FolderSearchRequest> request = FindInFilesDialog1->Ask(text, searchFolder());
    if (!request)
        return;
    // Open pages are searched as they stand in their editors, edits not saved included.
    for (PageTab *page : Tabs->pages()) {
        if (page->document().IsUntitled() || page->deferred())
            continue;
        QByteArray text;
        page->editor().AppendBytes(0, page->editor().TextLength(), text);
        request->openTexts.append({page->document().Path(), text});
    }
    SearchResults->Begin(*request);
    const QString error = FilesSearch->start(*request);
    if (!error.isEmpty()) {
        m_platform.message(this, MessageKind::Error, tr("Find in files"), error, MessageButtons::Ok);
        return;
    }
    SearchResults->show();
    action(QStringLiteral("Searchresults1"))->setChecked(true);
}

void TForm1::Searchresults1Click()
{
    const bool shown = !SearchResults->isVisibleTo(this);
    SearchResults->setVisible(shown);
    action(QStringLiteral("Searchresults1"))->setChecked(shown);
    if (shown)
        SearchResults->ResultList->setFocus();
}

void TForm1::OpenSearchResult(const QString &path, const LineMatch &match)
{
    if (!OpenInTab(path))
        return;
    PlusMemo1->GoToPosition(match.line, match.column);
    PlusMemo1->SetSelectionLength(match.length);
    // Edited since the search: the line is as near as it gets.
    if (PlusMemo1->SelectedText() != match.matched)
        PlusMemo1->SetCaretColumn(0);
    PlusMemo1->BringCaretLineToMiddle();
}

} // namespace velbrook
