// TForm1: the main window. It holds the tab strip of open pages, the menus, the tool bar, the
// status bar and the timer; every command is one of its handlers, kept in files by subject
// (form1_*.cpp), and acts on the current tab's page.
#pragma once

#include "document/page_document.h"
#include "document/save_backup.h"
#include "site/replace_in_files.h"
#include "site/site_move.h"
#include "toolkit/platform.h"

#include "app/page_tab.h"
#include "app/preferences.h"
#include "app/site.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <QString>
#include <QStringList>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;

namespace velbrook {

class FindBar;
class FindInFilesDialog;
class FolderSearch;
class SearchResultsPanel;
struct LineMatch;
class Dictionaries;
class PersonalWords;
class SpellingRunner;
struct SpelledPart;
class PageCheckController;
class SiteCheckController;
class FindReplaceDialog;
class PageTab;
class PageTabs;
class GoToLineDialog;
class PreviewController;
class PreferencesDialog;
struct PreferenceChoices;
class ProblemsPanel;
class SitePanel;
struct PageCheck;
class AboutBox;
class ElementCommands;
class TPlusMemo;
struct SimpleTag;
namespace typing {
class HtmlTyping;
struct ColourValue;
}

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(Platform &platform, QWidget *parent = nullptr);
    ~TForm1() override;

    // What the unsaved-changes question came to.
    enum class PromptResult { NotAsked, Saved, Discarded, Cancelled };

    static constexpr const char *kUntitled = PageDocument::kUntitled;
    static constexpr const char *kFileFilter = "HTML files|*.htm*|Text files|*.txt|Style sheets|*.css|All files|*.*";

    QString AppTitle;

    // The open pages, one tab each, and the current one; the commands act on it.
    PageTabs *Tabs = nullptr;
    PageTab *CurrentPage = nullptr;
    // The current page's editor and document (its file, encoding, modified state, recovery copy
    // and the folder of the last picked file). The caption, the encoding panel and the preview
    // follow the current document's signals; the recent pages follow every document's.
    TPlusMemo *PlusMemo1 = nullptr;
    PageDocument *Document = nullptr;
    // The tab strip, and the live preview beside it once it is shown.
    QSplitter *Splitter1 = nullptr;
    PreviewController *Preview = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QLabel *StatusPanels[4] = {};
    // Beside the panels: what the last search came to when it found nothing ("Not found: x").
    QLabel *SearchMessage = nullptr;
    QTimer *Timer1 = nullptr;
    QAction *Cut1 = nullptr;
    QAction *Copy1 = nullptr;
    QAction *Paste1 = nullptr;
    QAction *ToolButton5 = nullptr; // Copy
    QAction *ToolButton6 = nullptr; // Cut
    QAction *ToolButton7 = nullptr; // Paste
    QAction *Undo1 = nullptr;
    QAction *Redo1 = nullptr;
    QAction *ToolButton17 = nullptr; // Undo
    QAction *ToolButton18 = nullptr; // Redo
    QMenu *Recentpages1 = nullptr;
    QLabel *EncodingPanel = nullptr; // the page's encoding and line ends, "UTF-8 · LF"
    GoToLineDialog *GoToLineDialog1 = nullptr;
    // Edit, Preferences: given the choices in force; returns the choices made, or nothing.
    PreferencesDialog *PreferencesDialog1 = nullptr;
    // The page check: its panel, its count in the status bar, the worker that runs it and the
    // pause after typing before it runs.
    PageCheckController *CheckController = nullptr;
    SiteCheckController *SiteChecker = nullptr;
    FindReplaceDialog *FindDialog1 = nullptr;
    FindReplaceDialog *ReplaceDialog1 = nullptr;
    // The find bar under the page; it follows the page shown.
    FindBar *FindBar1 = nullptr;
    // Find in files: the dialog (given the text and folder; returns the search to run), the search
    // on its workers and the Search results panel that shows what it finds.
    FindInFilesDialog *FindInFilesDialog1 = nullptr;
    FolderSearch *FilesSearch = nullptr;
    SearchResultsPanel *SearchResults = nullptr;
    // The folder Find in files offers: the site's, else the home folder.
    QString searchFolder() const;
    // Opens the file in a tab with the match selected, brought to the middle of the window; a
    // page edited since the search goes to the match's line.
    void OpenSearchResult(const QString &path, const LineMatch &match);
    // The typing aids of the current page's editor: end tags, tag pairs, completion, swatches.
    typing::HtmlTyping *TypingAids = nullptr;

