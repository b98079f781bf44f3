// What the text right before a position is, in HTML terms: inside a comment, the content of
// script or style, a tag's name, between its attributes, or an attribute's value; and which
// elements are open there. It reads a bounded stretch before the position.
#pragma once

#include "typing/html_scanner.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace velbrook::typing {

// How far back, in bytes, the typing aids read to learn where the caret stands.
constexpr qsizetype kContextWindow = 64 * 1024;

struct HtmlContext {
    enum Kind {
        Text,           // between tags
        Comment,        // inside <!-- -->
        Declaration,    // inside <!DOCTYPE ...> or <? ... ?>
        RawText,        // in the content of script or style (element names which)
        StartTagName,   // typing the name after "<"
        EndTagName,     // typing the name after "</"
        InStartTag,     // between attributes or typing an attribute's name
        InEndTag,       // after an end tag's name
        AttributeValue, // inside an attribute's value
    };
    Kind kind = Text;
    QByteArray element;         // the tag's element, or the raw-text element, in lower case
    QByteArray attribute;       // the attribute (being named or whose value this is), lower case
    QList<QByteArray> attributesPresent; // the other attributes the start tag already has
    qsizetype tagBegin = -1;    // the tag's "<"
    qsizetype wordBegin = -1;   // where the name or value being typed starts
    qsizetype contentBegin = -1; // RawText: where the element's content starts
    char quote = 0;             // AttributeValue: its quote, 0 when unquoted
    bool selfClosing = false;   // InStartTag: the character before the position is "/"
    QList<OpenElement> open;    // elements open before the position, outermost first
    // The innermost of `open` (none when it is empty) is the one that reading from the start
    // of the text would find: the reading began there, or nothing read may have closed it.
    bool innermostKnown = false;
};

// The context at `pos`, reading at most about `window` bytes before it (all of them when
// window is negative).
HtmlContext contextAt(QByteArrayView text, qsizetype pos, qsizetype window = kContextWindow);
// The context at `pos`, reading on from a state that a reading from the start of the text
// reached (at or before pos): the open elements it gives are all known.
HtmlContext contextAt(QByteArrayView text, qsizetype pos, const ScanState &start);

// The end tag that typing ">" at pos completes, as "</b>"; empty when none: outside a start
// tag, in a quoted attribute value, for void elements, closing or self-closing tags, comments
// and the content of script and style.
QByteArray closingTagForGreaterThan(QByteArrayView text, qsizetype pos);
// The rest of the end tag that typing "/" at pos (right after "<") completes, as "div>": the
// innermost element open there; empty when none is open or the "<" is not markup. It reads on
// from `known`, a state before the "<" that a reading from the start of the text reached (see
// OpenElementRecord); by default the start itself.
QByteArray endTagForSlash(QByteArrayView text, qsizetype pos, const ScanState &known = ScanState());

// A tag and, where it has one, its partner.
struct TagMatch {
    enum Status { Matched, Unmatched, Unknown /* the partner lies beyond the stretch read */ };
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype nameBegin = 0;
    qsizetype nameEnd = 0;
    Status status = Unmatched;
    qsizetype partnerBegin = -1;
    qsizetype partnerEnd = -1;
    qsizetype partnerNameBegin = -1;
    qsizetype partnerNameEnd = -1;
};

// The tag the position is in or touches, with its partner, reading at most `back` bytes before
// the position and `ahead` bytes after it (the whole text that way when negative). None for
// void elements, self-closing tags, positions outside tags, and tags in comments or in the
// content of script and style. Unknown when reading further back or ahead could change the
// answer.
std::optional<TagMatch> matchTagAt(QByteArrayView text, qsizetype pos, qsizetype back, qsizetype ahead);
inline std::optional<TagMatch> matchTagAt(QByteArrayView text, qsizetype pos, qsizetype window)
{
    return matchTagAt(text, pos, window, window);
}

} // namespace velbrook::typing
