// The main window's typing-aid commands: go to the matching tag, wrap the selection in a typed
// tag, change a colour value with the colour picker, and the switch for closing tags.
#include "app/form1.h"

#include "app/element_commands.h"
#include "app/page_tab.h"
#include "app/page_tabs.h"
#include "editor/plus_memo.h"
#include "toolkit/input_box.h"
#include "typing/html_typing.h"

#include <QAction>
#include <QLineEdit>

namespace velbrook {

// TypingAids must exist before this runs, as the tick starts out from its ClosingTags state.
void TForm1::createTypingAids()
{
    QAction *closeTags = action(QStringLiteral("Closetags1"));
    closeTags->setCheckable(true);
    closeTags->setChecked(TypingAids->ClosingTags());
}

void TForm1::Matchingtag1Click()
{
    TypingAids->JumpToMatchingTag();
}

// The dialog opens with the last tag that worked and completes from the built-in element names;
// cancelling leaves the page and the remembered tag alone.
void TForm1::Wrapintag1Click()
{
    InputBoxDialog dialog(tr("Wrap in tag"), tr("&Tag to put around the selection:"),
                          m_lastWrapTag, this);
    QStringList names;
    for (const typing::WebEntry &element : typing::WebData::builtIn().elements)
        names.append(element.name);
    dialog.SetCompletions(names);
    if (m_platform.showModal(&dialog) != QDialog::Accepted)
        return;
    // Only a tag that WrapSelectionIn accepts is remembered, without the spaces around it: " div
    // ", once accepted, is offered next time as "div". A refused one leaves the earlier tag in
    // place.
    if (TypingAids->WrapSelectionIn(dialog.Edit->text()))
        m_lastWrapTag = dialog.Edit->text().trimmed();
    else
        m_platform.message(this, MessageKind::Information, tr("Wrap in tag"),
                           tr("Type an element name with its attributes, such as: a href=\"page.htm\""),
                           MessageButtons::Ok);
}

void TForm1::Editcolor1Click()
{
    if (const std::optional<typing::ColourValue> value = TypingAids->ColourAtCaret())
        EditColourValue(*value);
    else
        m_platform.message(this, MessageKind::Information, tr("Change color value"),
                           tr("Put the caret on a color value, such as #FF0000, rgb(255, 0, 0) or red."),
                           MessageButtons::Ok);
}

// The picker is given the value's colour, and ReplaceColour the whole value. When no colour comes
// back, the text stays as it is.
void TForm1::EditColourValue(const typing::ColourValue &value)
{
    if (const std::optional<QColor> colour = Elements->pickColour(value.colour))
        TypingAids->ReplaceColour(value, *colour);
}

void TForm1::Closetags1Click()
{
    // The switch goes to each page in the tabs, so changing tabs does not change how tags are
    // closed.
    for (PageTab *page : Tabs->pages())
        page->typing().SetClosingTags(action(QStringLiteral("Closetags1"))->isChecked());
}

} // namespace velbrook
