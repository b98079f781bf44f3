#include "typing/open_element_record.h"

#include <algorithm>
#include <array>
#include <vector>
#include <cstring>

namespace velbrook::typing {

void OpenElementRecord::forgetFrom(qsizetype pos)
{
    if (m_points.isEmpty())
        return;
    // A point depends only on the bytes before it, so one at pos itself stays true.
    const auto after = std::upper_bound(m_points.begin() + 1, m_points.end(), pos,
                                        [](qsizetype p, const Point &point) { return p < point.at; });
    m_points.erase(after, m_points.end());
    m_nodes.resize(m_points.last().nodes);
    m_nextRead = 0;
}

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where the content of a script or style (its element named so) ends in text from p: at the
// "<" of its end tag; -1 when that is not in the text. (An end tag cut by the text's end is read
// again with the next slice.)
qsizetype rawTextEnd(QByteArrayView text, qsizetype p, const QByteArray &element)
{
    const char *bytes = text.data();
    const qsizetype n = text.size();
    const qsizetype length = element.size() + 2; // "</" and the name
    for (;;) {
        const void *hit = std::memchr(bytes + p, '<', size_t(n - p));
        if (!hit)
            return -1;
        p = static_cast<const char *>(hit) - bytes;
        if (p + length > n)
            return -1; // whether this is the end tag is read with the next slice
        bool named = bytes[p + 1] == '/';
        for (qsizetype i = 0; named && i < element.size(); ++i) {
            const char c = bytes[p + 2 + i];
            named = (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) == element[i];
        }
        if (named) {
            if (p + length == n)
                return p;
            const char after = bytes[p + length];
            if (isSpace(after) || after == '>' || after == '/')
                return p;
        }
        ++p;
    }
}

// The elements met lately, under their names as written: a page repeats a few names thousands of
// times, and a name found here is neither lowered nor looked up again.
class RecentElements {
public:
    const ElementKind &named(QByteArrayView name)
    {
        if (name.size() > 8) {
            m_long = elementNamed(name);
            return m_long;
        }
        quint64 key = 0;
        for (qsizetype i = 0; i < name.size(); ++i)
            key |= quint64(quint8(name[i])) << (8 * i);
        Entry &entry = m_entries[size_t((key * 0x9E3779B97F4A7C15ull) >> 59)];
        if (entry.key != key || entry.size != name.size())
            entry = {key, name.size(), elementNamed(name)};
        return entry.kind;
    }

private:
    struct Entry {
        quint64 key = 0;
        qsizetype size = -1;
        ElementKind kind;
    };
    std::array<Entry, 32> m_entries;
    ElementKind m_long;
};

} // namespace

