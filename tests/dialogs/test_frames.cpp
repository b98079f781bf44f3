// The frameset and frame dialogs: the markup from their fields, their messages (the dialog stays
// open with everything as entered), what each keeps and what it resets between showings, the
// border colour through the picker, the picked page's reference, Cancel and the close box.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "dialogs/frame_dialog.h"
#include "dialogs/frameset_dialog.h"
#include "fetch.h"
#include "pickers/colour_picker.h"
#include "toolkit/color_swatch.h"
#include "toolkit/radio_group.h"
#include "toolkit/spin_edit.h"
#include "widget_input.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace velbrook;

namespace {

// Turns the plain QDialog pointer handed to a modal script into the frameset dialog, so that the
// script can look up its fields by name and test the window itself.
constexpr auto framesetDialog = dialogAs<FramesetDialog>;

constexpr auto frameDialog = dialogAs<FrameDialog>;

// The border colour "Set" buttons show the picker under this caption.
const QString kPickerCaption = QStringLiteral("Bordercolor");
// Navy has to come out as "#000080" and red as "#FF0000". Each is the accepted colour in one
// dialog's cancelled-pick test and the rejected one in the other's, so a mixed-up pick shows in
// the markup.
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kRed(0xFF, 0x00, 0x00);
// The messages are compared as a whole list of texts, so the wording, the punctuation and the
// number of messages shown all have to match.
const QString kMissingDivision = QStringLiteral("You must specify rows/cols and their sizes!");
const QString kMissingFile = QStringLiteral("You must enter a filename!");

// The values are indexes into divisionBox: 0 yields the cols attribute, 1 yields rows, and -1 is
// Qt's index for a combo box with nothing chosen.
enum Division { NoDivision = -1, Cols, Rows };
// Indexes into scrollingGroup, from 0 for Yes to 2 for Auto, so the order has to stay that of the
// radio buttons. The data rows wrap them in int() because QtTest checks the type of a cell against
// its column.
enum Scrolling { Yes, No, Auto };

} // namespace

