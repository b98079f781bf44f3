/*
 * Builds the replacement from the selected text itself, so with nothing selected the markup alone
 * is written.
 */
#include "markup/insertion.h"

#include "editor/plus_memo.h"

namespace velbrook {

void WrapSelection(TPlusMemo &memo, const QString &open, const QString &close)
{
    memo.ReplaceSelection(open + memo.SelectedText() + close);
}

void AppendAfterSelection(TPlusMemo &memo, const QString &snippet)
{
    memo.ReplaceSelection(memo.SelectedText() + snippet);
}

} // namespace velbrook
