// Source lines for the live preview: the preview's own copy of the page gets the source line of
// each start tag as an attribute, so the pane can scroll to the element under the caret. The
// page itself is never changed.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace velbrook {

// The attribute that carries an element's source line (counted from 0) in the preview's copy.
inline constexpr char kSourceLineAttribute[] = "data-velbrook-line";

// The page's UTF-8 text with kSourceLineAttribute="N" placed right after the name of the first
// start tag on each line (one per line leads the caret there; more would only make the copy
// bigger and slower to render). Comments, declarations and the content of script, style, textarea and title elements
// are copied as they are. The text grows by the attributes alone: nothing else changes.
// When scripted is given, it says whether the page has scripts of its own: a script or noscript
// element, or an event handler attribute (a name that starts with "on"; an unquoted value that
// looks like one counts too, which only costs the preview a full reload).
QByteArray withSourceLines(QByteArrayView page, bool *scripted = nullptr);

} // namespace velbrook
