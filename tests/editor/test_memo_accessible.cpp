// The editor as assistive technology sees it: text, caret and selection in characters (not the
// engine's bytes), and edits that behave as the user's own.
#include "editor/plus_memo.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

using namespace velbrook;

// Each test loads a small text into its own memo, asks Qt for the accessible interface of the
// memo's focus proxy, and drives the two from opposite sides: what one sets, the other must
// report. The first test covers reading, caret and selection, the second replacing and deleting.
// Both texts hold two-byte characters ahead of the offsets checked, so a byte count passed off as
// a character count fails.
class TestMemoAccessible : public QObject {
    Q_OBJECT

private slots:
    void offsetsCountCharacters()
    {
        TPlusMemo memo;
        memo.LoadText(QStringLiteral("ab\nсd é").toUtf8()); // "с" and "é" take two bytes each
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(memo.focusProxy());
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QAccessibleTextInterface *text = accessible->textInterface();
        QVERIFY(text);

        // Nine bytes but seven characters, the line end being one, so the second line starts at
        // offset 3.
        QCOMPARE(text->characterCount(), 7);
        QCOMPARE(text->text(3, 7), QStringLiteral("сd é"));
        memo.SetCaretLine(1);
        memo.SetCaretColumn(2);
        // Line start 3 plus column 2; offset 6 below maps back to column 3.
        QCOMPARE(text->cursorPosition(), 5);
        text->setCursorPosition(6);
        QCOMPARE(memo.CaretColumn(), 3);

        int start = -1, end = -1;
        QCOMPARE(text->textAtOffset(4, QAccessible::LineBoundary, &start, &end), QStringLiteral("сd é"));
        QCOMPARE(start, 3);
        QCOMPARE(end, 7);
        // A line includes its line end; the last line has none and stops at the character count.
        QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), QStringLiteral("ab\n"));
        QCOMPARE(text->textAfterOffset(0, QAccessible::LineBoundary, &start, &end), QStringLiteral("сd é"));
        QCOMPARE(text->textAtOffset(6, QAccessible::CharBoundary, &start, &end), QStringLiteral("é"));
        QCOMPARE(start, 6);

        QCOMPARE(text->selectionCount(), 0);
        text->setSelection(0, 1, 4);
        // Three characters are selected, but SelectedText gives the line end as CR LF.
        QCOMPARE(memo.SelectedText(), QStringLiteral("b\r\nс"));
        text->selection(0, &start, &end);
        QCOMPARE(start, 1);
        QCOMPARE(end, 4);
    }

    void editsAreTheUsersOwn()
    {
        TPlusMemo memo;
        memo.LoadText(QByteArray("é<b>"));
        // Attached after the load, so that only the edits below are counted.
        QSignalSpy changes(&memo, &TPlusMemo::Change);
        QAccessibleEditableTextInterface *editable = QAccessible::queryAccessibleInterface(memo.focusProxy())->editableTextInterface();
        QVERIFY(editable);
        // Offsets 1 to 4 cover "<b>", the end being exclusive; the lone CR is stored as LF.
        editable->replaceText(1, 4, QStringLiteral("x\ry"));
        QCOMPARE(memo.Text(), QStringLiteral("éx\ny"));
        QCOMPARE(changes.count(), 1);
        // One character, yet both bytes of "é" must go.
        editable->deleteText(0, 1);
        QCOMPARE(memo.Text(), QStringLiteral("x\ny"));
        QCOMPARE(changes.count(), 2);
    }
};

QTEST_MAIN(TestMemoAccessible)
#include "test_memo_accessible.moc"
