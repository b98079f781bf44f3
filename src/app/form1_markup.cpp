// The main window's markup commands: fixed tags, prompted tags, and the list, colour, special
// character and font dialogs.
#include "app/form1.h"

#include "editor/plus_memo.h"
#include "markup/font_dialog.h"
#include "markup/insertion.h"
#include "markup/list_dialog.h"
#include "markup/prompted_tags.h"
#include "markup/simple_tags.h"
#include "markup/special_characters.h"
#include "pickers/colour_picker.h"
#include "toolkit/input_box.h"

namespace velbrook {

void TForm1::SimpleTagClick(const SimpleTag &tag)
{
    applySimpleTag(*PlusMemo1, tag);
}

void TForm1::Anchor1Click()
{
    const QString name = InputBox(m_platform, this, tr("Add anchor"),
                                  tr("Type the name of the anchor"), QString());
    if (!name.isEmpty())
        AppendAfterSelection(*PlusMemo1, anchorTag(name));
}

void TForm1::Addstyledlistitem1Click()
{
    const QString className = InputBox(m_platform, this, tr("Styled list item"),
                                       tr("Enter class to be used"), QString());
    if (!className.isEmpty())
        WrapSelection(*PlusMemo1, styledListItemTag(className), QString());
}

void TForm1::Color1Click()
{
    m_platform.showModal(colourPicker);
    if (!colourPicker->PickedColor.isEmpty())
        AppendAfterSelection(*PlusMemo1, colourPicker->PickedColor);
}

void TForm1::Addlist1Click()
{
    // The start tag follows the selection and the end tag starts the next line.
    m_platform.showModal(listDialog);
    if (!listDialog->ListOpenTag.isEmpty())
        AppendAfterSelection(*PlusMemo1, listDialog->ListOpenTag + QLatin1Char('\r') + listDialog->ListCloseTag);
}

void TForm1::Specialcharacter1Click()
{
    m_platform.showModal(specialCharacterDialog);
    if (!specialCharacterDialog->EntityText.isEmpty())
        AppendAfterSelection(*PlusMemo1, specialCharacterDialog->EntityText);
}

void TForm1::Font1Click()
{
    fontDialog->SetMode(FontDialog::Mode::Font);
    m_platform.showModal(fontDialog);
    if (!fontDialog->FontTag.isEmpty())
        WrapSelection(*PlusMemo1, fontDialog->FontTag, QStringLiteral("</font>"));
}

void TForm1::SetBasefont1Click()
{
    // A base font has no end tag.
    fontDialog->SetMode(FontDialog::Mode::Basefont);
    m_platform.showModal(fontDialog);
    if (!fontDialog->FontTag.isEmpty())
        AppendAfterSelection(*PlusMemo1, fontDialog->FontTag);
}

} // namespace velbrook
