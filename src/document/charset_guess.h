// A guess at the charset of text that is neither UTF-8 nor says which charset it is in, from
// the statistics of the bytes (uchardet): "ISO-8859-2", "KOI8-R", "SHIFT_JIS", "GB18030".
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace velbrook {

// The charset's name as Qt's converters know it, or empty when there is no guess (also when too
// few bytes lie outside ASCII to tell).
QByteArray guessCharset(QByteArrayView bytes);

} // namespace velbrook
