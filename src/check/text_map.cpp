/*
 * Converts between byte offsets in UTF-8 text and pairs of line and column, both from 0, with
 * columns counted in characters. Line starts are found once, at construction; for long lines, the
 * offset of each kStep-th character is noted as far as a lookup needs it. The const lookups update
 * these notes and the last position, so threads must not share a map without a lock.
 */
#include "check/text_map.h"

#include <algorithm>
#include <cstring>

namespace velbrook {

namespace {

// Bytes of the form 10xxxxxx continue a character. "é" is C3 A9: C3 counts, A9 does not.
bool startsCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

} // namespace

TextMap::TextMap(QByteArrayView utf8) : m_text(utf8)
{
    m_lineStarts.push_back(0);
    const char *data = utf8.data();
    const qsizetype size = utf8.size();
    for (qsizetype from = 0; from < size;) {
        const void *hit = std::memchr(data + from, '\n', size_t(size - from));
        if (!hit)
            break;
        from = static_cast<const char *>(hit) - data + 1;
        m_lineStarts.push_back(from);
    }
}

int TextMap::charactersBetween(qsizetype from, qsizetype to) const
{
    int count = 0;
    for (qsizetype i = from; i < to; ++i)
        count += startsCharacter(m_text[i]);
    return count;
}

TextMap::Steps &TextMap::stepsOf(int line) const
{
    Steps &steps = m_steps[line];
    if (steps.empty())
        steps.push_back(m_lineStarts[size_t(line)]);
    return steps;
}

// Adds the offset kStep characters after the last one, or returns false and adds nothing if the
// line ends sooner.
bool TextMap::addStep(int line, Steps &steps) const
{
    const qsizetype end = lineEnd(line);
    qsizetype offset = steps.back();
    for (int n = 0; n < kStep; ++n) {
        if (offset >= end)
            return false;
        ++offset;
        while (offset < end && !startsCharacter(m_text[offset]))
            ++offset;
    }
    steps.push_back(offset);
    return true;
}

TextPosition TextMap::positionOf(qsizetype offset) const
{
    offset = std::clamp<qsizetype>(offset, 0, m_text.size());
    const auto next = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
    const int line = int(next - m_lineStarts.begin()) - 1;
    const qsizetype start = m_lineStarts[size_t(line)];
    TextPosition position{line, 0};
    // Going forward on the same line, only the characters since the last lookup are counted, so
    // lookups in rising order stay cheap.
    if (m_lastPosition.line == line && m_lastOffset >= start && m_lastOffset <= offset) {
        position.column = m_lastPosition.column + charactersBetween(m_lastOffset, offset);
    } else if (lineEnd(line) - start >= kIndexedLine) {
        Steps &steps = stepsOf(line);
        while (steps.back() < offset && addStep(line, steps)) {
        }
        // Finds the last step at or before offset; steps[0] is the line's start, so there is one.
        const auto after = std::upper_bound(steps.begin(), steps.end(), offset);
        const auto k = after - steps.begin() - 1;
        position.column = int(k) * kStep + charactersBetween(steps[size_t(k)], offset);
    } else {
        position.column = charactersBetween(start, offset);
    }
    m_lastOffset = offset;
    m_lastPosition = position;
    return position;
}

qsizetype TextMap::lineEnd(int line) const
{
    if (line + 1 < lineCount())
        return m_lineStarts[size_t(line) + 1] - 1;
    return m_text.size();
}

qsizetype TextMap::offsetOf(int line, int column) const
{
    if (line < 0)
        return 0;
    if (line >= lineCount())
        return m_text.size();
    const qsizetype end = lineEnd(line);
    qsizetype offset = m_lineStarts[size_t(line)];
    int n = 0;
    if (end - offset >= kIndexedLine && column >= kStep) {
        Steps &steps = stepsOf(line);
        while (qsizetype(steps.size()) <= column / kStep && addStep(line, steps)) {
        }
        // For column 2 * kStep + 5, k is 2 and five characters remain to walk. On a shorter line
        // the last step is taken, and the walk below stops at the line's end.
        const size_t k = std::min(size_t(column / kStep), steps.size() - 1);
        offset = steps[k];
        n = int(k) * kStep;
    }
    for (; n < column && offset < end; ++n) {
        ++offset;
        while (offset < end && !startsCharacter(m_text[offset]))
            ++offset;
    }
    return offset;
}

} // namespace velbrook
