// Edit header: the page's own head items and body attributes go into the header dialog, and
// after OK only what the user changed is written back into the editor, as one edit. The
// reading and the edits themselves are pure functions over the text (header/head_model.h).
#pragma once

#include "header/head_model.h"

#include <QString>
#include <QStringView>

namespace velbrook {

class TPlusMemo;

// The start of the page in the editor, through its body tag (all of it when it has none), and
// its head as read from that text. A page's head is at its start, so a huge page is not
// copied whole to find it.
struct PageHead {
    QString text;
    HeadModel head;
};
PageHead ReadPageHead(const TPlusMemo &memo);

// The message that names the items of the page that Edit header cannot read safely and so
// leaves as they are; empty when it can read them all.
QString unreadableItemsMessage(const HeadModel &head);

// The message that names the items the user added that had nowhere to go.
QString unplacedItemsMessage(const QList<HeaderItem> &items);

// Writes the edits, made for the page's text as ReadPageHead gave it (or all of it), into the editor as one change:
// one undo step, the caret after it. No edits leave the editor as it is, unmodified.
void ApplyTextEdits(TPlusMemo &memo, QStringView page, const QList<TextEdit> &edits);

} // namespace velbrook
