// The widgets every dialog shares: spin edit, colour swatch, input box, radio group.
#include "fetch.h"
#include "scripted_platform.h"
#include "toolkit/color_swatch.h"
#include "toolkit/input_box.h"
#include "toolkit/radio_group.h"
#include "toolkit/spin_edit.h"
#include "toolkit_scripts.h"
#include "widget_input.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace velbrook;

namespace {

// Drives the shared widgets as a user would, by keys, clicks and grabbed pixels, and checks both
// what they show and what they report. The spin edit and input box tests mostly run from tables,
// while the swatch and radio group tests walk one object through a series of states, so the order
// of their steps matters. A dialog's answer is queued on the scripted platform before the call
// that shows the dialog, since that call returns only once it is answered.
QColor centreColour(QWidget &widget)
{
    // The widget has not been shown or laid out, so it is given its preferred size first; the
    // middle pixel then lies away from any edge.
    widget.resize(widget.sizeHint());
    const QImage image = widget.grab().toImage();
    return image.pixelColor(image.rect().center());
}

} // namespace

class TestToolkitWidgets : public QObject {
    Q_OBJECT

private slots:
    void spinEditValue_data()
    {
        QTest::addColumn<bool>("limited");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        // Where "limited" is false the two zeros are only fillers: the test does not pass them on.
        QTest::newRow("number") << false << 0 << 0 << "12" << 12;
        QTest::newRow("negative") << false << 0 << 0 << "-2" << -2;
        QTest::newRow("plus sign") << false << 0 << 0 << "+4" << 4;
        QTest::newRow("empty, no limits") << false << 0 << 0 << "" << 0;
        QTest::newRow("lone minus") << false << 0 << 0 << "-" << 0;
        QTest::newRow("letters") << false << 0 << 0 << "abc" << 0;
        // Beyond 2147483647, the largest 32-bit integer, the text counts as no number and gives 0,
        // not the nearest integer.
        QTest::newRow("too big for an integer") << false << 0 << 0 << "99999999999" << 0;
        QTest::newRow("empty, limits 1..7") << true << 1 << 7 << "" << 1;
        // With limits, an empty box gives the lower one, here -3, even though 0 would lie within
        // them.
        QTest::newRow("empty, limits -3..3") << true << -3 << 3 << "" << -3;
        QTest::newRow("inside limits") << true << 1 << 7 << "5" << 5;
        QTest::newRow("above the limits") << true << 1 << 7 << "9" << 7;
        QTest::newRow("below the limits") << true << -3 << 3 << "-5" << -3;
    }
    void spinEditValue()
    {
        QFETCH(bool, limited);
        QFETCH(QString, text);
        QFETCH(int, value);
        SpinEdit spin;
        if (limited)
            spin.setLimits(fetch<int>("minimum"), fetch<int>("maximum"));
        setSpinText(&spin, text);
        QCOMPARE(spin.value(), value);
        // The text may differ from the value: "9" with limits 1..7 reads as 7 but still stands as
        // "9".
        QCOMPARE(spin.text(), text); // reading the value leaves the text as typed
    }

    void spinEditStepsAndLeaving()
    {
        SpinEdit spin;
        spin.setLimits(1, 7);
        setSpinText(&spin, QStringLiteral("6"));
        QTest::keyClick(&spin, Qt::Key_Up);
        QCOMPARE(spin.text(), QStringLiteral("7"));
        QTest::keyClick(&spin, Qt::Key_Up); // at the upper limit
        QCOMPARE(spin.text(), QStringLiteral("7"));

        // A number beyond the limits is brought back when the field is left; other text stays.
        setSpinText(&spin, QStringLiteral("12"));
        // Return stands for leaving the field here, so 12 is brought back to 7 without moving the
        // focus.
        QTest::keyClick(&spin, Qt::Key_Return);
        QCOMPARE(spin.text(), QStringLiteral("7"));
        setSpinText(&spin, QString());
        QTest::keyClick(&spin, Qt::Key_Return);
        QCOMPARE(spin.text(), QString());
        QTest::keyClick(&spin, Qt::Key_Up); // an empty box counts as the lower limit
        // The step starts from the lower limit: 1 + 1 = 2.
        QCOMPARE(spin.text(), QStringLiteral("2"));

        SpinEdit unlimited;
        setSpinText(&unlimited, QStringLiteral("-1"));
        QTest::keyClick(&unlimited, Qt::Key_Down);
        QCOMPARE(unlimited.value(), -2);
    }

    void spinEditTyping()
    {
        SpinEdit spin;
        setSpinText(&spin, QString());
        // The keys go in one at a time: "x" is refused, and the "2" after it still joins "-1" to
        // make "-12".
        QTest::keyClicks(&spin, QStringLiteral("-1x2"));
        QCOMPARE(spin.text(), QStringLiteral("-12"));
    }

