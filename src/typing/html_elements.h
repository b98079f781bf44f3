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
    quint16 traits = 0;  // ElementTrait bits; 0 for an unknown element

    bool isVoid() const;
    bool isRawText() const;
};
// The kind of the element named in lower case.
ElementKind elementKind(QByteArrayView lowerName);
// isVoidElement, isRawTextElement and startClosesOpenElement for elements' traits.
bool hasVoidTrait(quint16 traits);
bool hasRawTextTrait(quint16 traits);
bool startCloses(quint16 startingTraits, quint16 openTraits);

} // namespace velbrook::typing
