// The colour picker: mixing, the hexadecimal labels, the colour given back, Cancel, the caption, and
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

constexpr auto picker = dialogAs<ColourPicker>;

} // namespace

// The scripts set the three bars and read back what depends on them: the labels, the swatch and
// the text inserted after OK. The bars start at 255 in every showing, so expected values count
// from white.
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
        // The bars are at 255 already, and setting a scroll bar to its present value signals no
        // change, so this row checks the labels and swatch as the dialog sets them up itself.
        QTest::newRow("white, as it opens") << 255 << 255 << 255 << QStringList{"FF", "FF", "FF"} << "\"#FFFFFF\"";
        // 10 and 5 need a leading zero to fill two digits; 171 is 10 * 16 + 11, hence AB. Without
        // the padding the colour would come out shorter than six digits.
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
        // The selected text has to stay, with the quoted colour behind it.
        app.memo.SelectAll();
        app.platform.queueModal([&](QDialog *d) {
            ColourPicker *form = picker(d);
            QCOMPARE(form->windowTitle(), QStringLiteral("Color"));
            named<QScrollBar>(form, "redBar")->setValue(red);
            named<QScrollBar>(form, "greenBar")->setValue(green);
            named<QScrollBar>(form, "blueBar")->setValue(blue);
            // The labels and the swatch follow the bars.
            QCOMPARE((QStringList{named<QLabel>(form, "redValueLabel")->text(),
                                  named<QLabel>(form, "greenValueLabel")->text(),
                                  named<QLabel>(form, "blueValueLabel")->text()}),
                     fetch<QStringList>("labels"));
            // The swatch is compared as a colour, so it checks the mixing apart from the
            // hexadecimal text.
            QCOMPARE(named<ColorSwatch>(form, "colourSwatch")->color(), QColor(red, green, blue));
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Color1");
        QCOMPARE(app.text(), QStringLiteral("bgcolor=") + picked);
    }

    // Starting from white, Page Down takes green from 255 to 239, which is EF, and Left takes blue
    // to 254, which is FE. Red is not touched and stays FF.
    void keyboardMovesTheBars()
    {
        AppFixture app;
        app.platform.queueModal([](QDialog *d) {
            ColourPicker *form = picker(d);
            QTest::keyClick(named<QScrollBar>(form, "greenBar"), Qt::Key_PageDown); // one large step of 16
            QTest::keyClick(named<QScrollBar>(form, "blueBar"), Qt::Key_Left); // one small step, towards 0
            QCOMPARE(named<QLabel>(form, "greenValueLabel")->text(), QStringLiteral("EF"));
            QCOMPARE(named<QLabel>(form, "blueValueLabel")->text(), QStringLiteral("FE"));
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Color1");
        QCOMPARE(app.text(), QStringLiteral("\"#FFEFFE\""));
    }

    void cancelPicksNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close box") << "close";
        QTest::newRow("Escape") << "escape";
    }
    // A first showing picks a dark colour, so that the second can prove that nothing of it is
    // left. That second showing is then dismissed in one of three ways after a bar has been moved.
    void cancelPicksNothing()
    {
        QFETCH(QString, how);
        AppFixture app;
        queuePicker(app.platform, QColor(10, 20, 30));
        app.trigger("Color1");
        // Replaces the page that the first pick changed; the last check relies on the document
        // counting as unmodified from here on.
        app.setText(QStringLiteral("keep"));
        app.memo.SelectAll();
        app.platform.queueModal([&](QDialog *d) {
            ColourPicker *form = picker(d);
            // Each showing starts at white, not at the last pick.
            QCOMPARE(named<QScrollBar>(form, "redBar")->value(), 255);
            QCOMPARE(named<QLabel>(form, "redValueLabel")->text(), QStringLiteral("FF"));
            QCOMPARE(named<ColorSwatch>(form, "colourSwatch")->color(), QColor(255, 255, 255));
            // Moves away from white, so that a colour taken despite the dismissal would differ
            // from the starting one.
            named<QScrollBar>(form, "redBar")->setValue(0);
            if (how == QLatin1String("cancel"))
                named<QPushButton>(form, "cancelButton")->click();
            else if (how == QLatin1String("close"))
                form->close();
            else
                QTest::keyClick(form, Qt::Key_Escape);
        });
        app.trigger("Color1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("keep"));
        // The selection must survive as well as the text.
        QCOMPARE(app.memo.SelectedText(), QStringLiteral("keep"));
        QVERIFY(!app.document.Modified());
    }

    // PickColorInto() shows the given picker and returns whether a colour was accepted. On success
    // the swatch holds both the colour and its quoted text, the same form that the command
    // inserts.
    void pickIntoASwatch()
    {
        AppFixture app;
        ColourPicker &form = *app.dialog<ColourPicker>();
        ColorSwatch swatch;
        queuePicker(app.platform, QColor(255, 0, 0));
        QVERIFY(PickColorInto(form, swatch));
        QCOMPARE(swatch.color(), QColor(255, 0, 0));
        QCOMPARE(swatch.colorText(), QStringLiteral("\"#FF0000\""));

        // The swatch is still red from the accepted pick, so an overwrite with the picker's
        // starting white would show.
        app.platform.queueModal([](QDialog *d) { named<QPushButton>(d, "cancelButton")->click(); });
        QVERIFY(!PickColorInto(form, swatch)); // a cancelled pick changes nothing
        QCOMPARE(swatch.color(), QColor(255, 0, 0));
        QCOMPARE(swatch.colorText(), QStringLiteral("\"#FF0000\""));
    }
};

QTEST_MAIN(TestColourPicker)
#include "test_colour_picker.moc"
