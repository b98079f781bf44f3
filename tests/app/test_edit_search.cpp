// The Edit menu: clipboard commands, the Find and Replace dialogs, and the timer that keeps the
// status bar and the enabled state of Cut, Copy and Paste up to date.
#include "app_fixture.h"
#include "fetch.h"
#include "toolkit/find_replace_dialog.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace velbrook;

namespace {

// Puts the caret at a line and column with nothing selected.
void placeCaret(TPlusMemo &memo, int line, int column)
{
    // The line is set before the column so that the column is applied on the line it is meant for.
    // Both count from 0.
    memo.SetCaretLine(line);
    memo.SetCaretColumn(column);
}

// Fills in what the two dialogs have in common. Direction and replacement text are left to the
// callers, because the replace dialog has no UpButton and the tests of the Find dialog need no
// replacement.
void setOptions(FindReplaceDialog &dialog, const QString &find, bool matchCase, bool wholeWord)
{
    dialog.FindEdit->setText(find);
    dialog.MatchCaseBox->setChecked(matchCase);
    dialog.WholeWordBox->setChecked(wholeWord);
}

} // namespace

// Qt Test runs the private slots as tests and feeds a slot such as findNext() the rows of the slot
// with the same name plus _data. Each test function builds its own AppFixture, so editor, dialogs
// and document start fresh for each row, and the tests may run in any order.
class TestEditSearch : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. The clipboard belongs to the application
    // and not to the fixture, so text copied by one test would still be there in the next;
    // enabledStatesFollowSelectionAndClipboard() counts on Paste being disabled at its start.
    void init() { QApplication::clipboard()->clear(); }

    void findNext_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caretColumn");
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("foundAt"); // column of the match on line 0; -1: not found
        // Columns count from 0: in "xABCx abc" the folded search stops at "ABC" in column 1, while
        // the case-sensitive one in the next row passes it and stops at "abc" in column 6.
        QTest::newRow("forward from the caret, A to Z folded") << "xABCx abc" << 0 << "abc" << false << false << false << 1;
        QTest::newRow("match case") << "xABCx abc" << 0 << "abc" << true << false << false << 6;
        // The caret at 2 is already inside the word, so the match at 0 lies behind the search. The
        // result is a miss, as the search does not wrap round to the start.
        QTest::newRow("only before the caret") << "abc x" << 2 << "abc" << false << false << false << -1;
        QTest::newRow("not across a line end") << "ab\ncd" << 0 << "bc" << false << false << false << -1;
        // Case folding covers A to Z and leaves É and é distinct even with match case off, so the
        // match is at 2 and not at 0. The column is in characters: a count of UTF-8 bytes would
        // give 3.
        QTest::newRow("accents compared exactly") << "É é" << 0 << "é" << false << false << false << 2;
        QTest::newRow("inside a word") << "concatenate cat" << 0 << "cat" << false << false << false << 3;
        QTest::newRow("whole word") << "concatenate cat" << 0 << "cat" << false << true << false << 12;
        // The caret stands at the end of the nine characters. Of the matches at 0 and 4 the one
        // nearest before the caret is wanted, and "ABC" still folds to "abc" when searching
        // upwards.
        QTest::newRow("up from the caret") << "abc abc x" << 9 << "ABC" << false << false << true << 4;
        QTest::newRow("up: only after the caret") << "x abc" << 1 << "abc" << false << false << true << -1;
    }
    // Runs one search through the dialog, the way a user would, and checks the outcome in three
    // places: the dialog, the status bar and the editor's selection and caret.
    void findNext()
    {
        QFETCH(QString, find);
        QFETCH(int, foundAt);
        AppFixture f;
        f.setText(fetch<QString>("text"));
        placeCaret(f.memo, 0, fetch<int>("caretColumn"));
        f.trigger("Find1");
        FindReplaceDialog &dialog = *f.form.FindDialog1;
        QVERIFY(dialog.isVisible());
        setOptions(dialog, find, fetch<bool>("matchCase"), fetch<bool>("wholeWord"));
        // The dialog is new in each row and starts with Down checked, so passing false here leaves
        // the search going down.
        dialog.UpButton->setChecked(fetch<bool>("up"));
        // The find text has to be in place by now: Find Next is disabled while there is nothing to
        // find, and click() on a disabled button does nothing.
        dialog.FindNextButton->click();

        QVERIFY(!dialog.isVisible()); // closes after each search, found or not
        // A search that finds nothing says so in the status bar, never in a message box.
        QCOMPARE(f.form.SearchMessage->text(), foundAt < 0 ? QStringLiteral("Not found: ") + find : QString());
        QVERIFY(f.platform.messageTexts().isEmpty());
        if (foundAt < 0) {
            // A miss must leave the editor as it was, with nothing selected and the caret where
            // the row put it.
            QVERIFY(f.memo.SelectedText().isEmpty());
            QCOMPARE(f.memo.CaretColumn(), fetch<int>("caretColumn"));
        } else {
            // Both sides are lowered because a match may differ from the find text in case, as
            // "ABC" does from "abc". The caret check below still tells É from é: a wrong match at
            // 0 would leave the caret at 1 instead of 3.
            QCOMPARE(f.memo.SelectedText().toLower(), find.toLower());
            // The caret ends up behind the match in either direction: found at 1 with three
            // characters gives 4, and the upward match at 4 gives 7.
            QCOMPARE(f.memo.CaretColumn(), foundAt + find.size());
        }
        // Selecting a match is not an edit, so the document must stay unmodified whether or not
        // the text was found.
        QVERIFY(!f.document.Modified());
    }

    void findNextContinuesBehindTheMatch()
    {
        AppFixture f;
        f.setText(QStringLiteral("x abc y\nABC z"));
        placeCaret(f.memo, 0, 0);
        FindReplaceDialog &dialog = *f.form.FindDialog1;
        const QList<std::pair<int, int>> carets = {{0, 5}, {1, 3}, {1, 3}}; // the last: not found
        for (const auto &[line, column] : carets) {
            // The Find dialog closes after each search, so it has to be opened again for each
            // pass.
            f.trigger("Find1");
            dialog.FindEdit->setText(QStringLiteral("abc"));
            dialog.FindNextButton->click();
            QCOMPARE(f.memo.CaretLine(), line);
            QCOMPARE(f.memo.CaretColumn(), column);
            QCOMPARE(f.memo.SelectedText(), line == 0 ? QStringLiteral("abc") : QStringLiteral("ABC"));
        }
    }

    // A match far off is brought to the middle third of the window, not left on its edge.
    void foundLineComesToTheMiddle()
    {
        AppFixture f;
        // The window must really be on screen, since the middle third depends on the height the
        // editor has been given.
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        f.setText(QStringLiteral("line\n").repeated(400) + QStringLiteral("needle\n") + QStringLiteral("line\n").repeated(400));
        placeCaret(f.memo, 0, 0);
        FindReplaceDialog &dialog = *f.form.FindDialog1;
        f.trigger("Find1");
        dialog.FindEdit->setText(QStringLiteral("needle"));
        dialog.FindNextButton->click();
        QCOMPARE(f.memo.CaretLine(), 400);
        QVERIFY(f.memo.LineInMiddleThird(400));
    }

    // The status bar answers every search: a miss stays shown until the next search, which
    // clears it when it finds something; the four panels stay where they are.
    void statusBarAnswersEverySearch()
    {
        AppFixture f;
        f.setText(QStringLiteral("one two\nthree"));
        placeCaret(f.memo, 0, 0);
        FindReplaceDialog &find = *f.form.FindDialog1;
        FindReplaceDialog &replace = *f.form.ReplaceDialog1;
        QLabel *message = f.form.SearchMessage;
        QVERIFY(message->text().isEmpty());

        f.trigger("Find1");
        // The find text is chosen to hold markup as well as to be absent from the text, so one
        // miss covers both the message and its plain display.
        find.FindEdit->setText(QStringLiteral("fi <b>ve"));
        find.FindNextButton->click();
        QVERIFY(!find.isVisible());
        QCOMPARE(message->text(), QStringLiteral("Not found: fi <b>ve"));
        QCOMPARE(message->textFormat(), Qt::PlainText); // markup in a find text is shown as typed
        // The accessible name carries the message too, behind a fixed prefix, so a screen reader
        // can tell what the text refers to.
        QCOMPARE(QAccessible::queryAccessibleInterface(message)->text(QAccessible::Name),
                 QStringLiteral("Search result: Not found: fi <b>ve"));

        f.trigger("Find1");
        // This hit clears the message, and it leaves "two" selected, which the Replace click
        // further down depends on.
        find.FindEdit->setText(QStringLiteral("two"));
        find.FindNextButton->click();
        QVERIFY(message->text().isEmpty());

        // Find Next in the replace dialog, then Replace and Replace All with nothing left to find.
        f.trigger("Replace1");
        replace.FindEdit->setText(QStringLiteral("zzz"));
        replace.ReplaceEdit->setText(QStringLiteral("2"));
        replace.FindNextButton->click();
        QCOMPARE(message->text(), QStringLiteral("Not found: zzz"));
        QVERIFY(replace.isVisible());
        replace.ReplaceButton->click(); // "two" is still selected, but it is no match of "zzz"
        QCOMPARE(message->text(), QStringLiteral("Not found: zzz"));
        QVERIFY(replace.isVisible());
        replace.ReplaceAllButton->click();
        QCOMPARE(message->text(), QStringLiteral("Not found: zzz"));
        QVERIFY(replace.isVisible());
        replace.FindEdit->setText(QStringLiteral("three"));
        replace.ReplaceAllButton->click();
        QVERIFY(message->text().isEmpty());
        QVERIFY(!replace.isVisible());
        QCOMPARE(f.text(), QStringLiteral("one two\n2"));
        QVERIFY(f.platform.messageTexts().isEmpty());
    }

    void dialogsAreModelessAndKeepTheirTexts()
    {
        AppFixture f;
        QCOMPARE(f.form.action(QStringLiteral("Find1"))->shortcut(), QKeySequence(Qt::Key_F3));
        QCOMPARE(f.form.action(QStringLiteral("Replace1"))->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));

        FindReplaceDialog &find = *f.form.FindDialog1;
        FindReplaceDialog &replace = *f.form.ReplaceDialog1;
        QCOMPARE(find.windowTitle(), QStringLiteral("Find"));
        QCOMPARE(replace.windowTitle(), QStringLiteral("Replace"));
        QVERIFY(!find.isModal());
        // The pointer is null in the replace dialog, so code that serves both dialogs must check
        // it before use.
        QVERIFY(!replace.UpButton); // a replacement is searched for down the text
        // Shown with the standard settings: down, no match case, no whole word, nothing to find.
        QVERIFY(find.DownButton->isChecked());
        QVERIFY(!find.MatchCaseBox->isChecked() && !find.WholeWordBox->isChecked());
        // An empty find text is kept from ever being searched for by disabling the button.
        QVERIFY(!find.FindNextButton->isEnabled());

        f.trigger("Replace1");
        setOptions(replace, QStringLiteral("old"), true, true);
        replace.ReplaceEdit->setText(QStringLiteral("new"));
        QVERIFY(replace.ReplaceButton->isEnabled() && replace.ReplaceAllButton->isEnabled());
        // With nothing selected this inserts at the caret. The fixture starts with an empty text,
        // so "typed" is then all there is.
        f.memo.ReplaceSelection(QStringLiteral("typed")); // the editor stays usable meanwhile
        QCOMPARE(f.text(), QStringLiteral("typed"));
        // Cancel hides the dialog but does not discard its contents: the texts and both check
        // boxes are expected again when it is reopened below.
        replace.CancelButton->click();
        QVERIFY(!replace.isVisible());

        f.trigger("Replace1");
        f.trigger("Replace1"); // already open: brought to the front, nothing reset
        QVERIFY(replace.isVisible());
        QCOMPARE(replace.FindText(), QStringLiteral("old"));
        QCOMPARE(replace.ReplaceText(), QStringLiteral("new"));
        QVERIFY(replace.MatchCase() && replace.WholeWord());
        // The old find text is selected on opening, so that typing replaces it.
        QCOMPARE(replace.FindEdit->selectedText(), QStringLiteral("old"));

        // Every input control is named by its label.
        for (QLineEdit *edit : {replace.FindEdit, replace.ReplaceEdit}) {
            bool labelled = false;
            // A label's buddy is what ties it to its input field, for the keyboard shortcut as
            // well as for the accessible name. One label per field is enough.
            for (QLabel *label : replace.findChildren<QLabel *>())
                labelled = labelled || label->buddy() == edit;
            QVERIFY(labelled);
        }
    }

    // Replace acts on the selection if that is a match and otherwise on the next match. The rows
    // cover both ways and the miss, always with "b" as the replacement.
    void replace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<bool>("findNextFirst");
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caretColumn"); // -1: nothing replaced, the dialog stays open
        QTest::newRow("next match after the caret") << "xax" << 0 << 0 << false << "a" << false << false << "xbx" << 2;
        // Find Next selects the "a" at 0, and Replace must change that one, leaving the caret at
        // 1. Searching on from behind the selection would change the "a" at 3 instead.
        QTest::newRow("after Find Next: the match shown")
            << "a1 a2" << 0 << 0 << true << "A" << false << false << "b1 a2" << 1;
        QTest::newRow("selected match") << "a1 a2" << 3 << 1 << false << "a" << false << false << "a1 b2" << 4;
        // "abc" is selected but is no match of "y", so it stays untouched. The same click goes on
        // to the "y" at 5 and replaces it, which puts the caret at 6.
        QTest::newRow("selection that is no match, a match after it")
            << "abc xyz" << 0 << 3 << false << "y" << false << false << "abc xbz" << 6;
        QTest::newRow("selection that is no match, no match") << "abc xyz" << 0 << 3 << false << "q" << false << false << "abc xyz" << -1;
        QTest::newRow("nothing selected, no match") << "abc" << 0 << 0 << false << "q" << false << false << "abc" << -1;
        QTest::newRow("match case") << "A a" << 0 << 0 << false << "a" << true << false << "A b" << 3;
        // The selected "A" would match with case ignored. Under match case it does not, so the
        // search moves on to the "a" at 2 and the caret ends at 3.
        QTest::newRow("selection differs in case") << "A a" << 0 << 1 << false << "a" << true << false << "A b" << 3;
        QTest::newRow("whole word") << "cats cat" << 0 << 0 << false << "cat" << false << true << "cats b" << 6;
    }
    void replace()
    {
        QFETCH(QString, expected);
        QFETCH(int, caretColumn);
        AppFixture f;
        f.setText(fetch<QString>("text"));
        // The selection extends from the caret, so the caret has to be placed before the length is
        // set.
        placeCaret(f.memo, 0, fetch<int>("selectionStart"));
        f.memo.SetSelectionLength(fetch<int>("selectionLength"));
        // Kept for the miss, after which the same text must still be selected, whether that is
        // "abc" or nothing.
        const QString selectedBefore = f.memo.SelectedText();
        f.trigger("Replace1");
        FindReplaceDialog &dialog = *f.form.ReplaceDialog1;
        setOptions(dialog, fetch<QString>("find"), fetch<bool>("matchCase"), fetch<bool>("wholeWord"));
        dialog.ReplaceEdit->setText(QStringLiteral("b"));
        if (fetch<bool>("findNextFirst")) {
            dialog.FindNextButton->click();
            QVERIFY(dialog.isVisible()); // Find Next leaves the replace dialog open
        }
        // Attached after the text is loaded and after any Find Next, so that it counts the changes
        // made by Replace alone.
        QSignalSpy changes(&f.memo, &TPlusMemo::Change);
        dialog.ReplaceButton->click();

        QCOMPARE(f.text(), expected);
        QCOMPARE(f.form.SearchMessage->text(), caretColumn < 0 ? QStringLiteral("Not found: ") + dialog.FindText() : QString());
        QVERIFY(f.platform.messageTexts().isEmpty());
        if (caretColumn < 0) {
            QVERIFY(dialog.isVisible());
            QCOMPARE(f.memo.SelectedText(), selectedBefore);
            // A failed Replace must not report a change, as that would mark an untouched document
            // as modified.
            QCOMPARE(changes.count(), 0);
            QVERIFY(!f.document.Modified());
        } else {
            QVERIFY(!dialog.isVisible());
            QCOMPARE(f.memo.CaretColumn(), caretColumn);
            QVERIFY(f.memo.SelectedText().isEmpty());
            // Finding and replacing in one click must still arrive as a single edit.
            QCOMPARE(changes.count(), 1);
            QVERIFY(f.form.windowTitle().endsWith(QLatin1String(" [modified]")));
        }
    }

    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a single occurrence") << "xax" << "a" << "b" << false << false << "xbx";
        QTest::newRow("every occurrence, lines and case") << "a A a\nxa\na" << "a" << "bb" << false << false << "bb bb bb\nxbb\nbb";
        QTest::newRow("match case") << "a A a" << "a" << "b" << true << false << "b A b";
        QTest::newRow("whole word") << "cat cats cat" << "cat" << "dog" << false << true << "dog cats dog";
        // Inserted text is not searched again. If it were, each "aa" would offer new matches of
        // "a" and the replacing would not end.
        QTest::newRow("replacement holds the text") << "a a" << "a" << "aa" << false << false << "aa aa";
        // The match at 0 uses up two characters and the search resumes at 2, where a single "a" is
        // left. That is too short to match, hence "ba".
        QTest::newRow("no overlap") << "aaa" << "aa" << "b" << false << false << "ba";
        // Each é takes two bytes in UTF-8, so mixing up byte and character lengths would cut in
        // the wrong place. The empty replacement also shows that Replace All can delete.
        QTest::newRow("shorter, multi-byte") << "ééxéé" << "éé" << "" << false << false << "x";
        // The caret stands at the end of the text, so a search that only ran down from it would
        // find nothing.
        QTest::newRow("before the caret too") << "ab ab" << "ab" << "c" << false << false << "c c";
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        AppFixture f;
        f.setText(text); // the caret stands at the end
        f.trigger("Replace1");
        FindReplaceDialog &dialog = *f.form.ReplaceDialog1;
        setOptions(dialog, fetch<QString>("find"), fetch<bool>("matchCase"), fetch<bool>("wholeWord"));
        dialog.ReplaceEdit->setText(fetch<QString>("replacement"));
        // The spy starts after setText(), so loading the text is not counted.
        QSignalSpy changes(&f.memo, &TPlusMemo::Change);
        dialog.ReplaceAllButton->click();

        QCOMPARE(f.text(), fetch<QString>("expected"));
        QCOMPARE(changes.count(), 1); // one edit
        QVERIFY(!dialog.isVisible());
        QVERIFY(f.document.Modified());
        // A single undo must bring back the whole text; replacing match by match in separate edits
        // would undo only the last one.
        f.memo.UndoLastEdit(); // and one undo step
        QCOMPARE(f.text(), text);
    }

    void replaceAllLeavesTheCaretAfterTheLastReplacement()
    {
        AppFixture f;
        f.setText(QStringLiteral("a x\nxx a x"));
        f.trigger("Replace1");
        FindReplaceDialog &dialog = *f.form.ReplaceDialog1;
        setOptions(dialog, QStringLiteral("x"), false, false);
        dialog.ReplaceEdit->setText(QStringLiteral("yyy"));
        dialog.ReplaceAllButton->click();
        QCOMPARE(f.text(), QStringLiteral("a yyy\nyyyyyy a yyy"));
        QCOMPARE(f.memo.CaretLine(), 1);
        // The last "x" was at column 5 of "xx a x". The two replacements before it on that line
        // add two characters each and move it to 9, and its own three characters end at 12.
        QCOMPARE(f.memo.CaretColumn(), 12);

        // Nothing to replace: no edit, the dialog stays open.
        f.trigger("Replace1");
        dialog.FindEdit->setText(QStringLiteral("q"));
        // A new spy counts from zero, so the successful Replace All above does not show up in it.
        QSignalSpy changes(&f.memo, &TPlusMemo::Change);
        dialog.ReplaceAllButton->click();
        QCOMPARE(changes.count(), 0);
        QVERIFY(dialog.isVisible());
    }

    void clipboardCommands()
    {
        AppFixture f;
        // Copy and Paste carry the whole text, however long.
        const QString big = QString(40000, QLatin1Char('x')) + QStringLiteral("\nend");
        f.setText(big);
        // The handlers are called directly because Cut and Copy are disabled while nothing is
        // selected, and a disabled action does nothing when triggered. This way the handlers
        // themselves are shown to cope with an empty selection.
        f.form.Cut1Click(); // nothing selected: nothing happens
        f.form.Copy1Click();
        f.form.Delete1Click();
        QCOMPARE(f.text(), big);
        QVERIFY(QApplication::clipboard()->text().isEmpty());

        f.trigger("SelectAll1");
        f.trigger("Copy1");
        QCOMPARE(QApplication::clipboard()->text(), big);
        // Delete removes the text without touching the clipboard, so the copy is still there for
        // the two pastes that follow.
        f.trigger("Delete1");
        QCOMPARE(f.text(), QString());
        f.trigger("Paste1");
        f.trigger("Paste1");
        // The second paste lands right behind the first with no separator, so the "end" of one
        // copy runs straight into the "x" of the next.
        QCOMPARE(f.text(), big + big);
        f.trigger("SelectAll1");
        f.trigger("ToolButton6"); // Cut
        QCOMPARE(f.text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), big + big);
    }

    void enabledStatesFollowSelectionAndClipboard()
    {
        // No tick of the timer is needed: the items follow the editor's and the clipboard's signals.
        AppFixture f;
        // With the timer stopped, a tick cannot update the items and so hide a missing signal
        // connection.
        f.form.Timer1->stop();
        // The menu items and the tool buttons for the same commands, which must change state
        // together.
        const QStringList copyAndCut = {QStringLiteral("Cut1"), QStringLiteral("Copy1"),
                                        QStringLiteral("ToolButton5"), QStringLiteral("ToolButton6")};
        // Captures the fixture by reference and looks the action up at each call, so it reports
        // the present state and not the one at the time of its definition.
        const auto enabled = [&f](const QString &name) { return f.form.action(name)->isEnabled(); };
        // Nothing is selected at start.
        for (const QString &name : copyAndCut)
            QVERIFY2(!enabled(name), qPrintable(name));
        f.setText(QStringLiteral("some text"));
        for (const QString &name : copyAndCut)
            QVERIFY2(!enabled(name), qPrintable(name));

        placeCaret(f.memo, 0, 0);
        f.memo.SetSelectionLength(4);
        for (const QString &name : copyAndCut)
            QVERIFY2(enabled(name), qPrintable(name));

        // Typing over the selection disables them at once, menu items and tool buttons alike.
        f.memo.ReplaceSelection(QStringLiteral("x"));
        for (const QString &name : copyAndCut)
            QVERIFY2(!enabled(name), qPrintable(name));

        // Selecting with the keyboard, as the user does, enables them again.
        QTest::keyClick(&f.memo, Qt::Key_Left, Qt::ShiftModifier);
        for (const QString &name : copyAndCut)
            QVERIFY2(enabled(name), qPrintable(name));
        f.trigger("SelectAll1");
        f.trigger("Delete1");
        for (const QString &name : copyAndCut)
            QVERIFY2(!enabled(name), qPrintable(name));

        // Paste follows the clipboard as soon as it changes, whoever changed it.
        QVERIFY(!enabled(QStringLiteral("Paste1")) && !enabled(QStringLiteral("ToolButton7")));
        // The clipboard is set past the editor, standing in for another program. The state is
        // checked straight afterwards, without waiting.
        QApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
        QVERIFY(enabled(QStringLiteral("Paste1")) && enabled(QStringLiteral("ToolButton7")));
        QApplication::clipboard()->clear();
        QVERIFY(!enabled(QStringLiteral("Paste1")) && !enabled(QStringLiteral("ToolButton7")));
    }

    void statusBarPanels_data()
    {
        QTest::addColumn<bool>("capsLock");
        QTest::addColumn<bool>("numLock");
        QTest::addColumn<QString>("capsText");
        QTest::addColumn<QString>("numText");
        QTest::newRow("both off") << false << false << "" << "";
        QTest::newRow("caps on") << true << false << "CAPS" << "";
        QTest::newRow("num on") << false << true << "" << "NUM";
        QTest::newRow("both on") << true << true << "CAPS" << "NUM";
    }
    void statusBarPanels()
    {
        AppFixture f;
        // Before the first tick these two panels show their texts whatever the keys' real state,
        // while the caret panel is still empty.
        QCOMPARE(f.form.StatusPanels[1]->text(), QStringLiteral("CAPS")); // until the first tick
        QCOMPARE(f.form.StatusPanels[2]->text(), QStringLiteral("NUM"));
        QCOMPARE(f.form.StatusPanels[0]->text(), QString());
        // The fixture's platform supplies the key states, caps lock first and num lock second, so
        // the real keyboard has no influence on the result.
        f.platform.lockKeyState = {fetch<bool>("capsLock"), fetch<bool>("numLock")};
        // Called directly in place of a timer tick, which spares the test waiting for the
        // interval.
        f.form.Timer1Timer();
        QCOMPARE(f.form.StatusPanels[0]->text(), QStringLiteral("1 : 1"));
        QCOMPARE(f.form.StatusPanels[1]->text(), fetch<QString>("capsText"));
        QCOMPARE(f.form.StatusPanels[2]->text(), fetch<QString>("numText"));
        QCOMPARE(f.form.StatusPanels[3]->text(), QString());
    }

    void caretPanel()
    {
        // The panel follows the caret as it moves, with no tick of the timer.
        AppFixture f;
        f.form.Timer1->stop();
        f.setText(QStringLiteral("one\ntwo\nthréé and more\nlast line"));
        placeCaret(f.memo, 2, 4);
        QCOMPARE(f.form.StatusPanels[0]->text(), QStringLiteral("3 : 5"));
        f.trigger("SelectAll1");
        // Select All puts the caret at the end of the text: "last line" has nine characters, so
        // column 9 is shown as 10.
        QCOMPARE(f.form.StatusPanels[0]->text(), QStringLiteral("4 : 10"));
        // Home also drops the selection. With everything still selected, the typing below would
        // replace the whole text and leave the caret on the first line.
        QTest::keyClick(&f.memo, Qt::Key_Home);
        QCOMPARE(f.form.StatusPanels[0]->text(), QStringLiteral("4 : 1"));
        QTest::keyClicks(&f.memo, QStringLiteral("ab"));
        QCOMPARE(f.form.StatusPanels[0]->text(), QStringLiteral("4 : 3"));
    }
};

// Supplies main() with a QApplication, which the widgets and the clipboard need. The moc output is
// included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestEditSearch)
#include "test_edit_search.moc"
