// The editor any Qt program would start from, for comparison: a QPlainTextEdit whose
// QSyntaxHighlighter colours each "<" through the next ">", across lines.
#pragma once

#include <QPlainTextEdit>
#include <QSyntaxHighlighter>

namespace bench {

class TagHighlighter : public QSyntaxHighlighter {
public:
    explicit TagHighlighter(QTextDocument *document);

protected:
    // Block state 1: the block ends inside an open "<".
    void highlightBlock(const QString &text) override;

private:
    QTextCharFormat m_tag;
};

class PlainEditor : public QPlainTextEdit {
public:
    PlainEditor();
};

} // namespace bench
