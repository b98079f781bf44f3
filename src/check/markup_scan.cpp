/*
 * Reads a page's bytes once from left to right and hands what it meets to the callbacks that are
 * set, building no tree. MarkupScanner::scan looks for the next "<", lets the characters after it
 * choose the kind of markup, and goes on at the end offset that readStartTag or readEndTag gives.
 * The content of a style element goes to scanStyleUrls with its place in the page, so offsets fit
 * the whole text. Names are copied in lower case; values are views into the caller's bytes, which
 * must outlive them, and keep their character references until decodeAttributeValue replaces them.
 */
#include "check/markup_scan.h"

#include <QStringDecoder>

namespace velbrook {

namespace {

// The five characters HTML counts as white space; unlike std::isspace, this leaves out the
// vertical tab and does not depend on the locale.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

QByteArray lower(QByteArrayView bytes)
{
    return bytes.toByteArray().toLower();
}

// The offset of needle at or after from, compared without case for ASCII; -1 when absent.
qsizetype findNoCase(QByteArrayView text, QByteArrayView needle, qsizetype from)
{
    // The needle must not be empty, since its first byte is read here.
    const char first = needle[0];
    for (qsizetype i = from; i + needle.size() <= text.size(); ++i) {
        // Setting bit 0x20 makes both cases of a letter equal and rules out other places cheaply;
        // some unequal bytes match as well, so the full comparison decides.
        if ((text[i] | 0x20) != (first | 0x20))
            continue;
        if (text.sliced(i, needle.size()).compare(needle, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The fallback decides where an unclosed construct ends. Callers that step over the needle take
// its length off first: size - 1 for ">" gives size after the step, not a place past the end.
qsizetype findOr(QByteArrayView text, QByteArrayView needle, qsizetype from, qsizetype otherwise)
{
    const qsizetype at = text.indexOf(needle, from);
    return at < 0 ? otherwise : at;
}

// Reads the tag that starts at text[offset] == '<' followed by a letter.
ScannedTag readStartTag(QByteArrayView text, qsizetype offset)
{
    ScannedTag tag;
    tag.offset = offset;
    qsizetype i = offset + 1;
    const qsizetype size = text.size();
    const qsizetype nameStart = i;
    while (i < size && !isSpace(text[i]) && text[i] != '>' && text[i] != '/')
        ++i;
    tag.name = lower(text.sliced(nameStart, i - nameStart));
    while (i < size) {
        while (i < size && (isSpace(text[i]) || text[i] == '/'))
            ++i;
        if (i >= size || text[i] == '>')
            break;
        ScannedAttribute attribute;
        const qsizetype attributeStart = i;
        ++i; // a name may begin with "=" as the browser reads it
        while (i < size && !isSpace(text[i]) && text[i] != '>' && text[i] != '/' && text[i] != '=')
            ++i;
        attribute.name = lower(text.sliced(attributeStart, i - attributeStart));
        // j looks past spaces for "=", so "a = b" is one attribute. When no "=" follows, i still
        // stands right after the name and the next round passes over the spaces.
        qsizetype j = i;
        while (j < size && isSpace(text[j]))
            ++j;
        if (j < size && text[j] == '=') {
            ++j;
            while (j < size && isSpace(text[j]))
                ++j;
            attribute.hasValue = true;
            if (j < size && (text[j] == '"' || text[j] == '\'')) {
                const char quote = text[j];
                const qsizetype close = findOr(text, QByteArrayView(&quote, 1), j + 1, size);
                attribute.valueOffset = j + 1;
                attribute.value = text.sliced(j + 1, close - j - 1);
                i = std::min(close + 1, size);
            } else {
                // A "/" does not end an unquoted value: href=x/ before the ">" gives "x/".
                qsizetype k = j;
                while (k < size && !isSpace(text[k]) && text[k] != '>')
                    ++k;
                attribute.valueOffset = j;
                attribute.value = text.sliced(j, k - j);
                i = k;
            }
        }
        tag.attributes.append(attribute);
    }
    tag.end = std::min(i + 1, size);
    return tag;
}

// Reads the end tag that starts at text[offset] == '<' followed by "/" and a letter; what
// stands between its name and its ">" is passed over.
ScannedTag readEndTag(QByteArrayView text, qsizetype offset)
{
    ScannedTag tag;
    tag.offset = offset;
    const qsizetype nameStart = offset + 2;
    qsizetype i = nameStart;
    while (i < text.size() && !isSpace(text[i]) && text[i] != '>' && text[i] != '/')
        ++i;
    tag.name = lower(text.sliced(nameStart, i - nameStart));
    tag.end = findOr(text, ">", i, text.size() - 1) + 1;
    return tag;
}

} // namespace

const ScannedAttribute *ScannedTag::attribute(QByteArrayView wanted) const
{
    // Names were lowered when read, so wanted must be in lower case. The first of repeated
    // attributes wins, as in HTML. The pointer leads into the tag's own list: for a tag handed to
    // a callback of scan, it must not be kept after that call.
    for (const ScannedAttribute &a : attributes) {
        if (a.name == wanted)
            return &a;
    }
    return nullptr;
}

void MarkupScanner::scan(QByteArrayView text) const
{
    const qsizetype size = text.size();
    const auto characterData = [this](qsizetype begin, qsizetype end) {
        if (this->text && end > begin)
            this->text(begin, end);
    };
    qsizetype i = 0;
    while (i < size) {
        const qsizetype lt = text.indexOf('<', i);
        if (lt < 0 || lt + 1 >= size) {
            characterData(i, size);
            return;
        }
        const char next = text[lt + 1];
        const bool opensMarkup = next == '!' || next == '?' || next == '/' || isLetter(next);
        // A "<" that opens no markup belongs to the text: "a < b" is reported as 0..3 and then
        // 3..5, so one run of text may come in several pieces.
        characterData(i, opensMarkup ? lt : lt + 1);
        // Tested before the other "<!" forms, which end at the first ">", because a comment may
        // hold one. Unclosed, it takes the rest of the page.
        if (text.sliced(lt).startsWith("<!--")) {
            const qsizetype close = text.indexOf("-->", lt + 4);
            i = close < 0 ? size : close + 3;
        } else if (next == '/' && lt + 2 < size && isLetter(text[lt + 2])) {
            const ScannedTag tag = readEndTag(text, lt);
            if (endTag) {
                endTag(tag);
                if (done && done())
                    return;
            }
            i = tag.end;
        } else if (next == '!' || next == '?' || next == '/') {
            i = findOr(text, ">", lt + 1, size - 1) + 1;
        } else if (isLetter(next)) {
            const ScannedTag tag = readStartTag(text, lt);
            if (startTag) {
                startTag(tag);
                // Stopping here also leaves out the content of a title, textarea or style element
                // whose start tag was just reported.
                if (done && done())
                    return;
            }
            i = tag.end;
            // Raw text: its "<" start no tags.
            if (tag.name == "script" || tag.name == "style" || tag.name == "textarea" || tag.name == "title") {
                const QByteArray close = "</" + tag.name;
                const qsizetype end = findNoCase(text, close, i);
                const qsizetype contentEnd = end < 0 ? size : end;
                if (tag.name == "style" && styleUrl)
                    scanStyleUrls(text.sliced(i, contentEnd - i), i, styleUrl);
                if (tag.name == "textarea" || tag.name == "title")
                    characterData(i, contentEnd);
                // Left at the "</", so that the next round reads the end tag and reports it like
                // the others.
                i = contentEnd;
            }
        } else {
            i = lt + 1;
        }
    }
}

void scanStyleUrls(QByteArrayView css, qsizetype baseOffset,
                   const std::function<void(QByteArrayView, qsizetype)> &found)
{
    const qsizetype size = css.size();
    qsizetype i = 0;
    while (i < size) {
        const char c = css[i];
        if (c == '/' && i + 1 < size && css[i + 1] == '*') {
            i = findOr(css, "*/", i + 2, size - 2) + 2;
            continue;
        }
        if (c == '@' && i + 7 <= size && css.sliced(i + 1, 6).compare("import", Qt::CaseInsensitive) == 0) {
            // @import "sheet.css": a bare string names a sheet as url() does.
            qsizetype j = i + 7;
            while (j < size && isSpace(css[j]))
                ++j;
            if (j < size && (css[j] == '"' || css[j] == '\'')) {
                const char quote = css[j];
                const qsizetype end = findOr(css, QByteArrayView(&quote, 1), j + 1, size);
                found(css.sliced(j + 1, end - j - 1), baseOffset + j + 1);
                i = end + 1;
            } else {
                // For @import with url(), i now stands at the "u" and the branch below reports the
                // address.
                i = j;
            }
            continue;
        }
        // A letter or "-" before it makes "url(" the tail of another name, as in "my-url(".
        if ((c | 0x20) != 'u' || i + 4 > size || css.sliced(i, 4).compare("url(", Qt::CaseInsensitive) != 0
            || (i > 0 && (isLetter(css[i - 1]) || css[i - 1] == '-'))) {
            ++i;
            continue;
        }
        qsizetype j = i + 4;
        while (j < size && isSpace(css[j]))
            ++j;
        qsizetype start = j;
        qsizetype end;
        if (j < size && (css[j] == '"' || css[j] == '\'')) {
            const char quote = css[j];
            start = j + 1;
            end = findOr(css, QByteArrayView(&quote, 1), start, size);
            i = end + 1;
        } else {
            end = findOr(css, ")", start, size);
            i = end + 1;
            // i already stands after the ")", so this only shortens the address: in "url( a.png )"
            // the ")" is at 11, end goes back to 10, and the address is 5..10.
            while (end > start && isSpace(css[end - 1]))
                --end;
        }
        found(css.sliced(start, end - start), baseOffset + start);
    }
}

QString decodeAttributeValue(QByteArrayView value)
{
    QString text = QString::fromUtf8(value);
    if (!text.contains(QLatin1Char('&')))
        return text;
    static const std::pair<const char *, const char *> named[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\u00A0"}};
    QString result;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
        // A semicolon more than 10 characters on is taken as unrelated; the highest code point,
        // "&#x10FFFF;", has its own at 9.
        if (c != QLatin1Char('&') || semicolon < 0 || semicolon - i > 10) {
            result += c;
            ++i;
            continue;
        }
        const QString name = text.mid(i + 1, semicolon - i - 1);
        QString replacement;
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'));
            const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF) {
                const char32_t ucs4 = code;
                replacement = QString::fromUcs4(&ucs4, 1);
            }
        } else {
            for (const auto &[entity, character] : named) {
                if (name == QLatin1String(entity))
                    replacement = QString::fromUtf8(character);
            }
        }
        if (replacement.isEmpty()) {
            // Only the "&" is copied, and reading goes on right after it, so a reference further
            // on is still found: "&foo&amp;" becomes "&foo&".
            result += c;
            ++i;
        } else {
            result += replacement;
            // The replacement is not read again: "&amp;lt;" becomes "&lt;", not "<".
            i = semicolon + 1;
        }
    }
    return result;
}

} // namespace velbrook
