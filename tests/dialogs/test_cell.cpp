// The cell dialog and its three commands, "Add t&able header...", "Add &row..." and "Add &cell...":
// the element around the selection with its attributes, "Add default", the caption and the fields
// each command offers, every field starting afresh at each showing, Cancel and the close box,
// and the colour picker and the image dialog opened from it.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "dialogs/cell_dialog.h"
#include "fetch.h"
#include "pickers/colour_picker.h"
#include "pickers/image_dialog.h"
#include "toolkit/color_swatch.h"
#include "toolkit/spin_edit.h"
#include "widget_input.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>

using namespace velbrook;

namespace {

// Scripts receive a plain QDialog; this gives them the CellDialog they work on.
constexpr auto cellDialog = dialogAs<CellDialog>;

// Colspan, rowspan, cell width, cell height as shown.
QStringList spins(const CellDialog *form)
{
    return {named<SpinEdit>(form, "colspanEdit")->text(), named<SpinEdit>(form, "rowspanEdit")->text(),
            named<SpinEdit>(form, "widthEdit")->text(), named<SpinEdit>(form, "heightEdit")->text()};
}

// Runs the command on a page holding only the selection, all of it selected (an empty page has
// nothing selected). The dialogs that the cell dialog opens take the scripts queued by nested().
void runOn(AppFixture &app, const char *command, const QString &selection, ScriptedPlatform::ModalScript script,
           const std::function<void()> &nested = {})
{
    // The text is replaced as a whole, so nothing from an earlier command on the same fixture
    // remains. nothingInserted() also relies on setText() leaving the document unmodified.
    app.setText(selection);
    app.memo.SelectAll();
    // The script must be queued before the command is triggered, because the dialog opens during
    // trigger() and takes its script then.
    app.platform.queueModal(std::move(script));
    // Nested scripts come after the cell dialog's own, in the order in which the dialogs will
    // open. Calling an empty std::function would throw, hence the test.
    if (nested)
        nested();
    app.trigger(command);
}

} // namespace

