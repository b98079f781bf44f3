// The table dialog and "Add &table...": the block from caption, border, colour, image and size,
// "Default Table", every field starting afresh at each showing, Cancel and the close box, and the
// colour picker and the image dialog opened from it.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "dialogs/table_dialog.h"
#include "fetch.h"
#include "pickers/colour_picker.h"
#include "pickers/image_dialog.h"
#include "toolkit/color_swatch.h"
#include "toolkit/spin_edit.h"
#include "widget_input.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>

using namespace velbrook;

namespace {

// Gives the scripts the table dialog under its own type, from the plain QDialog they receive.
constexpr auto tableDialog = dialogAs<TableDialog>;

// Runs "Add &table..." on a page holding "Hello", all selected. The dialogs that the table
// dialog opens take the scripts queued by nested(), in the order they are shown.
void runOnHello(AppFixture &app, ScriptedPlatform::ModalScript script, const std::function<void()> &nested = {})
{
    // Text and selection are set anew on each call, so a test can run the command several times
    // and compare with "Hello" plus one block.
    app.setText(QStringLiteral("Hello"));
    app.memo.SelectAll();
    app.platform.queueModal(std::move(script));
    // Called after the table script is queued and before the command runs: scripts are taken in
    // order of showing, and the table dialog is shown first. Without a nested function the
    // std::function is empty and is skipped.
    if (nested)
        nested();
    app.trigger("Addtable1");
}

// Appears in the expected blocks as "#C0C0C0", three bytes of C0.
const QColor kSilver(0xC0, 0xC0, 0xC0);

} // namespace

