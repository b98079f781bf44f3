// Colours each stretch from a start delimiter through the next stop delimiter ("<" to ">"),
// across lines. Styling restarts from the style before the range, so only what is shown is
// ever scanned.
//
// A line is measured whole by the engine, a run of one style at a time, each run through Qt's
// text layout, whose cost grows with the run's length; only runs under 30 bytes are remembered.
// On a very long line (minified HTML) that made opening a 2 MB page take seconds. So a long
// line is styled in short pieces (a word, a digit, a run of spaces, one other character) that
// alternate between a style and its twin, which looks the same: each piece is a run of its own,
// short, and met again and again, so nearly every one is remembered after its first measuring.
//
// Colouring a big page up to a place far ahead of what is coloured (a jump to its end) costs
// the engine a call and a notice per run. So when the engine asks for more than a megabyte at
// once, only the window's worth of lines before the end of its range is coloured, from the
// pair read back from there, and the engine is told that the text is coloured only up to where
// it was: it asks again at each repaint beyond that, and the lines it shows are coloured then.
#pragma once

#include "editor/highlight_pair.h"

#include <QList>
#include <optional>
#include <Qsci/qscilexercustom.h>

namespace velbrook {

class PairLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit PairLexer(QObject *parent = nullptr);

    void setPairs(const QList<HighlightPair> &pairs);

    // Lines this long (in bytes, the line end included) or longer are styled in pieces.
    static constexpr int kLongLine = 1000;
    // A style's twin, which looks the same (styles 32 to 39 are the engine's own).
    static constexpr int kTwinOffset = 64;
    // Ranges this long (in bytes) or longer have only their window's part coloured.
    static constexpr int kWholeRangeBelow = 1 << 20;
    // A window's part longer than this (a window of long lines) has the range coloured whole.
    static constexpr int kWindowPartAtMost = 1 << 16;
    // How far back the pair open at a window's start is looked for before the range is
    // coloured whole after all.
    static constexpr int kReadBackAtMost = 1 << 20;
    // Pairs beyond this many are left uncoloured: their styles would be the engine's own.
    static constexpr int kMaxPairs = 31;
    // The style a twin stands for; other styles are their own.
    static int baseStyle(int style) { return style >= kTwinOffset ? style - kTwinOffset : style; }
    // The font of plain text; pairs take it with their own weight and slant.
    void setBaseFont(const QFont &font) { m_baseFont = font; }
    const QList<HighlightPair> &pairs() const { return m_pairs; }

    const char *language() const override { return "Tags"; }
    // Tag names are read without case: the engine's completion list matches "<PIC" to "picture"
    // (the engine takes this as its list's case rule whenever the lexer is set).
    bool caseSensitive() const override { return false; }
    QString description(int style) const override;
    void styleText(int start, int end) override;

    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;

private:
    // The pair the text at `start` lies inside (0 when outside every pair), from the style
    // that was given to the character before it.
    int pairBefore(int start) const;
    // Where the colouring of a far range can start: the line a window before its end, and the
    // pair open there. None when the range is short or that pair cannot be read back.
    struct WindowPart {
        int from;
        int pair;
    };
    std::optional<WindowPart> windowPart(int start, int end) const;
    // The pair open at `pos`, read back from it; the text before `styledUpTo` is coloured.
    std::optional<int> pairReadBack(int pos, int styledUpTo) const;
    // Colours start..end, beginning inside `pairAtStart` (0 for none).
    void styleRange(int start, int end, int pairAtStart, bool twinFirst);
    int startingPair(const char *text, int pos, int end) const;
    // Where styling the range start..end can begin: `start`, or on a long line the piece
    // before the first change; `twinFirst` is set when that piece takes the twin style.
    int restartPoint(int start, int end, bool &twinFirst) const;
    bool isStyle(int style) const;

    QList<HighlightPair> m_pairs;
    QFont m_baseFont;
};

} // namespace velbrook
