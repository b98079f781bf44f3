// Edit header: the page's own head items and body attributes go into the header dialog, and
// after OK only what the user changed is written back into the editor, as one edit. The
// reading and the edits themselves are pure functions over the text (header/head_model.h).
#pragma once

#include "header/head_model.h"

#include <QString>
#include <QStringView>

namespace velbrook {

class TPlusMemo;

// The message that names the items of the page that Edit header cannot read safely and so
// leaves as they are; empty when it can read them all.
QString unreadableItemsMessage(const HeadModel &head);

// The message that names the items the user added that had nowhere to go.
QString unplacedItemsMessage(const QList<HeaderItem> &items);

// Writes the edits, made for the page as the editor holds it, into the editor as one change:
// one undo step, the caret after it. No edits leave the editor as it is, unmodified.
void ApplyTextEdits(TPlusMemo &memo, QStringView page, const QList<TextEdit> &edits);

} // namespace velbrook
