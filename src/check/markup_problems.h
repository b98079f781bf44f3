// Markup problems of a page as HTML Tidy finds them, read for current HTML. Tidy only reads the
// text here: its repaired document is thrown away, never written anywhere.
#pragma once

#include "check/page_check.h"

#include <QByteArrayView>
#include <QList>

namespace velbrook {

class TextMap;

// Tidy's warnings and errors, without its informational notes and without what it reports
// only as the consequence of another problem or of its own repairs. Positions and lengths come
// from the map of the same text.
QList<Problem> markupProblems(QByteArrayView utf8, const TextMap &map);

} // namespace velbrook
