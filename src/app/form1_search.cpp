// Find in files (Edit menu, Ctrl+Shift+F), replace in what it found (Ctrl+Shift+H) and its undo,
// and the Search results panel of the View menu.
#include "app/form1.h"

#include "app/find_in_files_dialog.h"
#include "app/page_tabs.h"
#include "app/search_results_panel.h"
#include "app/tab_pages.h"
#include "editor/plus_memo.h"
#include "search/folder_search.h"
#include "site/change_preview_dialog.h"
#include "toolkit/input_box.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>

namespace velbrook {

// Searches a folder, keeps the matches in a dock panel, and opens or replaces them from there.
// createFindInFiles must run before the other commands, which use the objects it makes. A find
// hands its request to the panel and then to the search; a later replace works from the request
// and matches the panel holds, plans the changes, shows them and applies the checked ones. Replace
// and undo share m_fileReplaces, which also decides whether the undo item is enabled.
void TForm1::createFindInFiles()
{
    FilesSearch = new FolderSearch(this);
    FindInFilesDialog1 = new FindInFilesDialog(m_platform, this);
    SearchResults = new SearchResultsPanel(*FilesSearch, this);
    addDockWidget(Qt::BottomDockWidgetArea, SearchResults);
    SearchResults->hide();
    connect(SearchResults, &SearchResultsPanel::GoTo, this, &TForm1::OpenSearchResult);
    connect(SearchResults, &SearchResultsPanel::ReplaceRequested, this, &TForm1::ReplaceInFiles1Click);
    QAction *item = action(QStringLiteral("Searchresults1"));
    item->setCheckable(true);
    // The panel's own close button unticks the menu item.
    connect(SearchResults, &QDockWidget::visibilityChanged, item, [this, item] {
        // While the main window itself is not visible the tick is left alone. The panel is asked
        // for its state relative to the window, and the signal's own argument is not used.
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
        // An untitled page has no file path to list its text under, and a deferred page is passed
        // over too, so neither adds an entry to openTexts.
        if (page->document().IsUntitled() || page->deferred())
            continue;
        QByteArray text;
        page->editor().AppendBytes(0, page->editor().TextLength(), text);
        request->openTexts.append({page->document().Path(), text});
    }
    // The panel takes the request before the search starts. If start() then reports an error, the
    // panel has already begun the new request but is not brought into view.
    SearchResults->Begin(*request);
    const QString error = FilesSearch->start(*request);
    if (!error.isEmpty()) {
        m_platform.message(this, MessageKind::Error, tr("Find in files"), error, MessageButtons::Ok);
        return;
    }
    SearchResults->show();
    action(QStringLiteral("Searchresults1"))->setChecked(true);
}

void TForm1::ReplaceInFiles1Click()
{
    const QString caption = tr("Replace in files");
    // A search that is still running may yet add matches, so a replace waits until the list is
    // complete.
    if (FilesSearch->running() || SearchResults->Found().isEmpty()) {
        m_platform.message(this, MessageKind::Information, caption,
                           FilesSearch->running() ? tr("The search is still going on: stop it or let it end first.")
                                                  : tr("Find in files first: what it finds is what is replaced."),
                           MessageButtons::Ok);
        return;
    }
    const FolderSearchRequest &request = SearchResults->Request();
    InputBoxDialog ask(caption, tr("Replace \"%1\" with:").arg(request.text), QString(), this);
    if (m_platform.showModal(&ask) != QDialog::Accepted)
        return;
    // Acceptance was tested apart from the text, so an empty replacement is a valid answer and
    // takes the matches out.
    const QString replacement = ask.Edit->text();
    TabPages pages(*Tabs);
    const ReplacePlan plan = planReplace(SearchResults->Found(), TextSearch(request.text, request.options), replacement, &pages);
    const QDir folder(request.folder);
    QStringList notes;
    // Adds one line for each path, relative to the searched folder: with folder /site, the path
    // /site/a/b.htm in changedSince gives "a/b.htm: changed since the search".
    const auto note = [&](const QStringList &paths, const QString &why) {
        for (const QString &path : paths)
            notes.append(why.arg(QDir::toNativeSeparators(folder.relativeFilePath(path))));
    };
    note(plan.changedSince, tr("%1: changed since the search"));
    note(plan.unencodable, tr("%1: its encoding cannot hold the replacement"));
    note(plan.unreadable, tr("%1: cannot be read as it was searched"));
    // Every change is shown before anything is written.
    ChangePreviewDialog preview(caption, tr("&Changes:"), tr("Before"), tr("After"), this);
    preview.setObjectName(QStringLiteral("ReplacePreview"));
    // tr() fills %n with the number of edits and arg() fills %1 with the number of files, so 7
    // edits in 2 files read as 7 matches in 2 files.
    preview.SetChanges(tr("Replacing changes %n match(es) in %1 file(s).", nullptr, plan.changes.editCount())
                           .arg(plan.changes.files.size()),
                       plan.changes, request.folder, notes);
    if (m_platform.showModal(&preview) != QDialog::Accepted)
        return;
    const ChangeSet checked = preview.CheckedChanges();
    if (checked.files.isEmpty())
        return;
    const ChangeResult result = m_fileReplaces.apply(checked, &pages);
    // Set before the result is looked at, so the undo item is also brought up to date after a
    // failed apply.
    UndoReplaceInFiles1->setEnabled(m_fileReplaces.canUndo());
    if (!result.done)
        m_platform.message(this, MessageKind::Error, caption, result.error, MessageButtons::Ok);
}

void TForm1::UndoReplaceInFiles1Click()
{
    TabPages pages(*Tabs);
    const QStringList left = m_fileReplaces.undoLast(&pages);
    UndoReplaceInFiles1->setEnabled(m_fileReplaces.canUndo());
    if (left.isEmpty())
        return;
    QStringList names;
    for (const QString &path : left)
        names.append(QDir::toNativeSeparators(path));
    m_platform.message(this, MessageKind::Warning, tr("Undo replace in files"),
                       tr("These files had changed since the replace and were left as they are:\n%1").arg(names.join(QLatin1Char('\n'))),
                       MessageButtons::Ok);
}

void TForm1::Searchresults1Click()
{
    // Worked out from the panel and not from the menu item, whose tick a click has already flipped
    // by the time this runs.
    const bool shown = !SearchResults->isVisibleTo(this);
    SearchResults->setVisible(shown);
    action(QStringLiteral("Searchresults1"))->setChecked(shown);
    if (shown)
        SearchResults->ResultList->setFocus();
}

void TForm1::OpenSearchResult(const QString &path, const LineMatch &match)
{
    // If the page cannot be opened, the caret of the page in front must not move to a place meant
    // for another file.
    if (!OpenInTab(path))
        return;
    // Line, column and length date from the search. If a word has since been typed before a
    // six-character match, the six characters selected here differ from match.matched, and the
    // caret goes to the start of that line.
    PlusMemo1->GoToPosition(match.line, match.column);
    PlusMemo1->SetSelectionLength(match.length);
    // Edited since the search: the line is as near as it gets.
    if (PlusMemo1->SelectedText() != match.matched)
        PlusMemo1->SetCaretColumn(0);
    PlusMemo1->BringCaretLineToMiddle();
}

} // namespace velbrook
