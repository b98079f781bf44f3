// The main window's editing commands: clipboard, delete, select all; and the timer that keeps
// the status bar and the clipboard commands up to date.
#include "app/form1.h"

#include "editor/plus_memo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>

namespace velbrook {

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

void TForm1::Timer1Timer()
{
    Paste1->setEnabled(!QApplication::clipboard()->text().isEmpty());
    const bool selected = PlusMemo1->hasSelectedText();
    Cut1->setEnabled(selected);
    Copy1->setEnabled(selected);
    ToolButton7->setEnabled(Paste1->isEnabled());
    ToolButton6->setEnabled(selected);
    ToolButton5->setEnabled(selected);
    StatusPanels[0]->setText(QStringLiteral("%1 : %2").arg(PlusMemo1->CaretLine() + 1).arg(PlusMemo1->CaretColumn() + 1));
}

} // namespace velbrook
