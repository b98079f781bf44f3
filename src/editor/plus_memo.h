// TPlusMemo: the page editor control, the view of the page document. Plain text (UTF-8 with LF
// line ends) with caret, selection and lines; tag colouring. It takes and gives text, never file
// bytes: the page's file, encoding and modified state belong to the document, which hears of
// every change through Change. The editing engine inside it is private to src/editor/: the rest
// of the program has only these operations.
#pragma once

#include "editor/highlight_pair.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class QKeyEvent;
class QLabel;
class QMenu;
class QTimer;

namespace velbrook {

class MemoEngine;
class PairLexer;

class TPlusMemo : public QWidget {
    Q_OBJECT
public:
    explicit TPlusMemo(QWidget *parent = nullptr);
    ~TPlusMemo() override;

    // The whole text, with LF line ends.
    QString Text() const;
    bool HasSelection() const;

    // Selection and caret. Lines and columns count characters from 0.
    QString SelectedText() const; // line breaks as "\r\n"
    void ReplaceSelection(const QString &text);
    void SetSelectionLength(int n);
    void SetCaretLine(int line);
    void SetCaretColumn(int column);
    int CaretLine() const;
    int CaretColumn() const;
    QString LineText(int line) const;
    int LineCount() const;
    // The column of the character at `index` in a line's text as LineText gives it: a QString
    // holds a character outside the basic plane (an emoji) as two units, a column counts one.
    static int ColumnOf(QStringView lineText, qsizetype index);

    // Where the caret and the other end of the selection are, to put them back later.
    struct CaretState {
        long long anchor = 0;
        long long caret = 0;
    };
    CaretState Caret() const;
    void RestoreCaret(const CaretState &state);
    // Takes back the last edit, as one undo step.
    void UndoLastEdit();

    void ClearAll();
    void SelectAll();
    void CopySelection();
    void CutSelection();
    void DeleteSelection();
    void PasteClipboard();

    // Replaces the text with UTF-8 text whose lines end with LF (as Bytes() gives it): the caret
    // at the start, no undo history, one change event, raised before this returns.
    void LoadText(QByteArrayView utf8);
    // The same for text handed over a piece at a time: `produce` gives each piece to the sink it
    // is given; `sizeHint` is about how many bytes they come to. A page is read and decoded into
    // the engine this way, with no copy of it whole.
    using TextSink = std::function<void(QByteArrayView utf8)>;
    void LoadText(qsizetype sizeHint, const std::function<void(const TextSink &)> &produce);

    // Searches from the caret (forward) or from the start of the selection (backward); a match
    // lies within one line. Found: the match is selected with the caret at its end.
    bool SearchText(const QString &text, bool forward, bool matchCase, bool wholeWord = false);
    // Whether the selection is exactly a match of the text, as SearchText would find it.
    bool SelectionMatches(const QString &text, bool matchCase, bool wholeWord) const;
    // Replaces every match in the whole text as one edit: one undo step, one change event.
    // The caret ends after the last replacement. Gives the number of replacements.
    int ReplaceAll(const QString &text, const QString &replacement, bool matchCase, bool wholeWord);
    // Replaces each range (byte offsets into Bytes(), in order, not overlapping) with its text
    // as one edit: one undo step, one change event. The caret ends after the last replacement.
    // Gives the number of replacements.
    struct Replacement {
        long long from;
        long long to;
        QString text;
    };
    int ReplaceRanges(const QList<Replacement> &replacements);
    // The first line holding the text, letters A to Z compared without case; -1 when none.
    int FirstLineContaining(const QString &text) const;

    // Tag colouring.
    void SetPairHighlighting(bool on);
    void ClearHighlightPairs();
    void AddHighlightPair(const QString &start, const QString &stop, QFont::Weight weight,
                          bool italic, int option, const QColor &background, const QColor &text);

    // The editor's own bytes (UTF-8, LF line ends), for saving and searching without a copy.
    QByteArrayView Bytes() const;

    // The widget the text is painted in.
    QWidget *TextArea() const;
    // Whether the first "<" of the line, if it has one, is coloured as a tag. A far jump
    // colours only what the window shows, so a line far before it may still be uncoloured.
    bool TagColouredOn(int line) const;

