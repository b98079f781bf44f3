// TagScanner: reads the start and end tags of a page's text as a browser does: names in any
// case, attribute values in either quote or unquoted, comments, declarations and the text of
// script, style, title and textarea elements skipped. It only reads; positions are indexes into
// the text it was given.
#pragma once

#include <QList>
#include <QStringView>
#include <optional>

namespace velbrook {

// The characters from start up to (not including) end.
struct TextSpan {
    qsizetype start = -1;
    qsizetype end = -1;

    bool isValid() const { return start >= 0; }
    qsizetype length() const { return end - start; }
};

struct TagAttribute {
    QStringView name;
    // The white space before the name through the end of the value (its closing quote included).
    TextSpan whole;
    // The value without its quotes; empty at the end of the name when the attribute has none.
    TextSpan value;
    bool hasValue = false;
    // '"' or '\''; null for an unquoted value or none.
    QChar quote;

    // The value with its quotes, or the empty place after the name.
    TextSpan quotedValue() const;
};

struct Tag {
    bool isEnd = false;
    QStringView name;
    // "<" through ">", or through the end of the text when the tag has no ">".
    TextSpan whole;
    bool closed = false;
    // Only for start tags: in the order they stand.
    QList<TagAttribute> attributes;
    // Where an attribute added last would go: after the last attribute, or after the name.
    qsizetype attributesEnd = -1;
    // For elements whose content is text (title, script, style, textarea): that text, and
    // whether its end tag follows (else the text runs to the end of the page).
    TextSpan content;
    bool contentClosed = false;

    bool is(QStringView tagName) const { return name.compare(tagName, Qt::CaseInsensitive) == 0; }
    // The first attribute of that name, in any case; nullptr when there is none.
    const TagAttribute *attribute(QStringView attributeName) const;
};

class TagScanner {
public:
    explicit TagScanner(QStringView text) : m_text(text) {}

    // The next tag after the previous one; nothing at the end of the text.
    std::optional<Tag> next();

private:
    void readAttributes(Tag &tag);
    void skipContent(Tag &tag);

    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace velbrook
