// Reads HTML markup as a browser would at the level the typing aids need: tags with their
// attributes, comments, declarations and the text content of script and style. It reads only
// a stretch of the page (from a point before the caret up to a limit), so its cost does not
// grow with the page. Positions are byte offsets into the UTF-8 text.
#pragma once

#include "typing/html_elements.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <utility>

namespace velbrook::typing {

struct Attribute {
    qsizetype nameBegin = 0;
    qsizetype nameEnd = 0;
    qsizetype valueBegin = -1; // inside the quotes; -1 when there is no value yet
    qsizetype valueEnd = -1;
    char quote = 0;            // '"', '\'' or 0 for an unquoted value
};

struct Token {
    enum Kind { StartTag, EndTag, Comment, Declaration, RawText };
    // Where a tag that the limit cut short was stopped.
    enum Part { InName, BetweenAttributes, InAttributeName, AfterEquals, InValue };

    Kind kind = StartTag;
    qsizetype begin = 0;
    qsizetype end = 0;      // after its last character
    bool complete = true;   // false when the limit came before its end
    QByteArray name;        // element name in lower case; for RawText, the element it belongs to
    quint16 traits = 0;     // what is known of the element (ElementKind)
    qsizetype nameEnd = 0;
    bool selfClosing = false;
    Part part = InName;
    QList<Attribute> attributes;

    QByteArrayView attributeName(QByteArrayView text, const Attribute &a) const
    {
        return text.sliced(a.nameBegin, a.nameEnd - a.nameBegin);
    }
};

// The element named so (in any case): its name in lower case, over the table's constant data for
// a known element, so that reading a tag copies nothing.
ElementKind elementNamed(QByteArrayView name);
// Where the tag whose attributes (or the blanks before them) start at p ends: its ">", found as
// the tag's full reading finds it (outside a value only "=" and ">" matter, and a value is quoted
// when a quote comes first after its "=" and the blanks after it); -1 when the limit comes first.
qsizetype tagEnd(QByteArrayView text, qsizetype p, qsizetype limit);

class HtmlScanner {
public:
    // Reads text from `from` (which should be the start of the page, a point chosen by
    // syncPoint, or a point between tokens where an earlier reading stopped) up to `limit`.
    // `rawElement`: the reading starts in the content of that script or style element.
    HtmlScanner(QByteArrayView text, qsizetype from, qsizetype limit, QByteArray rawElement = {});

    // The next token, false when none is left before the limit. Text between tokens is skipped.
    bool next(Token &token);
    // The scan stands in the content of script or style (its start tag has been read).
    bool inRawText() const { return !m_rawElement.isEmpty(); }
    const QByteArray &rawTextElement() const { return m_rawElement; }
    qsizetype position() const { return m_pos; }

    // Where to start reading so that `pos` is reached after at most about `window` bytes:
    // the first "<" at or after pos - window (the page start when window is negative).
    static qsizetype syncPoint(QByteArrayView text, qsizetype pos, qsizetype window);

private:
    bool readTag(Token &token);
    bool readAttributes(Token &token, qsizetype p);
    bool endTag(Token &token, qsizetype p);
    bool readRawText(Token &token);
    void readUntil(Token &token, QByteArrayView terminator);

    QByteArrayView m_text;
    qsizetype m_pos;
    qsizetype m_limit;
    QByteArray m_rawElement;
};

// An element whose start tag has been read and whose end tag has not.
struct OpenElement {
    QByteArray name;
    qsizetype begin = 0;
    qsizetype end = 0;
    quint16 traits = 0;
};

// Whether an open element is of the element named so (as a tag read names it). A known
// element's name is the table's constant copy (see elementNamed), so two known names are the
// same when their data is.
bool isNamed(const OpenElement &open, const QByteArray &name, quint16 traits);

} // namespace velbrook::typing

// Moved in memory as bytes, as its name is: lists of open elements grow and shrink at every tag.
Q_DECLARE_TYPEINFO(velbrook::typing::OpenElement, Q_RELOCATABLE_TYPE);

namespace velbrook::typing {

// Keeps the elements open while tokens are read in order: end tags close the innermost
// element of their name (and whatever is still open inside it), some start tags close an
// element without an end tag (a new "li" ends the previous one).
class OpenElements {
public:
    // `open`: the elements open where the reading starts, outermost first.
    explicit OpenElements(QList<OpenElement> open = {}) : m_open(std::move(open)) {}
    // Takes the token in; gives how many elements it closed.
    qsizetype take(const Token &token);
    const QList<OpenElement> &elements() const { return m_open; }
    // The elements the last token closed, innermost first (the one an end tag names last).
    const QList<OpenElement> &closed() const { return m_closed; }
    // How many of the outermost open elements may not be open after all, when the reading began
    // after the page start: an end tag that named none of the elements open then may name one
    // opened before the reading began, and close these with it.
    qsizetype unsure() const { return m_unsure; }

private:
    QList<OpenElement> m_open;
    QList<OpenElement> m_closed;
    qsizetype m_unsure = 0;
};

// Where a reading from the start of the page stands between two tokens: the elements open
// there and, in the content of script or style, that element. Reading on from it gives what
// reading from the start would.
struct ScanState {
    qsizetype at = 0;
    QList<OpenElement> open;
    QByteArray rawElement;

    // The same state for a reading of the text from `origin` on, positions counted from there.
    ScanState relativeTo(qsizetype origin) const
    {
        ScanState moved = *this;
        moved.at -= origin;
        for (OpenElement &e : moved.open) {
            e.begin -= origin;
            e.end -= origin;
        }
        return moved;
    }
};

} // namespace velbrook::typing
