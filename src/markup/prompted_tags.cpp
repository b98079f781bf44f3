/*
 * Concatenates fixed tag text around the word; an empty word still gives a tag.
 */
#include "markup/prompted_tags.h"

namespace velbrook {

QString anchorTag(const QString &name)
{
    return QStringLiteral("<a name=\"") + name + QStringLiteral("\">");
}

QString styledListItemTag(const QString &className)
{
    return QStringLiteral("<li class=") + className + QLatin1Char('>');
}

} // namespace velbrook