    // How the page is shown: line numbers in a margin as wide as the line count needs, word
    // wrap, zoom in steps of one point (0 is the font's own size), the editor font.
    void SetLineNumbers(bool on);
    bool LineNumbers() const { return m_lineNumbers; }
    int LineNumberWidth() const; // pixels; 0 while line numbers are off
    void SetWordWrap(bool on);
    bool WordWrap() const;
    void ZoomIn();
    void ZoomOut();
    void SetZoom(int steps);
    int Zoom() const;
    void SetEditorFont(const QFont &font);
    QFont EditorFont() const { return m_editorFont; }
    // How many blanks apart the tab stops are.
    static constexpr int kLeastTabWidth = 1;
    static constexpr int kMostTabWidth = 16;
    void SetTabWidth(int blanks);
    int TabWidth() const;
    // The caret to the start of the line (clamped to the text), the line brought to the middle
    // third of the window (see BringCaretLineToMiddle).
    void GoToLine(int line);
    // A jump's target is shown with room around it: the caret's line, when it is not in the
    // middle third of the window, is scrolled to the middle (or as near as the text's ends let it).
    void BringCaretLineToMiddle();
    bool LineInMiddleThird(int line) const;
    // The line of the text at the top of the window, and scrolling so that a line is there.
    int FirstVisibleLine() const;
    void SetFirstVisibleLine(int line);
    bool LineIsShown(int line) const;

    // The undo history (UndoLastEdit takes a step back). Redo raises one change event.
    bool CanUndo() const;
    bool CanRedo() const;
    void Redo();
    // The save point: the text as its owner last called it unchanged (saved, say). Undo and redo
    // that walk back to it make AtSavePoint true again; a text loaded since (LoadText) never is.
    void SetSavePoint();
    bool AtSavePoint() const;
    // While one lives, every edit joins one step of the undo history.
    class UndoStep {
    public:
        explicit UndoStep(TPlusMemo &memo);
        ~UndoStep();
        UndoStep(const UndoStep &) = delete;
        UndoStep &operator=(const UndoStep &) = delete;

    private:
        TPlusMemo &m_memo;
    };

    // The caret to the text position nearest to a point of the viewport, nothing selected.
    void SetCaretAtPoint(const QPoint &point);
    // Where the caret stands in the viewport (the top of its line).
    QPoint CaretPoint() const;

    // For the typing aids (plus_memo_assist.cpp). Positions here are byte offsets into Bytes().
    long long CaretPosition() const;
    // Caret there, nothing selected, scrolled into view.
    void SetCaretPosition(long long pos);
    // Replaces from..to with the text as one undo step and one change; the caret ends
    // `caretOffset` bytes into the new text, or after it when negative.
    void ReplaceRange(long long from, long long to, const QString &text, long long caretOffset = -1);
    // What the window shows, line by line: a line whole, or of a long line (a minified page is
    // one) the part in the window and a little around it. Adjacent lines shown whole are joined.
    struct Stretch {
        long long from = 0;
        long long to = 0;
        bool partOfLine = false; // a long line's part in the window
    };
    QList<Stretch> VisibleStretches() const;
    // How many bytes the text holds (the size Bytes() would give, without moving any text).
    long long TextLength() const;
    // Where the engine keeps its gap (the room for insertions): a key typed there moves no other text,
    // one typed far from it moves the text between. Bytes() puts it at the end. When the caret
    // goes far from it (a jump on a big page), it follows the caret once the events of the
    // move are handled, so that the first key typed there does not wait for it.
    long long InsertionRoomAt() const;
    // The bytes from..to (kept within the text) where the engine holds them. Unlike Bytes(), it
    // moves text in memory only when the range spans the insertion point, and then no more than
    // the range: reading near the caret of a huge page stays cheap.
    QByteArrayView BytesBetween(long long from, long long to) const;
    // Appends a copy of the bytes from..to (kept within the text) to `into`, read on either side
    // of the gap, so that no text moves however long the range.
    void AppendBytes(long long from, long long to, QByteArray &into) const;

    // Marks drawn over stretches of text: the tag the caret is in with its partner, a tag with
    // none, colour swatches (the mark's value is the colour), and the matches of a search.
    enum class Mark { MatchingTag, UnmatchedTag, ColourSwatch, TypedText, FoundText };
    struct MarkedRange {
        long long begin;
        long long end;
        QColor colour; // swatches only
    };
    // Makes these the marks of their kind. Only marks that change are taken off or put on, so
    // that only the lines they are on are painted again.
    void SetMarks(Mark mark, const QList<MarkedRange> &ranges);
    QList<MarkedRange> Marks(Mark mark) const;
    std::optional<QColor> SwatchColourAt(long long pos) const;
    // Text the program wrote for the user as they typed (an end tag), marked unseen, each piece
    // with its own number, so typing it again by hand can go over it instead of doubling it.
    void MarkTypedText(long long begin, long long end);
    int TypedTextAt(long long pos) const; // the piece's number, 0 for none

