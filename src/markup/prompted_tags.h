// The tags of the two prompted commands, built around the word the user typed, taken as typed.
#pragma once

#include <QString>

namespace velbrook {

// "<a name=\"top\">": a named anchor's start tag.
QString anchorTag(const QString &name);
// "<li class=red>": a list item's start tag with a class, the class unquoted.
QString styledListItemTag(const QString &className);

} // namespace velbrook
