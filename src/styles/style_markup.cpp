/*
 * Joins the caller's texts with fixed CSS and HTML punctuation and keeps no state between calls;
 * an empty argument still yields the full frame around nothing.
 */
#include "styles/style_markup.h"

namespace velbrook {

QString styleDeclaration(const QString &property, const QString &value, ValueForm form)
{
    const QString written = form == ValueForm::Url ? QStringLiteral("url(") + value + QLatin1Char(')') : value;
    return property + QStringLiteral(": ") + written + QLatin1Char(';');
}

QString buildStyleRule(const QString &selector, const QString &declarations)
{
    // For h1 and "color: red;\r\n" this gives "h1\r{\rcolor: red;\r\n\r}": the last \r comes on
    // top of the declarations' own line end.
    return selector + QStringLiteral("\r{\r") + declarations + QStringLiteral("\r}");
}

QString styleBlock()
{
    return QStringLiteral("<style type=\"text/css\">\r</style>");
}

QString spanStartTag(const QString &style)
{
    return QStringLiteral("<span style=\"") + style + QStringLiteral("\">");
}

QString classAttribute(const QString &name)
{
    return QStringLiteral(" CLASS=") + name;
}

QString idAttribute(const QString &name)
{
    return QStringLiteral(" ID=") + name;
}

QString importRule(const QString &sheet)
{
    return QStringLiteral("@import \"") + sheet + QStringLiteral("\";");
}

} // namespace velbrook
