#include "header/edit_header.h"

#include "editor/plus_memo.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace velbrook {

PageHead ReadPageHead(const TPlusMemo &memo)
{
    // The first piece holds the head of nearly every page; when the body tag does not lie
    // whole within it, the whole page is read. Up to the body tag the reading of the piece is
    // that of the whole page; a character cut at the piece's end stands after the body tag.
    // The piece is read where the editor holds it: asking for the whole page would move all of
    // it in memory.
    const qsizetype pieceLength = 64 * 1024;
    PageHead page;
    if (memo.TextLength() > pieceLength) {
        page.text = QString::fromUtf8(memo.BytesBetween(0, pieceLength));
        page.head = readHead(page.text);
        if (page.head.bodyTag.isValid() && page.head.bodyTag.end < page.text.size())
            return page;
    }
    page.text = QString::fromUtf8(memo.Bytes());
    page.head = readHead(page.text);
    return page;
}

QString unreadableItemsMessage(const HeadModel &head)
{
    if (head.unreadable.isEmpty())
        return QString();
    QStringList lines{QCoreApplication::translate("EditHeader", "Edit header cannot read these items of the page safely and leaves them as they are:")};
    for (const UnreadableItem &item : head.unreadable)
        lines << QCoreApplication::translate("EditHeader", "- the ") + headerItemName(item.item) + QStringLiteral(": ") + item.reason;
    return lines.join(QLatin1Char('\n'));
}

QString unplacedItemsMessage(const QList<HeaderItem> &items)
{
    QStringList names;
    for (HeaderItem item : items)
        names << headerItemName(item);
    return QCoreApplication::translate("EditHeader", "Edit header did not add these items, as the page has no head or body tag to hold them: ")
        + names.join(QStringLiteral(", ")) + QLatin1Char('.');
}

void ApplyTextEdits(TPlusMemo &memo, QStringView page, const QList<TextEdit> &edits)
{
    if (edits.isEmpty())
        return;
    // One replacement from the first edit to the end of the last, so that the change is one
    // step to undo; everything between the edits is put back as it was.
    const qsizetype start = edits.first().start;
    qsizetype end = start;
    for (const TextEdit &edit : edits)
        end = std::max(end, edit.start + edit.length);
    QString replacement;
    qsizetype copied = start;
    for (const TextEdit &edit : edits) {
        replacement += page.sliced(copied, edit.start - copied);
        replacement += edit.text;
        copied = edit.start + edit.length;
    }
    replacement += page.sliced(copied, end - copied);

    const QStringView before = page.first(start);
    const qsizetype lineStart = before.lastIndexOf(u'\n') + 1;
    memo.SetCaretLine(int(before.count(u'\n')));
    // Columns and lengths as the editor counts them: an emoji is one character, not two units.
    memo.SetCaretColumn(TPlusMemo::ColumnOf(before.sliced(lineStart), start - lineStart));
    memo.SetSelectionLength(TPlusMemo::ColumnOf(page.sliced(start), end - start));
    memo.ReplaceSelection(replacement);
}

} // namespace velbrook
