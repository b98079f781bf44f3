// The two ways every command puts markup into the page: around the selection, or after it.
// Each is one edit: the selection is read once and written back once.
#pragma once

#include <QString>

namespace velbrook {

class TPlusMemo;

// Replaces the selection with open + selection + close.
void WrapSelection(TPlusMemo &memo, const QString &open, const QString &close);
// Replaces the selection with selection + snippet.
void AppendAfterSelection(TPlusMemo &memo, const QString &snippet);

} // namespace velbrook
