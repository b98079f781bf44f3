/*
 * Joins fixed markup with the strings it is given into head lines and a body tag, and stacks these
 * into a whole page. pageSkeleton calls the line builders and puts the closing tags around their
 * results; nothing is kept between calls. Values go in exactly as passed, so text that must not be
 * read as markup has to go through escapeText beforehand.
 */
#include "header/page_skeleton.h"

#include <QStringList>

namespace velbrook {

QString titleLine(const QString &title)
{
    return QStringLiteral("<title>") + title + QStringLiteral("</title>");
}

QString metaLine(const QString &name, const QString &content)
{
    return QStringLiteral("<meta name=") + name + QStringLiteral(" content=\"") + content + QStringLiteral("\">");
}

QString baseLine(const QString &base)
{
    return QStringLiteral("<base href=") + base + QLatin1Char('>');
}

QString styleSheetLine(const QString &styleSheet)
{
    return QStringLiteral("<link rel=stylesheet href=\"") + styleSheet + QStringLiteral("\" type=\"text/css\">");
}

QString refreshTag(int seconds, const QString &url)
{
    return QStringLiteral("<meta http-equiv=\"refresh\" content=\"") + QString::number(seconds)
        + QStringLiteral("; url=") + url + QStringLiteral("\">");
}

QString bodyTag(const HeaderFields &fields)
{
    // No blanks are added here, so an empty attribute leaves no gap, and with none set the tag is
    // the bare body tag.
    return QStringLiteral("<body") + fields.BackgroundAttr + fields.TextColorAttr + fields.BgColorAttr
        + fields.LinkColorAttr + fields.ALinkColorAttr + fields.VLinkColorAttr + QLatin1Char('>');
}

QString escapeText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    // One pass over the source, so the "&" of an entity just written is not escaped again: the
    // three characters of "a<b" come out as six.
    for (QChar c : text) {
        if (c == u'&')
            result += QStringLiteral("&amp;");
        else if (c == u'<')
            result += QStringLiteral("&lt;");
        else if (c == u'>')
            result += QStringLiteral("&gt;");
        else
            result += c;
    }
    return result;
}

QString pageSkeleton(const HeaderFields &fields, const QString &appTitle, const QString &bodyContent)
{
    // An unset base, style sheet or refresh still takes its place as an empty entry, so the body
    // tag stays the twelfth entry.
    const QStringList lines{
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        titleLine(fields.HeaderTitle),
        metaLine(QStringLiteral("author"), fields.HeaderAuthor),
        metaLine(QStringLiteral("keywords"), fields.HeaderKeywords),
        metaLine(QStringLiteral("description"), fields.HeaderDescription),
        metaLine(QStringLiteral("generator"), appTitle),
        fields.HeaderBase.isEmpty() ? QString() : baseLine(fields.HeaderBase),
        fields.HeaderStyleSheet.isEmpty() ? QString() : styleSheetLine(fields.HeaderStyleSheet),
        fields.HeaderRefresh,
        QStringLiteral("</head>"),
        bodyTag(fields),
        bodyContent,
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    return lines.join(QLatin1Char('\r'));
}

} // namespace velbrook
