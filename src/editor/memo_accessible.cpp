/*
 * Lets screen readers and other assistive programs read, select and edit the text of the
 * Scintilla-based editor through Qt's accessibility interfaces. A factory makes one accessible
 * object for an engine, and that object answers from the engine by sending it Scintilla messages.
 * Callers count in characters while the engine counts in byte positions, so offsets are converted
 * on the way in and results on the way out. Text around an offset is found as a span of positions
 * first and turned into offsets and a string last. Edits go through the memo rather than straight
 * to Scintilla, and caret moves are announced when the editor asks for it.
 */
#include "editor/memo_accessible.h"

#include "editor/memo_engine.h"
#include "editor/plus_memo.h"

namespace velbrook {

namespace {

// Qt asks with the object's class names from the most derived upwards, so a match means the object
// is a MemoEngine or derives from it, and the static cast holds. Null leaves the class to other
// factories.
QAccessibleInterface *memoFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(MemoEngine::staticMetaObject.className()))
        return new MemoAccessible(static_cast<MemoEngine *>(object));
    return nullptr;
}

} // namespace

MemoAccessible::MemoAccessible(MemoEngine *engine) : QAccessibleWidget(engine, QAccessible::EditableText) {}

// The static initialiser runs once, so calling this again does not register the factory a second
// time.
void MemoAccessible::install()
{
    // Factories are asked for the most derived class first, so this one wins over QScintilla's.
    static const bool installed = [] {
        QAccessible::installFactory(memoFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void MemoAccessible::reportCaret(MemoEngine *engine)
{
    // Checked first so that no accessible object is built while no assistive program is listening.
    if (!QAccessible::isActive())
        return;
    auto *accessible = dynamic_cast<MemoAccessible *>(QAccessible::queryAccessibleInterface(engine));
    if (!accessible)
        return;
    const int caret = accessible->cursorPosition();
    // An event goes out only when the caret's character offset differs from the last one reported,
    // so the editor may call this after changes that leave the caret where it was.
    if (caret == accessible->m_reportedCaret)
        return;
    accessible->m_reportedCaret = caret;
    QAccessibleTextCursorEvent event(engine, caret);
    QAccessible::updateAccessibility(&event);
}

// The constructor accepts nothing but a MemoEngine, which is what makes this cast valid.
MemoEngine *MemoAccessible::engine() const
{
    return static_cast<MemoEngine *>(widget());
}

TPlusMemo *MemoAccessible::memo() const
{
    return &engine()->memo();
}

long MemoAccessible::send(unsigned int message, long long wParam, long long lParam) const
{
    return engine()->SendScintilla(message, (unsigned long)wParam, long(lParam));
}

// Character offset to byte position, clamped to the document: zero or less gives 0, past the end
// gives the length. With the UTF-8 text "éa", offset 1 is position 2 and offset 9 is position 3.
long long MemoAccessible::positionOf(int offset) const
{
    if (offset <= 0)
        return 0;
    const long long position = send(QsciScintillaBase::SCI_POSITIONRELATIVE, 0, offset);
    // The engine answers 0 for an offset past the end.
    return position > 0 ? position : send(QsciScintillaBase::SCI_GETLENGTH);
}

// The reverse of positionOf: counts the characters between the document's start and the position.
int MemoAccessible::offsetOf(long long position) const
{
    return int(send(QsciScintillaBase::SCI_COUNTCHARACTERS, 0, position));
}

void *MemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The result is a void pointer, so the cast to the exact interface has to happen here: with
    // several base classes each may lie at a different address.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State MemoAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void MemoAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    *startOffset = offsetOf(send(QsciScintillaBase::SCI_GETSELECTIONSTART));
    *endOffset = offsetOf(send(QsciScintillaBase::SCI_GETSELECTIONEND));
}

int MemoAccessible::selectionCount() const
{
    return send(QsciScintillaBase::SCI_GETSELECTIONEMPTY) ? 0 : 1;
}

void MemoAccessible::select(int startOffset, int endOffset)
{
    // The start becomes the anchor and the end the caret, so the caret lands at endOffset.
    send(QsciScintillaBase::SCI_SETSEL, positionOf(startOffset), positionOf(endOffset));
}

// At most one selection is reported, so adding one replaces the current one.
void MemoAccessible::addSelection(int startOffset, int endOffset)
{
    select(startOffset, endOffset);
}

void MemoAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        send(QsciScintillaBase::SCI_SETEMPTYSELECTION, send(QsciScintillaBase::SCI_GETCURRENTPOS));
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        select(startOffset, endOffset);
}

int MemoAccessible::cursorPosition() const
{
    return offsetOf(send(QsciScintillaBase::SCI_GETCURRENTPOS));
}

void MemoAccessible::setCursorPosition(int position)
{
    send(QsciScintillaBase::SCI_GOTOPOS, positionOf(position));
}

QString MemoAccessible::text(int startOffset, int endOffset) const
{
    const long long start = positionOf(startOffset);
    const long long end = positionOf(endOffset);
    // An empty or reversed range gives no text, and the length passed on below is above zero.
    if (end <= start)
        return QString();
    const auto *bytes = reinterpret_cast<const char *>(
        engine()->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, (unsigned long)start, long(end - start)));
    return QString::fromUtf8(bytes, end - start);
}

