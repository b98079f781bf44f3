#include "editor/pair_lexer.h"

#include <QApplication>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string.h> // memrchr, which <cstring> does not promise

namespace velbrook {

namespace {

bool isAsciiLetter(unsigned char c)
{
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

// Where the piece of a long line that starts at `pos` ends: a run of letters, a run of spaces,
// or one other character (a digit, a sign), and in each case the non-ASCII bytes after it.
// Non-ASCII characters never start a piece after another character, so a letter keeps its
// accents, a joined script its joins and an emoji sequence its parts.
int pieceEnd(const char *text, int pos, int end)
{
    constexpr int kLongestWord = 24;
    const auto c = static_cast<unsigned char>(text[pos]);
    int i = pos + 1;
    if (isAsciiLetter(c) || c >= 0x80) {
        while (i < end && i - pos < kLongestWord
               && (isAsciiLetter(static_cast<unsigned char>(text[i])) || static_cast<unsigned char>(text[i]) >= 0x80))
            ++i;
    } else if (c == ' ') {
        while (i < end && i - pos < kLongestWord && text[i] == ' ')
            ++i;
    }
    while (i < end && static_cast<unsigned char>(text[i]) >= 0x80)
        ++i;
    return i;
}

// Hands the runs of one styling pass to the engine: as they are on ordinary lines, in pieces
// that alternate between a style and its twin on long ones.
class RunWriter {
public:
    // `twinFirst`: the first piece takes the twin style (when the range starts inside a long
    // line, so as to differ from the piece before it).
    RunWriter(QsciLexerCustom &lexer, const char *text, int start, int length, bool twinFirst)
        : m_lexer(lexer), m_text(text), m_start(start), m_length(length), m_twin(twinFirst)
    {
    }
    ~RunWriter() { flushPieces(); }
    RunWriter(const RunWriter &) = delete;
    RunWriter &operator=(const RunWriter &) = delete;

    // The run from..to (offsets into the text) in `style`.
    void write(int from, int to, int style)
    {
        while (from < to) {
            if (from >= m_lineEnd)
                startLine(from);
            const int upTo = std::min(to, m_lineEnd);
            if (m_longLine) {
                for (int pos = from; pos < upTo;) {
                    const int end = std::min(pieceEnd(m_text, pos, upTo), upTo);
                    if (m_used + (end - pos) > m_pieces.size())
                        flushPieces();
                    if (m_pieces.isEmpty())
                        m_pieces.resize(std::max(kPiecesHandedAtOnce, end - pos));
                    std::memset(m_pieces.data() + m_used, m_twin ? style + PairLexer::kTwinOffset : style, size_t(end - pos));
                    m_used += end - pos;
                    m_twin = !m_twin;
                    pos = end;
                }
            } else {
                flushPieces();
                m_lexer.setStyling(upTo - from, style);
            }
            from = upTo;
        }
    }

private:
    void startLine(int from)
    {
        QsciScintilla *sci = m_lexer.editor();
        const void *lineFeed = std::memchr(m_text + from, '\n', size_t(m_length - from));
        m_lineEnd = lineFeed ? int(static_cast<const char *>(lineFeed) - m_text) + 1 : m_length;
        long long lineLength = m_lineEnd - from;
        // The first line may have started before the text, the last one go on after it.
        if (from == 0 || !lineFeed) {
            const long line = sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, (unsigned long)(m_start + from));
            lineLength = sci->SendScintilla(QsciScintillaBase::SCI_LINELENGTH, (unsigned long)line);
        }
        m_longLine = lineLength >= PairLexer::kLongLine;
        if (from > 0)
            m_twin = false;
    }

    void flushPieces()
    {
        if (m_used == 0)
            return;
        m_lexer.editor()->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, (unsigned long)m_used, m_pieces.constData());
        m_used = 0;
    }

    static constexpr int kPiecesHandedAtOnce = 1 << 16;

    QsciLexerCustom &m_lexer;
    const char *m_text;
    int m_start;
    int m_length;
    int m_lineEnd = 0;
    bool m_longLine = false;
    bool m_twin;
    QByteArray m_pieces; // styles not yet handed over, m_used of them
    int m_used = 0;
};

} // namespace

PairLexer::PairLexer(QObject *parent) : QsciLexerCustom(parent), m_baseFont(QApplication::font()) {}

void PairLexer::setPairs(const QList<HighlightPair> &pairs)
{
    m_pairs = pairs.first(std::min<qsizetype>(pairs.size(), kMaxPairs));
    if (editor()) {
        refreshProperties();
        for (int base = 0; base <= m_pairs.size(); ++base) {
            for (int style : {base, base + kTwinOffset}) {
                setColor(defaultColor(style), style);
                setPaper(defaultPaper(style), style);
                setFont(defaultFont(style), style);
            }
        }
        editor()->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    }
}

bool PairLexer::isStyle(int style) const
{
    return style >= 0 && (style <= m_pairs.size() || (style >= kTwinOffset && style <= kTwinOffset + m_pairs.size()));
}

QString PairLexer::description(int style) const
{
    if (!isStyle(style))
        return QString();
    const QString twin = style >= kTwinOffset ? QStringLiteral(" (piece of a long line)") : QString();
    style = baseStyle(style);
    return (style == 0 ? QStringLiteral("Text") : QStringLiteral("Pair %1").arg(style)) + twin;
}