// Reads the slice as HtmlScanner and OpenElements read it (the record's tests hold it to the
// same answers), in one loop over the bytes that keeps no token: at a page's every tag, this is
// what the reading spends its time on.
bool OpenElementRecord::learn(const Reader &read, qsizetype size, qsizetype budget)
{
    if (m_points.isEmpty())
        m_points.append(Point());
    const Point start = m_points.last();
    if (start.at >= size)
        return true;
    const qsizetype end = std::min(size, start.at + std::max(budget, m_nextRead));
    const QByteArrayView text = read(start.at, end);
    const char *bytes = text.data();
    const qsizetype n = text.size();
    const QList<OpenElement> openAtStart = openAt(start);
    std::vector<OpenElement> open(openAtStart.begin(), openAtStart.end());
    open.reserve(open.size() + 64);
    RecentElements recent;
    QByteArray raw = start.rawElement;
    qsizetype last = start.at;
    // The fewest elements open since the last point: the outer ones it shares with that point.
    qsizetype kept = start.depth;
    bool cut = false; // the slice ends inside a token: the next one reads it again
    qsizetype p = 0;
    while (p < n) {
        if (!raw.isEmpty()) {
            // Whether a script's or style's content ended was read from the bytes after it, so
            // no point comes before its end tag.
            const qsizetype closing = rawTextEnd(text, p, raw);
            if (closing < 0) {
                cut = true;
                break;
            }
            raw.clear();
            p = closing;
        }
        const void *hit = std::memchr(bytes + p, '<', size_t(n - p));
        if (!hit) {
            p = n;
            break;
        }
        const qsizetype begin = static_cast<const char *>(hit) - bytes;
        if (begin + 1 >= n) {
            cut = true;
            break;
        }
        const char second = bytes[begin + 1];
        qsizetype tokenEnd = -1;
        if (second == '!' || second == '?') {
            if (text.sliced(begin).startsWith("<!--")) {
                const qsizetype close = text.indexOf("-->", begin + 4);
                tokenEnd = close < 0 ? -1 : close + 3;
            } else {
                const void *close = std::memchr(bytes + begin + 2, '>', size_t(n - begin - 2));
                tokenEnd = close ? static_cast<const char *>(close) - bytes + 1 : -1;
            }
            if (tokenEnd < 0) {
                cut = true;
                break;
            }
        } else {
            const bool endTag = second == '/';
            qsizetype q = begin + (endTag ? 2 : 1);
            if (q >= n) {
                cut = true;
                break;
            }
            if (!isLetter(bytes[q])) {
                p = begin + 1; // a "<" that starts no markup is text
                continue;
            }
            const qsizetype nameBegin = q;
            while (q < n && !isSpace(bytes[q]) && bytes[q] != '>' && bytes[q] != '/')
                ++q;
            const qsizetype close = q < n ? tagEnd(text, q, n) : -1;
            if (close < 0) {
                cut = true;
                break;
            }
            tokenEnd = close + 1;
            const ElementKind &element = recent.named(text.sliced(nameBegin, q - nameBegin));
            qsizetype stays = qsizetype(open.size()); // the open elements this tag leaves open
            if (!endTag) {
                const bool selfClosing = bytes[close - 1] == '/';
                while (stays > 0 && startCloses(element.traits, open[stays - 1].traits))
                    --stays;
                kept = std::min(kept, stays);
                open.resize(size_t(stays));
                if (!selfClosing && !hasVoidTrait(element.traits))
                    open.push_back({element.name, start.at + begin, start.at + tokenEnd, element.traits});
                if (!selfClosing && hasRawTextTrait(element.traits))
                    raw = element.name;
            } else {
                qsizetype i = qsizetype(open.size()) - 1;
                while (i >= 0 && !isNamed(open[size_t(i)], element.name, element.traits))
                    --i;
                if (i >= 0) {
                    kept = std::min(kept, i);
                    open.resize(size_t(i));
                }
            }
        }
        p = tokenEnd;
        if (start.at + tokenEnd - last >= m_spacing) {
            addPoint(start.at + tokenEnd, open, kept, raw);
            last = start.at + tokenEnd;
            kept = qsizetype(open.size());
        }
    }
    // Read to the end of the slice between tokens: the state there depends on nothing after it.
    if (!cut && start.at + p > last)
        addPoint(start.at + p, open, kept, raw);
    // A slice that found no point (a comment or a script longer than it) is read again, longer.
    m_nextRead = m_points.last().at == start.at ? 2 * (end - start.at) : 0;
    return end >= size;
}

std::optional<ScanState> OpenElementRecord::stateBefore(qsizetype pos, qsizetype reach) const
{
    if (m_points.isEmpty())
        return pos <= reach ? std::optional(ScanState()) : std::nullopt;
    const auto after = std::upper_bound(m_points.begin(), m_points.end(), pos,
                                        [](qsizetype p, const Point &point) { return p < point.at; });
    if (after == m_points.begin())
        return std::nullopt;
    const Point &point = *(after - 1);
    if (pos - point.at > reach)
        return std::nullopt;
    return ScanState{point.at, openAt(point), point.rawElement};
}

QList<OpenElement> OpenElementRecord::openAt(const Point &point) const
{
    QList<OpenElement> open(point.depth);
    qsizetype node = point.innermost;
    for (qsizetype i = point.depth - 1; i >= 0; --i) {
        open[i] = m_nodes[node].element;
        node = m_nodes[node].outer;
    }
    return open;
}

void OpenElementRecord::addPoint(qsizetype at, std::span<const OpenElement> open, qsizetype kept, const QByteArray &rawElement)
{
    const Point &previous = m_points.last();
    qsizetype node = previous.innermost;
    for (qsizetype depth = previous.depth; depth > kept; --depth)
        node = m_nodes[node].outer;
    for (qsizetype i = kept; i < qsizetype(open.size()); ++i) {
        m_nodes.append({open[size_t(i)], node});
        node = m_nodes.size() - 1;
    }
    m_points.append({at, node, qsizetype(open.size()), rawElement, m_nodes.size()});
}

} // namespace velbrook::typing