// The private slots are the tests, with their rows in the matching _data slots. A new AppFixture
// is made for each row, so fields left over from one row cannot affect another.
class TestTable : public QObject {
    Q_OBJECT

private slots:
    void blocks_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("border");
        QTest::addColumn<bool>("silver");
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("constrain"); // the box's state at OK; the size is typed while it is ticked
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("expected"); // after "Hello", which stays in front
        // Shows the fixed order of the attributes: border, bgcolor, background, height, width.
        // Only the colour is quoted, and the caption gets a line of its own inside the table.
        QTest::newRow("every field") << "Prices" << "1" << true << "bg.gif" << true << "200" << "400"
                                     << "<table border=1 bgcolor=\"#C0C0C0\" background=bg.gif height=200 "
                                        "width=400>\n<caption>Prices</caption>\n</table>";
        // A border or size of 0 and an empty caption or image write nothing at all, which leaves
        // the bare table.
        QTest::newRow("nothing filled in") << "" << "0" << false << "" << false << "0" << "0" << "<table>\n</table>";
        QTest::newRow("size without the box is left out")
            << "" << "0" << false << "" << false << "200" << "400" << "<table>\n</table>";
        QTest::newRow("width alone") << "" << "0" << false << "" << true << "0" << "300" << "<table width=300>\n</table>";
        // 1500 is cut to 1000. -5 is raised to 0, and a width of 0 is left out like any other
        // zero.
        QTest::newRow("size brought into 0 to 1000")
            << "" << "0" << false << "" << true << "1500" << "-5" << "<table height=1000>\n</table>";
        QTest::newRow("border unquoted") << "" << "2" << false << "" << false << "0" << "0"
                                         << "<table border=2>\n</table>";
        QTest::newRow("negative border left out") << "" << "-1" << false << "" << false << "0" << "0"
                                                  << "<table>\n</table>";
        // The box is ticked here, so the size is missing because "-" and the empty text count as
        // 0, not because size is switched off.
        QTest::newRow("numbers that are no whole numbers count as 0")
            << "" << "x" << false << "" << true << "-" << "" << "<table>\n</table>";
        QTest::newRow("caption with markup, unchanged") << "<b>Q1</b> \"net\"" << "0" << false << "" << false << "0"
                                                        << "0" << "<table>\n<caption><b>Q1</b> \"net\"</caption>\n</table>";
        // The image name is written without quotes even when it contains a space.
        QTest::newRow("colour and image") << "" << "0" << true << "pics/tile one.gif" << false << "0" << "0"
                                          << "<table bgcolor=\"#C0C0C0\" background=pics/tile one.gif>\n</table>";
    }
    void blocks()
    {
        // Fetched here for the second lambda, which queues the picker; the dialog script captures
        // nothing and fetches its own values.
        QFETCH(bool, silver);
        AppFixture app;
        runOnHello(
            app,
            [](QDialog *d) {
                TableDialog *form = tableDialog(d);
                named<QLineEdit>(form, "captionEdit")->setText(fetch<QString>("caption"));
                setSpinText(named<SpinEdit>(form, "borderEdit"), fetch<QString>("border"));
                // Must agree with the condition under which the picker script is queued below. A
                // click without a script, or a script without a click, would upset the queue.
                if (fetch<bool>("silver"))
                    named<QPushButton>(form, "setColourButton")->click();
                named<QLineEdit>(form, "imageEdit")->setText(fetch<QString>("image"));
                // The box starts unticked, so one click ticks it and enables both size fields.
                named<QCheckBox>(form, "constrainSizeBox")->click();
                QVERIFY(named<SpinEdit>(form, "heightEdit")->isEnabled()
                        && named<SpinEdit>(form, "widthEdit")->isEnabled());
                // The size is typed for all rows, also those that untick the box again. "size
                // without the box" thus has 200 and 400 entered and still writes neither.
                setSpinText(named<SpinEdit>(form, "heightEdit"), fetch<QString>("height"));
                setSpinText(named<SpinEdit>(form, "widthEdit"), fetch<QString>("width"));
                // A second click unticks the box, and the fields must be disabled again before OK
                // is pressed.
                if (!fetch<bool>("constrain")) {
                    named<QCheckBox>(form, "constrainSizeBox")->click();
                    QVERIFY(!named<SpinEdit>(form, "heightEdit")->isEnabled()
                            && !named<SpinEdit>(form, "widthEdit")->isEnabled());
                }
                named<QPushButton>(form, "okButton")->click();
            },
            [&] {
                if (silver)
                    queuePicker(app.platform, kSilver);
            });
        QVERIFY(app.platform.drained());
        // The whole text was selected, yet the block goes in behind "Hello" and does not replace
        // it.
        QCOMPARE(app.text(), QStringLiteral("Hello") + fetch<QString>("expected"));
        QVERIFY(app.document.Modified());
    }

    void defaultTableIgnoresTheFields()
    {
        AppFixture app;
        runOnHello(
            app,
            [](QDialog *d) {
                // All the fields set here would show in the block if OK were pressed, so the bare
                // table proves that the button passes them over. The height alone is left at its
                // initial 0.
                TableDialog *form = tableDialog(d);
                named<QLineEdit>(form, "captionEdit")->setText(QStringLiteral("Prices"));
                setSpinText(named<SpinEdit>(form, "borderEdit"), QStringLiteral("3"));
                named<QPushButton>(form, "setColourButton")->click();
                named<QLineEdit>(form, "imageEdit")->setText(QStringLiteral("bg.gif"));
                named<QCheckBox>(form, "constrainSizeBox")->click();
                setSpinText(named<SpinEdit>(form, "widthEdit"), QStringLiteral("300"));
                // This button closes the dialog and inserts by itself; OK is not pressed.
                named<QPushButton>(form, "defaultTableButton")->click();
            },
            [&] { queuePicker(app.platform, kSilver); });
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("Hello<table>\n</table>"));
    }

    void eachShowingStartsEmpty_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    void eachShowingStartsEmpty()
    {
        // Three showings follow in one fixture: the first ends with OK, the second with Cancel or
        // the close box, the third only looks. The fields must be found empty after an accepted
        // showing as well as after an abandoned one.
        QFETCH(bool, closeBox);
        AppFixture app;
        // Relies on a freshly reset form: the click on the box is a toggle and would untick a box
        // left ticked. The box comes before the sizes because it enables their fields.
        const auto fillEverything = [](TableDialog *form) {
            named<QLineEdit>(form, "captionEdit")->setText(QStringLiteral("Prices"));
            setSpinText(named<SpinEdit>(form, "borderEdit"), QStringLiteral("3"));
            named<QPushButton>(form, "setColourButton")->click();
            named<QLineEdit>(form, "imageEdit")->setText(QStringLiteral("bg.gif"));
            named<QCheckBox>(form, "constrainSizeBox")->click();
            setSpinText(named<SpinEdit>(form, "heightEdit"), QStringLiteral("20"));
            setSpinText(named<SpinEdit>(form, "widthEdit"), QStringLiteral("30"));
        };
        // Covers the enabled state as well as the values: with the box unticked, both size fields
        // must be disabled and stand at 0.
        const auto expectEmpty = [](TableDialog *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Add table"));
            QCOMPARE(named<QLineEdit>(form, "captionEdit")->text(), QString());
            QCOMPARE(named<QLineEdit>(form, "imageEdit")->text(), QString());
            QVERIFY(!named<ColorSwatch>(form, "colourSwatch")->hasColor());
            QVERIFY(!named<QCheckBox>(form, "constrainSizeBox")->isChecked());
            QVERIFY(!named<SpinEdit>(form, "heightEdit")->isEnabled()
                    && !named<SpinEdit>(form, "widthEdit")->isEnabled());
            // Compared as one list, so a failure concerns border, height and width in that order.
            QCOMPARE(
                (QStringList{named<SpinEdit>(form, "borderEdit")->text(), named<SpinEdit>(form, "heightEdit")->text(),
                             named<SpinEdit>(form, "widthEdit")->text()}),
                (QStringList{"0", "0", "0"}));
        };

        // Queues one pick, matching the single click on the colour button in fillEverything(). A
        // showing that fills the form needs it once.
        const auto silverPick = [&] { queuePicker(app.platform, kSilver); };
        runOnHello(app, [&](QDialog *d) {
            expectEmpty(tableDialog(d));
            fillEverything(tableDialog(d));
            named<QPushButton>(d, "okButton")->click();
        }, silverPick);
        QCOMPARE(app.text(),
                 QStringLiteral("Hello<table border=3 bgcolor=\"#C0C0C0\" background=bg.gif height=20 "
                                "width=30>\n<caption>Prices</caption>\n</table>"));

        // The second showing is filled just like the first, so that leaving it without OK has
        // values to discard and values that could leak into the third.
        runOnHello(
            app,
            [&](QDialog *d) {
                TableDialog *form = tableDialog(d);
                expectEmpty(form);
                fillEverything(form);
                if (closeBox)
                    form->close();
                else
                    named<QPushButton>(form, "cancelButton")->click();
            },
            silverPick);
        // runOnHello() had put plain "Hello" back before the dialog opened, so the block from the
        // first showing is gone, and an abandoned dialog neither adds one nor marks the page as
        // modified.
        QCOMPARE(app.text(), QStringLiteral("Hello"));
        QVERIFY(!app.document.Modified());

        // No picker is queued here, since this script does not press the colour button.
        runOnHello(app, [&](QDialog *d) {
            expectEmpty(tableDialog(d));
            named<QPushButton>(d, "cancelButton")->click();
        });
        QVERIFY(app.platform.drained());
    }

    void cancelledPickKeepsTheColour()
    {
        AppFixture app;
        runOnHello(
            app,
            [](QDialog *d) {
                TableDialog *form = tableDialog(d);
                // Two clicks, two pickers: the first is accepted with silver, the second is
                // cancelled on red. The swatch is compared after both.
                named<QPushButton>(form, "setColourButton")->click();
                named<QPushButton>(form, "setColourButton")->click();
                QCOMPARE(named<ColorSwatch>(form, "colourSwatch")->color(), kSilver);
                named<QPushButton>(form, "okButton")->click();
            },
            [&] {
                // The order matters, because the first click takes the first pick. The false in
                // the second call makes the picker end with Cancel.
                queuePicker(app.platform, kSilver);
                queuePicker(app.platform, Qt::red, false);
            });
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("Hello<table bgcolor=\"#C0C0C0\">\n</table>"));
    }

    void backgroundFromTheImageDialog_data()
    {
        QTest::addColumn<bool>("spacer"); // the mode the image dialog was left in
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("expected");
        // Of the image dialog's result only the file name is used, not the <img> tag that the
        // hyperlink dialog takes as its text.
        QTest::newRow("image: its name") << false << true << "Hello<table background=tile.gif>\n</table>";
        QTest::newRow("cancelled: the typed name stays") << false << false << "Hello<table background=old.gif>\n</table>";
        // A spacer has no file name, so accepting it clears the field: "old.gif" is lost and no
        // background is written.
        QTest::newRow("spacer mode: the field is emptied") << true << true << "Hello<table>\n</table>";
    }
    void backgroundFromTheImageDialog()
    {
        QFETCH(bool, spacer);
        QFETCH(bool, accept);
        AppFixture app;
        // Done first, because the image dialog opens in the mode it was last left in. runOnHello()
        // fills the page afterwards.
        leaveImageDialogInMode(app, spacer);

        runOnHello(
            app,
            [](QDialog *d) {
                TableDialog *form = tableDialog(d);
                // A name typed beforehand separates the three outcomes: replaced by the pick, kept
                // on Cancel, or emptied by a spacer.
                named<QLineEdit>(form, "imageEdit")->setText(QStringLiteral("old.gif"));
                // The image dialog opens and closes within this click. The table dialog must still
                // be showing afterwards, so that its own OK can insert the block.
                named<QPushButton>(form, "setImageButton")->click();
                QVERIFY(form->isVisible());
                named<QPushButton>(form, "okButton")->click();
            },
            [&] {
                // This script runs only after the lambda around it has returned. Its references
                // remain valid because spacer and accept belong to the test function, which is
                // still waiting for the command to finish.
                app.platform.queueModal([&](QDialog *d) {
                    auto *image = qobject_cast<ImageDialog *>(d);
                    QVERIFY(image);
                    // From the table dialog the title follows the mode, unlike the fixed title
                    // used when the hyperlink dialog opens it.
                    QCOMPARE(image->windowTitle(), spacer ? QStringLiteral("Spacer (N)") : QStringLiteral("Add Image"));
                    if (!spacer)
                        named<QLineEdit>(image, "imageEdit")->setText(QStringLiteral("tile.gif"));
                    named<QPushButton>(image, accept ? "okButton" : "cancelButton")->click();
                });
            });
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), fetch<QString>("expected"));
    }
};

// Supplies main() for this test program; the moc output below it is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestTable)
#include "test_table.moc"
