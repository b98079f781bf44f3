// The main window's editing commands: undo and redo, clipboard, delete, select all, find and
// replace; the clipboard commands and the caret panel following the editor and the clipboard;
// the line ends; and the timer that reads the lock keys, which the desktop does not signal.
#include "app/form1.h"

#include "app/page_tab.h"
#include "editor/plus_memo.h"
#include "toolkit/find_replace_dialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>

namespace velbrook {

void TForm1::Undo1Click()
{
    PlusMemo1->UndoLastEdit();
}

void TForm1::Redo1Click()
{
    PlusMemo1->Redo();
}

void TForm1::UpdateUndoItems()
{
    const bool canUndo = PlusMemo1->CanUndo();
    const bool canRedo = PlusMemo1->CanRedo();
    Undo1->setEnabled(canUndo);
    ToolButton17->setEnabled(canUndo);
    Redo1->setEnabled(canRedo);
    ToolButton18->setEnabled(canRedo);
}

void TForm1::Cut1Click()
{
    PlusMemo1->CutSelection();
}

void TForm1::Copy1Click()
{
    PlusMemo1->CopySelection();
}

void TForm1::Paste1Click()
{
    PlusMemo1->PasteClipboard();
}

void TForm1::Delete1Click()
{
    PlusMemo1->DeleteSelection();
}

void TForm1::SelectAll1Click()
{
    PlusMemo1->SelectAll();
}

void TForm1::createSearchDialogs()
{
    FindDialog1 = new FindReplaceDialog(FindReplaceDialog::Kind::Find, this);
    ReplaceDialog1 = new FindReplaceDialog(FindReplaceDialog::Kind::Replace, this);
    connect(FindDialog1, &FindReplaceDialog::Find, this, &TForm1::FindDialog1Find);
    connect(ReplaceDialog1, &FindReplaceDialog::Find, this, &TForm1::FindDialog1Find);
    connect(ReplaceDialog1, &FindReplaceDialog::Replace, this, &TForm1::ReplaceDialog1Replace);
}

void TForm1::Find1Click()
{
    FindDialog1->Execute();
}

void TForm1::Replace1Click()
{
    ReplaceDialog1->Execute();
}

void TForm1::ShowSearchResult(bool found, const QString &text)
{
    // In the status bar rather than a message box, so the search goes on without a click.
    const QString message = found ? QString() : tr("Not found: ") + text;
    SearchMessage->setText(message);
    // A screen reader reads the panel's name in place of its text, so the name carries it.
    SearchMessage->setAccessibleName(message.isEmpty() ? tr("Search result") : tr("Search result: %1").arg(message));
}

void TForm1::FindDialog1Find(FindReplaceDialog *dialog)
{
    // Not found: the selection stays as it was and the status bar says so.
    const bool found = PlusMemo1->SearchText(dialog->FindText(), dialog->Forward(), dialog->MatchCase(), dialog->WholeWord());
    ShowSearchResult(found, dialog->FindText());
    // The find dialog closes after each search; the replace dialog stays open.
    if (dialog == FindDialog1)
        FindDialog1->hide();
}

void TForm1::ReplaceDialog1Replace(bool all)
{
    const FindReplaceDialog &dialog = *ReplaceDialog1;
    const QString text = dialog.FindText();
    bool replaced = false;
    if (all) {
        replaced = PlusMemo1->ReplaceAll(text, dialog.ReplaceText(), dialog.MatchCase(), dialog.WholeWord()) > 0;
    } else {
        // A match already selected (by Find Next) is the one replaced, else the next one after
        // the caret; a selection that is no match is never replaced.
        replaced = PlusMemo1->SelectionMatches(text, dialog.MatchCase(), dialog.WholeWord())
                   || PlusMemo1->SearchText(text, true, dialog.MatchCase(), dialog.WholeWord());
        if (replaced)
            PlusMemo1->ReplaceSelection(dialog.ReplaceText());
    }
    ShowSearchResult(replaced, text);
    // Nothing to replace: the dialog stays open.
    if (replaced)
        ReplaceDialog1->hide();
}

void TForm1::followSelectionAndClipboard()
{
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TForm1::ClipboardChanged);
    connect(PlusMemo1, &TPlusMemo::CopyAvailable, this, &TForm1::SelectionChanged);
    connect(PlusMemo1, &TPlusMemo::CaretMoved, this, &TForm1::ShowCaretPosition);
    // The editor reports only changes of the selection: Cut and Copy start as it stands, with
    // nothing selected disabled. The caret panel waits for the timer's first tick.
    SelectionChanged(PlusMemo1->HasSelection());
    ClipboardChanged();
}

void TForm1::SelectionChanged(bool selected)
{
    Cut1->setEnabled(selected);
    Copy1->setEnabled(selected);
    ToolButton6->setEnabled(selected);
    ToolButton5->setEnabled(selected);
}

void TForm1::ShowCaretPosition()
{
    StatusPanels[0]->setText(tr("%1 : %2").arg(PlusMemo1->CaretLine() + 1).arg(PlusMemo1->CaretColumn() + 1));
}

void TForm1::ClipboardChanged()
{
    // Asked once per change of the clipboard rather than at every tick of the timer, and only
    // for the formats it offers: the text itself may be large and come from another program.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    const bool hasText = data && data->hasText();
    Paste1->setEnabled(hasText);
    ToolButton7->setEnabled(hasText);
}

void TForm1::Timer1Timer()
{
    const LockKeys keys = m_platform.lockKeys();
    StatusPanels[1]->setText(keys.capsLock ? tr("CAPS") : QString());
    StatusPanels[2]->setText(keys.numLock ? tr("NUM") : QString());
    // The first tick shows where the caret starts, as the panels start empty; from then on the
    // editor's caret signal keeps the panel.
    if (StatusPanels[0]->text().isEmpty())
        ShowCaretPosition();
}

void TForm1::ShowEncoding()
{
    const FileEncoding &encoding = Document->Encoding();
    const QString text = encoding.statusText();
    if (EncodingPanel->text() != text) {
        EncodingPanel->setText(text);
        // A screen reader reads the panel's name in place of its text, so the name carries it.
        EncodingPanel->setAccessibleName(tr("Encoding and line ends: %1").arg(text));
    }
    action(encoding.lineEnds == LineEnds::Lf ? QStringLiteral("LF1") : QStringLiteral("CRLF1"))->setChecked(true);
}

void TForm1::CRLF1Click()
{
    SetLineEnds(LineEnds::CrLf);
}

void TForm1::LF1Click()
{
    SetLineEnds(LineEnds::Lf);
}

void TForm1::SetLineEnds(LineEnds lineEnds)
{
    if (Document->Encoding().lineEnds != lineEnds) {
        // The file changes with the next save: a change like any other.
        Document->SetLineEnds(lineEnds);
        CurrentPage->scheduleRecoveryCopy();
    }
    ShowEncoding();
}

} // namespace velbrook
