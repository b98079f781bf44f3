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
    m_platform.showModal(horizontalLineDialog);
    if (!horizontalLineDialog->RuleTag.isEmpty())
        AppendAfterSelection(*PlusMemo1, horizontalLineDialog->RuleTag);
}

void TForm1::Addframeset1Click()
{
    m_platform.showModal(framesetDialog);
    if (!framesetDialog->FramesetTag.isEmpty())
        AppendAfterSelection(*PlusMemo1, framesetDialog->FramesetTag);
}

void TForm1::Addframe1Click()
{
    m_platform.showModal(frameDialog);
    if (!frameDialog->FrameTag.isEmpty())
        AppendAfterSelection(*PlusMemo1, frameDialog->FrameTag);
}

} // namespace velbrook
