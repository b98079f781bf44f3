// The special character dialog: the grid, picks by Add and by double-click, the references with
// their closing ";", the preview, the current cell kept between showings, Cancel and the close box.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "fetch.h"
#include "markup/special_characters.h"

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
        QVERIFY(!app.memo.Modified());
    }
};

QTEST_MAIN(TestSpecialCharacters)
#include "test_special_characters.moc"
