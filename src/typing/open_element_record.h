// A record of which elements are open at points through the page, kept across edits: what is
// open before the caret is then known by reading on from the nearest point before it, however
// far back the elements' start tags are. The points are learnt in slices, from the page start
// on, and forgotten from the first byte an edit changes.
#pragma once

#include "typing/html_scanner.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <functional>
#include <optional>
#include <span>

namespace velbrook::typing {

class OpenElementRecord {
public:
    // About how far apart the points are, in bytes.
    static constexpr qsizetype kSpacing = 64 * 1024;
    explicit OpenElementRecord(qsizetype spacing = kSpacing) : m_spacing(spacing) {}

    // Gives the text's bytes from..to (kept within the text).
    using Reader = std::function<QByteArrayView(qsizetype from, qsizetype to)>;

    // The text changed from `pos` on (an insertion there, or a removal starting there): the
    // points after it are forgotten.
    void forgetFrom(qsizetype pos);
    // Reads on from the last point, about `budget` bytes of a text `size` bytes long (further
    // when a comment or a script longer than that holds no point); true when it has read to
    // the end.
    bool learn(const Reader &read, qsizetype size, qsizetype budget);
    // Where the reading has come to: the last point.
    qsizetype learntTo() const { return m_points.isEmpty() ? 0 : m_points.last().at; }
    // How far the next slice must read at least: further than a comment or a script that held
    // no point in the last one (0 when any length does).
    qsizetype nextReadAtLeast() const { return m_nextRead; }

    // The state at the last point at or before pos, when that lies no more than `reach` bytes
    // before it.
    std::optional<ScanState> stateBefore(qsizetype pos, qsizetype reach) const;

private:
    // The open elements of the points share what they have in common: each point names its
    // innermost element, and each element the one it is in.
    struct Node {
        OpenElement element;
        qsizetype outer = -1; // index in m_nodes; -1 for none
    };
    struct Point {
        qsizetype at = 0;
        qsizetype innermost = -1; // index in m_nodes; -1 when nothing is open
        qsizetype depth = 0;
        QByteArray rawElement;
        qsizetype nodes = 0; // m_nodes' size when the point was made
    };
    QList<OpenElement> openAt(const Point &point) const;
    void addPoint(qsizetype at, std::span<const OpenElement> open, qsizetype kept, const QByteArray &rawElement);

    qsizetype m_spacing;
    QList<Point> m_points;
    QList<Node> m_nodes;
    qsizetype m_nextRead = 0; // how far the next slice reads when the last one found no point
};

} // namespace velbrook::typing
