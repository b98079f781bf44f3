// Turns byte offsets of a UTF-8 text into lines and columns counted in characters, and back.
#pragma once

#include <QByteArrayView>
#include <vector>

namespace velbrook {

struct TextPosition {
    int line = 0;
    int column = 0;
};

class TextMap {
public:
    explicit TextMap(QByteArrayView utf8);

    // Fastest when asked in rising order, as a scan goes through the text.
    TextPosition positionOf(qsizetype offset) const;
    // The offset of a character position; past the end of its line gives the line's end.
    qsizetype offsetOf(int line, int column) const;
    // Characters between two offsets of one line.
    int charactersBetween(qsizetype from, qsizetype to) const;
    qsizetype lineEnd(int line) const;
    int lineCount() const { return int(m_lineStarts.size()); }

private:
    QByteArrayView m_text;
    std::vector<qsizetype> m_lineStarts;
    // The last position asked, from which the next one is counted on.
    mutable qsizetype m_lastOffset = 0;
    mutable TextPosition m_lastPosition;
};

} // namespace velbrook
