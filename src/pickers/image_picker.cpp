/*
 * Passes the name half of the image dialog's answer to the caller's field and drops the tag.
 */
#include "pickers/image_picker.h"

#include "pickers/image_dialog.h"

#include <QLineEdit>

namespace velbrook {

bool PickImageInto(ImageDialog *dialog, QLineEdit *field)
{
    const std::optional<PickedImage> picked = dialog->askInLastMode();
    if (!picked)
        return false;
    field->setText(picked->name);
    return true;
}

} // namespace velbrook
