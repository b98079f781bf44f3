// The View menu (line numbers, word wrap, zoom, Go to line, editor font) and Undo and Redo.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "fetch.h"
#include "header/header_dialog.h"
#include "test_files.h"
#include "toolkit/go_to_line_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSet>
#include <QTest>
#include <QWheelEvent>

using namespace velbrook;

namespace {

QString manyLines(int count)
{
    QStringList lines;
    for (int n = 1; n <= count; ++n)
        lines << QStringLiteral("line %1").arg(n);
    return lines.join(QStringLiteral("\r\n"));
}

// dialogAs with its type filled in. The queued scripts call it to get from the plain QDialog they
// receive to the members of GoToLineDialog.
inline constexpr auto goToLineDialog = dialogAs<GoToLineDialog>;

} // namespace

// Each test body builds its own AppFixture, so zoom, history, font and ticked items start fresh
// for every data row. Commands are triggered by the object name of their menu item. The answer to
// a dialog is queued before the trigger, because the results are compared right after it.
class TestViewMenu : public QObject {
    Q_OBJECT

private slots:
    void viewMenuFollowsEdit()
    {
        AppFixture app;
        QStringList names;
        for (QAction *menu : app.form.menuBar()->actions())
            names << menu->objectName();
        // indexOf gives -1 for a name it does not find. Edit's index plus one is at least 0, so a
        // missing View menu fails here too.
        QCOMPARE(names.indexOf("View1"), names.indexOf("Edit1") + 1);
        QStringList items;
        // Each item becomes its text, a bar and its first shortcut; an item without a shortcut
        // ends in the bar, as in "&Word wrap|". toString writes the portable form, so the expected
        // list does not depend on the desktop's language. Further shortcuts of an item do not show
        // here.
        for (QAction *item : app.form.findChild<QMenu *>("View1")->actions())
            items << (item->isSeparator() ? QStringLiteral("-") : item->text() + QLatin1Char('|') + item->shortcut().toString());
        QCOMPARE(items, (QStringList{"&Line numbers|", "&Word wrap|", "-", "Zoom &in|Ctrl++", "Zoom &out|Ctrl+-",
                                     "&Actual size|Ctrl+0", "-", "&Go to line...|Ctrl+G", "Editor &font...|", "-",
                                     "&Problems|", "Search r&esults|", "Site pa&nel|", "&Check page|F7", "Chec&k site|Shift+F7", "Pre&view|F12",
                                     "&Run page scripts in the preview|", "-",
                                     "Close &tags as you type|", "Check &spelling|"}));
        // Items from several features share the menu: each keeps a letter of its own.
        QSet<QChar> letters;
        for (const QString &item : std::as_const(items)) {
            // Separators were written as "-" and hold no ampersand, so they are passed over.
            if (const qsizetype amp = item.indexOf(QLatin1Char('&')); amp >= 0) {
                // The letter behind the ampersand is the one pressed to choose the item, and case
                // does not matter there. "Search r&esults" takes e, "&Check page" takes c, and
                // that is why "Chec&k site" has to take k.
                const QChar letter = item[amp + 1].toLower();
                QVERIFY2(!letters.contains(letter), qPrintable(item));
                letters.insert(letter);
            }
        }
        QStringList edit;
        // Only the first three entries are taken, so items further down the Edit menu can change
        // without touching this test.
        for (QAction *item : app.form.findChild<QMenu *>("Edit1")->actions().mid(0, 3))
            edit << (item->isSeparator() ? QStringLiteral("-") : item->text());
        QCOMPARE(edit, (QStringList{"&Undo", "Re&do", "-"}));
        // The lists are compared in order. The first shortcut is the primary one, which the menu
        // shows beside the item.
        QCOMPARE(app.form.Redo1->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    }

    // The keys reach the commands while the editor has the focus, also where the editing
    // engine binds the same key itself.
    void keysFromTheEditor_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("zoom");
        const int ctrl = int(Qt::ControlModifier);
        // The test body makes the typed text bold before it presses the key. Undo is the one row
        // that ends without the tags, since it takes the bold step back; the zoom rows must leave
        // the text alone.
        QTest::newRow("Ctrl+Z undoes") << int(Qt::Key_Z) << ctrl << "abc" << 0;
        QTest::newRow("Ctrl+Plus zooms in") << int(Qt::Key_Plus) << ctrl << "<b>abc</b>" << 1;
        // On many keyboards plus is the shifted equals key, so the unshifted press has to work as
        // well.
        QTest::newRow("Ctrl+= zooms in") << int(Qt::Key_Equal) << ctrl << "<b>abc</b>" << 1;
        QTest::newRow("Ctrl+Minus zooms out") << int(Qt::Key_Minus) << ctrl << "<b>abc</b>" << -1;
        QTest::newRow("Ctrl+0 shows the actual size") << int(Qt::Key_0) << ctrl << "<b>abc</b>" << 0;
    }
    void keysFromTheEditor()
    {
        AppFixture app;
        app.form.show();
        // Focus and shortcuts belong to a window on the screen, so typing waits until it is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&app.form));
        app.memo.setFocus();
        QTest::keyClicks(&app.memo, QStringLiteral("abc"));
        // Ctrl+A and Ctrl+B turn "abc" into "<b>abc</b>". That gives Ctrl+Z a step to take back
        // and gives the zoom rows a text in which a stray edit would show.
        QTest::keyClick(&app.memo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&app.memo, Qt::Key_B, Qt::ControlModifier);
        // Ctrl+0 starts from zoom 3; from 0 it would seem to work even if the key did nothing. The
        // other rows start from 0, so 1 and -1 stand for a single step.
        app.memo.SetZoom(fetch<int>("key") == Qt::Key_0 ? 3 : 0);
        QTest::keyClick(&app.memo, Qt::Key(fetch<int>("key")), Qt::KeyboardModifiers(fetch<int>("modifiers")));
        QCOMPARE(app.text(), fetch<QString>("text"));
        QCOMPARE(app.memo.Zoom(), fetch<int>("zoom"));
    }

