// The colour picker: mixing, the hexadecimal labels, the four results, Cancel, the caption, and
// the "Color..." command that inserts the quoted colour.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "fetch.h"
#include "pickers/colour_picker.h"
#include "toolkit/color_swatch.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace velbrook;

namespace {

constexpr auto picker = dialogAs<TForm6>;

} // namespace

class TestColourPicker : public QObject {
    Q_OBJECT

private slots:
    void pick_data()
    {
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("picked");
        QTest::newRow("white, as it opens") << 255 << 255 << 255 << QStringList{"FF", "FF", "FF"} << "\"#FFFFFF\"";
        QTest::newRow("one digit values padded") << 10 << 171 << 5 << QStringList{"0A", "AB", "05"} << "\"#0AAB05\"";
        QTest::newRow("red at 0") << 0 << 255 << 255 << QStringList{"00", "FF", "FF"} << "\"#00FFFF\"";
    }
    void pick()
    {
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QFETCH(QString, picked);
        AppFixture app;
        app.setText(QStringLiteral("bgcolor="));
        app.memo.SelectAll();
        app.platform.queueModal([&](QDialog *d) {
            TForm6 *form = picker(d);
            QCOMPARE(form->windowTitle(), QStringLiteral("Color"));
            form->ScrollBar1->setValue(red);
            form->ScrollBar2->setValue(green);
            form->ScrollBar3->setValue(blue);
            // The labels and the swatch follow the bars.
            QCOMPARE((QStringList{form->Label4->text(), form->Label5->text(), form->Label6->text()}),
                     fetch<QStringList>("labels"));
            QCOMPARE(form->Panel1->color(), QColor(red, green, blue));
            form->Button1->click();
        });
        app.trigger("Color1");
        TForm6 &form = *app.form.Form6;
        QCOMPARE(form.PickedColor, picked);
        QCOMPARE((QList<int>{form.PickedRed, form.PickedGreen, form.PickedBlue}), (QList<int>{red, green, blue}));
        QCOMPARE(app.text(), QStringLiteral("bgcolor=") + picked);
    }

    void keyboardMovesTheBars()
    {
        AppFixture app;
        app.platform.queueModal([](QDialog *d) {
            TForm6 *form = picker(d);
            QTest::keyClick(form->ScrollBar2, Qt::Key_PageDown); // one large step of 16
            QTest::keyClick(form->ScrollBar3, Qt::Key_Left);    // one small step, towards 0
            QCOMPARE(form->Label5->text(), QStringLiteral("EF"));
            QCOMPARE(form->Label6->text(), QStringLiteral("FE"));
            form->Button1->click();
        });
        app.trigger("Color1");
        QCOMPARE(app.text(), QStringLiteral("\"#FFEFFE\""));
    }

    void cancelKeepsTheNumbersOfTheLastOk_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close box") << "close";
        QTest::newRow("Escape") << "escape";
    }
    void cancelKeepsTheNumbersOfTheLastOk()
    {
        QFETCH(QString, how);
        AppFixture app;
        queuePicker(app.platform, QColor(10, 20, 30));
        app.trigger("Color1");
        app.setText(QStringLiteral("keep"));
        app.memo.SelectAll();
        app.platform.queueModal([&](QDialog *d) {
            TForm6 *form = picker(d);
            // Each showing starts at white, not at the last pick.
            QCOMPARE(form->ScrollBar1->value(), 255);
            QCOMPARE(form->Label4->text(), QStringLiteral("FF"));
            QCOMPARE(form->Panel1->color(), QColor(255, 255, 255));
            form->ScrollBar1->setValue(0);
            if (how == QLatin1String("cancel"))
                form->Button2->click();
            else if (how == QLatin1String("close"))
                form->close();
            else
                QTest::keyClick(form, Qt::Key_Escape);
        });
        app.trigger("Color1");
        QVERIFY(app.platform.drained());
        TForm6 &form = *app.form.Form6;
        QCOMPARE(form.PickedColor, QString());
        QCOMPARE((QList<int>{form.PickedRed, form.PickedGreen, form.PickedBlue}), (QList<int>{10, 20, 30}));
        QCOMPARE(app.text(), QStringLiteral("keep"));
        QCOMPARE(app.memo.SelectedText(), QStringLiteral("keep"));
        QVERIFY(!app.document.Modified());
    }

    void pickIntoASwatch()
    {
        AppFixture app;
        TForm6 &form = *app.form.Form6;
        ColorSwatch swatch;
        queuePicker(app.platform, QColor(255, 0, 0));
        QVERIFY(PickColorInto(app.platform, form, swatch));
        QCOMPARE(swatch.color(), QColor(255, 0, 0));
        QCOMPARE(swatch.colorText(), QStringLiteral("\"#FF0000\""));

        app.platform.queueModal([](QDialog *d) { picker(d)->Button2->click(); });
        QVERIFY(!PickColorInto(app.platform, form, swatch)); // a cancelled pick changes nothing
        QCOMPARE(swatch.color(), QColor(255, 0, 0));
        QCOMPARE(swatch.colorText(), QStringLiteral("\"#FF0000\""));
    }
};

QTEST_MAIN(TestColourPicker)
#include "test_colour_picker.moc"
