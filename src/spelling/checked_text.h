// What of a page is read by its visitors and so is spelt: the words of its text and of the
// attribute values people read, each with the language it is written in. Markup, scripts,
// styles, comments, code, addresses and words with digits are not words to spell.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>

namespace velbrook {

enum class TextKind {
    Page,       // HTML: the text and the readable attribute values
    StyleSheet, // CSS: its comments
    Plain,      // every word
};

// What a file holds, by its name's suffix; a page without a name is a page.
TextKind textKindOf(const QString &path);

struct CheckedWord {
    qsizetype begin = 0; // byte offsets into the text, character references included
    qsizetype end = 0;
    QString word;        // character references decoded
    QString language;    // as written in lang ("de", "en-GB"); the default where none holds it

    bool operator==(const CheckedWord &) const = default;
};

// Longer runs of letters are no words (a base64 run, say) and are passed over.
constexpr qsizetype kLongestWord = 100;

// Asked now and then during a long check: true ends it early, with what it found dropped.
using StopCheck = std::function<bool()>;

// How the markup stands where a stretch of character data begins: the open elements that name
// a language or hold code, outermost first. A check of a part of the page can start there
// without reading what comes before.
struct MarkupContext {
    struct Element {
        QByteArray name;
        QString language; // empty: it names none
        bool code = false;
        bool operator==(const Element &) const = default;
    };
    qsizetype offset = 0;
    QList<Element> elements;
    bool operator==(const MarkupContext &) const = default;
};

// A page's contexts are kept about this far apart.
constexpr qsizetype kContextSpacing = 8 * 1024;

// A check of a piece of the page: where the piece starts in the page and how the markup stands
// there, the contexts met on the way, and when to stop.
struct WordScan {
    qsizetype base = 0;
    MarkupContext start;
    QList<MarkupContext> *contexts = nullptr; // of pages: filled every kContextSpacing bytes
    qsizetype contextWanted = -1;              // ... and at this offset, if character data begins there
    StopCheck stop;
};

// The words of the UTF-8 text that overlap from..to (to < 0: the end), in order.
QList<CheckedWord> checkedWords(QByteArrayView utf8, TextKind kind, const QString &defaultLanguage,
                                qsizetype from = 0, qsizetype to = -1, const StopCheck &stop = {});
// The same for a piece of the page that starts at scan.base: from, to and the words' offsets
// are the page's.
QList<CheckedWord> checkedWords(QByteArrayView piece, TextKind kind, const QString &defaultLanguage,
                                qsizetype from, qsizetype to, const WordScan &scan);

// The character that a named reference (without "&" and ";") stands for; empty when unknown.
QString namedCharacter(QStringView name);

} // namespace velbrook
