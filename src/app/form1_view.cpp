// The main window's View menu, and the set-up it keeps between runs: window size, view options,
// the file dialogs' folder, the preview's width.
#include "app/form1.h"

#include "app/page_check_controller.h"
#include "app/page_tab.h"
#include "app/page_tabs.h"
#include "editor/plus_memo.h"
#include "preview/preview_controller.h"
#include "toolkit/go_to_line_dialog.h"

#include <QAction>
#include <QApplication>

namespace velbrook {

// The view options are the window's: every page shows them alike.
void TForm1::Linenumbers1Click()
{
    for (PageTab *page : Tabs->pages())
        page->editor().SetLineNumbers(action(QStringLiteral("Linenumbers1"))->isChecked());
}

void TForm1::Wordwrap1Click()
{
    for (PageTab *page : Tabs->pages())
        page->editor().SetWordWrap(action(QStringLiteral("Wordwrap1"))->isChecked());
}

void TForm1::Zoomin1Click()
{
    PlusMemo1->ZoomIn();
    for (PageTab *page : Tabs->pages())
        page->editor().SetZoom(PlusMemo1->Zoom());
}

void TForm1::Zoomout1Click()
{
    PlusMemo1->ZoomOut();
    for (PageTab *page : Tabs->pages())
        page->editor().SetZoom(PlusMemo1->Zoom());
}

void TForm1::Actualsize1Click()
{
    for (PageTab *page : Tabs->pages())
        page->editor().SetZoom(0);
}

void TForm1::Gotoline1Click()
{
    GoToLineDialog1->LineCount = PlusMemo1->LineCount();
    GoToLineDialog1->Line = PlusMemo1->CaretLine() + 1;
    if (m_platform.showModal(GoToLineDialog1) == QDialog::Accepted)
        PlusMemo1->GoToLine(GoToLineDialog1->Line - 1);
}

void TForm1::Editorfont1Click()
{
    if (const std::optional<QFont> font = m_platform.chooseFont(this, PlusMemo1->EditorFont())) {
        for (PageTab *page : Tabs->pages())
            page->editor().SetEditorFont(*font);
    }
}

void TForm1::ApplySetUp()
{
    const Preferences &setUp = *m_setUp;
    if (setUp.WindowSize.isValid())
        resize(setUp.WindowSize);
    if (setUp.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    action(QStringLiteral("Linenumbers1"))->setChecked(setUp.LineNumbers);
    PlusMemo1->SetLineNumbers(setUp.LineNumbers);
    action(QStringLiteral("Wordwrap1"))->setChecked(setUp.WordWrap);
    action(QStringLiteral("PreviewScripts1"))->setChecked(setUp.PreviewScripts);
    PlusMemo1->SetWordWrap(setUp.WordWrap);
    QFont font;
    if (!setUp.EditorFont.isEmpty() && font.fromString(setUp.EditorFont))
        PlusMemo1->SetEditorFont(font);
    PlusMemo1->SetZoom(setUp.Zoom);
    PlusMemo1->SetTabWidth(setUp.TabWidth);
    Document->SetNewPageLineEnds(setUp.NewPageLineEnds);
    CheckController->setCheckAsYouType(setUp.CheckAsYouType);
    m_platform.fileDialogFolder = setUp.FileDialogFolder;
    FillRecentPages();
    ApplySpellingSetUp();
}

void TForm1::SaveSetUp()
{
    Preferences &setUp = *m_setUp;
    // Only the size: the position cannot be restored on every desktop (Wayland places windows
    // itself), and a maximised window keeps the size it had before.
    setUp.Maximized = isMaximized();
    if (!isMaximized() && !isFullScreen())
        setUp.WindowSize = size();
    setUp.LineNumbers = PlusMemo1->LineNumbers();
    setUp.WordWrap = PlusMemo1->WordWrap();
    setUp.Zoom = PlusMemo1->Zoom();
    // The desktop's font is not written down, so a change of the desktop's font still reaches
    // the editor.
    setUp.EditorFont = PlusMemo1->EditorFont() == QApplication::font() ? QString() : PlusMemo1->EditorFont().toString();
    if (Preview)
        setUp.PreviewWidth = Preview->paneWidth();
    setUp.FileDialogFolder = m_platform.fileDialogFolder;
    if (setUp.Save() || m_setUpWarned)
        return;
    // Said once, or the user would not know why the program forgets what they set.
    m_setUpWarned = true;
    m_platform.message(this, MessageKind::Warning, tr("Warning"),
                       tr("Velbrook cannot save its settings in %1.\n"
                          "The window size, the view options and the recent pages will not be remembered.")
                           .arg(m_platform.settingsFile()),
                       MessageButtons::Ok);
}

} // namespace velbrook
