/*
 * Works out what to offer for the partly typed word before a position. completionsAt reads the
 * HTML context first, or goes straight to CSS for a style sheet, and sends style elements and
 * style attributes down the same CSS path. There cssContextAt scans backwards for the punctuation
 * that tells a property from a value. The list of entries chosen this way goes through matching,
 * which filters and orders it. Nothing is kept between calls.
 */
#include "typing/completion.h"

#include "typing/html_context.h"

#include <QSet>
#include <algorithm>
#include <cstring>

namespace velbrook::typing {

namespace {

// The hyphen counts, so "font-size" and "-webkit-" are single words; bytes outside ASCII end a
// word.
bool isWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

qsizetype wordStart(QByteArrayView text, qsizetype begin, qsizetype pos)
{
    while (pos > begin && isWordChar(text[pos - 1]))
        --pos;
    return pos;
}

// The nearest of `chars` before pos and at or after begin; -1 when none.
qsizetype lastOf(QByteArrayView text, qsizetype begin, qsizetype pos, const char *chars)
{
    for (qsizetype q = pos - 1; q >= begin; --q) {
        // strchr also finds the terminator of `chars`, so without the second test a NUL byte in
        // the text would count as a match.
        if (std::strchr(chars, text[q]) && text[q] != '\0')
            return q;
    }
    return -1;
}

// Inside a block at `at`: the nearest brace before it opens one, or the text starts in one.
bool insideBlock(QByteArrayView text, qsizetype begin, qsizetype at, bool inBlock)
{
    const qsizetype brace = lastOf(text, begin, at, "{}");
    return brace >= 0 ? text[brace] == '{' : inBlock;
}

QByteArray lower(QByteArrayView text)
{
    QByteArray result = text.toByteArray();
    for (char &c : result) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return result;
}

// Entries whose name starts with the typed word (ignoring case), usual ones before vendor
// ones ("-webkit-") before obsolete ones, each group in alphabetical order.
QList<CompletionItem> matching(const QList<WebEntry> &entries, QByteArrayView typed,
                               const QList<QByteArray> &exclude = {})
{
    // An empty typed word is a prefix of everything, so it filters nothing out.
    const QString prefix = QString::fromUtf8(typed);
    QList<CompletionItem> items;
    QSet<QString> seen;
    for (const WebEntry &e : entries) {
        // The first entry with a name wins. `exclude` is compared exactly, so its names have to be
        // in the same case as the entries'.
        if (!e.name.startsWith(prefix, Qt::CaseInsensitive) || seen.contains(e.name)
            || exclude.contains(e.name.toUtf8()))
            continue;
        seen.insert(e.name);
        items.append({e.name, e.description, e.obsolete});
    }
    // Obsolete is tested first: an obsolete name with a leading hyphen ranks 2, not 1.
    const auto rank = [](const CompletionItem &i) { return i.obsolete ? 2 : i.name.startsWith(QLatin1Char('-')) ? 1 : 0; };
    std::stable_sort(items.begin(), items.end(), [&rank](const CompletionItem &a, const CompletionItem &b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.name < b.name;
    });
    return items;
}

Completions cssCompletions(QByteArrayView text, qsizetype begin, qsizetype pos, bool inBlock,
                           const WebData &data)
{
    Completions result;
    const CssContext css = cssContextAt(text, begin, pos, inBlock);
    result.wordBegin = css.wordBegin;
    const QByteArrayView typed = text.sliced(css.wordBegin, pos - css.wordBegin);
    if (css.kind == CssContext::Property) {
        result.what = Completions::CssProperties;
        result.items = matching(data.properties, typed);
    } else if (css.kind == CssContext::Value) {
        result.what = Completions::CssValues;
        // A property the data doesn't have leaves the list empty, though `what` still says
        // CssValues.
        if (const WebEntry *property = data.property(QString::fromUtf8(css.property)))
            result.items = matching(property->children, typed);
    }
    return result;
}

} // namespace

// Looks back from the word to the nearest of "{};:". In "a{color:re" that is the colon, so "re" is
// a value and the word before the colon, "color", is its property. In "a{co" it is the brace, so
// "co" is a property name.
CssContext cssContextAt(QByteArrayView text, qsizetype begin, qsizetype pos, bool inBlock)
{
    CssContext c;
    c.wordBegin = wordStart(text, begin, pos);
    const qsizetype mark = lastOf(text, begin, c.wordBegin, "{};:");
    const char m = mark >= 0 ? text[mark] : '\0';
    if (m == ':') {
        // A colon makes a declaration only if the mark before it isn't "}" and the nearest brace
        // opens a block. In "@import x; a:ho" the semicolon passes the first test, but with no
        // brace and `inBlock` false the second fails.
        const qsizetype before = lastOf(text, begin, mark, "{};");
        const bool declaration = before >= 0 ? text[before] != '}' : inBlock;
        if (!declaration || !insideBlock(text, begin, mark, inBlock))
            return c; // a pseudo-class in a selector
        qsizetype nameEnd = mark;
        while (nameEnd > begin && isSpace(text[nameEnd - 1]))
            --nameEnd;
        const qsizetype nameBegin = wordStart(text, begin, nameEnd);
        c.property = lower(text.sliced(nameBegin, nameEnd - nameBegin));
        c.kind = CssContext::Value;
    } else if (m == '{' || (m == ';' && insideBlock(text, begin, mark, inBlock)) || (m == '\0' && inBlock)) {
        c.kind = CssContext::Property;
    }
    return c;
}

Completions completionsAt(QByteArrayView text, qsizetype pos, PageKind kind, const WebData &data)
{
    pos = std::clamp<qsizetype>(pos, 0, text.size());
    if (kind == PageKind::StyleSheet) {
        const qsizetype begin = std::max<qsizetype>(0, pos - kContextWindow);
        // Read from the middle of a sheet, a closing brace before any opening one means the
        // stretch starts inside a block.
        const qsizetype firstBrace = [&] {
            for (qsizetype q = begin; q < pos; ++q) {
                if (text[q] == '{' || text[q] == '}')
                    return q;
            }
            return qsizetype(-1);
        }();
        // At begin 0 nothing was cut off, so a leading "}" proves nothing there. A stretch without
        // braces counts as outside a block.
        return cssCompletions(text, begin, pos, begin > 0 && firstBrace >= 0 && text[firstBrace] == '}', data);
    }

    const HtmlContext c = contextAt(text, pos);
    Completions result;
    const auto typed = [&](qsizetype from) { return text.sliced(from, pos - from); };
    switch (c.kind) {
    case HtmlContext::StartTagName:
        result.what = Completions::Elements;
        result.wordBegin = c.wordBegin;
        result.items = matching(data.elements, typed(c.wordBegin));
        break;
    case HtmlContext::InStartTag: {
        if (c.selfClosing)
            break;
        result.what = Completions::Attributes;
        result.wordBegin = c.wordBegin;
        QList<WebEntry> attributes;
        if (const WebEntry *element = data.element(QString::fromUtf8(c.element)))
            attributes = element->children;
        // Added after the element's own attributes, so that matching keeps the element's entry
        // where both have the name.
        attributes += data.globalAttributes;
        result.items = matching(attributes, typed(c.wordBegin), c.attributesPresent);
        break;
    }
    case HtmlContext::AttributeValue:
        // The value is the inside of a block without its braces, hence `inBlock` true: "col" at
        // its start already names a property.
        if (c.attribute == "style")
            return cssCompletions(text, c.wordBegin, pos, true, data);
        result.what = Completions::AttributeValues;
        result.wordBegin = c.wordBegin;
        result.items = matching(data.attributeValues(QString::fromUtf8(c.element), QString::fromUtf8(c.attribute)),
                                typed(c.wordBegin));
        break;
    case HtmlContext::RawText:
        // Scanning from the element's content keeps punctuation in the markup before it from being
        // read as CSS. Other raw-text elements are offered nothing.
        if (c.element == "style")
            return cssCompletions(text, c.contentBegin, pos, false, data);
        break;
    default:
        break;
    }
    return result;
}

} // namespace velbrook::typing