    // The completion list under the word being typed (its length in characters), entries in
    // the order given; the entry chosen by Enter, Tab or a click is handed to CompletionChosen
    // and nothing is inserted by the list itself.
    void ShowCompletionList(int typedLength, const QStringList &entries);
    void HideCompletionList();
    bool CompletionListShown() const;
    const QStringList &ShownCompletionList() const { return m_completionEntries; }
    // The entry the list has highlighted.
    QString HighlightedCompletion() const;
    // A one-line tip below the position (the highlighted entry's description).
    void ShowTip(long long pos, const QString &text);
    void HideTip();
    bool TipShown() const;
    const QString &ShownTip() const { return m_tip; }

    // Asked before a typed character goes in: text to put in after it, in the same undo step,
    // with the caret left before that text or after it.
    struct TypedCompletion {
        QString text; // empty for none
        bool caretAfter = false;
        // Instead of going in, the typed character is taken as typed over text already there:
        // the bytes before the caret are removed and the caret goes to caretTo (a position
        // before that removal).
        bool typedOver = false;
        int removeBefore = 0;
        long long caretTo = -1;
    };
    void SetTypingCompleter(std::function<TypedCompletion(QChar)> completer) { m_typingCompleter = std::move(completer); }

    // Problem marks: a squiggle under a stretch of text, its message as the tool tip. Marks move
    // with the text as it is edited; setting them again replaces them all.
    struct TextMark {
        int line = 0;
        int column = 0;
        int length = 1; // characters
        bool error = false;
        QString message;
    };
    void SetTextMarks(const QList<TextMark> &marks);
    // Where the problem marks drawn now start: those in and around the window.
    QList<long long> TextMarksDrawn() const;
    // The messages of the marks under a character position, one a line; empty when none.
    QString TextMarkMessages(int line, int column) const;
    // Misspelt words: a squiggle of their own, unlike the problem marks'. The marks move with the
    // text; setting them for from..to replaces those in it and leaves the others.
    using ByteRange = std::pair<long long, long long>;
    void SetSpellingMarks(long long from, long long to, const QList<ByteRange> &words);
    QList<ByteRange> SpellingMarks() const;
    // The misspelt word at the position, if any.
    std::optional<ByteRange> SpellingMarkAt(long long pos) const;
    // The line and column (characters, from 0) of a byte position.
    std::pair<int, int> LineAndColumnOf(long long pos) const;
    // Items the owner puts at the top of the text's context menu, for the position clicked (the
    // caret's when the menu is asked for from the keyboard).
    using ContextItems = std::function<void(QMenu &menu, long long position)>;
    void SetContextItems(ContextItems items) { m_contextItems = std::move(items); }
    void AddContextItems(QMenu &menu, long long position) const;

