/*
 * Turns a finished site check into one HTML page or one CSV table, built as a QString and encoded
 * as UTF-8 at the end. Both walk the files in the order of the check and write a file's problems
 * first, then its outside links. Text is escaped where it is put in: the cell helper for HTML adds
 * tags only, while the one for CSV does the quoting itself.
 */
#include "check/site_report.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

namespace velbrook {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SiteReport", text);
}

// The switch has no default, so a compiler can warn when a new kind is not handled here.
QString kindName(ProblemKind kind)
{
    switch (kind) {
    case ProblemKind::Error:
        return tr("error");
    case ProblemKind::Warning:
        return tr("warning");
    case ProblemKind::Spelling:
        return tr("spelling");
    }
    return QString();
}

QString outsideLinkKind()
{
    return tr("outside link");
}

// Only these are made links: a report opened in a browser runs no script from a page's address.
bool isFollowable(const QString &address)
{
    // A relative address has an empty scheme and so stays plain text, as does "javascript:" in any
    // mix of case.
    const QString scheme = QUrl(address).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp")
        || scheme == QLatin1String("mailto");
}

// With the folder "/site", "/site/a/b.html" is shown as "a/b.html".
QString shownPath(const SiteCheck &check, const QString &path)
{
    return QDir(check.folder).relativeFilePath(path);
}

// The cell =1+1 becomes "'=1+1", and say "hi" becomes "say ""hi""". The outer quotes must come
// last, or they would be doubled as well. An empty text has no front() to look at, hence the test
// before it.
QString csvCell(QString text)
{
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front()))
        text.prepend(QLatin1Char('\''));
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString csvRow(const QStringList &cells)
{
    QStringList quoted;
    for (const QString &cell : cells)
        quoted.append(csvCell(cell));
    return quoted.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

// Takes text as finished HTML, since it may hold a link; the caller must have escaped it.
QString cell(const QString &text)
{
    return QLatin1String("<td>") + text + QLatin1String("</td>");
}

} // namespace

QByteArray siteReportHtml(const SiteCheck &check)
{
    // Escaped after the folder is filled in, so its name is covered in both the title and the
    // heading.
    const QString title = tr("Site check of %1").arg(check.folder).toHtmlEscaped();
    QString html = QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") + title
        + QLatin1String("</title>\n<style>table{border-collapse:collapse;margin-bottom:1em}"
                        "td,th{border:1px solid #999;padding:2px 6px;text-align:left}</style>\n</head>\n<body>\n<h1>")
        + title + QLatin1String("</h1>\n<p>") + tr("%n pages checked").arg(check.pagesChecked).toHtmlEscaped()
        + (check.stopped ? QLatin1String(" ") + tr("(stopped before the end)").toHtmlEscaped() : QString())
        + QLatin1String("</p>\n");
    for (const SiteFileCheck &file : check.files) {
        // Percent encoding leaves an "&" in a path as it is, so the address still needs HTML
        // escaping for the attribute.
        const QString url = QUrl::fromLocalFile(file.path).toString(QUrl::FullyEncoded);
        html += QLatin1String("<h2><a href=\"") + url.toHtmlEscaped() + QLatin1String("\">")
            + shownPath(check, file.path).toHtmlEscaped() + QLatin1String("</a></h2>\n<table>\n<tr><th>")
            + tr("Line").toHtmlEscaped() + QLatin1String("</th><th>") + tr("Column").toHtmlEscaped()
            + QLatin1String("</th><th>") + tr("Kind").toHtmlEscaped() + QLatin1String("</th><th>")
            + tr("Message").toHtmlEscaped() + QLatin1String("</th></tr>\n");
        for (const Problem &problem : file.check.problems) {
            html += QLatin1String("<tr>") + cell(QString::number(problem.line + 1)) + cell(QString::number(problem.column + 1))
                + cell(kindName(problem.kind).toHtmlEscaped()) + cell(problem.message.toHtmlEscaped())
                + QLatin1String("</tr>\n");
        }
        for (const OutsideLink &link : file.check.outsideLinks) {
            // toHtmlEscaped also replaces double quotes, so the address cannot end the href
            // attribute early.
            const QString address = link.address.toHtmlEscaped();
            const QString shown = isFollowable(link.address)
                ? QLatin1String("<a href=\"") + address + QLatin1String("\">") + address + QLatin1String("</a>")
                : address;
            html += QLatin1String("<tr>") + cell(QString::number(link.line + 1)) + cell(QString::number(link.column + 1))
                + cell(outsideLinkKind().toHtmlEscaped()) + cell(shown) + QLatin1String("</tr>\n");
        }
        html += QLatin1String("</table>\n");
    }
    html += QLatin1String("</body>\n</html>\n");
    return html.toUtf8();
}

QByteArray siteReportCsv(const SiteCheck &check)
{
    QString csv = csvRow({tr("File"), tr("Line"), tr("Column"), tr("Kind"), tr("Message")});
    for (const SiteFileCheck &file : check.files) {
        const QString path = shownPath(check, file.path);
        for (const Problem &problem : file.check.problems)
            csv += csvRow({path, QString::number(problem.line + 1), QString::number(problem.column + 1),
                           kindName(problem.kind), problem.message});
        for (const OutsideLink &link : file.check.outsideLinks)
            csv += csvRow({path, QString::number(link.line + 1), QString::number(link.column + 1), outsideLinkKind(),
                           link.address});
    }
    return csv.toUtf8();
}

} // namespace velbrook
