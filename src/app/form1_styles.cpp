// The main window's style sheet commands: a style block, a styled span, an import rule, class
// and ID attributes, and a rule from the style properties dialog.
#include "app/form1.h"

#include "editor/plus_memo.h"
#include "markup/insertion.h"
#include "styles/import_dialog.h"
#include "styles/style_markup.h"
#include "styles/style_properties_dialog.h"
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
    m_platform.showModal(importStyleSheetDialog);
    if (!importStyleSheetDialog->ImportSheet.isEmpty())
        AppendAfterSelection(*PlusMemo1, importRule(importStyleSheetDialog->ImportSheet));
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
    // The rule takes the place of the selection; a cancelled dialog changes nothing.
    m_platform.showModal(stylePropertiesDialog);
    if (!stylePropertiesDialog->StyleRule.isEmpty())
        PlusMemo1->ReplaceSelection(stylePropertiesDialog->StyleRule);
}

} // namespace velbrook