// Each test function builds its own AppFixture, and QtTest calls a function once per data row, so
// a row starts with a new fixture. Scripts are queued first and run inside app.trigger, in the
// order in which the windows open: the dialog's own script, then those of the pickers it opens. A
// QCOMPARE or QVERIFY that fails within a script returns from that lambda only; the rest of the
// script is skipped while the test function carries on.
class TestFrames : public QObject {
    Q_OBJECT

private slots:
    void framesets_data()
    {
        QTest::addColumn<int>("division");
        QTest::addColumn<QString>("sizes");
        // Border and spacing are text rather than numbers, so that rows can enter a negative
        // value, a letter or nothing at all.
        QTest::addColumn<QString>("border");
        QTest::addColumn<QString>("spacing");
        QTest::addColumn<bool>("frameBorder");
        QTest::addColumn<bool>("navy");
        QTest::addColumn<QString>("inserted"); // "Text" was selected
        // A border or spacing of 0 stands for "not set" and leaves its attribute out. The markup
        // lands behind the selected word, which is kept.
        QTest::newRow("columns only") << int(Cols) << "25%,*" << "0" << "0" << false << false
                                      << "Text<frameset cols=\"25%,*\"> </frameset>";
        // Pins the order of the attributes, with rows or cols last, although the script fills in
        // the division and sizes first.
        QTest::newRow("rows, every attribute")
            << int(Rows) << "80,*" << "2" << "4" << true << true
            << "Text<frameset bordercolor=\"#000080\" border=\"2\" framespacing=\"4\" frameborder=\"yes\" rows=\"80,*\"> </frameset>";
        // The sizes are not checked for meaning: "abc" goes into the markup unchanged. Only an
        // empty field is refused, as framesetNeedsDivisionAndSizes shows.
        QTest::newRow("sizes as typed") << int(Cols) << "abc" << "0" << "0" << false << false
                                        << "Text<frameset cols=\"abc\"> </frameset>";
        // A border of -1 has the same effect as 0, so neither attribute is written.
        QTest::newRow("border and spacing below 1") << int(Rows) << "*,*" << "-1" << "0" << false << false
                                                    << "Text<frameset rows=\"*,*\"> </frameset>";
        // Text that is no number, or no text, also leaves the attribute out, and does so without a
        // message, which framesets() checks at its end.
        QTest::newRow("numbers not read") << int(Cols) << "50%,50%" << "x" << "" << false << false
                                          << "Text<frameset cols=\"50%,50%\"> </frameset>";
    }
    // Fills the dialog from the row, accepts it and compares the whole text of the editor. Only
    // navy and inserted are fetched up front, because they are needed outside the script; the
    // script reads the other columns itself while the row is current.
    void framesets()
    {
        QFETCH(bool, navy);
        QFETCH(QString, inserted);
        AppFixture app;
        app.setText(QStringLiteral("Text"));
        app.memo.SelectAll();
        // Capturing by reference works because the script runs during app.trigger below, while the
        // locals are still alive. It also means that the picker can be queued after this call and
        // still be in time.
        app.platform.queueModal([&](QDialog *d) {
            FramesetDialog *form = framesetDialog(d);
            named<QComboBox>(form, "divisionBox")->setCurrentIndex(fetch<int>("division"));
            named<QLineEdit>(form, "sizesEdit")->setText(fetch<QString>("sizes"));
            setSpinText(named<SpinEdit>(form, "borderEdit"), fetch<QString>("border"));
            setSpinText(named<SpinEdit>(form, "frameSpacingEdit"), fetch<QString>("spacing"));
            named<QCheckBox>(form, "frameBorderBox")->setChecked(fetch<bool>("frameBorder"));
            // This condition has to match the one that queues the picker below. A click without a
            // queued picker would find no script to answer it, and a queued picker without a click
            // would leave the queue undrained.
            if (navy)
                named<QPushButton>(form, "setBorderColourButton")->click();
            named<QPushButton>(form, "okButton")->click();
        });
        if (navy)
            queuePicker(app.platform, kNavy, true, kPickerCaption);
        // Comes back once the dialog has closed and its result has been dealt with, so the text
        // can be compared straight away.
        app.trigger("Addframeset1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), inserted);
        QVERIFY(app.platform.messages.isEmpty());
    }

    // Either field missing, or both, leads to the same single message.
    void framesetNeedsDivisionAndSizes_data()
    {
        QTest::addColumn<int>("division");
        QTest::addColumn<QString>("sizes");
        QTest::newRow("no division chosen") << int(NoDivision) << "25%,*";
        QTest::newRow("no sizes") << int(Rows) << "";
        QTest::newRow("neither") << int(NoDivision) << "";
    }
    // Presses OK twice within one showing: first with the row's gaps, which must be refused, then
    // with both fields filled in, which must insert the markup.
    void framesetNeedsDivisionAndSizes()
    {
        QFETCH(int, division);
        QFETCH(QString, sizes);
        AppFixture app;
        app.platform.queueModal([&](QDialog *d) {
            FramesetDialog *form = framesetDialog(d);
            named<QComboBox>(form, "divisionBox")->setCurrentIndex(division);
            named<QLineEdit>(form, "sizesEdit")->setText(sizes);
            // The border is a witness: it has to survive the refused OK in the field and then turn
            // up as border="2" in the final markup.
            setSpinText(named<SpinEdit>(form, "borderEdit"), QStringLiteral("2"));
            named<QPushButton>(form, "okButton")->click();
            // The click on OK has returned by now with its message recorded, so the script can
            // inspect the dialog in the state the refusal left it in.
            QCOMPARE(app.platform.messageTexts(), QStringList{kMissingDivision});
            QVERIFY(form->isVisible());
            QCOMPARE(named<QComboBox>(form, "divisionBox")->currentIndex(), division);
            QCOMPARE(named<QLineEdit>(form, "sizesEdit")->text(), sizes);
            QCOMPARE(named<SpinEdit>(form, "borderEdit")->text(), QStringLiteral("2"));
            // Replaces both fields whatever the row left out, so that all rows end in the same
            // markup.
            named<QComboBox>(form, "divisionBox")->setCurrentIndex(Cols);
            named<QLineEdit>(form, "sizesEdit")->setText(QStringLiteral("*,*"));
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Addframeset1");
        // Still one message after the second OK, so the corrected fields were accepted without a
        // further complaint.
        QCOMPARE(app.platform.messages.size(), 1);
        QCOMPARE(app.text(), QStringLiteral("<frameset border=\"2\" cols=\"*,*\"> </frameset>"));
    }

    // Shows the dialog twice in one fixture, since the point is what survives from the first
    // showing to the second. Frame border, border and spacing are kept; colour, division and sizes
    // are reset.
    void framesetKeepsBorderSpacingAndFrameborder()
    {
        AppFixture app;
        app.platform.queueModal([](QDialog *d) {
            FramesetDialog *form = framesetDialog(d);
            named<QCheckBox>(form, "frameBorderBox")->setChecked(true);
            setSpinText(named<SpinEdit>(form, "borderEdit"), QStringLiteral("3"));
            setSpinText(named<SpinEdit>(form, "frameSpacingEdit"), QStringLiteral("5"));
            named<QPushButton>(form, "setBorderColourButton")->click();
            named<QComboBox>(form, "divisionBox")->setCurrentIndex(Rows);
            named<QLineEdit>(form, "sizesEdit")->setText(QStringLiteral("80,*"));
            named<QPushButton>(form, "okButton")->click();
        });
        queuePicker(app.platform, kNavy, true, kPickerCaption);
        app.trigger("Addframeset1");

        // Empties the editor, so that the final comparison sees the markup of the second showing
        // alone.
        app.setText(QString());
        app.platform.queueModal([](QDialog *d) {
            FramesetDialog *form = framesetDialog(d);
            QCOMPARE(form->windowTitle(), QStringLiteral("Frameset"));
            QCOMPARE(named<QLabel>(form, "noteLabel")->text(),
                     QStringLiteral("NOTE: The html file containing frames must NOT have a <body> tag!"));
            QVERIFY(!named<ColorSwatch>(form, "borderColourSwatch")->hasColor());
            QCOMPARE(named<QLineEdit>(form, "sizesEdit")->text(), QString());
            QCOMPARE(named<QComboBox>(form, "divisionBox")->currentIndex(), -1);
            QCOMPARE(named<QComboBox>(form, "divisionBox")->currentText(), QString());
            // The check box is looked at directly, while the kept border and spacing are proved by
            // the 3 and 5 in the markup below, which the second script never enters.
            QVERIFY(named<QCheckBox>(form, "frameBorderBox")->isChecked());
            named<QComboBox>(form, "divisionBox")->setCurrentIndex(Cols);
            named<QLineEdit>(form, "sizesEdit")->setText(QStringLiteral("*"));
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Addframeset1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("<frameset border=\"3\" framespacing=\"5\" frameborder=\"yes\" cols=\"*\"> </frameset>"));
    }

    // Two picks in one showing: navy is accepted, then red is mixed and cancelled. The swatch and
    // the markup both have to stay navy.
    void framesetCancelledPickKeepsTheColour()
    {
        AppFixture app;
        app.platform.queueModal([](QDialog *d) {
            FramesetDialog *form = framesetDialog(d);
            // Each click returns only after its picker has closed, so the swatch can be read right
            // after the second one.
            named<QPushButton>(form, "setBorderColourButton")->click();
            named<QPushButton>(form, "setBorderColourButton")->click();
            QCOMPARE(named<ColorSwatch>(form, "borderColourSwatch")->color(), kNavy);
            named<QComboBox>(form, "divisionBox")->setCurrentIndex(Cols);
            named<QLineEdit>(form, "sizesEdit")->setText(QStringLiteral("25%,*"));
            named<QPushButton>(form, "okButton")->click();
        });
        // The pickers are answered in the order they are queued, so the accepted navy has to come
        // before the cancelled red.
        queuePicker(app.platform, kNavy, true, kPickerCaption);
        queuePicker(app.platform, kRed, false, kPickerCaption);
        app.trigger("Addframeset1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("<frameset bordercolor=\"#000080\" cols=\"25%,*\"> </frameset>"));
    }

    void frames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("scrolling");
        QTest::addColumn<bool>("frameBorder");
        QTest::addColumn<bool>("noResize");
        // The margins are text for the same reason as the frameset's border: rows enter "-3" and
        // "abc".
        QTest::addColumn<QString>("marginWidth");
        QTest::addColumn<QString>("marginHeight");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("inserted"); // "Text" was selected; "/site/Menu.HTM" picked
        // The scrolling attribute is written even for Auto, whereas zero margins and unticked
        // boxes leave nothing behind. The picked path shrinks to the bare file name.
        QTest::newRow("file and name") << "left" << int(Auto) << false << false << "0" << "0" << false
                                       << "Text<frame scrolling=\"auto\" src=\"Menu.HTM\" name=\"left\">";
        // Pins the attribute order, with the bare noresize between the margins and the name.
        QTest::newRow("every attribute")
            << "left" << int(No) << true << true << "5" << "5" << true
            << "Text<frame bordercolor=\"#FF0000\" frameborder=\"yes\" scrolling=\"no\" src=\"Menu.HTM\" "
               "marginwidth=\"5\" marginheight=\"5\" noresize name=\"left\">";
        // An empty name drops the name attribute and, unlike a missing file, is no reason for a
        // message.
        QTest::newRow("scrolling yes, no name") << "" << int(Yes) << false << false << "0" << "0" << false
                                                << "Text<frame scrolling=\"yes\" src=\"Menu.HTM\">";
        // A negative margin and one that is no number are both left out, and the blank inside the
        // name is kept.
        QTest::newRow("margins below 1") << "Main Frame" << int(Auto) << false << false << "-3" << "abc" << false
                                         << "Text<frame scrolling=\"auto\" src=\"Menu.HTM\" name=\"Main Frame\">";
        // The margins are independent: the height of 8 is written although the width is 0.
        QTest::newRow("one margin") << "" << int(Auto) << false << false << "0" << "8" << false
                                    << "Text<frame scrolling=\"auto\" src=\"Menu.HTM\" marginheight=\"8\">";
    }
    // The frame counterpart of framesets(), with one more window to answer: the click on
    // setFileButton takes the file queued below, without which OK would be refused.
    void frames()
    {
        QFETCH(bool, red);
        QFETCH(QString, inserted);
        AppFixture app;
        app.setText(QStringLiteral("Text"));
        app.memo.SelectAll();
        app.platform.queueModal([&](QDialog *d) {
            FrameDialog *form = frameDialog(d);
            if (red)
                named<QPushButton>(form, "setBorderColourButton")->click();
            // The column holds the button's index, and clicking that button selects it just as a
            // user would.
            named<RadioGroup>(form, "scrollingGroup")->item(fetch<int>("scrolling"))->click();
            named<QPushButton>(form, "setFileButton")->click();
            named<QLineEdit>(form, "nameEdit")->setText(fetch<QString>("name"));
            named<QCheckBox>(form, "frameBorderBox")->setChecked(fetch<bool>("frameBorder"));
            setSpinText(named<SpinEdit>(form, "marginWidthEdit"), fetch<QString>("marginWidth"));
            named<QCheckBox>(form, "noResizeBox")->setChecked(fetch<bool>("noResize"));
            setSpinText(named<SpinEdit>(form, "marginHeightEdit"), fetch<QString>("marginHeight"));
            named<QPushButton>(form, "okButton")->click();
        });
        if (red)
            queuePicker(app.platform, kRed, true, kPickerCaption);
        app.platform.queueOpenFile(QStringLiteral("/site/Menu.HTM"));
        app.trigger("Addframe1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), inserted);
        QVERIFY(app.platform.messages.isEmpty());
    }

    // A picked page keeps its name's case and is referred to from the folder of the page edited.
    void pickedPageReference_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("src");
        // An untitled page has no folder to start from, so the bare file name is used.
        QTest::newRow("untitled page") << "Untitled" << "/site/pages/Menu.HTM" << "Menu.HTM";
        QTest::newRow("beside the page") << "/site/pages/index.htm" << "/site/pages/Menu.HTM" << "Menu.HTM";
        QTest::newRow("in a subfolder") << "/site/index.htm" << "/site/pages/Menu.HTM" << "pages/Menu.HTM";
        QTest::newRow("in the parent folder") << "/site/pages/index.htm" << "/site/Top.html" << "../Top.html";
        // From /site/pages the reference climbs two levels to the root and then goes down into
        // /other, which gives "../../other/a.htm".
        QTest::newRow("in another tree") << "/site/pages/index.htm" << "/other/a.htm" << "../../other/a.htm";
    }
    void pickedPageReference()
    {
        AppFixture app;
        // The path has to be in place before the button is clicked, because the reference is
        // worked out from it and is already in fileEdit when the click returns.
        app.form.Document->SetPath(fetch<QString>("document"));
        app.platform.queueOpenFile(fetch<QString>("picked"));
        app.platform.queueModal([](QDialog *d) {
            FrameDialog *form = frameDialog(d);
            named<QPushButton>(form, "setFileButton")->click();
            QCOMPARE(named<QLineEdit>(form, "fileEdit")->text(), fetch<QString>("src"));
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Addframe1");
        QVERIFY(app.platform.drained());
        // The markup must carry the same reference as the field did. The other fields are
        // untouched, which leaves the default scrolling="auto" and no name.
        QCOMPARE(app.text(), QStringLiteral("<frame scrolling=\"auto\" src=\"%1\">").arg(fetch<QString>("src")));
    }

    // Covers a refused OK, its correction in the same showing and the reset before the next. The
    // three queued file answers go to the three clicks on setFileButton in turn: cancelled, a.htm,
    // cancelled.
    void frameNeedsAFile()
    {
        AppFixture app;
        app.platform.queueModal([&](QDialog *d) {
            FrameDialog *form = frameDialog(d);
            named<QLineEdit>(form, "nameEdit")->setText(QStringLiteral("left"));
            // Yes differs from the default Auto, so finding it after the refusal proves that the
            // choice was kept and not set anew.
            named<RadioGroup>(form, "scrollingGroup")->item(Yes)->click();
            named<QPushButton>(form, "setFileButton")->click(); // the file dialog is cancelled
            QCOMPARE(named<QLineEdit>(form, "fileEdit")->text(), QString());
            named<QPushButton>(form, "okButton")->click();
            QCOMPARE(app.platform.messageTexts(), QStringList{kMissingFile});
            QVERIFY(form->isVisible());
            QCOMPARE(named<QLineEdit>(form, "nameEdit")->text(), QStringLiteral("left"));
            QCOMPARE(named<RadioGroup>(form, "scrollingGroup")->itemIndex(), int(Yes));
            named<QPushButton>(form, "setFileButton")->click();
            named<QPushButton>(form, "setFileButton")->click(); // cancelled again: the file stays
            QCOMPARE(named<QLineEdit>(form, "fileEdit")->text(), QStringLiteral("a.htm"));
            named<QPushButton>(form, "okButton")->click();
        });
        // An empty path stands for a file dialog that was cancelled.
        app.platform.queueOpenFile(QString());
        app.platform.queueOpenFile(QStringLiteral("/site/a.htm"));
        app.platform.queueOpenFile(QString());
        app.trigger("Addframe1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.platform.messages.size(), 1);
        QCOMPARE(app.text(), QStringLiteral("<frame scrolling=\"yes\" src=\"a.htm\" name=\"left\">"));

        // The next showing starts without a file, so OK at once asks for one.
        app.platform.messages.clear();
        // The recorded messages were cleared above, so the comparison in this script again expects
        // a list of exactly one.
        app.platform.queueModal([&](QDialog *d) {
            FrameDialog *form = frameDialog(d);
            QCOMPARE(named<QLineEdit>(form, "fileEdit")->text(), QString());
            named<QPushButton>(form, "okButton")->click();
            QCOMPARE(app.platform.messageTexts(), QStringList{kMissingFile});
            // OK was refused and the dialog is still open, so the script has to leave it by Cancel
            // for app.trigger to return.
            named<QPushButton>(form, "cancelButton")->click();
        });
        app.trigger("Addframe1");
        // The text is that of the first showing: neither the refused OK nor Cancel added anything.
        QCOMPARE(app.text(), QStringLiteral("<frame scrolling=\"yes\" src=\"a.htm\" name=\"left\">"));
    }

    // Here the frame border, the resizing flag and both margins survive to the second showing,
    // while colour, file, name and scrolling go back to their defaults. The margins differ, 5 and
    // 6, so that swapping them would show.
    void frameKeepsBorderResizingAndMargins()
    {
        AppFixture app;
        app.platform.queueModal([](QDialog *d) {
            FrameDialog *form = frameDialog(d);
            named<QPushButton>(form, "setBorderColourButton")->click();
            named<RadioGroup>(form, "scrollingGroup")->item(No)->click();
            named<QPushButton>(form, "setFileButton")->click();
            named<QLineEdit>(form, "nameEdit")->setText(QStringLiteral("left"));
            named<QCheckBox>(form, "frameBorderBox")->setChecked(true);
            setSpinText(named<SpinEdit>(form, "marginWidthEdit"), QStringLiteral("5"));
            named<QCheckBox>(form, "noResizeBox")->setChecked(true);
            setSpinText(named<SpinEdit>(form, "marginHeightEdit"), QStringLiteral("6"));
            named<QPushButton>(form, "okButton")->click();
        });
        queuePicker(app.platform, kRed, true, kPickerCaption);
        app.platform.queueOpenFile(QStringLiteral("/site/menu.htm"));
        app.trigger("Addframe1");

        app.setText(QString());
        app.platform.queueModal([](QDialog *d) {
            FrameDialog *form = frameDialog(d);
            QCOMPARE(form->windowTitle(), QStringLiteral("Add frame"));
            QVERIFY(!named<ColorSwatch>(form, "borderColourSwatch")->hasColor());
            QCOMPARE(named<QLineEdit>(form, "fileEdit")->text(), QString());
            QCOMPARE(named<QLineEdit>(form, "nameEdit")->text(), QString());
            QCOMPARE(named<RadioGroup>(form, "scrollingGroup")->itemIndex(), int(Auto));
            // The file was reset, so one has to be picked again before OK is accepted.
            named<QPushButton>(form, "setFileButton")->click();
            named<QPushButton>(form, "okButton")->click();
        });
        app.platform.queueOpenFile(QStringLiteral("/site/main.htm"));
        app.trigger("Addframe1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("<frame frameborder=\"yes\" scrolling=\"auto\" src=\"main.htm\" "
                                            "marginwidth=\"5\" marginheight=\"6\" noresize>"));
    }

    // The same check as for the frameset with the colours exchanged: red is accepted, navy is
    // cancelled, and red has to remain.
    void frameCancelledPickKeepsTheColour()
    {
        AppFixture app;
        app.platform.queueModal([](QDialog *d) {
            FrameDialog *form = frameDialog(d);
            named<QPushButton>(form, "setBorderColourButton")->click();
            named<QPushButton>(form, "setBorderColourButton")->click();
            QCOMPARE(named<ColorSwatch>(form, "borderColourSwatch")->color(), kRed);
            named<QPushButton>(form, "setFileButton")->click();
            named<QPushButton>(form, "okButton")->click();
        });
        queuePicker(app.platform, kRed, true, kPickerCaption);
        queuePicker(app.platform, kNavy, false, kPickerCaption);
        app.platform.queueOpenFile(QStringLiteral("/site/menu.htm"));
        app.trigger("Addframe1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("<frame bordercolor=\"#FF0000\" scrolling=\"auto\" src=\"menu.htm\">"));
    }

    // Two commands, each left in two ways, make four rows.
    void nothingInserted_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("frameset, Cancel") << "Addframeset1" << false;
        QTest::newRow("frameset, close box") << "Addframeset1" << true;
        QTest::newRow("frame, Cancel") << "Addframe1" << false;
        QTest::newRow("frame, close box") << "Addframe1" << true;
    }
    // Accepts the dialog once and then leaves it once, so a result remembered from the first
    // showing would be caught when it is inserted a second time.
    void nothingInserted()
    {
        QFETCH(QString, command);
        QFETCH(bool, closeBox);
        const bool frameset = command == QLatin1String("Addframeset1");
        AppFixture app;
        app.setText(QStringLiteral("Text"));
        app.memo.SelectAll();
        // A first showing ends with a result; the one after it, filled in and left, with none.
        for (bool leave : {false, true}) {
            app.platform.queueModal([&](QDialog *d) {
                if (frameset) {
                    FramesetDialog *form = framesetDialog(d);
                    named<QComboBox>(form, "divisionBox")->setCurrentIndex(Cols);
                    named<QLineEdit>(form, "sizesEdit")->setText(QStringLiteral("*,*"));
                } else {
                    // The buttons can be looked up on the plain QDialog, so the frame branch needs
                    // no typed pointer. Picking a file is all it takes to make the frame dialog
                    // complete.
                    named<QPushButton>(d, "setFileButton")->click();
                }
                if (!leave)
                    named<QPushButton>(d, "okButton")->click();
                else if (closeBox)
                    d->close();
                else
                    named<QPushButton>(d, "cancelButton")->click();
            });
            // Queued in both passes, because the script picks a file even when it then leaves the
            // dialog. The frameset dialog asks for none, and an unused answer would keep the queue
            // from draining.
            if (!frameset)
                app.platform.queueOpenFile(QStringLiteral("/site/menu.htm"));
            app.trigger(qPrintable(command));
            if (!leave)
                app.setText(QStringLiteral("Text"));
        }
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("Text"));
        // The first pass did change the text, so this relies on setText putting the document back
        // to unmodified before the second pass.
        QVERIFY(!app.document.Modified());
    }
};

// Generates the main function that creates the application and runs the private slots. The moc
// output is included below it because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(TestFrames)
#include "test_frames.moc"
