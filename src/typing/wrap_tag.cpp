/*
 * Cleans up the typed text, takes the name from its front and builds both tags, leaving the end
 * tag empty for void elements.
 */
#include "typing/wrap_tag.h"

#include "typing/html_elements.h"

namespace velbrook::typing {

std::optional<WrapTags> wrapTagsFor(const QString &typed)
{
    QString body = typed.trimmed();
    if (body.startsWith(QLatin1Char('<')))
        body.remove(0, 1);
    if (body.endsWith(QLatin1Char('>')))
        body.chop(1);
    body = body.trimmed();
    if (body.isEmpty() || !body[0].isLetter())
        return std::nullopt;
    // The name stops at a space or slash: "<br/>" leaves "br/", whose name "br" is void.
    qsizetype nameEnd = 0;
    while (nameEnd < body.size() && !body[nameEnd].isSpace() && body[nameEnd] != QLatin1Char('/'))
        ++nameEnd;
    const QString name = body.left(nameEnd);
    WrapTags tags{QLatin1Char('<') + body + QLatin1Char('>'), QString()};
    if (!isVoidElement(name.toLower().toUtf8()))
        tags.close = QStringLiteral("</") + name + QLatin1Char('>');
    return tags;
}

} // namespace velbrook::typing
