/*
 * Colours tags in a plain text editor one block at a time, passing on through the block state
 * whether a tag is still open.
 */
#include "plain_editor.h"

#include <QApplication>

namespace bench {

TagHighlighter::TagHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    m_tag.setForeground(QColor(0x00, 0x00, 0xFF));
}

void TagHighlighter::highlightBlock(const QString &text)
{
    qsizetype pos = 0;
    bool open = previousBlockState() == 1;
    while (pos < text.size()) {
        if (!open) {
            pos = text.indexOf(QLatin1Char('<'), pos);
            if (pos < 0)
                break;
            open = true;
        }
        const qsizetype close = text.indexOf(QLatin1Char('>'), pos);
        const qsizetype end = close < 0 ? text.size() : close + 1;
        setFormat(int(pos), int(end - pos), m_tag);
        pos = end;
        open = close < 0;
    }
    // When this state changes, QSyntaxHighlighter goes on to the next block, so one unclosed "<"
    // can recolour everything down to the next ">".
    setCurrentBlockState(open ? 1 : 0);
}

PlainEditor::PlainEditor()
{
    resize(679, 606);
    setFont(QApplication::font());
    setLineWrapMode(NoWrap); // as in Velbrook: a line is a line of the text
    // The document becomes the highlighter's parent and deletes it.
    new TagHighlighter(document());
}

} // namespace bench
