#include "editor/pair_lexer.h"

#include <QApplication>
#include <Qsci/qsciscintilla.h>
#include <cstring>

namespace velbrook {

PairLexer::PairLexer(QObject *parent) : QsciLexerCustom(parent), m_baseFont(QApplication::font()) {}

void PairLexer::setPairs(const QList<HighlightPair> &pairs)
{
    m_pairs = pairs;
    if (editor()) {
        refreshProperties();
        for (int style = 0; style <= m_pairs.size(); ++style) {
            setColor(defaultColor(style), style);
            setPaper(defaultPaper(style), style);
            setFont(defaultFont(style), style);
        }
        editor()->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    }
}

QString PairLexer::description(int style) const
{
    if (style == 0)
        return QStringLiteral("Text");
    if (style <= m_pairs.size())
        return QStringLiteral("Pair %1").arg(style);
    return QString();
}

QColor PairLexer::defaultColor(int style) const
{
    if (style >= 1 && style <= m_pairs.size())
        return m_pairs[style - 1].text;
    return QApplication::palette().color(QPalette::WindowText);
}

QColor PairLexer::defaultPaper(int style) const
{
    if (style >= 1 && style <= m_pairs.size())
        return m_pairs[style - 1].background;
    return Qt::white;
}

QFont PairLexer::defaultFont(int style) const
{
    QFont font = m_baseFont;
    if (style >= 1 && style <= m_pairs.size()) {
        font.setWeight(m_pairs[style - 1].weight);
        font.setItalic(m_pairs[style - 1].italic);
    }
    return font;
}

int PairLexer::pairBefore(int start) const
{
    if (start == 0)
        return 0;
    QsciScintilla *sci = editor();
    const int style = int(sci->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)(start - 1))) & 0xff;
    if (style < 1 || style > m_pairs.size())
        return 0;
    // The character before is coloured by a pair; the pair is still open unless that
    // character completed its stop delimiter.
    const QByteArray &stop = m_pairs[style - 1].stop;
    if (start < stop.size())
        return style;
    for (int i = 0; i < stop.size(); ++i) {
        const char c = char(sci->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, (unsigned long)(start - stop.size() + i)));
        if (c != stop[i])
            return style;
    }
    return 0;
}

int PairLexer::startingPair(const char *text, int pos, int end) const
{
    for (int i = 0; i < m_pairs.size(); ++i) {
        const QByteArray &delim = m_pairs[i].start;
        if (!delim.isEmpty() && pos + delim.size() <= end && text[pos] == delim[0]
            && std::memcmp(text + pos, delim.constData(), delim.size()) == 0)
            return i + 1;
    }
    return 0;
}

void PairLexer::styleText(int start, int end)
{
    QsciScintilla *sci = editor();
    if (!sci || start >= end)
        return;
    // Only the range is read, so the editor's gap buffer is not moved for text outside it.
    const int length = end - start;
    const char *text = reinterpret_cast<const char *>(
        sci->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, (unsigned long)start, long(length)));
    if (!text)
        return;

    const int pairAtStart = pairBefore(start);
    startStyling(start);
    int pair = pairAtStart;
    int runStart = 0;
    int pos = 0;
    end = length;
    auto flush = [&](int upTo, int style) {
        if (upTo > runStart)
            setStyling(upTo - runStart, style);
        runStart = upTo;
    };

    const bool singleByteStart = m_pairs.size() == 1 && m_pairs[0].start.size() == 1;
    while (pos < end) {
        if (pair == 0) {
            int found = 0;
            if (singleByteStart) {
                const void *hit = std::memchr(text + pos, m_pairs[0].start[0], size_t(end - pos));
                if (!hit)
                    break;
                pos = int(static_cast<const char *>(hit) - text);
                found = 1;
            } else {
                found = startingPair(text, pos, end);
                if (!found) {
                    ++pos;
                    continue;
                }
            }
            flush(pos, 0);
            pair = found;
            pos += m_pairs[pair - 1].start.size();
        } else {
            const QByteArray &stop = m_pairs[pair - 1].stop;
            const char *hit = stop.isEmpty() ? nullptr
                : static_cast<const char *>(std::memchr(text + pos, stop[0], size_t(end - pos)));
            while (hit && (hit - text) + stop.size() <= end
                   && std::memcmp(hit, stop.constData(), stop.size()) != 0)
                hit = static_cast<const char *>(std::memchr(hit + 1, stop[0], size_t(end - (hit + 1 - text))));
            if (!hit || (hit - text) + stop.size() > end) {
                pos = end;
                break;
            }
            pos = int(hit - text) + int(stop.size());
            flush(pos, pair);
            pair = 0;
        }
    }
    flush(end, pair);
}

} // namespace velbrook
