// The main window's element commands: images and spacers.
#include "app/form1.h"

#include "dialogs/image_dialog.h"
#include "editor/plus_memo.h"
#include "markup/insertion.h"

#include <QCheckBox>

namespace velbrook {

void TForm1::Image1Click()
{
    // Clearing the check box switches to image mode at once when the dialog was left in spacer mode.
    Form4->CheckBox1->setChecked(false);
    m_platform.showModal(Form4);
    // A cancelled dialog leaves the page as it was, unmodified.
    if (!Form4->ImageTag.isEmpty())
        AppendAfterSelection(*PlusMemo1, Form4->ImageTag);
}

void TForm1::SpacerN1Click()
{
    Form4->CheckBox1->setChecked(true);
    m_platform.showModal(Form4);
    if (!Form4->ImageTag.isEmpty())
        AppendAfterSelection(*PlusMemo1, Form4->ImageTag);
}

} // namespace velbrook
