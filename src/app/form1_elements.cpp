// The main window's element commands: images and spacers, links, tables and their cells.
#include "app/form1.h"

#include "dialogs/cell_dialog.h"
#include "dialogs/hyperlink_dialog.h"
#include "dialogs/table_dialog.h"
#include "editor/plus_memo.h"
#include "markup/insertion.h"
#include "pickers/image_dialog.h"

namespace velbrook {

namespace {

// Wraps the selection in the element that the cell dialog completes; nothing after Cancel.
void addTableElement(Platform &platform, CellDialog *dialog, TPlusMemo &memo, const TableElement &element)
{
    dialog->Prepare(element);
    platform.showModal(dialog);
    if (!dialog->CellOpenTag.isEmpty())
        WrapSelection(memo, dialog->CellOpenTag, QLatin1String(element.end));
}

} // namespace

void TForm1::Image1Click()
{
    imageDialog->SetSpacerMode(false);
    m_platform.showModal(imageDialog);
    // A cancelled dialog leaves the page as it was, unmodified.
    if (!imageDialog->ImageTag.isEmpty())
        AppendAfterSelection(*PlusMemo1, imageDialog->ImageTag);
}

void TForm1::SpacerN1Click()
{
    imageDialog->SetSpacerMode(true);
    m_platform.showModal(imageDialog);
    if (!imageDialog->ImageTag.isEmpty())
        AppendAfterSelection(*PlusMemo1, imageDialog->ImageTag);
}

void TForm1::Hyperlink1Click()
{
    hyperlinkDialog->SetLinkText(PlusMemo1->SelectedText());
    m_platform.showModal(hyperlinkDialog);
    if (hyperlinkDialog->LinkTag.isEmpty())
        return;
    // The selected words become the link when they are still its text; otherwise they stay and
    // the link follows them.
    if (PlusMemo1->SelectedText() == hyperlinkDialog->LinkText())
        PlusMemo1->ReplaceSelection(hyperlinkDialog->LinkTag);
    else
        AppendAfterSelection(*PlusMemo1, hyperlinkDialog->LinkTag);
}

void TForm1::Addtable1Click()
{
    m_platform.showModal(tableDialog);
    if (!tableDialog->TableTag.isEmpty())
        AppendAfterSelection(*PlusMemo1, tableDialog->TableTag);
}

void TForm1::Addtableheader1Click()
{
    addTableElement(m_platform, cellDialog, *PlusMemo1, kHeaderCell);
}

void TForm1::Addrow1Click()
{
    addTableElement(m_platform, cellDialog, *PlusMemo1, kRow);
}

void TForm1::Addcell1Click()
{
    addTableElement(m_platform, cellDialog, *PlusMemo1, kDataCell);
}

} // namespace velbrook
