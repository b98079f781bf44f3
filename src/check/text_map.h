// Turns byte offsets of a UTF-8 text into lines and columns counted in characters, and back.
#pragma once

#include <QByteArrayView>
#include <map>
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
    // A long line (minified HTML is one) is not counted from its start for every position
    // asked: every kStep characters its offset is noted, as far as positions were asked.
    static constexpr int kStep = 1024;
    static constexpr qsizetype kIndexedLine = 4 * kStep;
    using Steps = std::vector<qsizetype>; // [k]: the offset of character k * kStep
    Steps &stepsOf(int line) const;
    // Notes one more step of the line; false at the line's end.
    bool addStep(int line, Steps &steps) const;

    QByteArrayView m_text;
    std::vector<qsizetype> m_lineStarts;
    mutable std::map<int, Steps> m_steps;
    // The last position asked, from which the next one is counted on.
    mutable qsizetype m_lastOffset = 0;
    mutable TextPosition m_lastPosition;
};

} // namespace velbrook
