// Updating the shown page in place: the new text is parsed beside the page and only the parts
// that differ are replaced, so nothing reloads, the scroll position stays and nothing flickers.
#pragma once

#include "preview/preview_view.h"

#include <QString>
#include <QUrl>

namespace velbrook {

// A script that updates the shown page to the content and gives true; or gives false, having
// perhaps changed part of the page, when only a full load gives what the text would show: another
// doctype, a changed script, style sheet, base address or head element other than the title and
// plain meta data, changed attributes of the html or body element, or a frameset. A big text is
// not put into the script but fetched from address, which serves it.
QString inPlaceUpdateScript(const PreviewContent &content, const QUrl &address);

} // namespace velbrook