// The stretch of the given kind that holds the position, in byte positions with the end excluded,
// or nothing when there is none, as for a character at the document's end or for sentences.
std::optional<MemoAccessible::Span> MemoAccessible::spanAround(long long position,
                                                              QAccessible::TextBoundaryType type) const
{
    const long long length = send(QsciScintillaBase::SCI_GETLENGTH);
    switch (type) {
    case QAccessible::CharBoundary:
        if (position >= length)
            return std::nullopt;
        return Span{position, send(QsciScintillaBase::SCI_POSITIONAFTER, position)};
    case QAccessible::WordBoundary: {
        // The 1 restricts the search to word characters, so a position that touches no word gives
        // start equal to end.
        const long long start = send(QsciScintillaBase::SCI_WORDSTARTPOSITION, position, 1);
        const long long end = send(QsciScintillaBase::SCI_WORDENDPOSITION, position, 1);
        if (start == end)
            return std::nullopt;
        return Span{start, end};
    }
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: {
        // A line with its line break, as Qt's own text widgets report it.
        const long long line = send(QsciScintillaBase::SCI_LINEFROMPOSITION, position);
        const long long start = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        // In "ab\ncd", position 1 gives 0 to 3, break included, and position 4 gives 3 to 5. An
        // answer below start means there is no next line, and the document's end is used.
        long long end = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1);
        if (end < start)
            end = length;
        return Span{start, end};
    }
    case QAccessible::NoBoundary:
        return Span{0, length};
    case QAccessible::SentenceBoundary:
        break;
    }
    return std::nullopt;
}

// Offsets are written even for an empty span, such as an empty last line, so the caller can tell
// it from the -1 pair that means nothing was found.
QString MemoAccessible::textOf(Span span, int *startOffset, int *endOffset) const
{
    *startOffset = offsetOf(span.start);
    *endOffset = offsetOf(span.end);
    return text(*startOffset, *endOffset);
}

QString MemoAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    const std::optional<Span> span = spanAround(positionOf(offset), boundaryType);
    return span ? textOf(*span, startOffset, endOffset) : QString();
}

QString MemoAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    const std::optional<Span> at = spanAround(positionOf(offset), boundaryType);
    if (!at || at->start == 0)
        return QString();
    // Stepping back one character from the span's start lands in the preceding one. By line in
    // "ab\ncd", offset 4 lies in 3 to 5, the step gives 2, and the result is "ab\n".
    const long long before = send(QsciScintillaBase::SCI_POSITIONBEFORE, at->start);
    const std::optional<Span> span = spanAround(before, boundaryType);
    return span ? textOf(*span, startOffset, endOffset) : QString();
}

QString MemoAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    const std::optional<Span> at = spanAround(positionOf(offset), boundaryType);
    if (!at || at->end >= send(QsciScintillaBase::SCI_GETLENGTH))
        return QString();
    // A span's end is excluded, so it is also where the following line or character starts: after
    // 0 to 3 in "ab\ncd" comes 3 to 5.
    const std::optional<Span> span = spanAround(at->end, boundaryType);
    return span ? textOf(*span, startOffset, endOffset) : QString();
}

int MemoAccessible::characterCount() const
{
    return offsetOf(send(QsciScintillaBase::SCI_GETLENGTH));
}

QRect MemoAccessible::characterRect(int offset) const
{
    const long long position = positionOf(offset);
    const int x = int(send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position));
    const int y = int(send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position));
    const long long next = send(QsciScintillaBase::SCI_POSITIONAFTER, position);
    // Zero at the document's end. Before a line break the next position is on the line below, so
    // the difference can be negative: 4 - 80 = -76. The rectangle is at least one pixel wide
    // either way.
    const int width = next > position ? int(send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, next)) - x : 0;
    const int height = int(send(QsciScintillaBase::SCI_TEXTHEIGHT, send(QsciScintillaBase::SCI_LINEFROMPOSITION, position)));
    return QRect(engine()->viewport()->mapToGlobal(QPoint(x, y)), QSize(std::max(width, 1), height));
}

int MemoAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = engine()->viewport()->mapFromGlobal(point);
    // The "close" form answers -1 for a point away from any text, which is passed on as -1 instead
    // of the nearest character.
    const long long position = send(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE, local.x(), local.y());
    return position < 0 ? -1 : offsetOf(position);
}

void MemoAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // Scintilla takes the secondary position first and the primary one second, so the substring's
    // start is favoured when both cannot be shown.
    send(QsciScintillaBase::SCI_SCROLLRANGE, positionOf(endIndex), positionOf(startIndex));
}

QString MemoAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    return QString();
}

void MemoAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void MemoAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

// Deletion arrives here with empty text and insertion with an empty range. The range is selected
// first, so whatever the user had selected before is given up.
void MemoAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // Through the editor's own operation: line ends are normalised and the change is reported.
    select(startOffset, endOffset);
    // This call is given no range: the selection just made tells it what to replace, so the order
    // of the two matters.
    memo()->ReplaceSelection(text);
}

} // namespace velbrook
