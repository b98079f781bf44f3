// What the typing aids know about HTML elements: which have no end tag, whose content is not
// markup, and which end an open element by starting.
#pragma once

#include <QByteArrayView>

namespace velbrook::typing {

// Elements that never have an end tag ("br", "img", and the old "spacer" and "frame").
bool isVoidElement(QByteArrayView lowerName);
// Elements whose content is text up to their own end tag ("script", "style").
bool isRawTextElement(QByteArrayView lowerName);
// Whether a start tag of `starting` ends an open `open` element that has no end tag written,
// as "<li>" ends the previous "li" and "<div>" ends an open "p".
bool startClosesOpenElement(QByteArrayView starting, QByteArrayView open);

} // namespace velbrook::typing
