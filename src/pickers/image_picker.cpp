#include "pickers/image_picker.h"

#include "pickers/image_dialog.h"
#include "toolkit/platform.h"

#include <QLineEdit>

namespace velbrook {

bool PickImageInto(Platform &platform, ImageDialog *dialog, QLineEdit *field)
{
    platform.showModal(dialog);
    if (dialog->ImageTag.isEmpty())
        return false;
    field->setText(dialog->ImageName());
    return true;
}

} // namespace velbrook
