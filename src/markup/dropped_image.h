// Pictures dropped into the page: which files count as pictures, and the image tag each gets.
#pragma once

#include <QString>

namespace velbrook {

// True for the picture files a browser shows: gif, jpg, jpeg, png, webp and svg, in any case.
bool isPictureFile(const QString &path);

// "<img src=NAME width=W height=H alt=\"\">": NAME as the page refers to the file from its own
// folder, written as an address (see localAddressValue), W and H read from the file's header
// without decoding the picture. A file whose size cannot be read gets no width and height.
QString droppedImageTag(const QString &picturePath, const QString &documentPath);

} // namespace velbrook
