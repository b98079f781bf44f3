// What changed between the text the preview was last given and the text as it stands, in lines
// of the text given, so that the preview can replace only what changed and lead the caret to the
// right element before it has the new text.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace velbrook {

// The one stretch where two texts differ (edits near each other count as one): lines fromLine to
// toLine of the text before (counted from 0) changed; the lines after them are kept, moved by
// lineShift.
struct TextChange {
    int fromLine = 0;
    int toLine = 0;
    int lineShift = 0;
};

class SentText {
public:
    void set(QByteArray text);
    bool isNull() const { return m_text.isNull(); }

    TextChange changeTo(QByteArrayView now) const;
    // The line of the sent text that shows a line of the text as it stands: before or after the
    // change, the same line moved back; inside it, the changed line nearest.
    static int sentLine(int line, const TextChange &change);

private:
    int lineAt(qsizetype pos) const;

    QByteArray m_text;
    std::vector<qsizetype> m_lineStarts; // where each line starts, so a line is found by halving
};

} // namespace velbrook
