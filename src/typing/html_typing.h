// The typing aids of the page editor: end tags added as a start tag is typed, the tag at the
// caret shown with its partner, completion lists with descriptions, Wrap in tag, and colour
// swatches beside colour values. It reads only the text near the caret and the lines shown.
#pragma once

#include "typing/colour_values.h"
#include "typing/completion.h"
#include "typing/open_element_record.h"
#include "editor/plus_memo.h"

#include <QObject>
#include <QFutureWatcher>
#include <QTimer>
#include <functional>
#include <optional>

namespace velbrook {

namespace typing {

class HtmlTyping : public QObject {
    Q_OBJECT
public:
    explicit HtmlTyping(TPlusMemo &memo, QObject *parent = nullptr);

    // Typing ">" of a start tag adds its end tag, typing "</" completes one; on at first.
    void SetClosingTags(bool on);
    bool ClosingTags() const { return m_closingTags; }
    // Tells whether the page is HTML or a style sheet (asked each time it matters).
    void SetPageKindSource(std::function<PageKind()> source) { m_pageKind = std::move(source); }

    // Moves the caret to the partner of the tag it is in; false when there is none.
    bool JumpToMatchingTag();
    // Puts the typed tag ("a href=x") before the selection and its end tag after it, one undo
    // step; false when the text names no element.
    bool WrapSelectionIn(const QString &typed);
    std::optional<ColourValue> ColourAtCaret() const;
    // Writes the colour over the value, in the value's notation.
    void ReplaceColour(const ColourValue &value, const QColor &colour);

    // Shows what completion offers at the caret (hides the list when nothing).
    void ShowCompletions();
    const Completions &ShownCompletions() const { return m_shown; }
    // Marks the tag at the caret and its partner, and the swatches of the lines shown.
    void RefreshMarks();
    // Whether the record of open elements has been read to the end of the page since it last
    // changed (it is read while the page is left alone, from the user's first key or click in
    // the text on).
    bool OpenElementsLearnt() const { return m_openElementsLearnt; }

signals:
    // A swatch was double-clicked.
    void ColourDoubleClicked(const velbrook::typing::ColourValue &value);

private:
    // The text the aids read around from..to: as far as they ever read from there, and a margin
    // beyond, so that their answers are the ones the whole page would give. `offset` is where
    // the text starts in the page.
    struct Stretch {
        QByteArrayView text;
        long long offset = 0;
        qsizetype at(long long pos) const { return qsizetype(pos - offset); }
    };
    Stretch stretchAround(long long from, long long to) const;
    // A colour value found in a stretch, with its place in the page.
    static ColourValue inPage(const Stretch &s, ColourValue value);

    PageKind pageKind() const { return m_pageKind ? m_pageKind() : PageKind::Html; }
    // What typing c does to text the program wrote for the user just before: goes over it.
    std::optional<TPlusMemo::TypedCompletion> typedOver(const Stretch &s, long long caret, QChar c);
    // The same for the separator written after a CSS property taken from the list.
    std::optional<TPlusMemo::TypedCompletion> typedOverSeparator(long long caret, QChar c);
    // What "</" typed at the caret completes (see endTagForSlash).
    QByteArray endTagBefore(long long caret);
    // Reads the record of open elements on until its last point is near pos.
    void learnUpTo(long long pos);
    void characterTyped(QChar c);
    void completionChosen(const QString &entry);
    void completionHighlighted(const QString &entry);
    void doubleClicked(long long pos);
    void textChangedFrom(long long pos);
    // Typing goes over what the aids wrote only while the caret stays where typing takes it: a
    // move that changes no text (a click, an arrow key, a jump) forgets that text.
    void caretMoved();
    void forgetTypedOver();
    void userInput();
    void learnOpenElements();
    void recordReadingDone();
    // Waits for a reading still running on the worker and takes it in.
    void finishRecordReading();

    TPlusMemo &m_memo;
    bool m_closingTags = true;
    std::function<PageKind()> m_pageKind;
    Completions m_shown;
    bool m_refreshing = false;
    OpenElementRecord m_openElements;
    QTimer m_learning;
    bool m_openElementsLearnt = false;
    // The record is learnt only once the user has pressed a key or a mouse button in the text
    // of the page: opening a page (a big one takes a worker about a tenth of a second) costs
    // nothing more.
    bool m_learningWanted = false;
    // The record is read on a worker, from a copy of the next stretch of the text: the window
    // only copies, so a typist's keys never wait for the reading. What it read is taken in when
    // the text before the stretch's end has not changed meanwhile.
    QFutureWatcher<OpenElementRecord> m_recordReading;
    struct RecordReading {
        bool running = false;
        bool stale = false;      // the text changed before its end meanwhile
        qsizetype end = 0;       // where the stretch ends
        bool toTheEnd = false;   // the stretch is the rest of the text
    } m_reading;
    // The end tag just written after a typed ">", marked once the ">" is in.
    struct Pending {
        long long at = 0;
        qsizetype length = 0;
    } m_endTagToMark;
    // The rest of an end tag "</" completed, where the caret stands after it, and what the user
    // has typed of that rest so far (taken as going over it).
    struct Echo {
        long long at = -1;
        QByteArray rest;
        QByteArray typed;
    } m_echo;
    // What is left of the ": " written after a CSS property, the caret after it.
    Echo m_separator;
    // Where the caret was last seen, and whether the text has changed since; whether a typed
    // character is being put in (the caret moves on its way) and end tags are marked to go over.
    long long m_caretSeen = -1;
    bool m_changedSinceSeen = false;
    bool m_typing = false;
    bool m_typedTextMarked = false;
};

// How an entry reads in the completion list, and its tip.
QString listEntry(const CompletionItem &item);
QString tipOf(const CompletionItem &item);

} // namespace typing
} // namespace velbrook
