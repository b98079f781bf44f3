/*
 * Sorts an address from a page into outside, same page or local, and turns a local one into an
 * absolute path without touching the disk. The text is cleaned first, then tested for a scheme or
 * host, then cut at "#" and after that at "?". What remains is either empty, which means the page
 * itself, or is joined to the page's folder segment by segment.
 */
#include "check/address.h"

#include <QByteArray>
#include <QFileInfo>
#include <QStringList>

namespace velbrook {

namespace {

QString percentDecoded(const QString &text)
{
    if (!text.contains(QLatin1Char('%')))
        return text;
    // Escapes stand for UTF-8 bytes: "%C3%A9" becomes one letter, while a lone "%E9" is not valid
    // UTF-8 and becomes the replacement character.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool hasScheme(const QString &address)
{
    // A letter, then letters, digits, "+", "-" or ".", then ":".
    if (address.isEmpty() || !isAsciiLetter(address[0]))
        return false;
    // Any other character before the colon ends the search, so "a/b:c" has no scheme.
    for (qsizetype i = 1; i < address.size(); ++i) {
        const QChar c = address[i];
        if (c == QLatin1Char(':'))
            return true;
        if (!isAsciiLetter(c) && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('+')
            && c != QLatin1Char('-') && c != QLatin1Char('.'))
            return false;
    }
    return false;
}

// Joins an address's path to a folder, taking out "." and ".." as URL resolution does, and
// decodes its percent escapes (not the folder's, which is a file name already).
QString joined(const QString &folder, const QString &path)
{
    QStringList segments;
    if (!path.startsWith(QLatin1Char('/')))
        segments = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList parts = path.split(QLatin1Char('/'));
    // From "/site/docs", "../img/./a%20b.png" gives "/site/img/a b.png", and "../../../x" gives
    // "/x".
    for (qsizetype n = 0; n < parts.size(); ++n) {
        // "%2e" counts as a dot here, as URL resolution has it.
        const QString part = QString(parts[n]).replace(QLatin1String("%2e"), QLatin1String("."), Qt::CaseInsensitive);
        if (part == QLatin1String("..")) {
            if (!segments.isEmpty())
                segments.removeLast();
        } else if (part != QLatin1String(".") && !part.isEmpty()) {
            segments.append(percentDecoded(parts[n]));
        }
    }
    // A closing slash is lost here: "img/" and "img" give the same path.
    return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

} // namespace

Address resolveAddress(const QString &written, const QString &pageFolder)
{
    // Browsers drop spaces around an address and tabs and line breaks inside it.
    QString address = written.trimmed();
    // Must come before the scheme test, which a tab inside "http:" would otherwise fail.
    address.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    address.replace(QLatin1Char('\\'), QLatin1Char('/'));

    Address result;
    if (hasScheme(address) || address.startsWith(QLatin1String("//"))) {
        result.kind = Address::Kind::Outside;
        return result;
    }
    // The fragment goes first because a "?" after "#" belongs to it: "a.htm#x?y" has the fragment
    // "x?y" and no query.
    const qsizetype hash = address.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        result.hasFragment = true;
        result.fragment = percentDecoded(address.mid(hash + 1));
        address.truncate(hash);
    }
    const qsizetype question = address.indexOf(QLatin1Char('?'));
    if (question >= 0)
        address.truncate(question);
    if (address.isEmpty()) {
        result.kind = Address::Kind::SamePage;
        return result;
    }
    result.kind = Address::Kind::Local;
    // Without a folder even "/a.htm" keeps an empty path, though its kind is Local.
    if (!pageFolder.isEmpty()) {
        result.path = joined(pageFolder, address);
    }
    return result;
}

bool namesAPage(const QString &path)
{
    static const QStringList kSuffixes{QStringLiteral("htm"),   QStringLiteral("html"), QStringLiteral("shtm"),
                                       QStringLiteral("shtml"), QStringLiteral("stm"),  QStringLiteral("xht"),
                                       QStringLiteral("xhtml")};
    // Only the part after the last dot counts, so "a.html.bak" is no page.
    return kSuffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

} // namespace velbrook
