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

// For a change within the body, the quicker way: a script that finds, around the changed lines,
// the elements that bracket them (children of the innermost element that holds the change, each
// the first start tag on its line) and gives their source lines [first, next], or null when there
// are none. It leaves them noted in the page for stretchUpdateScript, which must come next.
QString findStretchScript(const PreviewContent &content);

// What the text from the first bracketing element's start tag to the next one's gives: before the
// change (what the page holds there now) and after it.
struct Stretch {
    QByteArray before;
    QByteArray after;
};
// The stretch of the marked texts before and after the change, between the elements found
// [first, next] (lines of the text before); empty when a mark is not where it should be.
Stretch stretchBetween(const QByteArray &before, const QByteArray &after, int firstLine, int nextLine,
                       int lineShift);

// A script that replaces the noted stretch of elements with the new stretch parsed on its own, and
// gives "done"; or "load" when only a full load gives what the new stretch would show (a script,
// style sheet...); or "whole" when parsing the stretch on its own might not give what parsing the
// whole text gives (the page is then left as it was).
QString stretchUpdateScript(const PreviewContent &content, const Stretch &stretch);

// A script that scrolls the element that holds the source line (from 0) into view, when it is not
// in view.
QString revealLineScript(int line);

} // namespace velbrook