    void undoAndRedo()
    {
        AppFixture app;
        app.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app.form));
        // The menu item comes first in each pair and its tool button second. The order makes no
        // difference to the check below.
        QAction *undoItems[] = {app.form.Undo1, app.form.ToolButton17};
        QAction *redoItems[] = {app.form.Redo1, app.form.ToolButton18};
        // The menu item and its tool button, which always agree.
        const auto enabled = [](QAction *const (&items)[2]) {
            // Gives "1" or "0" when both actions agree and "differ" when they do not. One
            // comparison therefore checks the state and the agreement together, and a failure
            // shows which of them broke.
            return items[0]->isEnabled() == items[1]->isEnabled() ? QString::number(items[0]->isEnabled())
                                                                   : QStringLiteral("differ");
        };
        const QString on = QStringLiteral("1");
        const QString off = QStringLiteral("0");
        QCOMPARE(enabled(undoItems), off);
        QCOMPARE(enabled(redoItems), off);
        QVERIFY(!app.form.ToolButton17->icon().isNull() && !app.form.ToolButton18->icon().isNull());

        app.memo.setFocus();
        QTest::keyClicks(&app.memo, QStringLiteral("one"));
        // The selection makes Bold1 wrap the whole word, giving "<b>one</b>". This is a step of
        // its own after the typing, so one undo leads back to "one" and not to an empty page.
        app.memo.SelectAll();
        app.trigger("Bold1");
        QCOMPARE(enabled(undoItems), on);
        QCOMPARE(enabled(redoItems), off);

        app.form.ToolButton17->trigger();
        QCOMPARE(app.text(), QStringLiteral("one"));
        QCOMPARE(enabled(redoItems), on);
        // The undo took back only the bold. The typed word is still a change to the untitled page,
        // so the title keeps its mark.
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- Untitled [modified]"));

        // A cancelled dialog command does not lose what can be redone.
        app.platform.queueModal([](QDialog *d) { d->reject(); });
        app.trigger("Addtable1");
        QCOMPARE(enabled(redoItems), on);
        // The dialog may have taken the activation with it. The keys below are meant for the main
        // window, so it is made active and the editor focused again before they are sent.
        app.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&app.form));
        app.memo.setFocus();

        // Redo has two shortcuts. Ctrl+Y is pressed here and Ctrl+Shift+Z further down, so both
        // are tried from the editor.
        QTest::keyClick(&app.memo, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(app.text(), QStringLiteral("<b>one</b>"));
        // Bold was the only step undone, so after one redo nothing is left to redo.
        QCOMPARE(enabled(redoItems), off);
        QTest::keyClick(&app.memo, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&app.memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(app.text(), QStringLiteral("<b>one</b>"));
    }

    // If the history outlived the page, an undo in the newly opened file would bring back text of
    // the page before it.
    void openingAPageEmptiesTheHistory()
    {
        AppFixture app;
        QTemporaryDir dir;
        const QString path = dir.filePath("a.htm");
        writeBytes(path, "page");
        app.setText(QStringLiteral("typed"));
        // There must be a step to lose first, or the disabled items after opening would prove
        // nothing.
        QVERIFY(app.form.Undo1->isEnabled());
        app.form.OpenGivenFiles({path});
        QVERIFY(!app.form.Undo1->isEnabled());
        QVERIFY(!app.form.ToolButton17->isEnabled());
    }

    // Commands that make several edits are still one step back.
    void everyCommandIsOneUndoStep_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("new html document") << "HTMLdocument1";
        QTest::newRow("convert text to html") << "ConverttexttoHTML1";
        QTest::newRow("edit header") << "Editheader1";
        QTest::newRow("bold") << "Bold1";
        QTest::newRow("text document") << "Textdocument1";
    }
    // Starts from a known page with everything selected, runs one command and then exactly one
    // Undo. The text must come back character for character, so a command that recorded two steps
    // would stop halfway and fail.
    void everyCommandIsOneUndoStep()
    {
        AppFixture app;
        const QString before = QStringLiteral("<html><head><title>Old</title></head>\n<body>text</body></html>");
        app.setText(before);
        app.memo.SelectAll();
        const QString item = fetch<QString>("item");
        // Bold and the text document run without a dialog, while the other three commands open the
        // header dialog. A script is queued for those three only, because drained() is checked
        // after the trigger and must find none left over.
        if (item != QLatin1String("Bold1") && item != QLatin1String("Textdocument1")) {
            app.platform.queueModal([](QDialog *d) {
                HeaderDialog *form = dialogAs<HeaderDialog>(d);
                // A changed field gives the command something to write when the dialog is
                // accepted.
                named<QLineEdit>(form, "authorEdit")->setText(QStringLiteral("New title"));
                named<QPushButton>(form, "okButton")->click();
            });
        }
        app.trigger(qPrintable(item));
        QVERIFY(app.platform.drained());
        // The command must really change the page; otherwise the single Undo would say nothing
        // about it.
        QVERIFY(app.text() != before);
        app.trigger("Undo1");
        QCOMPARE(app.text(), before);
    }

    void lineNumbersGrowWithThePage()
    {
        AppFixture app;
        QAction *item = app.form.action("Linenumbers1");
        QVERIFY(item->isCheckable() && item->isChecked());
        // The width on a fresh, empty page is the measure for the comparisons below.
        const int small = app.memo.LineNumberWidth();
        QVERIFY(small > 0);
        app.setText(manyLines(999));
        // 999 has three digits and needs no more room than the empty page had, so the margin does
        // not jump while a short page grows.
        QCOMPARE(app.memo.LineNumberWidth(), small);
        // 12000 has five digits, which no longer fit in the starting width.
        app.setText(manyLines(12000));
        const int wide = app.memo.LineNumberWidth();
        QVERIFY2(wide > small, qPrintable(QStringLiteral("%1 <= %2").arg(wide).arg(small)));
        app.trigger("Zoomin1");
        app.trigger("Zoomin1");
        // The numbers grow with the zoom, so the same five digits need more room.
        QVERIFY(app.memo.LineNumberWidth() > wide);
        item->trigger();
        QVERIFY(!item->isChecked());
        // Switched off, the margin takes no room at all.
        QCOMPARE(app.memo.LineNumberWidth(), 0);
        QVERIFY(!app.memo.LineNumbers());
    }

    void wordWrapIsOffUntilChosen()
    {
        AppFixture app;
        QAction *item = app.form.action("Wordwrap1");
        QVERIFY(item->isCheckable() && !item->isChecked());
        QVERIFY(!app.memo.WordWrap());
        item->trigger();
        QVERIFY(app.memo.WordWrap());
        item->trigger();
        QVERIFY(!app.memo.WordWrap());
    }

    // The commands lead from 0 through 2, 1 and 0 to -1. The wheel part goes on from that -1.
    void zoom()
    {
        AppFixture app;
        app.trigger("Zoomin1");
        app.trigger("Zoomin1");
        QCOMPARE(app.memo.Zoom(), 2);
        app.trigger("Zoomout1");
        QCOMPARE(app.memo.Zoom(), 1);
        app.trigger("Actualsize1");
        QCOMPARE(app.memo.Zoom(), 0);
        app.trigger("Zoomout1");
        QCOMPARE(app.memo.Zoom(), -1);

        // Ctrl and the wheel zoom; the wheel alone scrolls.
        app.setText(manyLines(300));
        app.memo.SetCaretLine(0);
        const QPoint at(50, 20);
        // 120 is one notch of a wheel, and its sign gives the direction. Two notches up and one
        // down lead from -1 through 0 and 1 back to 0.
        for (const int delta : {120, 120, -120}) {
            // The event is built by hand so that it can carry Ctrl. It goes to the text area, the
            // widget under the pointer, and needs the position both in that widget and on the
            // screen.
            QWheelEvent wheel(at, app.memo.TextArea()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(app.memo.TextArea(), &wheel);
        }
        QCOMPARE(app.memo.Zoom(), 0);
        // The last notch goes down, so if it scrolled as well as zoomed, the first of the 300
        // lines would leave the view.
        QVERIFY(app.memo.LineIsShown(0));
    }

    void goToLine_data()
    {
        QTest::addColumn<QStringList>("entries"); // typed one after the other; the last is good
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("line");
        const QString range = QStringLiteral("Please enter a whole number from 1 to 500.");
        QTest::newRow("a line far down") << QStringList{"450"} << QStringList{} << 449;
        QTest::newRow("the first") << QStringList{"1"} << QStringList{} << 0;
        // Spaces around the number are ignored.
        QTest::newRow("the last") << QStringList{" 500 "} << QStringList{} << 499;
        // Zero, one past the end and a negative number are all read as numbers, so the message
        // names the line that does not exist. Each wrong entry adds one message, and the dialog
        // stays open for the next.
        QTest::newRow("out of range, then right")
            << QStringList{"0", "501", "-3", "300"}
            << QStringList{"The page has no line 0. " + range, "The page has no line 501. " + range,
                           "The page has no line -3. " + range}
            << 299;
        // An empty entry gets the range sentence alone. "1e3" does not count as a thousand, and a
        // number of twenty digits, too large for any integer type here, is answered like text
        // instead of as a line out of range.
        QTest::newRow("no number, then right")
            << QStringList{"abc", "", "12x", "1e3", "99999999999999999999", "7"}
            << QStringList{"\"abc\" is not a line number. " + range, range, "\"12x\" is not a line number. " + range,
                           "\"1e3\" is not a line number. " + range,
                           "\"99999999999999999999\" is not a line number. " + range}
            << 6;
    }
    void goToLine()
    {
        AppFixture app;
        app.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app.form));
        app.setText(manyLines(500));
        app.memo.SetCaretLine(9);
        app.memo.SetCaretColumn(3);
        const QStringList entries = fetch<QStringList>("entries");
        // The entries are captured by value, so the queued script owns its copy when the command
        // runs it.
        app.platform.queueModal([entries](QDialog *d) {
            GoToLineDialog *dialog = goToLineDialog(d);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Go to line"));
            QCOMPARE(dialog->Label1->text(), QStringLiteral("&Line number (1 - 500):"));
            // The buddy is what gets the focus when the label's underlined letter is pressed.
            QCOMPARE(dialog->Label1->buddy(), dialog->Edit1);
            QCOMPARE(dialog->Edit1->text(), QStringLiteral("10"));
            for (const QString &entry : entries) {
                dialog->Edit1->setText(entry);
                // A wrong entry leaves the dialog open, so the loop types the next one into the
                // same field. The last entry is a good one and closes it.
                dialog->OKButton->click();
            }
        });
        app.trigger("Gotoline1");
        // Messages must come in the order of the wrong entries; rows with a good entry alone
        // expect an empty list.
        QCOMPARE(app.platform.messageTexts(), fetch<QStringList>("messages"));
        const int line = fetch<int>("line");
        QCOMPARE(app.memo.CaretLine(), line);
        QCOMPARE(app.memo.CaretColumn(), 0);
        QVERIFY(app.memo.LineIsShown(line));
        // Moving the caret is no edit, so the page must not count as modified.
        QVERIFY(!app.document.Modified());
    }

    void goToLineCancelled()
    {
        AppFixture app;
        app.setText(manyLines(20));
        app.memo.SetCaretLine(4);
        app.platform.queueModal([](QDialog *d) {
            GoToLineDialog *dialog = goToLineDialog(d);
            // 15 is a valid line, so only the Cancel button can keep the caret where it was.
            dialog->Edit1->setText(QStringLiteral("15"));
            dialog->CancelButton->click();
        });
        app.trigger("Gotoline1");
        QCOMPARE(app.memo.CaretLine(), 4);
    }

    void editorFont()
    {
        AppFixture app;
        // The desktop's font until the user picks another.
        QCOMPARE(app.memo.EditorFont(), QApplication::font());
        QFont chosen(QStringLiteral("DejaVu Sans Mono"), 15);
        app.platform.queueFont(chosen);
        app.trigger("Editorfont1");
        QCOMPARE(app.memo.EditorFont(), chosen);
        // An empty answer means that no font was picked, and the earlier choice must stay.
        app.platform.queueFont(std::nullopt);
        app.trigger("Editorfont1");
        QCOMPARE(app.memo.EditorFont(), chosen);
        QVERIFY(app.platform.drained());
        // The font belongs to the view and not to the page, so there is nothing to save.
        QVERIFY(!app.document.Modified());
    }
};

QTEST_MAIN(TestViewMenu)
#include "test_view_menu.moc"
