// The horizontal line dialog: the tag from its fields, the width limit under "Percent", the
// plain rule, the fresh start at each showing, the colour through the picker, Cancel and the
// close box.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "dialogs/horizontal_line_dialog.h"
#include "fetch.h"
#include "pickers/colour_picker.h"
#include "toolkit/color_swatch.h"
#include "toolkit/spin_edit.h"
#include "widget_input.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace velbrook;

namespace {

// Gives a modal script the typed dialog behind the plain QDialog pointer it receives.
constexpr auto ruleDialog = dialogAs<HorizontalLineDialog>;

// What the tests mix in the picker for a "Set".
const QColor kGrey(0x80, 0x80, 0x80);

// Indexes into widthUnitBox: 0 for Pixels, which is the default, and 1 for Percent.
enum Unit { Pixels, Percent };

} // namespace

// Each test function works on its own AppFixture, so nothing left in the dialog by one test or
// data row is there for the next. The scripts are queued before app.trigger opens the windows, the
// dialog's script ahead of those for its colour picker.
class TestHorizontalLine : public QObject {
    Q_OBJECT

private slots:
    void tags_data()
    {
        QTest::addColumn<QString>("alignment"); // typed into the list's field
        QTest::addColumn<bool>("grey");
        // Size and width are text, so that rows can enter negative values and "abc".
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("width");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("noShade");
        QTest::addColumn<QString>("inserted"); // "Text" was selected
        // The alignment is written without quotes and the other values with them. Under Percent
        // the sign becomes part of the width, so 50 gives "50%".
        QTest::newRow("every attribute") << "Center" << true << "3" << "50" << int(Percent) << true
                                         << "Text<hr align=CENTER color=\"#808080\" size=\"3\" width=\"50%\" noshade>";
        // With the alignment emptied and both numbers at 0, no attribute is left and the tag is
        // bare.
        QTest::newRow("alignment emptied") << "" << false << "0" << "0" << int(Pixels) << false << "Text<hr>";
        // The alignment does not have to come from the list: a typed word is accepted and raised
        // to capitals.
        QTest::newRow("typed alignment upper-cased") << "justify" << false << "0" << "0" << int(Pixels) << false
                                                     << "Text<hr align=JUSTIFY>";
        // The é stays small while the letters around it are raised, which gives CENTRé.
        QTest::newRow("only ASCII letters raised") << "centré" << false << "0" << "0" << int(Pixels) << false
                                                   << "Text<hr align=CENTRé>";
        QTest::newRow("width in pixels has no limit") << "Right" << false << "0" << "150" << int(Pixels) << false
                                                      << "Text<hr align=RIGHT width=\"150\">";
        // The limit holds for OK as well, although this script never leaves the width field with
        // Return: 150 comes out as "100%".
        QTest::newRow("percent above 100") << "Left" << false << "0" << "150" << int(Percent) << false
                                           << "Text<hr align=LEFT width=\"100%\">";
        // A width of 0 drops the attribute under Percent too, instead of giving "0%".
        QTest::newRow("size and width 0") << "Left" << false << "0" << "0" << int(Percent) << false << "Text<hr align=LEFT>";
        // Negative numbers are left out like 0, without affecting noshade.
        QTest::newRow("negative size and width") << "Left" << false << "-2" << "-5" << int(Pixels) << true
                                                 << "Text<hr align=LEFT noshade>";
        // A size that cannot be read is dropped by itself, and the width of 7 is still written.
        QTest::newRow("size not a number") << "Left" << false << "abc" << "7" << int(Pixels) << false
                                           << "Text<hr align=LEFT width=\"7\">";
    }
    void tags()
    {
        QFETCH(bool, grey);
        QFETCH(QString, inserted);
        AppFixture app;
        app.setText(QStringLiteral("Text"));
        app.memo.SelectAll();
        app.platform.queueModal([&](QDialog *d) {
            HorizontalLineDialog *form = ruleDialog(d);
            // Sets the text of the editable field without choosing a list entry, which is how
            // "justify" and the empty alignment get in.
            named<QComboBox>(form, "alignmentBox")->setEditText(fetch<QString>("alignment"));
            if (grey)
                named<QPushButton>(form, "setColourButton")->click();
            setSpinText(named<SpinEdit>(form, "sizeEdit"), fetch<QString>("size"));
            // The unit is chosen before the width is entered, so the limit that belongs to it is
            // already in force.
            named<QComboBox>(form, "widthUnitBox")->setCurrentIndex(fetch<int>("unit"));
            setSpinText(named<SpinEdit>(form, "widthEdit"), fetch<QString>("width"));
            named<QCheckBox>(form, "noShadeBox")->setChecked(fetch<bool>("noShade"));
            named<QPushButton>(form, "okButton")->click();
        });
        if (grey)
            queuePicker(app.platform, kGrey);
        app.trigger("Horizontalline1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), inserted);
        QVERIFY(app.platform.messages.isEmpty());
    }

    // Follows one showing through both units. Under Percent, 150 falls back to 100 and a step up
    // stays there; under Pixels, 150 stands and a step up gives 151.
    void widthLimitFollowsTheUnit()
    {
        AppFixture app;
        app.platform.queueModal([](QDialog *d) {
            HorizontalLineDialog *form = ruleDialog(d);
            named<QComboBox>(form, "widthUnitBox")->setCurrentIndex(Percent);
            setSpinText(named<SpinEdit>(form, "widthEdit"), QStringLiteral("150"));
            // Return commits the typed text, and that is when the field corrects it to the limit.
            QTest::keyClick(named<SpinEdit>(form, "widthEdit"), Qt::Key_Return); // leaving the field
            QCOMPARE(named<SpinEdit>(form, "widthEdit")->text(), QStringLiteral("100"));
            named<SpinEdit>(form, "widthEdit")->stepBy(1);
            QCOMPARE(named<SpinEdit>(form, "widthEdit")->text(), QStringLiteral("100"));

            // Going back to Pixels has to lift the limit of 100, or the next 150 would be cut down
            // as well.
            named<QComboBox>(form, "widthUnitBox")->setCurrentIndex(Pixels);
            setSpinText(named<SpinEdit>(form, "widthEdit"), QStringLiteral("150"));
            QTest::keyClick(named<SpinEdit>(form, "widthEdit"), Qt::Key_Return);
            named<SpinEdit>(form, "widthEdit")->stepBy(1);
            QCOMPARE(named<SpinEdit>(form, "widthEdit")->text(), QStringLiteral("151"));
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Horizontalline1");
        QCOMPARE(app.text(), QStringLiteral("<hr align=LEFT width=\"151\">"));
    }

    // Changes the fields first and then asks for the default line. The bare tag has to come out,
    // without even the align=LEFT that an untouched dialog gives on OK.
    void defaultLineIgnoresTheFields()
    {
        AppFixture app;
        app.setText(QStringLiteral("Text"));
        app.platform.queueModal([](QDialog *d) {
            HorizontalLineDialog *form = ruleDialog(d);
            named<QPushButton>(form, "setColourButton")->click();
            named<QComboBox>(form, "alignmentBox")->setCurrentIndex(2);
            setSpinText(named<SpinEdit>(form, "sizeEdit"), QStringLiteral("4"));
            setSpinText(named<SpinEdit>(form, "widthEdit"), QStringLiteral("40"));
            named<QCheckBox>(form, "noShadeBox")->setChecked(true);
            // This button closes the dialog with a result by itself, so no click on OK follows.
            named<QPushButton>(form, "defaultLineButton")->click();
        });
        queuePicker(app.platform, kGrey);
        app.trigger("Horizontalline1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("Text<hr>"));
    }

    // Uses three showings in one fixture: the first changes the fields, the second checks that
    // they are back at their defaults, and the third checks that the percent limit has gone too.
    void eachShowingStartsAfresh()
    {
        AppFixture app;
        app.platform.queueModal([](QDialog *d) {
            HorizontalLineDialog *form = ruleDialog(d);
            named<QPushButton>(form, "setColourButton")->click();
            named<QComboBox>(form, "alignmentBox")->setEditText(QStringLiteral("justify"));
            setSpinText(named<SpinEdit>(form, "sizeEdit"), QStringLiteral("4"));
            named<QComboBox>(form, "widthUnitBox")->setCurrentIndex(Percent);
            setSpinText(named<SpinEdit>(form, "widthEdit"), QStringLiteral("40"));
            named<QCheckBox>(form, "noShadeBox")->setChecked(true);
            named<QPushButton>(form, "okButton")->click();
        });
        queuePicker(app.platform, kGrey);
        app.trigger("Horizontalline1");
        QCOMPARE(app.text(), QStringLiteral("<hr align=JUSTIFY color=\"#808080\" size=\"4\" width=\"40%\" noshade>"));

        app.setText(QString());
        app.platform.queueModal([](QDialog *d) {
            HorizontalLineDialog *form = ruleDialog(d);
            QCOMPARE(form->windowTitle(), QStringLiteral("Horizontal line"));
            QCOMPARE(named<QComboBox>(form, "alignmentBox")->currentText(), QStringLiteral("Left"));
            QVERIFY(!named<ColorSwatch>(form, "colourSwatch")->hasColor());
            QCOMPARE(named<QLabel>(form, "colourValueLabel")->text(), QString());
            QCOMPARE(named<SpinEdit>(form, "sizeEdit")->text(), QStringLiteral("0"));
            QCOMPARE(named<SpinEdit>(form, "widthEdit")->text(), QStringLiteral("0"));
            QCOMPARE(named<QComboBox>(form, "widthUnitBox")->currentText(), QStringLiteral("Pixels"));
            QVERIFY(!named<QCheckBox>(form, "noShadeBox")->isChecked());
            // Accepted untouched, the defaults give only the alignment, since a size and a width
            // of 0 are left out.
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Horizontalline1");
        QCOMPARE(app.text(), QStringLiteral("<hr align=LEFT>"));

        // The width has no upper limit again, though "Percent" was left chosen last time.
        app.platform.queueModal([](QDialog *d) {
            HorizontalLineDialog *form = ruleDialog(d);
            setSpinText(named<SpinEdit>(form, "widthEdit"), QStringLiteral("300"));
            // Commits the value, so a leftover limit would cut 300 down to 100 here.
            QTest::keyClick(named<SpinEdit>(form, "widthEdit"), Qt::Key_Return);
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Horizontalline1");
        // The editor was not emptied after the second showing, so its tag stands in front of the
        // new one.
        QCOMPARE(app.text(), QStringLiteral("<hr align=LEFT><hr align=LEFT width=\"300\">"));
    }

    // Accepts grey, then cancels a second pick; the swatch, the label and the markup all have to
    // stay grey. The label shows the value with its quotation marks, as it appears in the tag.
    void cancelledPickKeepsTheColour()
    {
        AppFixture app;
        app.platform.queueModal([](QDialog *d) {
            HorizontalLineDialog *form = ruleDialog(d);
            named<QPushButton>(form, "setColourButton")->click();
            QCOMPARE(named<QLabel>(form, "colourValueLabel")->text(), QStringLiteral("\"#808080\""));
            named<QPushButton>(form, "setColourButton")->click();
            QCOMPARE(named<ColorSwatch>(form, "colourSwatch")->color(), QColor(0x80, 0x80, 0x80));
            QCOMPARE(named<QLabel>(form, "colourValueLabel")->text(), QStringLiteral("\"#808080\""));
            named<QPushButton>(form, "okButton")->click();
        });
        queuePicker(app.platform, kGrey);
        // This dialog gives the picker no caption of its own.
        app.platform.queueModal([](QDialog *d) {
            // The second picker gets a script of its own here, so that its caption can be checked
            // before it is cancelled.
            QCOMPARE(d->windowTitle(), QStringLiteral("Color"));
            named<QPushButton>(d, "cancelButton")->click();
        });
        app.trigger("Horizontalline1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("<hr align=LEFT color=\"#808080\">"));
    }

    void nothingInserted_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    // The first showing ends with a result, the second is filled in and then left. A result
    // carried over from the first would put another rule into the text.
    void nothingInserted()
    {
        QFETCH(bool, closeBox);
        AppFixture app;
        app.setText(QStringLiteral("Text"));
        app.memo.SelectAll();
        app.platform.queueModal([](QDialog *d) { named<QPushButton>(d, "defaultLineButton")->click(); });
        app.trigger("Horizontalline1");
        // Takes out the rule just inserted and, as the last check needs, leaves the document
        // unmodified before the second showing.
        app.setText(QStringLiteral("Text"));
        app.platform.queueModal([&](QDialog *d) {
            HorizontalLineDialog *form = ruleDialog(d);
            setSpinText(named<SpinEdit>(form, "sizeEdit"), QStringLiteral("5"));
            named<QCheckBox>(form, "noShadeBox")->setChecked(true);
            if (closeBox)
                form->close();
            else
                named<QPushButton>(form, "cancelButton")->click();
        });
        app.trigger("Horizontalline1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("Text"));
        QVERIFY(!app.document.Modified());
    }
};

// Supplies main and runs the slots above. The moc file has to be included here because the
// Q_OBJECT class lives in this source file.
QTEST_MAIN(TestHorizontalLine)
#include "test_horizontal_line.moc"
