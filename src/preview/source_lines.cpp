#include "preview/source_lines.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace velbrook {

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameChar(char c)
{
    return !(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '/' || c == '>');
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool sameNoCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool equalsNoCase(QByteArrayView a, const char *b)
{
    return sameNoCase(a, QByteArrayView(b, qsizetype(std::strlen(b))));
}

// Elements whose content is text up to their own closing tag, never markup.
bool hasRawContent(QByteArrayView name)
{
    return equalsNoCase(name, "script") || equalsNoCase(name, "style")
        || equalsNoCase(name, "textarea") || equalsNoCase(name, "title");
}

// Where the closing tag "</name" starts at or after from, letters compared without case; the
// text's end when there is none.
qsizetype findClosingTag(QByteArrayView text, qsizetype from, QByteArrayView name)
{
    for (qsizetype at = text.indexOf("</", from); at >= 0; at = text.indexOf("</", at + 2)) {
        const qsizetype end = at + 2 + name.size();
        if (end <= text.size() && sameNoCase(text.sliced(at + 2, name.size()), name)
            && (end == text.size() || !isNameChar(text[end])))
            return at;
    }
    return text.size();
}

// Whether the quote at i, in a tag whose attributes start at from, opens a value: only after
// "=" (with blanks between).
bool opensValue(QByteArrayView text, qsizetype from, qsizetype i)
{
    qsizetype back = i - 1;
    while (back > from && (text[back] == ' ' || text[back] == '\t' || text[back] == '\n'))
        --back;
    return back > from && text[back] == '=';
}

// The first position in from..end of a tag whose attributes start at from where `found` holds,
// quoted attribute values skipped; -1 when there is none.
template <typename Found>
qsizetype firstOutsideValues(QByteArrayView text, qsizetype from, qsizetype end, Found found)
{
    char quote = 0;
    for (qsizetype i = from; i < end; ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if ((c == '"' || c == '\'') && opensValue(text, from, i)) {
            quote = c;
        } else if (found(i)) {
            return i;
        }
    }
    return -1;
}

// The end of the tag that starts at from (just after its ">"); the text's end when the tag is
// not closed.
qsizetype endOfTag(QByteArrayView text, qsizetype from)
{
    const qsizetype close = firstOutsideValues(text, from, text.size(), [&](qsizetype i) { return text[i] == '>'; });
    return close < 0 ? text.size() : close + 1;
}

// Whether the tag from..end (after its name) has an attribute whose name starts with "on".
bool hasEventHandler(QByteArrayView text, qsizetype from, qsizetype end)
{
    return firstOutsideValues(text, from, end - 2, [&](qsizetype i) {
        const char c = text[i];
        return (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '/')
            && lower(text[i + 1]) == 'o' && lower(text[i + 2]) == 'n';
    }) >= 0;
}

// Line ends in the text (a loop the compiler vectorises, unlike QByteArrayView::count).
qsizetype lineEnds(const char *from, const char *to)
{
    return std::count(from, to, '\n');
}

} // namespace

QByteArray withSourceLines(QByteArrayView page, bool *scripted)
{
    if (scripted)
        *scripted = false;
    // Room for a mark on every line, so the copy of a big page is never moved while it grows.
    const qsizetype lines = lineEnds(page.begin(), page.end()) + 1;
    QByteArray out;
    out.reserve(page.size() + lines * qsizetype(sizeof(kSourceLineAttribute) + 16));
    qsizetype copied = 0; // page[0, copied) is in out already
    qsizetype line = 0;
    qsizetype counted = 0; // line counts the line ends in page[0, counted)
    qsizetype markedLine = -1; // only a line's first start tag is marked
    const auto lineAt = [&](qsizetype pos) {
        line += lineEnds(page.data() + counted, page.data() + pos);
        counted = pos;
        return line;
    };

    qsizetype pos = 0;
    while (true) {
        const qsizetype open = page.indexOf('<', pos);
        if (open < 0 || open + 1 >= page.size())
            break;
        const char next = page[open + 1];
        if (next == '!') {
            // A comment runs to "-->"; a declaration or CDATA to its ">".
            if (page.sliced(open).startsWith("<!--")) {
                const qsizetype end = page.indexOf("-->", open + 4);
                pos = end < 0 ? page.size() : end + 3;
            } else {
                const qsizetype end = page.indexOf('>', open + 2);
                pos = end < 0 ? page.size() : end + 1;
            }
            continue;
        }
        if (!isAsciiLetter(next)) {
            // A closing tag, a processing instruction or a bare "<" in text.
            pos = open + 1;
            continue;
        }
        qsizetype nameEnd = open + 1;
        while (nameEnd < page.size() && isNameChar(page[nameEnd]))
            ++nameEnd;
        const QByteArrayView name = page.sliced(open + 1, nameEnd - open - 1);

        if (lineAt(open) != markedLine) {
            markedLine = line;
            out.append(page.data() + copied, nameEnd - copied);
            char number[24];
            const char *numberEnd = std::to_chars(number, number + sizeof number, line).ptr;
            out.append(' ');
            out.append(kSourceLineAttribute);
            out.append("=\"");
            out.append(number, numberEnd - number);
            out.append('"');
            copied = nameEnd;
        }

        pos = endOfTag(page, nameEnd);
        if (scripted && !*scripted)
            *scripted = equalsNoCase(name, "script") || equalsNoCase(name, "noscript")
                || hasEventHandler(page, nameEnd, pos);
        if (hasRawContent(name))
            pos = findClosingTag(page, pos, name);
    }
    out.append(page.data() + copied, page.size() - copied);
    return out;
}

} // namespace velbrook
