// Colours each stretch from a start delimiter through the next stop delimiter ("<" to ">"),
// across lines. Styling restarts from the style before the range, so only what is shown is
// ever scanned.
#pragma once

#include "editor/highlight_pair.h"

#include <QList>
#include <Qsci/qscilexercustom.h>

namespace velbrook {

class PairLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit PairLexer(QObject *parent = nullptr);

    void setPairs(const QList<HighlightPair> &pairs);
    // The font of plain text; pairs take it with their own weight and slant.
    void setBaseFont(const QFont &font) { m_baseFont = font; }
    const QList<HighlightPair> &pairs() const { return m_pairs; }

    const char *language() const override { return "Tags"; }
    QString description(int style) const override;
    void styleText(int start, int end) override;

    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;

private:
    // The pair the text at `start` lies inside (0 when outside every pair), from the style
    // that was given to the character before it.
    int pairBefore(int start) const;
    int startingPair(const char *text, int pos, int end) const;

    QList<HighlightPair> m_pairs;
    QFont m_baseFont;
};

} // namespace velbrook