    // Puts the caret at a character position, its line brought to the middle third of the
    // window as GoToLine does, and the focus here.
    void GoToPosition(int line, int column);

signals:
    // Raised once after each complete change of the text.
    void Change();
    // A new text was loaded (LoadText): raised before its change events.
    void Loaded();
    // Raised for each piece of a change (and once for a loaded text, with 0), as it happens:
    // the bytes before `position` are as they were.
    void TextChangedFrom(long long position);
    // Raised when the selection becomes empty or stops being empty: whether there is text to copy.
    void CopyAvailable(bool available);
    // Raised when the caret moves to another place.
    void CaretMoved();
    // Local files dropped on the text, at a point of the viewport. A drop that carries links
    // but no local file is ignored; plain text drops as text.
    void FilesDropped(const QStringList &paths, const QPoint &point);
    // Raised when the caret goes to another line (counted from 0).
    void CaretLineChanged(int line);
    // A character was typed at the caret.
    void CharacterTyped(QChar c);
    // The user pressed a key or a mouse button in the text (raised before the engine acts on it):
    // what may lead to typing has begun.
    void UserInput();
    // Ctrl+Space.
    void CompletionRequested();
    void CompletionChosen(const QString &entry);
    // A character before the caret was deleted while the completion list stayed up.
    void CompletionWordShortened();
    void CompletionHighlighted(const QString &entry);
    // The text, the caret or the lines shown changed.
    void ViewChanged();
    void DoubleClicked(long long pos);

protected:
    // Keys sent to the control go on to the engine, as keys typed into it do.
    bool event(QEvent *e) override;

private:
    friend class MemoEngine;
    friend MemoEngine &engineOf(const TPlusMemo &memo);
    class ChangeBatch;
    int modificationEvents() const;
    void onModified(int position, int type, const char *text, int length, int linesAdded,
                    int line, int foldNow, int foldPrev, int token, int annotationLines);
    long call(unsigned int message, long long wParam = 0, long long lParam = 0) const;
    long long caretPosition() const;
    // Colours the text through the end of the line that holds the position.
    void styleThrough(long long position) const; // colouring is a cache of the text
    // A column's position; `from` is an earlier spot on the line to count on from, if any.
    struct ColumnSpot {
        int line;
        int column;
        long long position;
    };
    long long positionOfColumn(int line, int column, const ColumnSpot &from) const;
    long long positionOfColumn(int line, int column) const { return positionOfColumn(line, column, ColumnSpot{-1, 0, 0}); }
    QString markMessagesAt(long long position) const;
    // Each run of one value other than 0 that the engine's indicator holds within from..to, cut
    // at to: its begin, end and value.
    void forEachIndicatorRun(int indicator, long long from, long long to,
                             const std::function<void(long long begin, long long end, long long value)> &each) const;
    void showMarkToolTip(int position, int x, int y);
    void fitLineNumberMargin(bool restyle);
    void handOnDroppedFiles();

    MemoEngine *m_engine;
    // The caret's column at a remembered spot, so that the column of a caret moved along a very
    // long line counts only the characters passed. Text changed before the spot forgets it.
    struct ColumnMark {
        long long lineStart = -1; // -1: nothing remembered
        long long position = 0;
        long long column = 0;
    };
    mutable ColumnMark m_columnMark;
    // Moves the column mark past a change before it on its line, or forgets it.
    void moveColumnMark(long long position, int type, const char *text, int length);
    long long m_caretShown = -1; // the caret's position at the last screen update

    PairLexer *m_lexer;
    QList<HighlightPair> m_pairs;
    bool m_pairHighlighting = false;
    int m_batchDepth = 0;
    bool m_changePending = false;
    bool m_loadedSinceSavePoint = false; // the engine's history starts at the load, its save point with it
    bool m_forwarding = false; // a key is on its way through the engine
    bool m_lineNumbers = false;
    int m_marginDigits = 0; // digits the line-number margin was last made wide enough for
    QFont m_editorFont;
    struct DroppedFiles {
        QStringList paths;
        QPoint point;
    };
    std::optional<DroppedFiles> m_droppedFiles; // until the drop's event is over
    int m_caretLine = 0;
    std::function<TypedCompletion(QChar)> m_typingCompleter;
    QStringList m_completionEntries;
    int m_typedTextPieces = 0;
    QString m_tip;
    QLabel *m_tipLabel = nullptr;
    void placeTip(long long pos);

    void setUpAssist();
    // Moves the engine's gap (in the text and in its colours) to the caret,
    // when it is far from it, unseen: the text, undo history, selection and modified state
    // stay as they are, and no change is raised.
    void moveInsertionRoomToCaret();
    // Moves the room to pos that way, whatever the caret and the undo history are doing.
    void moveInsertionRoomTo(long long pos);
    QTimer *m_roomMover = nullptr;
    // UndoSteps alive: a command's dialog may be up, and switching the engine's undo history off
    // and on would end the step it is gathering.
    int m_undoStepsOpen = 0;
    static constexpr long long kRoomFarFrom = 1 << 20; // bytes
    // A key typed into the engine: true when the typing aids took it.
    bool typeKey(QKeyEvent *e);

    ContextItems m_contextItems;
    QStringList m_markMessages; // a mark's indicator value is its index here + 1
    // Copies the problem marks in and around the window into the indicators that draw them.
    void drawMarksNearWindow();
    QList<std::pair<long long, long long>> m_marksDrawn; // the stretches whose marks are drawn
    long long m_marksDrift = 0; // bytes inserted and removed since they were drawn
};

} // namespace velbrook
