// The editor's face to assistive technology: its text, caret and selection in character offsets,
// and edits through the editor's own operations. It stands in for QScintilla's, which counts
// every character in front of the caret at each screen update whether anyone listens or not (a
// pass over the whole page for each key pressed near its end); this one counts only when asked.
#pragma once

#include <QAccessibleWidget>
#include <optional>

namespace velbrook {

class MemoEngine;
class TPlusMemo;

class MemoAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit MemoAccessible(MemoEngine *engine);

    // Makes the engine of every TPlusMemo get this interface; safe to call more than once.
    static void install();
    // Tells listening assistive technology where the caret went, when it moved.
    static void reportCaret(MemoEngine *engine);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    using QAccessibleWidget::text;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int *startOffset, int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int *startOffset, int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                         int *startOffset, int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    struct Span {
        long long start = 0;
        long long end = 0;
    };

    MemoEngine *engine() const;
    TPlusMemo *memo() const;
    long send(unsigned int message, long long wParam = 0, long long lParam = 0) const;
    long long positionOf(int offset) const; // the byte position of a character offset
    int offsetOf(long long position) const; // the character offset of a byte position
    // The character, word or line around a position; nothing for other kinds of boundary.
    std::optional<Span> spanAround(long long position, QAccessible::TextBoundaryType type) const;
    QString textOf(Span span, int *startOffset, int *endOffset) const;
    void select(int startOffset, int endOffset);

    int m_reportedCaret = -1;
};

} // namespace velbrook
