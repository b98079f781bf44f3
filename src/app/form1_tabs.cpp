// The main window's tabs: one page each. Showing a page binds the window to it (the commands,
// the caption, the status bar, the Problems panel and the preview); the Window menu lists the
// pages; opening a page that is open already shows its tab.
#include "app/form1.h"

#include "app/find_bar.h"
#include "app/page_check_controller.h"
#include "app/page_tab.h"
#include "spelling/personal_words.h"
#include "app/page_tabs.h"
#include "app/problems_panel.h"
#include "check/check_runner.h"
#include "editor/plus_memo.h"
#include "preview/preview_controller.h"
#include "typing/html_typing.h"

#include <QAction>
#include <QFileInfo>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>

namespace velbrook {

void TForm1::createTabs()
{
    Tabs = new PageTabs(Splitter1);
    Splitter1->addWidget(Tabs);
    auto *page = new PageTab(Tabs, this);
    followPage(page);
    Tabs->add(page);
    CurrentPage = page;
    PlusMemo1 = &page->editor();
    Document = &page->document();
    TypingAids = &page->typing();
    connect(Tabs, &PageTabs::currentPageChanged, this, &TForm1::ShowPage);
    connect(Tabs, &PageTabs::closeRequested, this, &TForm1::ClosePage);
    connect(Tabs->tabBar(), &QTabBar::tabMoved, this, &TForm1::FillPagesMenu);
    m_sessionTimer = new QTimer(this);
    m_sessionTimer->setSingleShot(true);
    m_sessionTimer->setInterval(2000);
    connect(m_sessionTimer, &QTimer::timeout, this, [this] {
        SaveSession();
        SaveSetUp();
    });
}

TForm1::~TForm1()
{
    // Each page goes while its editor is still there: its document and typing aids read it.
    disconnect(Tabs, nullptr, this, nullptr);
    for (PageTab *page : Tabs->pages()) {
        Tabs->remove(page);
        delete page;
    }
}

void TForm1::followPage(PageTab *page)
{
    PageDocument *document = &page->document();
    TPlusMemo *editor = &page->editor();
    const auto isShown = [this, page] { return page == CurrentPage; };
    const auto stateChanged = [this, isShown] {
        Tabs->refreshTitles();
        FillPagesMenu();
        if (isShown())
            ShowCaption();
    };
    connect(document, &PageDocument::PathChanged, this, stateChanged);
    connect(document, &PageDocument::ModifiedChanged, this, stateChanged);
    connect(document, &PageDocument::ReadOnlyChanged, this, stateChanged);
    connect(document, &PageDocument::PathChanged, this, [this, document](const QString &path) {
        if (!document->IsUntitled())
            AddRecentPage(path);
    });
    connect(document, &PageDocument::PathChanged, this, [this, isShown] {
        // Another page, or the page under a new name, finds its pictures and style sheets elsewhere.
        if (Preview && isShown())
            Preview->PageFileChanged();
    });
    connect(document, &PageDocument::EncodingChanged, this, [this, isShown] {
        if (isShown())
            ShowEncoding();
    });
    connect(document, &PageDocument::Edited, this, [this, isShown] {
        if (isShown())
            CheckController->textChanged();
    });
    // A page read anew has no history to undo: the editor's own state, not an edit.
    connect(editor, &TPlusMemo::Change, this, [this, isShown] {
        if (isShown())
            UpdateUndoItems();
    });
    connect(editor, &TPlusMemo::FilesDropped, this, &TForm1::PlusMemo1FilesDropped);
    connect(editor, &TPlusMemo::CopyAvailable, this, [this, isShown](bool available) {
        if (isShown())
            SelectionChanged(available);
    });
    connect(editor, &TPlusMemo::CaretMoved, this, [this, isShown] {
        if (isShown())
            ShowCaretPosition();
    });
    connect(&page->typing(), &typing::HtmlTyping::ColourDoubleClicked, this, &TForm1::EditColourValue);
    connect(page, &PageTab::recoveryCopyFailed, this, &TForm1::RecoveryCopyFailed);
    followSpelling(page);
}

PageTab *TForm1::AddPage(bool show)
{
    auto *page = new PageTab(Tabs, this);
    page->captionLead = AppTitle + QStringLiteral("- ");
    page->iconText = QStringLiteral("Velbrook");
    // A new page looks like the others and takes files from the folder the user is working in.
    TPlusMemo &editor = page->editor();
    editor.SetLineNumbers(PlusMemo1->LineNumbers());
    editor.SetWordWrap(PlusMemo1->WordWrap());
    editor.SetEditorFont(PlusMemo1->EditorFont());
    editor.SetZoom(PlusMemo1->Zoom());
    editor.SetTabWidth(PlusMemo1->TabWidth());
    page->document().SetNewPageLineEnds(Document->NewPageLineEnds());
    page->typing().SetClosingTags(TypingAids->ClosingTags());
    page->document().FollowPickedFile(Document->PickedFolder() + QStringLiteral("/-"));
    followPage(page);
    Tabs->add(page);
    if (show)
        ShowPage(page);
    return page;
}

void TForm1::ShowPage(PageTab *page)
{
    if (!page)
        return;
    if (Tabs->current() != page) {
        Tabs->setCurrent(page); // the strip's signal comes back here, once
        return;
    }
    const bool changed = page != CurrentPage;
    if (changed) {
        // The page left keeps its caption; the new one shows its own.
        CurrentPage = page;
        PlusMemo1 = &page->editor();
        Document = &page->document();
        TypingAids = &page->typing();
    }
    // What the check found in this page is shown again; a page changed since is checked anew.
    CheckController->showPage(page);
    if (const std::optional<PageTab::Place> place = page->takeDeferred()) {
        // A page restored or named at start is read when it is first shown.
        if (!OpenPage(place->path)) {
            statusBar()->showMessage(tr("The page %1 could not be opened.").arg(place->path), 10000);
            ClosePage(page);
            return;
        }
        if (place->caretLine > 0 || place->caretColumn > 0 || place->firstVisibleLine > 0) {
            PlusMemo1->SetCaretLine(place->caretLine);
            PlusMemo1->SetCaretColumn(place->caretColumn);
            PlusMemo1->SetFirstVisibleLine(place->firstVisibleLine);
        }
        Tabs->refreshTitles();
    }
    ShowCaption();
    setWindowIconText(page->iconText);
    ShowEncoding();
    UpdateUndoItems();
    SelectionChanged(PlusMemo1->HasSelection());
    if (changed)
        ShowCaretPosition(); // at start the timer's first tick fills the panel
    action(QStringLiteral("Closetags1"))->setChecked(TypingAids->ClosingTags());
    if (Preview)
        Preview->setEditor(*PlusMemo1);
    FindBar1->setEditor(PlusMemo1);
    if (changed)
        SpellShownPage();
    FillPagesMenu();
    if (changed && isActiveWindow()) {
        PlusMemo1->setFocus();
        // Another program may have changed this page's file while it was out of sight.
        QTimer::singleShot(0, this, &TForm1::CheckFileOnDisk);
    }
}

bool TForm1::ClosePage(PageTab *page)
{
    if (page->document().Modified()) {
        ShowPage(page);
        if (PromptToSave() == PromptResult::Cancelled)
            return false;
    }
    if (Tabs->count() == 1)
        AddPage(); // the window always holds a page
    if (page == CurrentPage)
        ShowPage(Tabs->pageAt(Tabs->indexOfPage(page) == 0 ? 1 : Tabs->indexOfPage(page) - 1));
    page->discardRecoveryCopy();
    if (!page->document().IsUntitled())
        m_setUp->RememberCaretLine(page->document().Path(), page->editor().CaretLine());
    Tabs->remove(page);
    page->editor().hide();
    page->deleteLater();
    FillPagesMenu();
    return true;
}

PageTab *TForm1::FindOpenPage(const QString &path) const
{
    for (PageTab *page : Tabs->pages()) {
        if (page->holdsFile(path))
            return page;
    }
    return nullptr;
}

bool TForm1::OpenInTab(const QString &path)
{
    if (PageTab *open = FindOpenPage(path)) {
        ShowPage(open);
        if (!open->document().IsUntitled())
            AddRecentPage(open->document().Path()); // opened again: the newest
        return true;
    }
    const bool reused = CurrentPage->isBlank();
    PageTab *page = reused ? CurrentPage : AddPage();
    if (OpenPage(path))
        return true;
    if (!reused && page->isBlank())
        ClosePage(page);
    return false;
}

void TForm1::OpenGivenFiles(const QStringList &given)
{
    // A folder given opens as the site; the last one is the site.
    QStringList paths;
    for (const QString &path : given) {
        if (QFileInfo(path).isDir())
            OpenSite(path);
        else
            paths << path;
    }
    if (paths.isEmpty())
        return;
    // Every page but the last is read when its tab is first shown, so that many pages open as
    // fast as one; a name that is no file is reported now, as Open would.
    for (qsizetype n = 0; n + 1 < paths.size(); ++n) {
        if (!QFileInfo(paths[n]).isFile()) {
            OpenInTab(paths[n]);
            continue;
        }
        if (FindOpenPage(paths[n]))
            continue;
        PageTab *page = CurrentPage->isBlank() ? CurrentPage : AddPage(false);
        page->deferLoading({paths[n]});
        Tabs->refreshTitles();
    }
    OpenInTab(paths.last());
    FillPagesMenu();
}

void TForm1::OpenHandedPages(const QStringList &paths)
{
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(250, this, [this, paths] { OpenHandedPages(paths); });
        return;
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    OpenGivenFiles(paths);
}

bool TForm1::PromptToSaveAll()
{
    for (PageTab *page : Tabs->pages()) {
        if (!page->document().Modified())
            continue;
        ShowPage(page);
        if (PromptToSave() == PromptResult::Cancelled)
            return false;
    }
    return true;
}

void TForm1::NewTab1Click()
{
    AddPage();
}

void TForm1::OpenInNewTab1Click()
{
    const QString path = m_platform.openFileName(this, tr(kFileFilter));
    if (path.isEmpty())
        return;
    Document->FollowPickedFile(path);
    OpenInTab(path);
}

void TForm1::ClosePage1Click()
{
    ClosePage(CurrentPage);
}

void TForm1::NextPage1Click()
{
    Tabs->step(1);
}

void TForm1::PreviousPage1Click()
{
    Tabs->step(-1);
}

void TForm1::FillPagesMenu()
{
    QMenu *menu = findChild<QMenu *>(QStringLiteral("Window1"));
    if (!menu)
        return;
    for (QAction *item : menu->actions()) {
        if (item->property("openPage").isValid())
            delete item;
    }
    const QList<PageTab *> pages = Tabs->pages();
    for (qsizetype n = 0; n < pages.size(); ++n) {
        PageTab *page = pages[n];
        QString shown = Tabs->tabText(int(n));
        if (!Tabs->tabToolTip(int(n)).isEmpty())
            shown = Tabs->tabToolTip(int(n)).replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString number = n < 9 ? QStringLiteral("&%1 ").arg(n + 1) : QString();
        auto *item = menu->addAction(number + shown);
        item->setProperty("openPage", true);
        item->setCheckable(true);
        item->setChecked(page == CurrentPage);
        connect(item, &QAction::triggered, this, [this, page] { ShowPage(page); });
    }
    const bool several = pages.size() > 1;
    action(QStringLiteral("NextPage1"))->setEnabled(several);
    action(QStringLiteral("PreviousPage1"))->setEnabled(several);
    ScheduleSessionSave();
}

} // namespace velbrook
