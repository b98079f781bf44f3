#include "document/charset_guess.h"

#include <algorithm>
#include <uchardet.h>

namespace velbrook {

namespace {

// A megabyte tells the charset as well as the whole file would, at a fraction of the time.
constexpr qsizetype kSample = qsizetype(1) << 20;
// With only a few bytes outside ASCII the statistics say little: a French "café" comes out as
// ISO-8859-2 or MAC-CENTRALEUROPE. From about a dozen on, the guesses measured were right.
constexpr qsizetype kFewestHighBytes = 16;

} // namespace

QByteArray guessCharset(QByteArrayView bytes)
{
    const QByteArrayView sample = bytes.first(std::min(bytes.size(), kSample));
    if (std::count_if(sample.begin(), sample.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) < kFewestHighBytes)
        return {};
    uchardet_t detector = uchardet_new();
    if (!detector)
        return {};
    QByteArray name;
    if (uchardet_handle_data(detector, sample.data(), size_t(sample.size())) == 0) {
        uchardet_data_end(detector);
        name = uchardet_get_charset(detector);
    }
    uchardet_delete(detector);
    return name;
}

} // namespace velbrook