    // Where Help, Manual looks for the manual, in order.
    QStringList ManualFolders;
    // Where the live preview's renderer is looked for, in order.
    QStringList PreviewFolders;
    // Where a page rewritten in place keeps the copy of its old content until the save is done.
    QString BackupFolder = defaultBackupFolder();

    // Windows this one opens; set by the object that creates all windows.
    AboutBox *aboutBox = nullptr; // About box: given the application title; returns nothing
    // The element dialogs, and the insertion of their markup into the current page.
    ElementCommands *Elements = nullptr;

    // A menu item or tool button by its object name (for example "Bold1", "ToolButton9").
    QAction *action(const QString &name) const;

    // Asks about the current page's unsaved changes.
    PromptResult PromptToSave();
    // Offers the unsaved pages that instances which ended without closing left behind; each one
    // taken back opens in a tab of its own.
    void OfferRecovery();
    // Copies the current page for recovery now (a timer does it within a minute of a change);
    // a page of kRecoveryCopyBesideFrom bytes or more is copied on a worker.
    void WriteRecoveryCopy();
    static constexpr long long kRecoveryCopyBesideFrom = PageTab::kRecoveryCopyBesideFrom;
    // Pages named on the command line, sent by another start of the program or dropped: each
    // opens in a tab (a page already open shows its tab), the last one shown. A folder among
    // them opens as the site.
    void OpenGivenFiles(const QStringList &given);
    // Pages another start of the program handed over: the window comes to the front and opens
    // them as given pages, once no question or dialog is open.
    void OpenHandedPages(const QStringList &paths);
    // Opens the page in a tab and shows it: its own tab when it is open already, else the
    // current tab when that is blank, else a new one. False when it could not be read.
    bool OpenInTab(const QString &path);
    // A new tab with an untitled page after the current one, shown unless told otherwise.
    PageTab *AddPage(bool show = true);
    // Shows a page: the commands, the caption, the panels and the preview follow it.
    void ShowPage(PageTab *page);
    // Asks about the page's unsaved changes and closes its tab; false when the user kept it.
    // The last tab closed leaves an untitled page.
    bool ClosePage(PageTab *page);
    // The open page whose file `path` names, also through a link to it.
    PageTab *FindOpenPage(const QString &path) const;
    // The site: the folder opened as such, else the current page's folder (empty for a page with
    // no file).
    QString siteFolder() const;
    // Makes the folder the site and shows its tree in the site panel.
    void OpenSite(const QString &folder);
    // Renames or moves a file or folder of the site to `to`, with every link to it kept working;
    // every rename and move of the site goes through here. A name that exists is never written
    // over (another one is asked for), a folder never goes into itself, nothing is moved through
    // a link that leaves the site. The changes to links are shown first; pages open in tabs are
    // changed in their editors and follow. False when nothing was moved.
    bool MoveInSite(const QString &from, const QString &to);
    // The site panel: the site folder's tree and the commands on its files.
    SitePanel *SitePanel1 = nullptr;
    // File, Undo last move: taken back until the program ends; disabled with nothing to undo.
    QAction *UndoLastMove1 = nullptr;
    // Edit, Undo replace in files: puts back the last replace in files; disabled with none.
    QAction *UndoReplaceInFiles1 = nullptr;
    // Offers to put back the old content of pages whose save was stopped part-way.
    void OfferInterruptedSaves();
    // Looks at the page file on disk, as when the window is activated: another program's change
    // offers to reload an unchanged page and warns once about a modified one.
    void CheckFileOnDisk();

public slots:
    // Files (form1_files.cpp)
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Exit1Click();
    void Textdocument1Click();
    // Site (form1_site.cpp)
    void UndoLastMove1Click();

    // The site (form1_site.cpp)
    void OpenFolder1Click();
    void SitePanel1Click();

    // Editing (form1_edit.cpp)
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Delete1Click();
    void SelectAll1Click();
    void Find1Click();
    void Replace1Click();
    void FindDialog1Find(FindReplaceDialog *dialog);
    void ReplaceDialog1Replace(bool all);
    // The find bar (form1_findbar.cpp)
    void FindBar1Click();
    void ReplaceBar1Click();
    void FindNext1Click();
    void FindPrevious1Click();
    // Find in files (form1_search.cpp)
    void FindInFiles1Click();
    void ReplaceInFiles1Click();
    void UndoReplaceInFiles1Click();
    void Searchresults1Click();
    // A search's outcome in the status bar; empty clears it.
    void ShowSearchMessage(const QString &message);
    // Reads the lock keys into the status bar; the desktop does not signal them.
    void Timer1Timer();
    void ClipboardChanged();
    // Cut and Copy follow the editor's selection.
    void SelectionChanged(bool selected);
    // The caret panel follows the caret.
    void ShowCaretPosition();
    void Undo1Click();
    void Redo1Click();
    // The choices of the Preferences dialog take effect at once, in every page (form1_preferences.cpp).
    void Preferences1Click();

