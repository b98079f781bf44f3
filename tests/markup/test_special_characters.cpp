// The special character dialog: the grid, picks by Add and by double-click, the references with
// their closing ";", the preview, the current cell kept between showings, Cancel and the close box.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "fetch.h"
#include "markup/special_characters.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace velbrook;

namespace {

constexpr auto specialChar = dialogAs<TForm10>;

void doubleClickCell(QTableWidget *grid, int column, int row)
{
    // The events of a real double-click; QTest::mouseDClick alone sends only the last but one.
    const QPoint centre = grid->visualItemRect(grid->item(row, column)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre);
}

} // namespace

class TestSpecialCharacters : public QObject {
    Q_OBJECT

private slots:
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
        for (bool byDoubleClick : {false, true}) {
            AppFixture app;
            app.setText(QStringLiteral("x"));
            app.memo.SelectAll();
            app.platform.queueModal([&](QDialog *d) {
                TForm10 *form = specialChar(d);
                QCOMPARE(form->windowTitle(), QStringLiteral("Special char"));
                QCOMPARE(form->StringGrid1->item(row, column)->text(), shown);
                if (byDoubleClick) {
                    doubleClickCell(form->StringGrid1, column, row);
                } else {
                    form->StringGrid1->setCurrentCell(row, column);
                    form->Add->click();
                }
                QCOMPARE(form->Edit1->text(), shown);
                QCOMPARE(form->EntityText, reference);
                form->Button2->click();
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
            TForm10 *form = specialChar(d);
            doubleClickCell(form->StringGrid1, 3, 7); // é
            doubleClickCell(form->StringGrid1, 8, 9); // <
            doubleClickCell(form->StringGrid1, 8, 9); // the same cell again adds again
            QCOMPARE(form->Edit1->text(), QStringLiteral("é<<"));
            form->Button2->click();
        });
        app.trigger("Specialcharacter1");
        // Every reference is closed, so a digit typed after the text cannot change a character.
        QCOMPARE(app.text(), QStringLiteral("x&#233;&#60;&#60;"));
    }

    void eachShowingStartsEmptyAtTheLastCell()
    {
        AppFixture app;
        app.platform.queueModal([](QDialog *d) {
            TForm10 *form = specialChar(d);
            form->Add->click(); // the first showing starts at the first cell
            QCOMPARE(form->EntityText, QStringLiteral("&#160;"));
            form->StringGrid1->setCurrentCell(2, 4);
            form->Add->click();
            form->Button2->click();
        });
        app.trigger("Specialcharacter1");
        QCOMPARE(app.text(), QStringLiteral("&#160;&#184;"));

        app.setText(QString());
        app.platform.queueModal([](QDialog *d) {
            TForm10 *form = specialChar(d);
            QCOMPARE(form->Edit1->text(), QString());
            QCOMPARE(form->EntityText, QString());
            form->Add->click(); // picks the cell left current at the last closing
            form->Button2->click();
        });
        app.trigger("Specialcharacter1");
        QCOMPARE(app.text(), QStringLiteral("&#184;"));
    }

    void nothingInserted_data()
    {
        QTest::addColumn<int>("picks");
        QTest::addColumn<QString>("how");
        QTest::newRow("OK without a pick") << 0 << "ok";
        QTest::newRow("Cancel after picks") << 2 << "cancel";
        QTest::newRow("close box after picks") << 2 << "close";
    }
    void nothingInserted()
    {
        QFETCH(int, picks);
        QFETCH(QString, how);
        AppFixture app;
        app.setText(QStringLiteral("x"));
        app.memo.SelectAll();
        app.platform.queueModal([&](QDialog *d) {
            TForm10 *form = specialChar(d);
            for (int n = 0; n < picks; ++n)
                form->Add->click();
            if (how == QLatin1String("ok"))
                form->Button2->click();
            else if (how == QLatin1String("cancel"))
                form->Button1->click();
            else
                form->close();
        });
        app.trigger("Specialcharacter1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.form.Form10->EntityText, QString());
        QCOMPARE(app.text(), QStringLiteral("x"));
        QVERIFY(!app.document.Modified());
    }

    // From the keyboard: the arrow keys choose a cell, Enter or Space picks it as a double-click
    // does (the dialog stays open for more), Tab moves on to the buttons.
    void keyboardPicks_data()
    {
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
            TForm10 *form = specialChar(d);
            QTableWidget *grid = form->StringGrid1;
            QApplication::setActiveWindow(form);
            QVERIFY(QTest::qWaitForWindowActive(form));
            QCOMPARE(QApplication::focusWidget(), grid);
            grid->setCurrentCell(7, 2); // code 232
            QTest::keyClick(grid, Qt::Key_Right);
            QTest::keyClick(grid, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QVERIFY(form->isVisible());
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Left);
            QTest::keyClick(grid, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QVERIFY(form->isVisible());
            QCOMPARE(form->EntityText, QStringLiteral("&#233;&#242;"));
            QCOMPARE(form->Edit1->text(), QStringLiteral("éò"));
            // Tab leaves the grid for the preview, then Add; Space presses it, picking once more.
            QTest::keyClick(grid, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), form->Edit1);
            QTest::keyClick(form->Edit1, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), form->Add);
            QTest::keyClick(form->Add, Qt::Key_Space);
            QCOMPARE(form->EntityText, QStringLiteral("&#233;&#242;&#242;"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), form->Button2);
            QTest::keyClick(form->Button2, Qt::Key_Space);
        });
        app.trigger("Specialcharacter1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("x&#233;&#242;&#242;"));
    }
};

QTEST_MAIN(TestSpecialCharacters)
#include "test_special_characters.moc"