// Every test makes its own AppFixture, queues scripts that play the user, and triggers a command
// through runOn(). It then asks drained() whether all the scripts were used, and compares the text
// of the page. A dialog that did not open thus shows up as a script left over.
class TestCell : public QObject {
    Q_OBJECT

private slots:
    void elements_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QStringList>("spins"); // colspan, rowspan, width, height; empty: as the showing left them
        QTest::addColumn<QString>("vertical");
        QTest::addColumn<QString>("horizontal");
        QTest::addColumn<bool>("yellow");
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("addDefault");
        QTest::addColumn<QString>("expected");
        // An empty list makes the loop in elements() run zero times, so the number fields keep
        // what the dialog showed. The rows for "Addrow1" use it, as that command disables those
        // fields.
        const QStringList asShown;
        // The colspan of 2 is written; the rowspan of 1 and both sizes of 0 are left out.
        QTest::newRow("cell with span and alignment")
            << "Addcell1" << "Total" << QStringList{"2", "1", "0", "0"} << "top" << "center" << false << "" << false
            << "<td colspan=2 valign=top align=center>Total</td>";
        QTest::newRow("row") << "Addrow1" << "x" << asShown << "" << "right" << false << "" << false
                             << "<tr align=right>x</tr>";
        // "Add default" has to ignore every field, so each one is filled with a value that "Add"
        // would have written.
        QTest::newRow("header by default, whatever the fields hold")
            << "Addtableheader1" << "x" << QStringList{"3", "2", "50", "20"} << "top" << "left" << true << "a.gif"
            << true << "<th>x</th>";
        QTest::newRow("row by default") << "Addrow1" << "x" << asShown << "top" << "" << false << "" << true
                                        << "<tr>x</tr>";
        QTest::newRow("empty cell at the caret") << "Addcell1" << "" << asShown << "" << "" << false << "" << false
                                                 << "<td></td>";
        QTest::newRow("spans of 1 or less and sizes of 0 or less are left out")
            << "Addcell1" << "x" << QStringList{"1", "0", "0", "-4"} << "" << "" << false << "" << false << "<td>x</td>";
        // None of the four texts is a whole number, so each counts as 0, which is below the least
        // span and size written.
        QTest::newRow("numbers that are no whole numbers count as 0")
            << "Addcell1" << "x" << QStringList{"y", "-", "", "z"} << "" << "" << false << "" << false << "<td>x</td>";
        // The expected text fixes the order of the attributes: spans, sizes, valign, align,
        // bgcolor, background. The colour is the one attribute in quotes.
        QTest::newRow("header with every attribute, in order")
            << "Addtableheader1" << "x" << QStringList{"2", "3", "100", "40"} << "bottom" << "left" << true << "dot.gif"
            << false
            << "<th colspan=2 rowspan=3 width=100 height=40 valign=bottom align=left bgcolor=\"#FFFF00\" "
               "background=dot.gif>x</th>";
        // Neither word is among the three choices its box offers, so this covers text typed into
        // the box.
        QTest::newRow("typed alignments, as typed") << "Addcell1" << "x" << asShown << "baseline" << "justify" << false
                                                    << "" << false << "<td valign=baseline align=justify>x</td>";
        QTest::newRow("row with colour and image") << "Addrow1" << "x" << asShown << "" << "" << true << "bg one.gif"
                                                   << false << "<tr bgcolor=\"#FFFF00\" background=bg one.gif>x</tr>";
    }
    void elements()
    {
        QFETCH(QString, command);
        QFETCH(bool, yellow);
        QFETCH(QString, expected);
        AppFixture app;
        // The script captures nothing, since fetch() reads the current data row when it runs. The
        // second function queues the picker's script.
        runOn(
            app, qPrintable(command), fetch<QString>("selection"),
            [](QDialog *d) {
                CellDialog *form = cellDialog(d);
                const QStringList numbers = fetch<QStringList>("spins");
                // The order must match the "spins" column, because the numbers are assigned by
                // position.
                SpinEdit *const fields[] = {named<SpinEdit>(form, "colspanEdit"), named<SpinEdit>(form, "rowspanEdit"),
                                            named<SpinEdit>(form, "widthEdit"), named<SpinEdit>(form, "heightEdit")};
                // The list decides how many fields are set, so a row may hold at most four
                // numbers.
                for (int n = 0; n < numbers.size(); ++n)
                    setSpinText(fields[n], numbers[n]);
                setComboText(named<QComboBox>(form, "verticalAlignmentBox"), fetch<QString>("vertical"));
                setComboText(named<QComboBox>(form, "horizontalAlignmentBox"), fetch<QString>("horizontal"));
                // This click opens the colour picker, which needs a script of its own. The script
                // is queued below under the same condition; if the two differed, a picker would
                // lack its script or drained() would fail.
                if (fetch<bool>("yellow"))
                    named<QPushButton>(form, "setColourButton")->click();
                named<QLineEdit>(form, "imageEdit")->setText(fetch<QString>("image"));
                // The click ends the dialog, so the fields have to be filled before it.
                named<QPushButton>(form, fetch<bool>("addDefault") ? "addDefaultButton" : "addButton")->click();
            },
            [&] {
                if (yellow)
                    queuePicker(app.platform, Qt::yellow);
            });
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), expected);
        QVERIFY(app.document.Modified());
    }

    void commandsPrepareTheDialog_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("spansAndSizes");
        QTest::newRow("header") << "Addtableheader1" << "Table header" << "<th" << true;
        QTest::newRow("row") << "Addrow1" << "Add row" << "<tr" << false;
        QTest::newRow("cell") << "Addcell1" << "Add cell" << "<td" << true;
    }
    void commandsPrepareTheDialog()
    {
        QFETCH(QString, command);
        QFETCH(bool, spansAndSizes);
        AppFixture app;
        // Each command follows a showing for another element that left every field changed.
        const char *other = spansAndSizes ? "Addrow1" : "Addcell1";
        // The first showing is for an element of the other sort: a cell before a row, a row before
        // a header or cell. The number fields must therefore change between enabled and disabled,
        // besides losing their old values.
        runOn(
            app, other, QString(),
            [](QDialog *d) {
                CellDialog *form = cellDialog(d);
                for (SpinEdit *field : {named<SpinEdit>(form, "colspanEdit"), named<SpinEdit>(form, "rowspanEdit"),
                                        named<SpinEdit>(form, "widthEdit"), named<SpinEdit>(form, "heightEdit")})
                    setSpinText(field, QStringLiteral("5"));
                setComboText(named<QComboBox>(form, "verticalAlignmentBox"), QStringLiteral("top"));
                setComboText(named<QComboBox>(form, "horizontalAlignmentBox"), QStringLiteral("left"));
                named<QPushButton>(form, "setColourButton")->click();
                named<QLineEdit>(form, "imageEdit")->setText(QStringLiteral("a.gif"));
                named<QPushButton>(form, "addButton")->click();
            },
            [&] { queuePicker(app.platform, Qt::yellow); });

        // runOn() replaces the element that the first showing inserted, so the final text comes
        // from this showing alone.
        runOn(app, qPrintable(command), QStringLiteral("x"), [&](QDialog *d) {
            CellDialog *form = cellDialog(d);
            QCOMPARE(form->windowTitle(), fetch<QString>("title"));
            for (QWidget *field : std::initializer_list<QWidget *>{
                     named<SpinEdit>(form, "colspanEdit"), named<SpinEdit>(form, "rowspanEdit"),
                     named<SpinEdit>(form, "widthEdit"), named<SpinEdit>(form, "heightEdit")})
                QVERIFY2(field->isEnabled() == spansAndSizes, qPrintable(field->objectName()));
            // Even for a row, where the number fields are disabled, their labels are expected to
            // stay enabled.
            for (QLabel *label : {named<QLabel>(form, "colspanLabel"), named<QLabel>(form, "rowspanLabel"),
                                  named<QLabel>(form, "widthLabel"), named<QLabel>(form, "heightLabel")})
                QVERIFY2(label->isEnabled(), qPrintable(label->objectName()));
            // These starting values are the ones that write no attribute, so "Add" on an untouched
            // dialog gives the bare element.
            QCOMPARE(spins(form), (QStringList{"1", "1", "0", "0"}));
            QCOMPARE(named<QComboBox>(form, "verticalAlignmentBox")->currentText(), QString());
            // The boxes start empty although their lists are not: the empty text is not one of the
            // choices.
            QCOMPARE(named<QComboBox>(form, "horizontalAlignmentBox")->currentText(), QString());
            QCOMPARE(items(named<QComboBox>(form, "verticalAlignmentBox")), (QStringList{"top", "center", "bottom"}));
            QCOMPARE(items(named<QComboBox>(form, "horizontalAlignmentBox")), (QStringList{"left", "center", "right"}));
            QCOMPARE(named<QLineEdit>(form, "imageEdit")->text(), QString());
            QVERIFY(!named<ColorSwatch>(form, "colourSwatch")->hasColor());
            named<QPushButton>(form, "addButton")->click();
        });
        QVERIFY(app.platform.drained());
        // The closing tag is built from the opening one without its first character: mid(1) of the
        // start for a header leaves "th".
        QCOMPARE(app.text(), fetch<QString>("start") + QStringLiteral(">x</") + fetch<QString>("start").mid(1)
                                 + QLatin1Char('>'));
    }

    void nothingInserted_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("cell, Cancel") << "Addcell1" << false;
        QTest::newRow("row, close box") << "Addrow1" << true;
        QTest::newRow("header, Cancel") << "Addtableheader1" << false;
    }
    void nothingInserted()
    {
        QFETCH(QString, command);
        QFETCH(bool, closeBox);
        AppFixture app;
        runOn(app, qPrintable(command), QStringLiteral("x"), [&](QDialog *d) {
            CellDialog *form = cellDialog(d);
            // With a field changed, an element inserted by mistake would carry an attribute;
            // without it, the text must stay exactly as it was.
            setComboText(named<QComboBox>(form, "horizontalAlignmentBox"), QStringLiteral("right"));
            if (closeBox)
                form->close();
            else
                named<QPushButton>(form, "cancelButton")->click();
        });
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("x"));
        // The selection has to survive as well, so that the next command would still act on the
        // same text.
        QCOMPARE(app.memo.SelectedText(), QStringLiteral("x"));
        QVERIFY(!app.document.Modified());
    }

    void cancelledPickKeepsTheColour()
    {
        AppFixture app;
        runOn(
            app, "Addcell1", QStringLiteral("x"),
            [](QDialog *d) {
                CellDialog *form = cellDialog(d);
                // The first click takes the yellow picker and the second the blue one, which is
                // cancelled; the queue below is in that order.
                named<QPushButton>(form, "setColourButton")->click();
                named<QPushButton>(form, "setColourButton")->click();
                QCOMPARE(named<ColorSwatch>(form, "colourSwatch")->color(), QColor(Qt::yellow));
                named<QPushButton>(form, "addButton")->click();
            },
            [&] {
                queuePicker(app.platform, Qt::yellow);
                // The false makes this pick end in Cancel, so blue must reach neither the swatch
                // nor the inserted cell.
                queuePicker(app.platform, Qt::blue, false);
            });
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("<td bgcolor=\"#FFFF00\">x</td>"));
    }

    void backgroundFromTheImageDialog_data()
    {
        QTest::addColumn<bool>("spacer"); // the mode the image dialog was left in
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("expected");
        QTest::newRow("image: its name") << false << true << "<td background=dot.gif>x</td>";
        // The script types dot.gif into the image dialog before cancelling, so the result shows
        // that the new name is dropped and old.gif stays.
        QTest::newRow("cancelled: the typed name stays") << false << false << "<td background=old.gif>x</td>";
        // Accepting in spacer mode gives no image name. The old.gif typed before is cleared, and
        // an empty field writes no background attribute.
        QTest::newRow("spacer mode: the field is emptied") << true << true << "<td>x</td>";
    }
    void backgroundFromTheImageDialog()
    {
        QFETCH(bool, spacer);
        QFETCH(bool, accept);
        AppFixture app;
        // The image dialog keeps its mode from one showing to the next, so an earlier showing sets
        // it here; the nested script first confirms that it was kept.
        leaveImageDialogInMode(app, spacer);

        runOn(
            app, "Addcell1", QStringLiteral("x"),
            [](QDialog *d) {
                CellDialog *form = cellDialog(d);
                named<QLineEdit>(form, "imageEdit")->setText(QStringLiteral("old.gif"));
                named<QPushButton>(form, "setImageButton")->click();
                // The cell dialog must still be open once the image dialog has closed, because
                // "Add" is clicked in it next.
                QVERIFY(form->isVisible());
                named<QPushButton>(form, "addButton")->click();
            },
            [&] {
                // This script runs after the function that queues it has returned. What it
                // captures by reference, spacer and accept, belongs to the test function and is
                // still alive then.
                app.platform.queueModal([&](QDialog *d) {
                    auto *image = qobject_cast<ImageDialog *>(d);
                    QVERIFY(image);
                    QCOMPARE(image->SpacerMode(), spacer);
                    // The name is typed only in image mode; in spacer mode the dialog is accepted
                    // without one.
                    if (!spacer)
                        named<QLineEdit>(image, "imageEdit")->setText(QStringLiteral("dot.gif"));
                    named<QPushButton>(image, accept ? "okButton" : "cancelButton")->click();
                });
            });
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), fetch<QString>("expected"));
    }
};

// The dialogs are widgets, so this test needs a full QApplication.
QTEST_MAIN(TestCell)
#include "test_cell.moc"