    // The view, recent pages and dropped files (form1_view.cpp, form1_pages.cpp)
    void Linenumbers1Click();
    void Wordwrap1Click();
    void Zoomin1Click();
    void Zoomout1Click();
    void Actualsize1Click();
    void Gotoline1Click();
    void Editorfont1Click();
    void RecentPageClick(const QString &path);
    void Clearlist1Click();
    void CRLF1Click();
    void LF1Click();
    void PlusMemo1FilesDropped(const QStringList &paths, const QPoint &point);

    // The page check (form1_check.cpp)
    void Problems1Click();
    void Checkpage1Click();
    void Checksite1Click();
    // The image whose tag starts there gets its picture's width and height, as one undo step.
    void SizeFromFile(int line, int column);

    // Spelling (form1_spelling.cpp): marks misspelt words as the page is written
    void Checkspelling1Click();

    // Printing, preview and the manual (form1_outward.cpp)
    void Print1Click();
    void Testpageinbrowser1Click();
    void Manual1Click();

    // The live preview beside the editor (form1_preview.cpp)
    void Preview1Click();
    void PreviewScripts1Click();

    // Help (form1.cpp)
    void About1Click();

    // Tabs (form1_tabs.cpp)
    void NewTab1Click();
    void OpenInNewTab1Click();
    void ClosePage1Click();
    void NextPage1Click();
    void PreviousPage1Click();

    // Fixed markup around or after the selection (form1_markup.cpp)
    void SimpleTagClick(const SimpleTag &tag);
    // Prompted tags and the markup dialogs (form1_markup.cpp)
    void Anchor1Click();
    void Addstyledlistitem1Click();
    void Color1Click();
    void Addlist1Click();
    void Specialcharacter1Click();
    void Font1Click();
    void SetBasefont1Click();

    // Element dialogs (form1_elements.cpp)
    void Image1Click();
    void SpacerN1Click();
    void Hyperlink1Click();
    void Addtable1Click();
    void Addtableheader1Click();
    void Addrow1Click();
    void Addcell1Click();

    // The document header (form1_header.cpp)
    void New1Click();
    void Editheader1Click();
    void ConverttexttoHTML1Click();

    // Horizontal line, frameset and frame dialogs (form1_frames_rules.cpp)
    void Horizontalline1Click();
    void Addframeset1Click();
    void Addframe1Click();

    // Typing aids (form1_typing.cpp)
    void Matchingtag1Click();
    void Wrapintag1Click();
    void Editcolor1Click();
    void Closetags1Click();
    // Opens the colour picker at the value's colour and writes the colour picked over it.
    void EditColourValue(const typing::ColourValue &value);

    // Style sheets (form1_styles.cpp)
    void Setstyle1Click();
    void SpanE1Click();
    void Importstylesheet1Click();
    void Setclass1Click();
    void SetID1Click();
    void Styleproperties1Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    // Files dropped anywhere on the window outside the text open as Open opens them.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    using Handler = void (TForm1::*)();
    void FormCreate();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    QAction *toolButton(const char *name, const char *hint, const char *icon, const char *menuItem);
    void createSearchDialogs();
    void createFindBar();
    void createFindInFiles();
    void createTypingAids();
    void followSelectionAndClipboard();
    void ShowSearchResult(bool found, const QString &text);

    // Document files (form1_files.cpp)
    bool SaveDocument();
    bool SaveDocumentAs();
    // Saves the page as the file at `path` and shows what went wrong.
    bool WriteDocument(const QString &path);
    // How to save characters the page's encoding cannot hold: the user is asked.
    PageDocument::UnencodableChoice AskUnencodable(const QString &encoding, bool declared);
    // The caption's lead and the application title that Open, Save and Save As show, whatever
    // their outcome.
    void ShowDocumentCaptions();
    void SetCaptionLead(const QString &lead);
    // The caption, made from its lead and the page's state in this one place; it follows the
    // page's path, modified and read-only state.
    void ShowCaption();
    bool ConfirmOverwriteOfChangedFile();
    // Reads and shows the page, with the messages Open gives; asks nothing.
    bool OpenPage(const QString &path);
    // Opens the files among dropped paths in tabs.
    void OpenFiles(const QStringList &paths);
    // Keeps the caret line of the named page that is about to leave the editor.
    void RememberCaretLine();
    void UpdateUndoItems();

