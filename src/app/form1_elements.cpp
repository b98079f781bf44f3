// The main window's element commands: images and spacers, links, tables and their cells.
#include "app/form1.h"

#include "app/element_commands.h"
#include "dialogs/cell_dialog.h"

namespace velbrook {

void TForm1::Image1Click()
{
    Elements->addImage();
}

void TForm1::SpacerN1Click()
{
    Elements->addSpacer();
}

void TForm1::Hyperlink1Click()
{
    Elements->addHyperlink();
}

void TForm1::Addtable1Click()
{
    Elements->addTable();
}

void TForm1::Addtableheader1Click()
{
    Elements->addTableElement(kHeaderCell);
}

void TForm1::Addrow1Click()
{
    Elements->addTableElement(kRow);
}

void TForm1::Addcell1Click()
{
    Elements->addTableElement(kDataCell);
}

} // namespace velbrook