    void colourSwatch()
    {
        ColorSwatch swatch;
        QVERIFY(!swatch.hasColor());
        // Without a colour the swatch shows the palette's button colour.
        QCOMPARE(centreColour(swatch), swatch.palette().color(QPalette::Button));

        swatch.setColor(QColor(255, 0, 0), QStringLiteral("\"#FF0000\""));
        QVERIFY(swatch.hasColor());
        QCOMPARE(swatch.colorText(), QStringLiteral("\"#FF0000\""));
        QCOMPARE(centreColour(swatch), QColor(255, 0, 0));

        // "No colour" follows the palette: it is a state, not a colour that could be picked.
        swatch.clearColor();
        QPalette palette = swatch.palette();
        palette.setColor(QPalette::Button, QColor(1, 2, 3));
        // The palette is changed after the colour was cleared, so a swatch that had merely stored
        // the old button colour would show the wrong one.
        swatch.setPalette(palette);
        QVERIFY(!swatch.hasColor());
        QCOMPARE(swatch.colorText(), QString());
        QCOMPARE(centreColour(swatch), QColor(1, 2, 3));
        // The same colour as the button's, now set on purpose: the pixels would look alike, and
        // only hasColor() tells the two states apart.
        swatch.setColor(QColor(1, 2, 3), QStringLiteral("\"#010203\""));
        QVERIFY(swatch.hasColor());
    }

    void inputBox_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button"); // "ok", "cancel" or "close"
        QTest::addColumn<QString>("answer");
        QTest::newRow("ok") << "" << "top" << "ok" << "top";
        QTest::newRow("ok, emptied") << "old" << "" << "ok" << "";
        QTest::newRow("cancel gives the initial text") << "old" << "new" << "cancel" << "old";
        QTest::newRow("close box gives the initial text") << "old" << "new" << "close" << "old";
    }
    void inputBox()
    {
        QFETCH(QString, initial);
        QFETCH(QString, typed);
        QFETCH(QString, button);
        ScriptedPlatform platform;
        // Capturing by reference is fine because the script runs inside the InputBox call below,
        // while these locals still exist.
        platform.queueModal([&](QDialog *d) {
            auto *box = qobject_cast<InputBoxDialog *>(d);
            // A failed check in here returns from the script only, not from the test slot.
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("Caption"));
            QCOMPARE(box->Prompt->text(), QStringLiteral("Prompt"));
            QCOMPARE(box->Prompt->buddy(), box->Edit);
            QCOMPARE(box->Edit->text(), initial);
            // The initial text comes up selected, so that typing replaces it.
            QCOMPARE(box->Edit->selectedText(), initial);
            answerInputBox(box, typed, button);
        });
        QCOMPARE(InputBox(platform, nullptr, QStringLiteral("Caption"), QStringLiteral("Prompt"), initial),
                 fetch<QString>("answer"));
        // The answer alone would not show that a dialog came up: in the cancel and close rows it
        // equals the initial text.
        QVERIFY(platform.drained());
    }

    void inputBoxTakesAtMost255Characters()
    {
        ScriptedPlatform platform;
        platform.queueModal([](QDialog *d) {
            auto *box = qobject_cast<InputBoxDialog *>(d);
            box->Edit->selectAll();
            // Typed key by key, as a user would: of 300 characters the field keeps the first 255.
            QTest::keyClicks(box->Edit, QString(300, QLatin1Char('x')));
            box->OKButton->click();
        });
        QCOMPARE(InputBox(platform, nullptr, QString(), QString(), QString()).size(), 255);
    }

    void radioGroup()
    {
        RadioGroup group(QStringLiteral("Type"), {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        // The spy is connected before any choice is made, so its count covers every signal from
        // here on.
        QSignalSpy clicks(&group, &RadioGroup::itemClicked);
        QCOMPARE(group.count(), 3);
        QCOMPARE(group.itemIndex(), -1);
        // click() acts as the user's choice and raises the signal, unlike the setItemIndex() calls
        // below.
        group.item(1)->click();
        QCOMPARE(group.itemIndex(), 1);
        QCOMPARE(clicks.count(), 1);
        group.setItemIndex(2);
        QCOMPARE(group.itemIndex(), 2);
        QVERIFY(!group.item(1)->isChecked());
        // -1 means no choice. This is worth its own check because Qt does not let the checked
        // button of an exclusive group simply be unchecked.
        group.setItemIndex(-1);
        QCOMPARE(group.itemIndex(), -1);
        QVERIFY(!group.item(2)->isChecked());
        QCOMPARE(clicks.count(), 1); // only the user's choice raises the click
    }
};

// Widgets need a full QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestToolkitWidgets)
#include "test_toolkit_widgets.moc"
