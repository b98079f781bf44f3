// The commands that put fixed markup around or after the selection, with no question asked.
#pragma once

#include <QString>
#include <span>

namespace velbrook {

class TPlusMemo;

struct SimpleTag {
    enum class Kind { Wrap, Front, Append };
    const char *menuItem; // the object name of the menu item that runs it
    Kind kind;
    const char *open;     // for Append: the snippet
    const char *close;
};

std::span<const SimpleTag> simpleTags();
const SimpleTag *findSimpleTag(const QString &menuItem);
void applySimpleTag(TPlusMemo &memo, const SimpleTag &tag);

} // namespace velbrook
