// The main window's style sheet commands: a style block, a styled span, an import rule, class
// and ID attributes, and a rule from the style properties dialog.
#include "app/form1.h"

#include "app/element_commands.h"
#include "editor/plus_memo.h"
#include "markup/insertion.h"
#include "styles/style_markup.h"
#include "toolkit/input_box.h"

namespace velbrook {

void TForm1::Setstyle1Click()
{
    // The selection stays in front of the block, not inside it.
    AppendAfterSelection(*PlusMemo1, styleBlock());
}

void TForm1::SpanE1Click()
{
    // An empty answer still wraps the selection, in a span with an empty style.
    const QString style = InputBox(m_platform, this, tr("Style"),
                                   tr("Enter stylesheet information"), QString());
    WrapSelection(*PlusMemo1, spanStartTag(style), QStringLiteral("</span>"));
}

void TForm1::Importstylesheet1Click()
{
    Elements->importStyleSheet();
}

void TForm1::Setclass1Click()
{
    // An empty answer still writes the bare attribute name, for the user to complete.
    const QString name = InputBox(m_platform, this, tr("Set class"),
                                  tr("Define class for this tag"), QString());
    AppendAfterSelection(*PlusMemo1, classAttribute(name));
}

void TForm1::SetID1Click()
{
    const QString name = InputBox(m_platform, this, tr("Set ID"),
                                  tr("Define ID for this tag"), QString());
    AppendAfterSelection(*PlusMemo1, idAttribute(name));
}

void TForm1::Styleproperties1Click()
{
    Elements->addStyleProperties();
}

} // namespace velbrook
