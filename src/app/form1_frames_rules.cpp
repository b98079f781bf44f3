// The main window's horizontal line, frameset and frame commands: each shows its dialog and puts
// the finished markup after the selection.
#include "app/form1.h"

#include "dialogs/frame_dialog.h"
#include "dialogs/frameset_dialog.h"
#include "dialogs/horizontal_line_dialog.h"
#include "editor/plus_memo.h"
#include "markup/insertion.h"

namespace velbrook {

void TForm1::Horizontalline1Click()
{
    m_platform.showModal(Form7);
    if (!Form7->RuleTag.isEmpty())
        AppendAfterSelection(*PlusMemo1, Form7->RuleTag);
}

void TForm1::Addframeset1Click()
{
    m_platform.showModal(Form13);
    if (!Form13->FramesetTag.isEmpty())
        AppendAfterSelection(*PlusMemo1, Form13->FramesetTag);
}

void TForm1::Addframe1Click()
{
    m_platform.showModal(Form14);
    if (!Form14->FrameTag.isEmpty())
        AppendAfterSelection(*PlusMemo1, Form14->FrameTag);
}

} // namespace velbrook
