// What the typing aids know about HTML elements: which have no end tag, whose content is not
// markup, and which end an open element by starting.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace velbrook::typing {

// Elements that never have an end tag ("br", "img", and the old "spacer" and "frame").
bool isVoidElement(QByteArrayView lowerName);
// Elements whose content is text up to their own end tag ("script", "style").
bool isRawTextElement(QByteArrayView lowerName);
// Whether a start tag of `starting` ends an open `open` element that has no end tag written,
// as "<li>" ends the previous "li" and "<div>" ends an open "p".
bool startClosesOpenElement(QByteArrayView starting, QByteArrayView open);

// An element name with what the aids know of it, looked up once per tag read, so that reading
// thousands of tags compares no names.
struct ElementKind {
    QByteArray name;     // over constant data for a known element (no copy made); null if unknown
    quint16 traits = 0;  // trait bits; 0 for an unknown element

    bool isVoid() const;
    bool isRawText() const;
};
// The kind of the element named in lower case.
ElementKind elementKind(QByteArrayView lowerName);

// What is known of an element, as bits of ElementKind::traits.
namespace trait {
enum : quint16 {
    Known = 1 << 0,
    Void = 1 << 1,
    RawText = 1 << 2,
    ClosesParagraph = 1 << 3, // starting it ends an open "p"
    ListItem = 1 << 4,        // li
    Definition = 1 << 5,      // dt, dd
    Option = 1 << 6,
    OptionGroup = 1 << 7,
    Cell = 1 << 8,            // td, th
    Row = 1 << 9,             // tr
    TableSection = 1 << 10,   // thead, tbody, tfoot
    Paragraph = 1 << 11,      // p
};
} // namespace trait

// The start tags that end an open element of these traits without its end tag.
inline quint16 endedBy(quint16 openTraits)
{
    quint16 ended = 0;
    if (openTraits & trait::Paragraph)
        ended |= trait::ClosesParagraph;
    if (openTraits & trait::ListItem)
        ended |= trait::ListItem;
    if (openTraits & trait::Definition)
        ended |= trait::Definition;
    if (openTraits & trait::Option)
        ended |= trait::Option | trait::OptionGroup;
    if (openTraits & trait::OptionGroup)
        ended |= trait::OptionGroup;
    if (openTraits & trait::Cell)
        ended |= trait::Cell | trait::Row | trait::TableSection;
    if (openTraits & trait::Row)
        ended |= trait::Row | trait::TableSection;
    if (openTraits & trait::TableSection)
        ended |= trait::TableSection;
    return ended;
}

// isVoidElement, isRawTextElement and startClosesOpenElement for elements' traits (asked at
// every tag read, so in line).
inline bool hasVoidTrait(quint16 traits)
{
    return traits & trait::Void;
}
inline bool hasRawTextTrait(quint16 traits)
{
    return traits & trait::RawText;
}
inline bool startCloses(quint16 startingTraits, quint16 openTraits)
{
    return endedBy(openTraits) & startingTraits;
}

} // namespace velbrook::typing
