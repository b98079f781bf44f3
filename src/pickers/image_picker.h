// The image picker: a dialog that only needs an image's name (a background, a list bullet)
// fills its own field through the image dialog.
#pragma once

class QLineEdit;

namespace velbrook {

class ImageDialog;

// Shows the image dialog in the mode it was last left in, with that mode's caption. After an
// OK the field gets the dialog's image text, replacing its own; in spacer mode that text is
// empty, and so the field is emptied. After Cancel the field is left alone. Gives true after OK.
bool PickImageInto(ImageDialog *dialog, QLineEdit *field);

} // namespace velbrook
