// How a file picked with a "Local file", "Local image" or "Local page" button is written into
// the page: as the browser will look for it from the page's own folder.
#pragma once

#include <QString>

namespace velbrook {

// The picked file as a reference from the document's folder ("logo.gif", "img/Logo.GIF",
// "../shared/top.gif"), the name's case kept. A document without a folder of its own (an empty
// path or the "Untitled" of a page never saved) gets the bare file name.
QString localReference(const QString &pickedPath, const QString &documentPath);

// The picked file as an attribute value naming it (src=...): its reference (see localReference)
// as an address, the characters an address or an unquoted value cannot hold percent-encoded ("a
// b.png" as "a%20b.png"), in double quotes where it still needs them ("a=b.png"). Letters of any
// script stay as they are, and a plain name ("logo.gif") is written as it is.
QString localAddressValue(const QString &pickedPath, const QString &documentPath);

} // namespace velbrook
