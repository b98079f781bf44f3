// The special character dialog: the grid, picks by Add and by double-click, the references with
// their closing ";", the preview, the current cell kept between showings, Cancel and the close box.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "fetch.h"
#include "markup/special_characters.h"
#include "widget_input.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace velbrook;

namespace {

constexpr auto specialChar = dialogAs<SpecialCharacterDialog>;

// Takes the column first, while the table's own item() and setCurrentCell() take the row first.
// The cell must hold an item, as its rectangle gives the point to click.
void doubleClickCell(QTableWidget *grid, int column, int row)
{
    // The events of a real double-click; QTest::mouseDClick alone sends only the last but one.
    const QPoint centre = grid->visualItemRect(grid->item(row, column)).center();
    // Item views receive their mouse input on the viewport, and visualItemRect() answers in
    // viewport coordinates, so the events go there and not to the grid itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre);
}

} // namespace

// The scripts reach the dialog's widgets by object name and compare two results: the preview,
// which shows plain characters, and the document, which receives numeric references once OK is
// pressed. Each test builds its own AppFixture, since the dialog remembers its current cell from
// one showing to the next.
class TestSpecialCharacters : public QObject {
    Q_OBJECT

private slots:
    // Ten cells make a row, and the codes run on from 160: the code is 160 + 10 * row + column.
    // Column 3 of row 2 gives 183, the middle dot. The codes end at 255 in column 5 of row 9, and
    // the four cells after it hold the characters that have a meaning in markup.
    void pickOneCell_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("reference");
        QTest::newRow("first cell: no-break space") << 0 << 0 << QString(QChar(160)) << "&#160;";
        QTest::newRow("middle dot") << 3 << 2 << QStringLiteral("·") << "&#183;";
        QTest::newRow("u grave") << 9 << 8 << QStringLiteral("ù") << "&#249;";
        QTest::newRow("y diaeresis, last of the codes") << 5 << 9 << QStringLiteral("ÿ") << "&#255;";
        QTest::newRow("double quote") << 6 << 9 << "\"" << "&#34;";
        QTest::newRow("ampersand") << 7 << 9 << "&" << "&#38;";
        QTest::newRow("less than") << 8 << 9 << "<" << "&#60;";
        QTest::newRow("greater than") << 9 << 9 << ">" << "&#62;";
    }
    void pickOneCell()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, shown);
        QFETCH(QString, reference);
        // Both ways of picking must give the same preview and the same reference.
        for (bool byDoubleClick : {false, true}) {
            // A new application for each pass keeps the cell picked in the first pass from being
            // the current one in the second.
            AppFixture app;
            app.setText(QStringLiteral("x"));
            // The selected "x" must survive, with the reference placed behind it.
            app.memo.SelectAll();
            app.platform.queueModal([&](QDialog *d) {
                SpecialCharacterDialog *form = specialChar(d);
                QCOMPARE(form->windowTitle(), QStringLiteral("Special char"));
                QCOMPARE(named<QTableWidget>(form, "characterGrid")->item(row, column)->text(), shown);
                if (byDoubleClick) {
                    doubleClickCell(named<QTableWidget>(form, "characterGrid"), column, row);
                } else {
                    named<QTableWidget>(form, "characterGrid")->setCurrentCell(row, column);
                    named<QPushButton>(form, "addButton")->click();
                }
                // The preview holds the character itself; the reference appears in the document
                // alone.
                QCOMPARE(named<QLineEdit>(form, "previewEdit")->text(), shown);
                named<QPushButton>(form, "okButton")->click();
            });
            app.trigger("Specialcharacter1");
            QVERIFY(app.platform.drained());
            QCOMPARE(app.text(), QStringLiteral("x") + reference);
        }
    }

    void severalPicksInOrder()
    {
        AppFixture app;
        app.setText(QStringLiteral("x"));
        app.memo.SelectAll();
        app.platform.queueModal([](QDialog *d) {
            SpecialCharacterDialog *form = specialChar(d);
            // Column 3 of row 7 is 160 + 73 = 233.
            doubleClickCell(named<QTableWidget>(form, "characterGrid"), 3, 7); // é
            doubleClickCell(named<QTableWidget>(form, "characterGrid"), 8, 9); // <
            doubleClickCell(named<QTableWidget>(form, "characterGrid"), 8, 9); // the same cell again adds again
            QCOMPARE(named<QLineEdit>(form, "previewEdit")->text(), QStringLiteral("é<<"));
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Specialcharacter1");
        // Every reference is closed, so a digit typed after the text cannot change a character.
        QCOMPARE(app.text(), QStringLiteral("x&#233;&#60;&#60;"));
    }

    // Two showings of one application: the picks of the first must be gone in the second, while
    // its current cell must still be there.
    void eachShowingStartsEmptyAtTheLastCell()
    {
        AppFixture app;
        app.platform.queueModal([](QDialog *d) {
            SpecialCharacterDialog *form = specialChar(d);
            named<QPushButton>(form, "addButton")->click(); // the first showing starts at the first cell
            // Row 2, column 4 is code 160 + 24 = 184, the second reference expected below.
            named<QTableWidget>(form, "characterGrid")->setCurrentCell(2, 4);
            named<QPushButton>(form, "addButton")->click();
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Specialcharacter1");
        QCOMPARE(app.text(), QStringLiteral("&#160;&#184;"));

        // Emptying the page leaves the second showing's insertion as the whole text to compare.
        app.setText(QString());
        app.platform.queueModal([](QDialog *d) {
            SpecialCharacterDialog *form = specialChar(d);
            // The preview has to be empty here, or the old picks would be inserted a second time.
            QCOMPARE(named<QLineEdit>(form, "previewEdit")->text(), QString());
            named<QPushButton>(form, "addButton")->click(); // picks the cell left current at the last closing
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Specialcharacter1");
        QCOMPARE(app.text(), QStringLiteral("&#184;"));
    }

    void nothingInserted_data()
    {
        QTest::addColumn<int>("picks");
        QTest::addColumn<QString>("how");
        QTest::newRow("OK without a pick") << 0 << "ok";
        // The picks use Add without moving, so both take the cell that is current on opening; what
        // matters is that there is something to discard.
        QTest::newRow("Cancel after picks") << 2 << "cancel";
        QTest::newRow("close box after picks") << 2 << "close";
    }
    // Covers the ways of closing that must leave the page alone. OK is among them: with no picks
    // it inserts nothing and does not mark the document as modified.
    void nothingInserted()
    {
        QFETCH(int, picks);
        QFETCH(QString, how);
        AppFixture app;
        app.setText(QStringLiteral("x"));
        app.memo.SelectAll();
        app.platform.queueModal([&](QDialog *d) {
            SpecialCharacterDialog *form = specialChar(d);
            for (int n = 0; n < picks; ++n)
                named<QPushButton>(form, "addButton")->click();
            if (how == QLatin1String("ok"))
                named<QPushButton>(form, "okButton")->click();
            else if (how == QLatin1String("cancel"))
                named<QPushButton>(form, "cancelButton")->click();
            else
                form->close();
        });
        app.trigger("Specialcharacter1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("x"));
        QVERIFY(!app.document.Modified());
    }

    // From the keyboard: the arrow keys choose a cell, Enter or Space picks it as a double-click
    // does (the dialog stays open for more), Tab moves on to the buttons.
    void keyboardPicks_data()
    {
        // The key travels through the data table as an int and is turned back into a Qt::Key by
        // the test.
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void keyboardPicks()
    {
        const auto key = Qt::Key(fetch<int>("key"));
        AppFixture app;
        app.setText(QStringLiteral("x"));
        app.platform.queueModal([&](QDialog *d) {
            SpecialCharacterDialog *form = specialChar(d);
            QTableWidget *grid = named<QTableWidget>(form, "characterGrid");
            // focusWidget() answers for the active window, so without activation the focus checks
            // below would not see the dialog's widgets.
            QApplication::setActiveWindow(form);
            QVERIFY(QTest::qWaitForWindowActive(form));
            // The grid must have the focus from the start, so that the arrow keys work without a
            // click or a Tab.
            QCOMPARE(QApplication::focusWidget(), grid);
            // From 232 the Right key leads to 233 (é). Down adds ten and Left takes one away,
            // which makes 242 (ò).
            grid->setCurrentCell(7, 2); // code 232
            QTest::keyClick(grid, Qt::Key_Right);
            // A real Enter on the keypad arrives with the keypad modifier, so the simulated one
            // carries it too.
            QTest::keyClick(grid, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            // Enter must not reach a default button: the pick would then close the dialog.
            QVERIFY(form->isVisible());
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Left);
            QTest::keyClick(grid, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QVERIFY(form->isVisible());
            QCOMPARE(named<QLineEdit>(form, "previewEdit")->text(), QStringLiteral("éò"));
            // Tab leaves the grid for the preview, then Add; Space presses it, picking once more.
            QTest::keyClick(grid, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), named<QLineEdit>(form, "previewEdit"));
            QTest::keyClick(named<QLineEdit>(form, "previewEdit"), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), named<QPushButton>(form, "addButton"));
            // The current cell is still 242 although the focus has left the grid, so Add picks ò a
            // second time.
            QTest::keyClick(named<QPushButton>(form, "addButton"), Qt::Key_Space);
            // Sent to whatever has the focus, which also relies on Add keeping it after being
            // pressed.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), named<QPushButton>(form, "okButton"));
            QTest::keyClick(named<QPushButton>(form, "okButton"), Qt::Key_Space);
        });
        app.trigger("Specialcharacter1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("x&#233;&#242;&#242;"));
    }
};

QTEST_MAIN(TestSpecialCharacters)
#include "test_special_characters.moc"
