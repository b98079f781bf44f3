#include "header/tag_scanner.h"

namespace velbrook {

namespace {

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Elements whose content is text up to their end tag, in which "<" opens no tag.
bool hasTextContent(const Tag &tag)
{
    return tag.is(u"title") || tag.is(u"script") || tag.is(u"style") || tag.is(u"textarea");
}

} // namespace

TextSpan TagAttribute::quotedValue() const
{
    if (quote.isNull())
        return value;
    return {value.start - 1, value.end + 1};
}

const TagAttribute *Tag::attribute(QStringView attributeName) const
{
    for (const TagAttribute &candidate : attributes) {
        if (candidate.name.compare(attributeName, Qt::CaseInsensitive) == 0)
            return &candidate;
    }
    return nullptr;
}

std::optional<Tag> TagScanner::next()
{
    const qsizetype size = m_text.size();
    while (m_pos < size) {
        const qsizetype open = m_text.indexOf(u'<', m_pos);
        if (open < 0 || open + 1 >= size) {
            m_pos = size;
            break;
        }
        const QChar after = m_text[open + 1];
        if (m_text.sliced(open).startsWith(u"<!--")) {
            const qsizetype close = m_text.indexOf(u"-->", open + 4);
            m_pos = close < 0 ? size : close + 3;
            continue;
        }
        if (after == u'!' || after == u'?' || (after == u'/' && (open + 2 >= size || !isAsciiLetter(m_text[open + 2])))) {
            // A declaration, a processing instruction or a broken end tag: up to the next ">".
            const qsizetype close = m_text.indexOf(u'>', open + 2);
            m_pos = close < 0 ? size : close + 1;
            continue;
        }
        const bool isEnd = after == u'/';
        if (!isEnd && !isAsciiLetter(after)) {
            m_pos = open + 1; // a "<" that is text
            continue;
        }
        Tag tag;
        tag.isEnd = isEnd;
        tag.whole.start = open;
        qsizetype nameEnd = open + (isEnd ? 2 : 1);
        while (nameEnd < size && !isSpace(m_text[nameEnd]) && m_text[nameEnd] != u'/' && m_text[nameEnd] != u'>')
            ++nameEnd;
        const qsizetype nameStart = open + (isEnd ? 2 : 1);
        tag.name = m_text.sliced(nameStart, nameEnd - nameStart);
        m_pos = nameEnd;
        tag.attributesEnd = nameEnd;
        readAttributes(tag);
        tag.whole.end = m_pos;
        if (isEnd)
            tag.attributes.clear(); // an end tag's attributes mean nothing
        else if (tag.closed && hasTextContent(tag))
            skipContent(tag);
        return tag;
    }
    return std::nullopt;
}

// Reads the attributes from m_pos up to and including the tag's ">", as browsers do: a value
// in quotes runs to its closing quote ("a > b" included), an unquoted one to white space or ">".
void TagScanner::readAttributes(Tag &tag)
{
    const qsizetype size = m_text.size();
    qsizetype pos = m_pos;
    while (true) {
        const qsizetype spaceStart = pos;
        while (pos < size && (isSpace(m_text[pos]) || (m_text[pos] == u'/' && pos + 1 < size && m_text[pos + 1] != u'>')))
            ++pos;
        if (pos < size && m_text[pos] == u'/')
            ++pos; // the slash of "/>"
        if (pos >= size)
            break;
        if (m_text[pos] == u'>') {
            tag.closed = true;
            ++pos;
            break;
        }
        TagAttribute attribute;
        attribute.whole.start = spaceStart;
        const qsizetype nameStart = pos++;
        while (pos < size && !isSpace(m_text[pos]) && m_text[pos] != u'/' && m_text[pos] != u'>' && m_text[pos] != u'=')
            ++pos;
        attribute.name = m_text.sliced(nameStart, pos - nameStart);
        attribute.value = {pos, pos};
        qsizetype afterName = pos;
        while (afterName < size && isSpace(m_text[afterName]))
            ++afterName;
        if (afterName < size && m_text[afterName] == u'=') {
            pos = afterName + 1;
            while (pos < size && isSpace(m_text[pos]))
                ++pos;
            if (pos < size && (m_text[pos] == u'"' || m_text[pos] == u'\'')) {
                attribute.quote = m_text[pos];
                const qsizetype close = m_text.indexOf(attribute.quote, pos + 1);
                if (close < 0) {
                    pos = size; // the value runs to the end: the tag never closes
                    break;
                }
                attribute.value = {pos + 1, close};
                attribute.hasValue = true;
                pos = close + 1;
            } else if (pos < size && m_text[pos] != u'>') {
                const qsizetype valueStart = pos;
                while (pos < size && !isSpace(m_text[pos]) && m_text[pos] != u'>')
                    ++pos;
                attribute.value = {valueStart, pos};
                attribute.hasValue = true;
            }
        }
        attribute.whole.end = pos;
        tag.attributesEnd = pos;
        tag.attributes.append(attribute);
    }
    m_pos = pos;
}

// Moves past the text content of a title, script, style or textarea element, up to its end tag.
void TagScanner::skipContent(Tag &tag)
{
    const qsizetype size = m_text.size();
    const QString endTag = QStringLiteral("</") + tag.name.toString();
    qsizetype from = m_pos;
    while (true) {
        const qsizetype found = m_text.indexOf(endTag, from, Qt::CaseInsensitive);
        if (found < 0) {
            tag.content = {m_pos, size};
            m_pos = size;
            return;
        }
        const qsizetype after = found + endTag.size();
        if (after >= size || isSpace(m_text[after]) || m_text[after] == u'/' || m_text[after] == u'>') {
            tag.content = {m_pos, found};
            tag.contentClosed = true;
            m_pos = found;
            return;
        }
        from = found + 1;
    }
}

} // namespace velbrook
