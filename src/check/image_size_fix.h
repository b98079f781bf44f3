// Giving an image without width and height the size of its picture, as the page check suggests:
// the browser then keeps the image's place while the picture loads.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace velbrook {

struct ImageSizeFix {
    bool found = false;      // an img tag without width and height starts at the offset asked about
    QString source;          // its src as written (character references replaced)
    qsizetype at = -1;       // where the attributes go; -1 when the picture's size is unknown
    QString attributes;      // " width=W height=H"
};

// The img tag starting at tagOffset in the page (UTF-8, as the editor holds it): its picture is
// looked for as the page check looks for it, from the folder of pagePath (or of the page's base
// element), and its size goes before the tag's closing ">" or "/>", after any spaces before it.
ImageSizeFix imageSizeFix(QByteArrayView page, qsizetype tagOffset, const QString &pagePath);

} // namespace velbrook
