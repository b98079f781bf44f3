// Colour values in a page: "#RGB" and "#RRGGBB" (with or without alpha, and bare "FF0000" in
// the old colour attributes), "rgb(...)"/"rgba(...)" and the named colours, found in colour
// attributes (bgcolor, color, text, link...), style attributes, style elements and style
// sheets; and a picked colour written back in the notation the value had.
#pragma once

#include "typing/completion.h"

#include <QByteArrayView>
#include <QColor>
#include <QList>
#include <optional>

namespace velbrook::typing {

struct ColourValue {
    qsizetype begin = 0; // byte offsets of the value's text, quotes excluded
    qsizetype end = 0;
    QColor colour;
};

// The colour a value's text names, if it is one ("#abc", "rgb(1, 2, 3)", "red").
std::optional<QColor> parseColour(QByteArrayView value, bool bareHexAllowed = false);

// The colour values that overlap [from, to), reading a bounded stretch before `from` to learn
// where it stands.
QList<ColourValue> coloursIn(QByteArrayView text, qsizetype from, qsizetype to, PageKind kind);

// The colour value at or touching pos, if any.
std::optional<ColourValue> colourAt(QByteArrayView text, qsizetype pos, PageKind kind);

// The new colour in the notation of the old value: hex keeps its length, case and "#"
// (a short form only where the colour allows it, alpha digits kept), rgb() keeps its layout,
// alpha and percentages, a name stays a name where the colour has one, else it becomes hex.
QString formatColourLike(QByteArrayView oldValue, const QColor &colour);

} // namespace velbrook::typing
