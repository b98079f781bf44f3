/*
 * Assembles the main window and wires its commands. The constructor builds the tabs, menus, bars,
 * panels and dialogs in a fixed order, shows the current page, and loads and applies the settings
 * last. The menus come from one table: createMenus walks it, makes a menu, separator or action of
 * each entry, and stores each command in m_commands under the item's object name. The tool bar
 * then takes its commands from that map, so it can only be built after the menus. Object names tie
 * the parts together: table entries, tool buttons and the lookups through action() must agree on
 * them.
 */
#include "app/form1.h"

#include "app/form2.h"
#include "app/manual_location.h"
#include "app/page_tab.h"
#include "app/preferences_dialog.h"
#include "editor/plus_memo.h"
#include "markup/simple_tags.h"
#include "toolkit/go_to_line_dialog.h"
#include "preview/preview_loader.h"
#include "spelling/personal_words.h"
#include "velbrook_version.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <vector>

namespace velbrook {

// The order of the create calls matters. createToolBar looks up commands that createMenus has
// stored, and ShowPage and FormCreate use CurrentPage, so a page has to exist before them. The
// widgets made here have this window as their parent, and Qt deletes them with it.
TForm1::TForm1(Platform &platform, QWidget *parent) : QMainWindow(parent), m_platform(platform)
{
    setObjectName(QStringLiteral("Form1"));
    resize(679, 606);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Dragging the handle can then make a pane small but not squeeze it away to nothing.
    Splitter1->setChildrenCollapsible(false);
    setCentralWidget(Splitter1);
    createTabs();
    createFindBar();
    createMenus();
    createToolBar();
    createStatusBar();
    createPageCheck();
    createFindInFiles();
    createSitePanel();
    createSpelling();
    createSearchDialogs();
    createTypingAids();
    followSelectionAndClipboard();
    // Comes after the menus, bars and panels are made, since showing a page makes them follow it.
    ShowPage(CurrentPage);
    ManualFolders = defaultManualFolders();
    PreviewFolders = PreviewLoader::defaultFolders();
    // Without this Qt delivers no drag or drop to the window itself, and dragEnterEvent and
    // dropEvent would not be called.
    setAcceptDrops(true);
    GoToLineDialog1 = new GoToLineDialog(m_platform, this);
    PreferencesDialog1 = new PreferencesDialog(m_platform, this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Ten polls a second. The first timeout needs a running event loop, so starting the timer here
    // does not call Timer1Timer in the middle of the constructor.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();

    FormCreate();
    // m_setUp is null until this line, so code called earlier in the constructor must not count on
    // settings. ApplySetUp runs last, when the widgets, the page and the dialogs made above all
    // exist.
    m_setUp = std::make_unique<Preferences>(m_platform.settingsFile());
    ApplySetUp();
}

// Sets the first caption. AppTitle ends in a space, which is why the lead adds only "- " to it: a
// version "1.0" gives a title ending in "1.0 " and a lead ending in "1.0 - ". The lead is stored
// in the current page, so it is written through CurrentPage without a null check.
void TForm1::FormCreate()
{
    AppTitle = QStringLiteral("Velbrook ") + QLatin1String(kVersion) + QLatin1Char(' ');
    CurrentPage->captionLead = AppTitle + QStringLiteral("- ");
    CurrentPage->iconText = QStringLiteral("Velbrook");
    ShowCaption();
    setWindowIconText(CurrentPage->iconText);
}

// Searches all descendants of the window, so it finds menu items, separators and tool buttons
// alike, and also the action of a menu, which createMenus gives the menu's own name. An unknown
// name gives null; createMenus uses several results at once without a check, so renaming a table
// entry means changing those lookups too.
QAction *TForm1::action(const QString &name) const
{
    return findChild<QAction *>(name);
}

namespace {

// One line of the menu tree: depth 0 is a menu of the bar, 1 its item, 2 an item of a submenu.
// An entry followed by a deeper one is a submenu. Items with neither a handler nor fixed markup
// are commands still to come, shown disabled. A checkable item's handler reads its check mark.
struct MenuEntry {
    int depth;
    // Serves as the object name, the key in m_commands and, for an entry without a handler, the
    // key given to findSimpleTag. It therefore has to be unique and is not a text to translate.
    const char *name;
    const char *caption;
    QKeySequence shortcut;
    // Null does not yet mean disabled: Bold1 has no handler here, and createMenus then looks for
    // fixed markup under its name.
    void (TForm1::*handler)() = nullptr;
    bool checkable = false;
};

// Every command's edits are one step of the undo history, except those of the File menu, which
// load, save (and may take a failed save's stamp back) or make a new page in steps of their own,
// those of the Window menu, which change pages, and Undo and Redo, which walk the history
// themselves.
bool runsAsOneUndoStep(const QString &menu, const QString &name)
{
    // The menu given is the one on the bar, not the submenu: CRLF1 sits in Lineends1 but arrives
    // here with "File1" and is left out with the rest of that menu.
    return menu != QLatin1String("File1") && menu != QLatin1String("Window1") && name != QLatin1String("Undo1")
        && name != QLatin1String("Redo1");
}

// The tree is written in reading order, and position alone decides the parent: an entry belongs to
// the nearest earlier menu one level up. An entry of depth 0 must be followed by at least one of
// depth 1; without one it would be taken for an item, and an item needs a menu above it.
std::vector<MenuEntry> menuTree()
{
    const auto ctrl = [](int key) { return QKeySequence(Qt::CTRL | key); };
    using F = TForm1;
    // Qt treats a key held by two enabled actions of the window as ambiguous and triggers neither.
    // Check a new shortcut against this whole table and against the second keys that createMenus
    // adds at its end.
    return {
        {0, "File1", "&File", {}},
        {1, "New2", "&New", {}},
        {2, "HTMLdocument1", "&HTML document ...", {}, &F::New1Click},
        {2, "Textdocument1", "&Text document", {}, &F::Textdocument1Click},
        {1, "NewTab1", "New ta&b", ctrl(Qt::Key_N), &F::NewTab1Click},
        {1, "Open1", "&Open ...", ctrl(Qt::Key_O), &F::Open1Click},
        {1, "OpenInNewTab1", "Open in new tab ...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), &F::OpenInNewTab1Click},
        {1, "OpenFolder1", "Open fol&der ...", {}, &F::OpenFolder1Click},
        {1, "Recentpages1", "&Recent pages", {}},
        {2, "N17", "-", {}},
        {2, "Clearlist1", "&Clear list", {}, &F::Clearlist1Click},
        {1, "Save1", "&Save ...", ctrl(Qt::Key_S), &F::Save1Click},
        {1, "SaveAs1", "Save &As ...", {}, &F::SaveAs1Click},
        {1, "UndoLastMove1", "Undo last &move", {}, &F::UndoLastMove1Click},
        {1, "Lineends1", "&Line ends", {}},
        {2, "CRLF1", "&CR LF", {}, &F::CRLF1Click, true},
        {2, "LF1", "&LF", {}, &F::LF1Click, true},
        {1, "N1", "-", {}},
        {1, "ConverttexttoHTML1", "&Convert text to HTML", {}, &F::ConverttexttoHTML1Click},
        {1, "Testpageinbrowser1", "&Test page in browser", {}, &F::Testpageinbrowser1Click},
        {1, "Print1", "&Print...", {}, &F::Print1Click},
        {1, "N2", "-", {}},
        {1, "ClosePage1", "Close pa&ge", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F4), &F::ClosePage1Click},
        {1, "Exit1", "&Exit", {}, &F::Exit1Click},

        {0, "Edit1", "&Edit", {}},
        {1, "Undo1", "&Undo", ctrl(Qt::Key_Z), &F::Undo1Click},
        {1, "Redo1", "Re&do", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &F::Redo1Click},
        {1, "N19", "-", {}},
        {1, "Cut1", "Cu&t", ctrl(Qt::Key_X), &F::Cut1Click},
        {1, "Copy1", "&Copy", ctrl(Qt::Key_C), &F::Copy1Click},
        {1, "Paste1", "&Paste", ctrl(Qt::Key_V), &F::Paste1Click},
        {1, "Delete1", "&Delete", ctrl(Qt::Key_Delete), &F::Delete1Click},
        {1, "N3", "-", {}},
        {1, "SelectAll1", "Select &All", ctrl(Qt::Key_A), &F::SelectAll1Click},
        {1, "N4", "-", {}},
        {1, "Find1", "&Find...", QKeySequence(Qt::Key_F3), &F::Find1Click},
        {1, "Replace1", "&Replace...", QKeySequence(Qt::SHIFT | Qt::Key_F3), &F::Replace1Click},
        {1, "FindBar1", "Find in pa&ge", ctrl(Qt::Key_F), &F::FindBar1Click},
        {1, "ReplaceBar1", "Replace in pag&e", ctrl(Qt::Key_H), &F::ReplaceBar1Click},
        {1, "FindNext1", "Find ne&xt", QKeySequence(Qt::Key_F4), &F::FindNext1Click},
        {1, "FindPrevious1", "Find pre&vious", QKeySequence(Qt::SHIFT | Qt::Key_F4), &F::FindPrevious1Click},
        {1, "FindInFiles1", "F&ind in files...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), &F::FindInFiles1Click},
        {1, "ReplaceInFiles1", "Replace in fi&les...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), &F::ReplaceInFiles1Click},
        {1, "UndoReplaceInFiles1", "Undo replace i&n files", {}, &F::UndoReplaceInFiles1Click},
        {1, "N13", "-", {}},
        {1, "Editheader1", "Edit &header...", {}, &F::Editheader1Click},
        {1, "N14", "-", {}},
        {1, "Matchingtag1", "Go to &matching tag", ctrl(Qt::Key_M), &F::Matchingtag1Click},
        {1, "Wrapintag1", "&Wrap in tag...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), &F::Wrapintag1Click},
        {1, "Editcolor1", "Change c&olor value...", {}, &F::Editcolor1Click},
        {1, "N23", "-", {}},
        {1, "Preferences1", "Pr&eferences...", {}, &F::Preferences1Click},

        {0, "View1", "&View", {}},
        {1, "Linenumbers1", "&Line numbers", {}, &F::Linenumbers1Click, true},
        {1, "Wordwrap1", "&Word wrap", {}, &F::Wordwrap1Click, true},
        {1, "N20", "-", {}},
        {1, "Zoomin1", "Zoom &in", QKeySequence(Qt::CTRL | Qt::Key_Plus), &F::Zoomin1Click},
        {1, "Zoomout1", "Zoom &out", ctrl(Qt::Key_Minus), &F::Zoomout1Click},
        {1, "Actualsize1", "&Actual size", ctrl(Qt::Key_0), &F::Actualsize1Click},
        {1, "N16", "-", {}},
        {1, "Gotoline1", "&Go to line...", ctrl(Qt::Key_G), &F::Gotoline1Click},
        {1, "Editorfont1", "Editor &font...", {}, &F::Editorfont1Click},
        {1, "N18", "-", {}},
        {1, "Problems1", "&Problems", {}, &F::Problems1Click},
        {1, "Searchresults1", "Search r&esults", {}, &F::Searchresults1Click},
        {1, "SitePanel1", "Site pa&nel", {}, &F::SitePanel1Click, true},
        {1, "Checkpage1", "&Check page", QKeySequence(Qt::Key_F7), &F::Checkpage1Click},
        {1, "Checksite1", "Chec&k site", QKeySequence(Qt::SHIFT | Qt::Key_F7), &F::Checksite1Click},
        {1, "Preview1", "Pre&view", QKeySequence(Qt::Key_F12), &F::Preview1Click},
        {1, "PreviewScripts1", "&Run page scripts in the preview", {}, &F::PreviewScripts1Click, true},
        {1, "N15", "-", {}},
        {1, "Closetags1", "Close &tags as you type", {}, &F::Closetags1Click},
        {1, "Checkspelling1", "Check &spelling", {}, &F::Checkspelling1Click, true},

        {0, "AddTags1", "Add &Tags", {}},
        {1, "LineBreak1", "Line &Break", ctrl(Qt::Key_R)},
        {1, "Paragraph1", "&Paragraph", ctrl(Qt::Key_P)},
        {1, "Centerelements1", "&Center elements", {}},
        {1, "Horizontalline1", "&Horizontal line...", {}, &F::Horizontalline1Click},
        {1, "N7", "-", {}},
        {1, "Addlist1", "Add &list...", {}, &F::Addlist1Click},
        {1, "Addlistitem1", "Add list &item", ctrl(Qt::Key_L)},
        {1, "Addstyledlistitem1", "Add styled list item ...", {}, &F::Addstyledlistitem1Click},
        {1, "Adddefinition1", "Add &definition", {}},
        {1, "N8", "-", {}},
        {1, "Addtable1", "Add &table...", {}, &F::Addtable1Click},
        {1, "Addtableheader1", "Add t&able header...", {}, &F::Addtableheader1Click},
        {1, "Addrow1", "Add &row...", {}, &F::Addrow1Click},
        {1, "Addcell1", "Add &cell...", {}, &F::Addcell1Click},
        {1, "N9", "-", {}},
        {1, "Specialcharacter1", "Special character...", ctrl(Qt::Key_W), &F::Specialcharacter1Click},
        {1, "SpacerN1", "Spacer (N) ...", {}, &F::SpacerN1Click},
        {1, "Color1", "Color...", {}, &F::Color1Click},

        {0, "Add1", "Add &Links", {}},
        {1, "Hyperlink1", "&Hyperlink ...", {}, &F::Hyperlink1Click},
        {1, "Image1", "&Image ...", {}, &F::Image1Click},
        {1, "Anchor1", "&Anchor ...", {}, &F::Anchor1Click},

        {0, "Textstyles1", "Text &styles", {}},
        {1, "Bold1", "&Bold", ctrl(Qt::Key_B)},
        {1, "Italics1", "&Italics", ctrl(Qt::Key_I)},
        {1, "Typewriter1", "&Typewriter", ctrl(Qt::Key_T)},
        {1, "Headings1", "&Headings", {}},
        {2, "N11", "&1", ctrl(Qt::Key_F1)},
        {2, "N21", "&2", ctrl(Qt::Key_F2)},
        {2, "N31", "&3", ctrl(Qt::Key_F3)},
        {2, "N41", "&4", ctrl(Qt::Key_F4)},
        {2, "N51", "&5", ctrl(Qt::Key_F5)},
        {2, "N10", "&6", ctrl(Qt::Key_F6)},
        {1, "Fonts1", "&Fonts", {}},
        {2, "SetBasefont1", "Set B&asefont...", {}, &F::SetBasefont1Click},
        {2, "Font1", "&Font...", {}, &F::Font1Click},
        {2, "Bigger1", "&Bigger", {}},
        {2, "Smaller1", "&Smaller", {}},
        {1, "N5", "-", {}},
        {1, "Blockquote1", "Blockquote", {}},
        {1, "Preformatted1", "Preformatted", {}},
        {1, "Emphasis1", "Emphasis", {}},
        {1, "Strong1", "Strong", {}},
        {1, "Underline1", "Underline", {}},
        {1, "Strikeout1", "Strikeout", {}},
        {1, "Subscript1", "Subscript", {}},
        {1, "Superscript1", "Superscript", {}},
        {1, "Keyboard1", "Keyboard", {}},
        {1, "BlinkingN1", "Blinking (N)", {}},
        {1, "Remark1", "Remark", {}},
        {1, "Codesample1", "Code sample", {}},
        {1, "Adress1", "Adress", {}},
        {1, "N6", "-", {}},
        {1, "Nobreak1", "&No break", {}},
        {1, "Wordbreak1", "&Word break (N)", {}},
        {1, "Division1", "Division", {}},

        {0, "Stylesheets1", "&Stylesheets", {}},
        {1, "Setstyle1", "Styleshee&t ...", {}, &F::Setstyle1Click},
        {1, "SpanE1", "&Span (E) ...", {}, &F::SpanE1Click},
        {1, "Importstylesheet1", "&Import stylesheet ...", {}, &F::Importstylesheet1Click},
        {1, "Setclass1", "Set class...", {}, &F::Setclass1Click},
        {1, "SetID1", "Set ID...", {}, &F::SetID1Click},
        {1, "Styleproperties1", "Style properties...", {}, &F::Styleproperties1Click},

        {0, "Froams1", "&Frames", {}},
        {1, "Addframeset1", "Add frame&set ...", {}, &F::Addframeset1Click},
        {1, "Addframe1", "Add &frame ...", {}, &F::Addframe1Click},
        {1, "Noframesalternative1", "&No frames alternative", {}},

        {0, "Window1", "&Window", {}},
        {1, "NextPage1", "&Next page", QKeySequence(Qt::CTRL | Qt::Key_PageDown), &F::NextPage1Click},
        {1, "PreviousPage1", "&Previous page", QKeySequence(Qt::CTRL | Qt::Key_PageUp), &F::PreviousPage1Click},
        {1, "N22", "-", {}},

        {0, "Help1", "&Help", {}},
        {1, "About1", "&About... ", QKeySequence(Qt::Key_F1), &F::About1Click},
        {1, "Manual1", "&Manual", QKeySequence(Qt::SHIFT | Qt::Key_F1), &F::Manual1Click},
    };
}

} // namespace

// Builds the menus in one pass over the table, then fetches the actions that other code needs by
// pointer and adds what the table cannot express. Items without a command are made all the same,
// but disabled.
void TForm1::createMenus()
{
    const std::vector<MenuEntry> entries = menuTree();
    // menus[d] is the menu opened last at depth d. New2 (depth 1) is stored in menus[1],
    // HTMLdocument1 (depth 2) goes into it, and NewTab1 (depth 1) goes into menus[0], the File
    // menu, again. Three slots cover depths 0 to 2; a deeper submenu needs a larger array.
    QMenu *menus[3] = {};
    QString topMenu;
    for (size_t n = 0; n < entries.size(); ++n) {
        const MenuEntry &e = entries[n];
        const QString name = QString::fromLatin1(e.name);
        // The table's captions are the texts tr() is given; "-" is a separator.
        const QString caption = tr(e.caption);
        // One entry of lookahead is enough: New2 (1) is followed by HTMLdocument1 (2) and becomes
        // a submenu, while Textdocument1 (2) is followed by NewTab1 (1) and is an item. The bound
        // check covers the last entry, which has no follower.
        const bool hasChildren = n + 1 < entries.size() && entries[n + 1].depth > e.depth;
        if (hasChildren) {
            QMenu *menu = e.depth == 0 ? menuBar()->addMenu(caption) : menus[e.depth - 1]->addMenu(caption);
            menu->setObjectName(name);
            // The menu and its action are separate objects. Naming both lets findChild for a QMenu
            // and action() each find theirs by the same name.
            menu->menuAction()->setObjectName(name);
            menus[e.depth] = menu;
            // Submenus leave topMenu alone, so their items are still judged by the menu of the bar
            // they hang under.
            if (e.depth == 0)
                topMenu = name;
            continue;
        }
        // A separator carries no text: some styles draw a separator's text as a heading.
        const bool separator = QLatin1String(e.caption) == QLatin1String("-");
        QAction *item = separator ? menus[e.depth - 1]->addSeparator() : menus[e.depth - 1]->addAction(caption);
        item->setObjectName(name);
        if (separator)
            continue;
        item->setShortcut(e.shortcut);
        item->setCheckable(e.checkable);
        std::function<void()> command;
        // The handler is copied into the lambda because the entries are a local vector that is
        // gone once createMenus returns. PlusMemo1 is read when the command runs, not now, so the
        // step opens on the page current at that moment; the step object lives until the handler
        // has returned.
        if (e.handler && runsAsOneUndoStep(topMenu, name)) {
            command = [this, handler = e.handler] {
                // A command changes the page it started on, whatever it shows meanwhile.
                TPlusMemo::UndoStep step(*PlusMemo1);
                (this->*handler)();
            };
        } else if (e.handler) {
            command = [this, handler = e.handler] { (this->*handler)(); };
        } else if (const SimpleTag *tag = findSimpleTag(name)) {
            // The command keeps the pointer itself, so the tag it points to has to live as long as
            // the window's actions do.
            command = [this, tag] { SimpleTagClick(*tag); };
        }
        // An entry with neither a handler nor a tag leaves the function empty, which tests false
        // here. Such an item also gets no place in m_commands, and that is how toolButton learns
        // that its button has to stay disabled.
        if (command) {
            connect(item, &QAction::triggered, this, command);
            m_commands.insert(name, command);
        } else {
            item->setEnabled(false);
        }
    }
    // This mark belongs to the menu item alone. The tool bar's PreviewButton is another action
    // with a mark of its own, and a click toggles just the one clicked, so code that changes the
    // preview has to keep the two alike.
    action(QStringLiteral("Preview1"))->setCheckable(true);
    Cut1 = action(QStringLiteral("Cut1"));
    Copy1 = action(QStringLiteral("Copy1"));
    Paste1 = action(QStringLiteral("Paste1"));
    Undo1 = action(QStringLiteral("Undo1"));
    Redo1 = action(QStringLiteral("Redo1"));
    // This is a QMenu, not an action of the table, hence the direct findChild instead of action().
    Recentpages1 = findChild<QMenu *>(QStringLiteral("Recentpages1"));
    UndoLastMove1 = action(QStringLiteral("UndoLastMove1"));
    UndoLastMove1->setEnabled(false);
    UndoReplaceInFiles1 = action(QStringLiteral("UndoReplaceInFiles1"));
    UndoReplaceInFiles1->setEnabled(false);
    // One kind of line end at a time, shown as a choice between the two.
    auto *lineEnds = new QActionGroup(this);
    // An action group is exclusive by default: checking one of the two unchecks the other, and
    // clicking the checked one does not clear it.
    lineEnds->addAction(action(QStringLiteral("CRLF1")));
    lineEnds->addAction(action(QStringLiteral("LF1")));
    // Second keys that the table has no column for: the other common redo key, and "=" for a
    // keyboard where "+" needs Shift.
    Redo1->setShortcuts({Redo1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // The tab keys of every desktop beside the table's.
    action(QStringLiteral("NextPage1"))->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_Tab)});
    // Shift with Tab can reach Qt as Key_Backtab instead of Key_Tab, so both forms are listed.
    action(QStringLiteral("PreviousPage1"))->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
    QAction *zoomIn = action(QStringLiteral("Zoomin1"));
    // setShortcuts replaces the whole list, so the table's key is passed along again. It stays
    // first, as the first one is the primary shortcut, the one the menu shows.
    zoomIn->setShortcuts({zoomIn->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
}

// Makes one button from the command stored for a menu item, so an undo step wrapped around the
// item's handler also covers the button. The hint is both the button's text and its tool tip.
QAction *TForm1::toolButton(const char *name, const char *hint, const char *icon, const char *menuItem)
{
    // A name not in the map gives an empty function. That is right for a command still to come,
    // but a misspelt menuItem looks just the same: a disabled button and no error.
    const std::function<void()> command = m_commands.value(QString::fromLatin1(menuItem));
    // The icon is named without folder or ending: "bold" is read from the resource
    // :/icons/bold.svg.
    auto *button = new QAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))), tr(hint), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tr(hint));
    // A button runs the same handler as its menu item, whatever the item's enabled state; one
    // whose command is still to come stays disabled like the item.
    if (command)
        connect(button, &QAction::triggered, this, command);
    else
        button->setEnabled(false);
    ToolBar1->addAction(button);
    return button;
}

// Has to run after createMenus, which fills m_commands. Only the buttons whose state changes later
// are kept in members; the others can be reached through action() by name.
void TForm1::createToolBar()
{
    ToolBar1 = addToolBar(tr("Tools"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(20, 20));
    toolButton("ToolButton1", "New HTML document", "new", "HTMLdocument1");
    toolButton("ToolButton2", "Open", "open", "Open1");
    toolButton("ToolButton3", "Save", "save", "Save1");
    // Separators take a number too, so the names ToolButton1 to ToolButton18 count the places on
    // the bar, with 4, 8, 12 and 16 being gaps.
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton4"));
    // Copy comes before Cut here, the reverse of the Edit menu, so ToolButton5 is Copy and
    // ToolButton6 is Cut.
    ToolButton5 = toolButton("ToolButton5", "Copy", "copy", "Copy1");
    ToolButton6 = toolButton("ToolButton6", "Cut", "cut", "Cut1");
    ToolButton7 = toolButton("ToolButton7", "Paste", "paste", "Paste1");
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton8"));
    toolButton("ToolButton9", "Bold", "bold", "Bold1");
    toolButton("ToolButton10", "Italics", "italics", "Italics1");
    toolButton("ToolButton11", "Typewriter", "typewriter", "Typewriter1");
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton12"));
    toolButton("ToolButton13", "Link", "link", "Hyperlink1");
    toolButton("ToolButton14", "Image", "image", "Image1");
    toolButton("ToolButton15", "Anchor", "anchor", "Anchor1");
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton16"));
    ToolButton17 = toolButton("ToolButton17", "Undo", "undo", "Undo1");
    ToolButton18 = toolButton("ToolButton18", "Redo", "redo", "Redo1");
    // Called only now because ToolButton17 and ToolButton18 are null until the two lines above;
    // Undo1 and Redo1 were set in createMenus.
    UpdateUndoItems();
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("PreviewSeparator"));
    toolButton("PreviewButton", "Preview", "preview", "Preview1")->setCheckable(true);
}

// Lays out the bar from left to right: four small panels, the search message, and the encoding at
// the far end. Each label is made before the Show method that fills it is called.
void TForm1::createStatusBar()
{
    // Minimum widths, so a longer text still widens its panel. The first and last panels start
    // empty and are filled later.
    const int widths[4] = {50, 40, 40, 50};
    const QString texts[4] = {QString(), tr("CAPS"), tr("NUM"), QString()};
    for (int n = 0; n < 4; ++n) {
        StatusPanels[n] = new QLabel(texts[n], this);
        StatusPanels[n]->setObjectName(QStringLiteral("StatusPanel%1").arg(n));
        StatusPanels[n]->setMinimumWidth(widths[n]);
        statusBar()->addWidget(StatusPanels[n]);
    }
    SearchMessage = new QLabel(this);
    SearchMessage->setObjectName(QStringLiteral("SearchMessage"));
    // The message repeats what the user searched for, which in this editor is often markup; as
    // rich text the tags would vanish from it.
    SearchMessage->setTextFormat(Qt::PlainText);
    // The stretch of 1 gives this label the room that is left, since the panels before it have
    // none.
    statusBar()->addWidget(SearchMessage, 1);
    ShowSearchResult(true, QString());
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    EncodingPanel = new QLabel(this);
    EncodingPanel->setObjectName(QStringLiteral("EncodingPanel"));
    // A permanent widget sits at the right end and, unlike the labels added with addWidget, is not
    // hidden while the status bar shows a temporary message.
    statusBar()->addPermanentWidget(EncodingPanel);
    ShowEncoding();
}

// aboutBox is not made in the constructor; it stays null until the object that creates the windows
// sets it, which has to happen before this command can be used.
void TForm1::About1Click()
{
    m_platform.showModal(aboutBox);
}

} // namespace velbrook
