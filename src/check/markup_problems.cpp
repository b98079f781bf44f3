#include "check/markup_problems.h"

#include "check/markup_scan.h"
#include "check/text_map.h"

#include <QCoreApplication>
#include <QSet>
#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

namespace velbrook {

namespace {

// Elements of current HTML that this version of Tidy does not know, declared to it.
constexpr const char *kNewBlockTags = "search";
constexpr const char *kNewInlineTags = "data slot";

// Attributes of current HTML that this version of Tidy calls proprietary, on any element.
const QSet<QString> &currentAttributes()
{
    static const QSet<QString> names{
        QStringLiteral("allow"), QStringLiteral("autocapitalize"), QStringLiteral("blocking"),
        QStringLiteral("closedby"), QStringLiteral("decoding"), QStringLiteral("elementtiming"),
        QStringLiteral("enterkeyhint"), QStringLiteral("exportparts"), QStringLiteral("fetchpriority"),
        QStringLiteral("imagesizes"), QStringLiteral("imagesrcset"), QStringLiteral("inert"),
        QStringLiteral("inputmode"), QStringLiteral("is"), QStringLiteral("loading"), QStringLiteral("nonce"),
        QStringLiteral("part"), QStringLiteral("playsinline"), QStringLiteral("popover"),
        QStringLiteral("popovertarget"), QStringLiteral("popovertargetaction"), QStringLiteral("referrerpolicy"),
        QStringLiteral("shadowrootclonable"), QStringLiteral("shadowrootdelegatesfocus"),
        QStringLiteral("shadowrootmode"), QStringLiteral("shadowrootserializable"), QStringLiteral("slot"),
        QStringLiteral("writingsuggestions")};
    return names;
}

struct TidyReport {
    int line;   // from 1
    int column; // from 1
    TidyReportLevel level;
    QString key;
    QString message;
};

// Collects what Tidy reports; the callback is called on the thread that runs Tidy.
Bool TIDY_CALL collect(TidyMessage message)
{
    auto *reports = static_cast<QList<TidyReport> *>(tidyGetAppData(tidyGetMessageDoc(message)));
    const TidyReportLevel level = tidyGetMessageLevel(message);
    if (level == TidyWarning || level == TidyError || level == TidyBadDocument || level == TidyFatal) {
        QString text = QString::fromUtf8(tidyGetMessageOutputDefault(message));
        // "line 3 column 5 - Warning: ..." without the place and the level, which the list shows.
        const qsizetype dash = text.indexOf(QLatin1String(" - "));
        const qsizetype colon = dash < 0 ? -1 : text.indexOf(QLatin1String(": "), dash);
        if (text.startsWith(QLatin1String("line ")) && colon >= 0)
            text.remove(0, colon + 2);
        reports->append({tidyGetMessageLine(message), tidyGetMessageColumn(message), level,
                         QString::fromLatin1(tidyGetMessageKey(message)), text.trimmed()});
    }
    return no; // Tidy writes nothing itself
}

// The first "<name>" or "</name>" of a message, as "name".
QString elementOf(const QString &message)
{
    const qsizetype open = message.indexOf(QLatin1Char('<'));
    const qsizetype close = message.indexOf(QLatin1Char('>'), open);
    if (open < 0 || close < 0)
        return QString();
    const QString name = message.mid(open + 1, close - open - 1);
    return name.startsWith(QLatin1Char('/')) ? name.mid(1) : name;
}

// The text between the first pair of double quotes after the lead.
QString quotedAfter(const QString &message, QLatin1String lead)
{
    const qsizetype at = message.indexOf(lead);
    const qsizetype open = at < 0 ? -1 : message.indexOf(QLatin1Char('"'), at + lead.size());
    const qsizetype close = open < 0 ? -1 : message.indexOf(QLatin1Char('"'), open + 1);
    return close < 0 ? QString() : message.mid(open + 1, close - open - 1);
}

// The kind of page its document type declares: older pages may hold what current HTML dropped.
enum class Doctype { Current, Strict, Transitional, Frameset };

Doctype doctypeOf(QByteArrayView utf8)
{
    const QByteArray head = utf8.first(std::min<qsizetype>(utf8.size(), 2048)).toByteArray().toLower();
    const qsizetype open = head.indexOf("<!doctype");
    const qsizetype close = open < 0 ? -1 : head.indexOf('>', open);
    if (close < 0)
        return Doctype::Current;
    const QByteArrayView declaration = QByteArrayView(head).sliced(open, close - open);
    const bool older = declaration.contains("html 4.0") || declaration.contains("xhtml 1.");
    if (!older)
        return Doctype::Current;
    if (declaration.contains("frameset"))
        return Doctype::Frameset;
    return declaration.contains("transitional") || declaration.contains("loose.dtd") ? Doctype::Transitional
                                                                                     : Doctype::Strict;
}

// Elements that current HTML dropped but the page's document type still has.
bool allowedByDoctype(const QString &element, Doctype doctype)
{
    static const QSet<QString> strict{QStringLiteral("acronym"), QStringLiteral("big"), QStringLiteral("tt")};
    static const QSet<QString> transitional{
        QStringLiteral("applet"), QStringLiteral("basefont"), QStringLiteral("center"), QStringLiteral("dir"),
        QStringLiteral("font"), QStringLiteral("isindex"), QStringLiteral("menu"), QStringLiteral("noframes"),
        QStringLiteral("s"), QStringLiteral("strike"), QStringLiteral("u")};
    static const QSet<QString> frameset{QStringLiteral("frame"), QStringLiteral("frameset")};
    switch (doctype) {
    case Doctype::Current:
        return false;
    case Doctype::Frameset:
        if (frameset.contains(element))
            return true;
        [[fallthrough]];
    case Doctype::Transitional:
        if (transitional.contains(element))
            return true;
        [[fallthrough]];
    case Doctype::Strict:
        return strict.contains(element);
    }
    return false;
}

// Reports that only follow from another one or from Tidy's repairs, or that do not apply to
// current HTML.
QList<TidyReport> withoutNoise(const QList<TidyReport> &reports, Doctype doctype)
{
    QSet<QString> unknownElements;
    QSet<std::pair<int, int>> implicitPlaces; // where Tidy inserted an element of its own
    QSet<QString> declared;
    for (const char *tags : {kNewBlockTags, kNewInlineTags}) {
        for (const QString &tag : QString::fromLatin1(tags).split(QLatin1Char(' ')))
            declared.insert(tag);
    }
    QList<TidyReport> kept;
    for (const TidyReport &report : reports) {
        const QString &key = report.key;
        const std::pair place{report.line, report.column};
        if (key == QLatin1String("INSERTING_TAG")) {
            implicitPlaces.insert(place);
            continue;
        }
        if (key == QLatin1String("TRIM_EMPTY_ELEMENT") || key == QLatin1String("MISSING_DOCTYPE_DECL_INFO"))
            continue;
        if (key == QLatin1String("UNKNOWN_ELEMENT"))
            unknownElements.insert(elementOf(report.message));
        if (key == QLatin1String("DISCARDING_UNEXPECTED")
            && unknownElements.contains(elementOf(report.message)))
            continue;
        // An element Tidy put in itself cannot be closed by the author.
        if (key == QLatin1String("MISSING_ENDTAG_BEFORE") && implicitPlaces.contains(place))
            continue;
        if (key == QLatin1String("PROPRIETARY_ELEMENT") && declared.contains(elementOf(report.message)))
            continue;
        if (key == QLatin1String("PROPRIETARY_ATTRIBUTE")
            && currentAttributes().contains(quotedAfter(report.message, QLatin1String("proprietary attribute"))))
            continue;
        if (key == QLatin1String("PROPRIETARY_ATTRIBUTE")
            && report.message.startsWith(QLatin1String("<details> proprietary attribute \"name\"")))
            continue;
        if (key == QLatin1String("REMOVED_HTML5") && allowedByDoctype(elementOf(report.message), doctype))
            continue;
        // Transitional pages may lay themselves out with attributes (align, bgcolor, border).
        if (key == QLatin1String("MISMATCHED_ATTRIBUTE_WARN")
            && (doctype == Doctype::Transitional || doctype == Doctype::Frameset))
            continue;
        // Tables need no summary in current HTML; images without alt text are reported with the
        // other image problems.
        if (key == QLatin1String("MISSING_ATTRIBUTE")
            && (report.message.contains(QLatin1String("\"summary\"")) || report.message.startsWith(QLatin1String("<img>"))))
            continue;
        kept.append(report);
    }
    return kept;
}

// How many characters of the text a problem at this offset is about: a whole tag, or a word.
int markedLength(QByteArrayView text, const TextMap &map, qsizetype offset, int line)
{
    const qsizetype lineEnd = map.lineEnd(line);
    if (offset >= lineEnd)
        return 0;
    qsizetype end = offset + 1;
    if (text[offset] == '<') {
        while (end < lineEnd && text[end - 1] != '>')
            ++end;
    } else {
        while (end < lineEnd && text[end] != ' ' && text[end] != '\t' && text[end] != '<' && text[end] != '\r')
            ++end;
    }
    return map.charactersBetween(offset, end);
}

// Tidy reads nested elements by recursion, and its time grows with the square of the depth: a
// page of 300,000 nested elements overflows its stack (the process dies) and 100,000 keep a core
// busy for minutes. Real pages nest a few dozen deep; beyond this the markup is not given to it.
constexpr int kDeepestNesting = 10000;

// Elements that never hold others, or whose end tag may be left out (the next one closes them):
// neither makes the page nest deeper, however many are written.
bool opensNoLevel(QByteArrayView name)
{
    static const QSet<QByteArray> names{
        "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source",
        "track", "wbr", "p", "li", "dt", "dd", "tr", "td", "th", "thead", "tbody", "tfoot", "option",
        "optgroup", "colgroup", "caption", "rb", "rt", "rtc", "rp", "html", "head", "body", "!doctype"};
    return names.contains(name.toByteArray());
}

// The offset of the start tag at which the elements open at once first pass the limit; -1 when
// they never do.
qsizetype tooDeepAt(QByteArrayView utf8)
{
    int depth = 0;
    qsizetype at = -1;
    MarkupScanner scanner;
    scanner.startTag = [&](const ScannedTag &tag) {
        if (!opensNoLevel(tag.name) && ++depth > kDeepestNesting && at < 0)
            at = tag.offset;
    };
    scanner.endTag = [&](const ScannedTag &tag) {
        if (!opensNoLevel(tag.name) && depth > 0)
            --depth;
    };
    scanner.done = [&] { return at >= 0; };
    scanner.scan(utf8);
    return at;
}

// Where the content after the end of the body begins: the first text or tag after "</body>"
// other than "</html>"; -1 when none is found.
qsizetype contentAfterBody(QByteArrayView utf8)
{
    qsizetype bodyEnd = -1;
    qsizetype found = -1;
    MarkupScanner scanner;
    scanner.startTag = [&](const ScannedTag &tag) {
        if (bodyEnd >= 0 && found < 0)
            found = tag.offset;
    };
    scanner.endTag = [&](const ScannedTag &tag) {
        if (tag.name == "body")
            bodyEnd = tag.end;
        else if (bodyEnd >= 0 && found < 0 && tag.name != "html")
            found = tag.offset;
    };
    scanner.text = [&](qsizetype begin, qsizetype end) {
        if (bodyEnd < 0 || found >= 0 || begin < bodyEnd)
            return;
        for (qsizetype at = begin; at < end; ++at) {
            if (!QChar::isSpace(uchar(utf8[at]))) {
                found = at;
                return;
            }
        }
    };
    scanner.scan(utf8);
    return found;
}

} // namespace

QList<Problem> markupProblems(QByteArrayView utf8, const TextMap &map)
{
    if (const qsizetype at = tooDeepAt(utf8); at >= 0) {
        const TextPosition where = map.positionOf(at);
        return {{where.line, where.column, 1, ProblemKind::Warning,
                 QCoreApplication::translate("PageCheck", "Elements nest more than %1 deep here: the markup is not checked")
                     .arg(kDeepestNesting)}};
    }
    QList<TidyReport> reports;
    TidyDoc doc = tidyCreate();
    tidySetAppData(doc, &reports);
    tidySetMessageCallback(doc, collect);
    tidySetInCharEncoding(doc, "utf8");
    tidyOptSetBool(doc, TidyShowInfo, no);
    tidyOptSetBool(doc, TidyShowWarnings, yes);
    tidyOptSetInt(doc, TidyShowErrors, 1 << 30);
    // A tab is one character, as the editor counts it.
    tidyOptSetInt(doc, TidyTabSize, 1);
    tidyOptParseValue(doc, "doctype", "html5");
    tidyOptParseValue(doc, "new-blocklevel-tags", kNewBlockTags);
    tidyOptParseValue(doc, "new-inline-tags", kNewInlineTags);

    TidyBuffer input;
    tidyBufInit(&input);
    tidyBufAttach(&input, reinterpret_cast<byte *>(const_cast<char *>(utf8.data())), uint(utf8.size()));
    // Unknown attributes and obsolete elements are found by the diagnostics, after the repair
    // of Tidy's own copy of the document.
    if (tidyParseBuffer(doc, &input) >= 0 && tidyCleanAndRepair(doc) >= 0)
        tidyRunDiagnostics(doc);
    tidyBufDetach(&input);
    tidyRelease(doc);

    QList<Problem> problems;
    for (const TidyReport &report : withoutNoise(reports, doctypeOf(utf8))) {
        int line = std::max(report.line - 1, 0);
        int column = std::max(report.column - 1, 0);
        qsizetype offset = map.offsetOf(line, column);
        // Tidy places it at the body's start tag; the user looks for the content itself.
        if (report.key == QLatin1String("CONTENT_AFTER_BODY")) {
            if (const qsizetype after = contentAfterBody(utf8); after >= 0) {
                offset = after;
                const TextPosition at = map.positionOf(after);
                line = at.line;
                column = at.column;
            }
        }
        const bool error = report.level != TidyWarning;
        problems.append({line, column, std::max(markedLength(utf8, map, offset, line), 1),
                         error ? ProblemKind::Error : ProblemKind::Warning, report.message});
    }
    return problems;
}

} // namespace velbrook
