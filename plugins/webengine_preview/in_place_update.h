// Updating the shown page in place: the new text is parsed beside the page and only the parts
// that differ are replaced, so nothing reloads, the scroll position stays and nothing flickers.
#pragma once

#include <QString>
#include <QUrl>

namespace velbrook {

// A script that fetches the new text from address and updates the shown page to it, giving true;
// or gives false, having perhaps changed part of the page, when only a full load gives what the
// text would show: another doctype, a changed script, style sheet, base address or head element
// other than the title and plain meta data, changed attributes of the html or body element, or a
// frameset. Source-line marks after keptAfterLine move by lineShift (see PreviewContent).
QString inPlaceUpdateScript(const QUrl &address, int keptAfterLine, int lineShift);

} // namespace velbrook