QColor PairLexer::defaultColor(int style) const
{
    style = baseStyle(style);
    if (style >= 1 && style <= m_pairs.size())
        return m_pairs[style - 1].text;
    return QApplication::palette().color(QPalette::WindowText);
}

QColor PairLexer::defaultPaper(int style) const
{
    style = baseStyle(style);
    if (style >= 1 && style <= m_pairs.size())
        return m_pairs[style - 1].background;
    return Qt::white;
}

QFont PairLexer::defaultFont(int style) const
{
    QFont font = m_baseFont;
    style = baseStyle(style);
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
    const int style = baseStyle(int(sci->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)(start - 1))) & 0xff);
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

int PairLexer::restartPoint(int start, int end, bool &twinFirst) const
{
    // The engine asks for a line from its start, and the line up to its first change is
    // coloured already. On a long line styling starts again at the piece before the change.
    constexpr int kFurthestBack = 64;
    QsciScintilla *sci = editor();
    const int styled = int(sci->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED));
    if (styled <= start + 1 || styled >= end)
        return start;
    const long line = sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, (unsigned long)start);
    if (sci->SendScintilla(QsciScintillaBase::SCI_LINELENGTH, (unsigned long)line) < kLongLine)
        return start;
    auto styleAt = [sci](int pos) { return int(sci->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)pos)) & 0xff; };
    const int style = styleAt(styled - 1);
    int pos = styled - 1;
    while (pos > start && styleAt(pos - 1) == style) {
        if (styled - pos > kFurthestBack)
            return start;
        --pos;
    }
    twinFirst = style >= kTwinOffset;
    return pos;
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
    if (const std::optional<WindowPart> window = windowPart(start, end)) {
        styleRange(window->from, end, window->pair, false);
        // The engine's mark of what is coloured goes back to where the skipped text starts, so
        // that it asks again whenever it shows text beyond it, as it does at each repaint.
        startStyling(start);
        return;
    }
    bool twinFirst = false;
    start = restartPoint(start, end, twinFirst);
    styleRange(start, end, pairBefore(start), twinFirst);
}

std::optional<PairLexer::WindowPart> PairLexer::windowPart(int start, int end) const
{
    if (end - start < kWholeRangeBelow)
        return std::nullopt;
    // Where a pair stands can be read back from a point only for one pair of single,
    // different characters ("<" and ">"); wrapped lines are measured whole as they wrap.
    if (m_pairs.size() != 1 || m_pairs[0].start.size() != 1 || m_pairs[0].stop.size() != 1
        || m_pairs[0].start == m_pairs[0].stop)
        return std::nullopt;
    QsciScintilla *sci = editor();
    if (sci->SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE) != QsciScintillaBase::SC_WRAP_NONE)
        return std::nullopt;
    // The engine asks up to the end of what it shows: a window's worth of lines before that.
    const long endLine = sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, (unsigned long)end);
    const long lines = sci->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN) + 2;
    const long fromLine = std::max(0L, endLine - lines);
    const int from = int(sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, (unsigned long)fromLine));
    // The window's part is coloured again at every repaint: a window of long lines is coloured
    // whole once instead.
    if (from - start < kWholeRangeBelow || end - from > kWindowPartAtMost)
        return std::nullopt;
    const std::optional<int> pair = pairReadBack(from, start);
    if (!pair)
        return std::nullopt;
    return WindowPart{from, *pair};
}

std::optional<int> PairLexer::pairReadBack(int pos, int styledUpTo) const
{
    // After the last stop character nothing is open, whatever came before it, and a start
    // character after that opens the pair.
    const char startChar = m_pairs[0].start[0];
    const char stopChar = m_pairs[0].stop[0];
    QsciScintilla *sci = editor();
    const int floor = std::max(styledUpTo, pos - kReadBackAtMost);
    const int gap = int(sci->SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION));
    // The text is read where the engine holds it, on either side of its gap,
    // so that none of it is moved.
    int upper = pos;
    while (upper > floor) {
        const int lower = gap > floor && gap < upper ? gap : floor;
        const auto *text = reinterpret_cast<const char *>(
            sci->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, (unsigned long)lower, long(upper - lower)));
        if (!text)
            return std::nullopt;
        const size_t length = size_t(upper - lower);
        const auto *stop = static_cast<const char *>(memrchr(text, stopChar, length));
        const char *afterStop = stop ? stop + 1 : text;
        if (memrchr(afterStop, startChar, length - size_t(afterStop - text)))
            return 1;
        if (stop)
            return 0;
        upper = lower;
    }
    if (floor == styledUpTo)
        return pairBefore(floor);
    // Nothing either way for a long stretch: the caller colours the whole range, which for
    // text without pairs is one run and quick.
    return std::nullopt;
}

void PairLexer::styleRange(int start, int end, int pairAtStart, bool twinFirst)
{
    QsciScintilla *sci = editor();
    // Only the range is read, so the editor's gap buffer is not moved for text outside it.
    const int length = end - start;
    const char *text = reinterpret_cast<const char *>(
        sci->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, (unsigned long)start, long(length)));
    if (!text)
        return;

    startStyling(start);
    RunWriter writer(*this, text, start, length, twinFirst);
    int pair = pairAtStart;
    int runStart = 0;
    int pos = 0;
    end = length;
    auto flush = [&](int upTo, int style) {
        writer.write(runStart, upTo, style);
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
