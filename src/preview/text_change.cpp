/*
 * Narrows two texts to the one stretch where they differ by trimming equal bytes from both ends,
 * then gives that stretch in lines of the stored text. The text must be set first, because that
 * builds the line starts a comparison looks up. The result then leads a line of the newer text
 * back to the stored one.
 */
#include "preview/text_change.h"

#include <algorithm>
#include <cstring>

namespace velbrook {

namespace {

// Compared a block at a time first: a page of megabytes is compared at memory speed.
constexpr qsizetype kBlock = 4096;

qsizetype equalAtStart(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i + kBlock <= n && std::memcmp(a.data() + i, b.data() + i, kBlock) == 0)
        i += kBlock;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// Bytes equal at the end, at most limit.
qsizetype equalAtEnd(QByteArrayView a, QByteArrayView b, qsizetype limit)
{
    const char *endA = a.data() + a.size();
    const char *endB = b.data() + b.size();
    qsizetype i = 0;
    while (i + kBlock <= limit && std::memcmp(endA - i - kBlock, endB - i - kBlock, kBlock) == 0)
        i += kBlock;
    while (i < limit && endA[-i - 1] == endB[-i - 1])
        ++i;
    return i;
}

} // namespace

void SentText::set(QByteArray text)
{
    m_text = std::move(text);
    m_lineStarts.clear();
    m_lineStarts.push_back(0);
    const char *data = m_text.constData();
    const char *end = data + m_text.size();
    for (const char *at = data; (at = static_cast<const char *>(std::memchr(at, '\n', end - at))); ++at)
        m_lineStarts.push_back(at + 1 - data);
}

int SentText::lineAt(qsizetype pos) const
{
    return int(std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), pos) - m_lineStarts.begin()) - 1;
}

TextChange SentText::changeTo(QByteArrayView now) const
{
    const QByteArrayView before(m_text);
    const qsizetype head = equalAtStart(before, now);
    // The limit keeps the tail off the head: from "aa" to "aaa" the head takes 2 bytes, leaving
    // the tail 0.
    const qsizetype tail = equalAtEnd(before, now, std::min(before.size(), now.size()) - head);
    const qsizetype endBefore = before.size() - tail;
    const int removed = int(std::count(before.begin() + head, before.begin() + endBefore, '\n'));
    const int added = int(std::count(now.begin() + head, now.end() - tail, '\n'));
    return {lineAt(head), lineAt(endBefore), added - removed};
}

int SentText::sentLine(int line, const TextChange &change)
{
    if (line < change.fromLine)
        return line;
    // The sum is the change's last line in the newer text.
    if (line > change.toLine + change.lineShift)
        return line - change.lineShift;
    return std::min(line, change.toLine);
}

} // namespace velbrook
