#include "typing/open_element_record.h"

#include <algorithm>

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

bool OpenElementRecord::learn(const Reader &read, qsizetype size, qsizetype budget)
{
    if (m_points.isEmpty())
        m_points.append(Point());
    const Point start = m_points.last();
    if (start.at >= size)
        return true;
    const qsizetype end = std::min(size, start.at + std::max(budget, m_nextRead));
    const QByteArrayView text = read(start.at, end);
    HtmlScanner scanner(text, 0, text.size(), start.rawElement);
    scanner.setAttributesKept(false);
    OpenElements open(openAt(start));
    open.setClosedKept(false);
    qsizetype last = start.at;
    // The fewest elements open since the last point: the outer ones it shares with that point.
    qsizetype kept = start.depth;
    bool cut = false;
    Token token;
    while (scanner.next(token)) {
        if (!token.complete) {
            cut = true; // the slice ends inside this token: the next one reads it again
            break;
        }
        token.begin += start.at;
        token.end += start.at;
        const qsizetype before = open.elements().size();
        kept = std::min(kept, before - open.take(token));
        // Whether a script's or style's content ended was read from the bytes after it, so the
        // next point waits for the end tag.
        if (token.kind != Token::RawText && token.end - last >= m_spacing) {
            addPoint(token.end, open.elements(), kept, scanner.rawTextElement());
            last = token.end;
            kept = open.elements().size();
        }
    }
    // Read to the end of the slice between tokens: the state there depends on nothing after it.
    if (!cut && start.at + scanner.position() > last)
        addPoint(start.at + scanner.position(), open.elements(), kept, scanner.rawTextElement());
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

void OpenElementRecord::addPoint(qsizetype at, const QList<OpenElement> &open, qsizetype kept, const QByteArray &rawElement)
{
    const Point &previous = m_points.last();
    qsizetype node = previous.innermost;
    for (qsizetype depth = previous.depth; depth > kept; --depth)
        node = m_nodes[node].outer;
    for (qsizetype i = kept; i < open.size(); ++i) {
        m_nodes.append({open[i], node});
        node = m_nodes.size() - 1;
    }
    m_points.append({at, node, open.size(), rawElement, m_nodes.size()});
}

} // namespace velbrook::typing