    // The set-up kept between runs (form1_view.cpp)
    void ApplySetUp();
    void SaveSetUp();
    void FillRecentPages();
    // A page that takes a file goes to the top of the recent pages.
    void AddRecentPage(const QString &path);
    void SetLineEnds(LineEnds lineEnds);
    // The choices in force, and making others so (form1_preferences.cpp).
    PreferenceChoices CurrentPreferences() const;
    void ApplyPreferences(const PreferenceChoices &choices);
    // The open pages, where the user was in each, and the panes shown, for the next start.
    void SaveSession();
    // Writes the session a moment after the pages change, so that a killed program's next start
    // still finds them.
    void ScheduleSessionSave();
public:
    // Opens the pages of the last session in tabs (only the current one is read now); pages
    // that are gone are passed over with a note in the status bar.
    void RestoreSession();
    // While held, the session kept from the last run is not written over: the start holds it
    // until the recovery questions are answered and the last session is open again.
    void HoldSession(bool held);
private:
    void ShowEncoding();

    bool ConfirmReplaceOnSaveAs(const QString &path);
    void OpenInAssociatedProgram(const QString &path);
    bool ConfirmSaveOfBinaryFile();
    bool LoadDocument(const QString &path);
    // An empty page with no file, as File, New gives it.
    void StartUntitledPage();

    // The page check (form1_check.cpp)
    void createPageCheck();

    // The site (form1_site.cpp)
    void createSitePanel();
    // The folder the preview may take the current page's files from: the site folder when the
    // page lies in it, else none (the page's own folder).
    QString previewSiteFolder() const;
    // A name for a new file or folder in `folder`, asked until it is free; empty when cancelled.
    QString AskNewName(const QString &caption, const QString &prompt, const QString &folder, const QString &name);
    // Pages open in tabs whose files were at or under `from` now stand for their new place.
    void NewSitePage(const QString &folder);
    void NewSiteFolder(const QString &folder);
    void RenameInSite(const QString &path);
    void MoveIntoFolder(const QStringList &paths, const QString &folder);
    void TrashInSite(const QStringList &paths);
    Site m_site;

    // Spelling (form1_spelling.cpp)
public:
    // Where the dictionaries are; a test names its own folders before it types.
    void UseDictionaries(const QStringList &folders);
    std::shared_ptr<Dictionaries> SpellingDictionaries;
    SpellingRunner *SpellChecker = nullptr;
    std::unique_ptr<PersonalWords> PersonalWordList;
    // The context menu's spelling items for a position of the current page's text.
    void AddSpellingItems(QMenu &menu, long long position);
    // The language of text that names none: the settings', else the desktop's.
    QString SpellingLanguage() const;
private:
    void createSpelling();
    void followSpelling(PageTab *page);
    void ApplySpellingSetUp();
    bool SpellingOn() const;
    // Spells the current page whole, what the window shows first.
    void SpellShownPage();
    // Spells again what the last change touched.
    void SpellChange(PageTab &page);
    void ShowSpelling(const SpelledPart &part);
    void ShowSpellingProblems();
    void NoteMissingDictionaries(const QStringList &languages);
    void SpellAnew();
    quint64 m_spellingVersion = 0;
    QSet<QString> m_notedLanguages; // missing dictionaries already reported

    // Recovery copies (form1_recovery.cpp)
    void DiscardRecoveryCopy();
    void RecoveryCopyFailed(const QString &folder);

    // Tabs (form1_tabs.cpp)
    void createTabs();
    // Follows the page's signals: those of the current page reach the window.
    void followPage(PageTab *page);
    void FillPagesMenu();
    // Asks about every modified page in turn, showing each; false when the user cancelled.
    bool PromptToSaveAll();

    Platform &m_platform;
    // The moves made in the site, to take back.
    SiteMoves m_siteMoves;
    // The last replace in files, to take back.
    FileReplaces m_fileReplaces;
    QHash<QString, std::function<void()>> m_commands; // menu item name -> its handler
    bool m_checkingDisk = false;                       // a question about the disk is showing
    QString m_captionLead;                             // the caption before the page's name
    std::unique_ptr<Preferences> m_setUp;
    bool m_recoveryWarned = false; // a copy that could not be written was reported
    bool m_setUpWarned = false;    // settings that could not be written were reported
    QTimer *m_sessionTimer = nullptr;
    bool m_sessionHeld = false;
    QString m_lastWrapTag = QStringLiteral("span class=\"\""); // Wrap in tag offers it again
};

} // namespace velbrook
