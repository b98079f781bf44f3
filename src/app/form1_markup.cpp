// The main window's markup commands: fixed tags, prompted tags, and the list, colour, special
// character and font dialogs.
#include "app/form1.h"

#include "app/element_commands.h"
#include "editor/plus_memo.h"
#include "markup/insertion.h"
#include "markup/prompted_tags.h"
#include "markup/simple_tags.h"
#include "toolkit/input_box.h"

namespace velbrook {

// Puts markup into the page in the editor by two routes. Fixed tags and the two prompted tags are
// written to PlusMemo1 from here, while the list, colour, special character and font commands are
// handed whole to Elements.
void TForm1::SimpleTagClick(const SimpleTag &tag)
{
    applySimpleTag(*PlusMemo1, tag);
}

void TForm1::Anchor1Click()
{
    const QString name = InputBox(m_platform, this, tr("Add anchor"),
                                  tr("Type the name of the anchor"), QString());
    // The returned string is all there is to go by, so an empty name means that no tag is written
    // and the page stays as it was.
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
    Elements->addColour();
}

void TForm1::Addlist1Click()
{
    Elements->addList();
}

void TForm1::Specialcharacter1Click()
{
    Elements->addSpecialCharacter();
}

void TForm1::Font1Click()
{
    Elements->addFont();
}

void TForm1::SetBasefont1Click()
{
    Elements->setBaseFont();
}

} // namespace velbrook
