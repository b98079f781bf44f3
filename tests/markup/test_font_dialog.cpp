// The font dialog in both modes: the tag from colour, faces and size, what each showing resets
// and what it keeps, the colour through the picker, Cancel and the close box.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "fetch.h"
#include "markup/font_dialog.h"
#include "pickers/colour_picker.h"
#include "toolkit/color_swatch.h"
#include "toolkit/spin_edit.h"
#include "widget_input.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace velbrook;

namespace {

// A queued script receives a plain QDialog pointer; this turns it into the typed form that addFace
// takes.
constexpr auto fontDialog = dialogAs<FontDialog>;

// The font dialog's "Set" shows the picker under this caption.
const QString kPickerCaption = QStringLiteral("Font color");

// Adds a face the way a user does: the name is typed into the editable box and the add button is
// clicked. The name need not be among the listed fonts, so the expected tags do not depend on what
// is installed. An empty name goes the same way and still adds an entry, as the "empty face added"
// row shows.
void addFace(FontDialog *form, const QString &face)
{
    named<QComboBox>(form, "faceBox")->setEditText(face);
    named<QPushButton>(form, "addFaceButton")->click();
}

// Drops the mnemonic marker, so that a label such as "F&ont" compares equal to "Font" wherever the
// shortcut letter sits. The text is copied first because remove() changes the string in place.
QString caption(const QLabel *label)
{
    return QString(label->text()).remove(QLatin1Char('&'));
}

} // namespace

// A dialog runs modally inside app.trigger(), so each test queues its script first, then triggers
// the command, then compares the document text. Scripts are used up in the order in which the
// dialogs open, which is why a picker opened from the font dialog is queued after it. Every test
// function creates its own AppFixture, so sizes kept by the dialog can only carry over between
// showings within one function.
class TestFontDialog : public QObject {
    Q_OBJECT

private slots:
    // The size column is text because it is typed into a spin edit, and the relative column
    // decides which of the two edits receives it. Font1 wraps the selection in a pair of tags,
    // while SetBasefont1 leaves "Hello" as it is and puts a single tag after it.
    void tags_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QStringList>("faces");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("expected"); // "Hello" was selected
        const QString font = QStringLiteral("Font1");
        const QString base = QStringLiteral("SetBasefont1");
        const QStringList arial{QStringLiteral("Arial")};
        QTest::newRow("one face, absolute size") << font << false << arial << false << "3"
                                                 << "<font face=\"Arial\" size=3>Hello</font>";
        // The faces are joined with a comma and no space, in the order they were added. A positive
        // relative size needs its plus sign, since size=2 would be an absolute size: here 2
        // becomes size=+2.
        QTest::newRow("colour, two faces, relative +2")
            << font << true << QStringList{"Arial", "Helvetica"} << true << "2"
            << "<font color=\"#FF0000\" face=\"Arial,Helvetica\" size=+2>Hello</font>";
        QTest::newRow("relative -1") << font << false << arial << true << "-1" << "<font face=\"Arial\" size=-1>Hello</font>";
        // A relative 0 changes nothing, so the whole size attribute is left out instead of being
        // written as +0.
        QTest::newRow("relative 0: no size") << font << false << arial << true << "0" << "<font face=\"Arial\">Hello</font>";
        // The typed 9 is brought down to the upper limit, so the tag says 7.
        QTest::newRow("absolute size above 7") << font << false << arial << false << "9" << "<font face=\"Arial\" size=7>Hello</font>";
        // Faces are not checked for duplicates: adding Arial twice lists it twice.
        QTest::newRow("same face twice") << font << false << QStringList{"Arial", "Arial"} << false << "1"
                                         << "<font face=\"Arial,Arial\" size=1>Hello</font>";
        QTest::newRow("empty face added") << font << false << QStringList{"Arial", ""} << false << "1"
                                          << "<font face=\"Arial,\" size=1>Hello</font>";
        // In font mode the face decides whether anything is inserted at all. Colour red and size 5
        // are both set here, yet the selection stays bare. The base font has no such condition, as
        // its "size only" row shows.
        QTest::newRow("font without a face: nothing") << font << true << QStringList{} << false << "5" << "Hello";
        QTest::newRow("font without a face, relative: nothing") << font << true << QStringList{} << true << "2" << "Hello";
        QTest::newRow("base font, size only") << base << false << QStringList{} << false << "4" << "Hello<basefont size=4>";
        QTest::newRow("base font, colour and face") << base << true << arial << false << "2"
                                                    << "Hello<basefont color=\"#FF0000\" face=\"Arial\" size=2>";
    }
    void tags()
    {
        QFETCH(QString, command);
        QFETCH(bool, red);
        QFETCH(QString, expected);
        AppFixture app;
        app.setText(QStringLiteral("Hello"));
        app.memo.SelectAll();
        // The script captures the locals by reference. That works because it runs during the
        // trigger() call below, while they are still alive.
        app.platform.queueModal([&](QDialog *d) {
            FontDialog *form = fontDialog(d);
            if (red)
                named<QPushButton>(form, "setColourButton")->click();
            for (const QString &face : fetch<QStringList>("faces"))
                addFace(form, face);
            if (fetch<bool>("relative")) {
                // The relative edit is disabled until its radio button is chosen, so the click has
                // to come before the typing.
                named<QRadioButton>(form, "relativeSizeButton")->click();
                setSpinText(named<SpinEdit>(form, "relativeSizeEdit"), fetch<QString>("size"));
            } else {
                setSpinText(named<SpinEdit>(form, "absoluteSizeEdit"), fetch<QString>("size"));
            }
            named<QPushButton>(form, "okButton")->click();
        });
        // The picker opens from the click inside the script above, so it is second in the queue.
        // It is queued only for red rows; otherwise it would be left over and drained() would
        // fail.
        if (red)
            queuePicker(app.platform, Qt::red, true, kPickerCaption);
        app.trigger(qPrintable(command));
        // Every queued script must have been used. Without this check the rows that expect a bare
        // "Hello" would also pass if the command opened no dialog at all.
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), expected);
    }

    void modes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("colourLabel");
        QTest::addColumn<QString>("faceLabel");
        QTest::addColumn<bool>("relativeOffered");
        QTest::newRow("font") << "Font1" << "Set Font" << "Color" << "Font" << true;
        QTest::newRow("base font") << "SetBasefont1" << "Set Basefont" << "Color (E)" << "Font (E)" << false;
    }
    void modes()
    {
        QFETCH(QString, command);
        QFETCH(bool, relativeOffered);
        AppFixture app;
        app.platform.queueModal([&](QDialog *d) {
            FontDialog *form = fontDialog(d);
            QCOMPARE(form->windowTitle(), fetch<QString>("title"));
            QCOMPARE(caption(named<QLabel>(form, "colourLabel")), fetch<QString>("colourLabel"));
            QCOMPARE(caption(named<QLabel>(form, "faceLabel")), fetch<QString>("faceLabel"));
            QCOMPARE(named<QRadioButton>(form, "relativeSizeButton")->isEnabled(), relativeOffered);
            QVERIFY(named<QRadioButton>(form, "absoluteSizeButton")->isChecked());
            QVERIFY(!named<SpinEdit>(form, "relativeSizeEdit")->isEnabled()); // until the relative size is chosen
            // A click on a disabled button does nothing, so the same line serves both modes: in
            // font mode it switches to the relative size, in base font mode the absolute size
            // stays chosen.
            named<QRadioButton>(form, "relativeSizeButton")->click();
            QCOMPARE(named<QRadioButton>(form, "relativeSizeButton")->isChecked(), relativeOffered);
            QCOMPARE(named<SpinEdit>(form, "relativeSizeEdit")->isEnabled(), relativeOffered);
            // The two edits are never enabled together; the chosen radio button decides which one
            // is open.
            QCOMPARE(named<SpinEdit>(form, "absoluteSizeEdit")->isEnabled(), !relativeOffered);
            // Font mode inserts nothing without a face, so one is added to give both modes a tag
            // to compare.
            addFace(form, QStringLiteral("Arial"));
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger(qPrintable(command));
        // At the first showing the sizes are 1 and 0: a relative 0 writes no size.
        QCOMPARE(app.text(),
                 relativeOffered ? QStringLiteral("<font face=\"Arial\"></font>")
                                 : QStringLiteral("<basefont face=\"Arial\" size=1>"));
    }

    // Shows the dialog twice with one fixture, first as font and then as base font, so the two
    // sizes are seen to survive a change of mode as well. Colour, faces and the choice between
    // absolute and relative start afresh.
    void eachShowingResetsAllButTheSizes()
    {
        AppFixture app;
        app.platform.queueModal([](QDialog *d) {
            FontDialog *form = fontDialog(d);
            named<QPushButton>(form, "setColourButton")->click();
            addFace(form, QStringLiteral("Arial"));
            // The absolute size is typed while its edit is still enabled. The first tag uses only
            // the -2, so the 5 shows up for the first time in the second showing.
            setSpinText(named<SpinEdit>(form, "absoluteSizeEdit"), QStringLiteral("5"));
            named<QRadioButton>(form, "relativeSizeButton")->click();
            setSpinText(named<SpinEdit>(form, "relativeSizeEdit"), QStringLiteral("-2"));
            named<QPushButton>(form, "okButton")->click();
        });
        queuePicker(app.platform, Qt::red, true, kPickerCaption);
        app.trigger("Font1");
        QCOMPARE(app.text(), QStringLiteral("<font color=\"#FF0000\" face=\"Arial\" size=-2></font>"));

        app.setText(QString());
        app.platform.queueModal([](QDialog *d) {
            FontDialog *form = fontDialog(d);
            QVERIFY(!named<ColorSwatch>(form, "colourSwatch")->hasColor());
            QCOMPARE(named<ColorSwatch>(form, "colourSwatch")->colorText(), QString());
            QCOMPARE(named<QLineEdit>(form, "facesEdit")->text(), QString());
            QVERIFY(named<QRadioButton>(form, "absoluteSizeButton")->isChecked());
            QVERIFY(!named<QRadioButton>(form, "relativeSizeButton")->isChecked());
            QVERIFY(named<SpinEdit>(form, "absoluteSizeEdit")->isEnabled());
            QVERIFY(!named<SpinEdit>(form, "relativeSizeEdit")->isEnabled());
            QCOMPARE(named<SpinEdit>(form, "absoluteSizeEdit")->text(), QStringLiteral("5"));
            QCOMPARE(named<SpinEdit>(form, "relativeSizeEdit")->text(), QStringLiteral("-2"));
            // OK is clicked with nothing else touched. With no colour and no face, the kept
            // absolute size is all that is left for the tag: size=5.
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("SetBasefont1");
        QCOMPARE(app.text(), QStringLiteral("<basefont size=5>"));
    }

    void installedFontsOffered()
    {
        AppFixture app;
        app.platform.queueModal([](QDialog *d) {
            FontDialog *form = fontDialog(d);
            QStringList families = QFontDatabase::families();
            // The box lists the families without regard to case, so the expected list is sorted
            // the same way before the two are compared item by item.
            families.sort(Qt::CaseInsensitive);
            QStringList offered;
            for (int n = 0; n < named<QComboBox>(form, "faceBox")->count(); ++n)
                offered << named<QComboBox>(form, "faceBox")->itemText(n);
            QCOMPARE(offered, families);
            // The dialog's own font is chosen when it is installed; otherwise nothing is.
            const QString own = named<QComboBox>(form, "faceBox")->font().family();
            QCOMPARE(named<QComboBox>(form, "faceBox")->currentText(), families.contains(own) ? own : QString());
            // The text is typed but not added, and the dialog is cancelled. The second showing
            // below must not offer it again, so the box is set afresh each time.
            named<QComboBox>(form, "faceBox")->setEditText(QStringLiteral("Typed"));
            named<QPushButton>(form, "cancelButton")->click();
        });
        app.trigger("Font1");
        app.platform.queueModal([](QDialog *d) {
            QVERIFY(named<QComboBox>(d, "faceBox")->currentText() != QLatin1String("Typed"));
            named<QPushButton>(d, "cancelButton")->click();
        });
        app.trigger("Font1");
    }

    // "Set" is clicked twice: the first pick is accepted, the second is cancelled. The cancelled
    // one must leave the swatch, and later the tag, with the red of the first.
    void cancelledPickKeepsTheColour()
    {
        AppFixture app;
        app.setText(QStringLiteral("Hello"));
        app.memo.SelectAll();
        app.platform.queueModal([](QDialog *d) {
            FontDialog *form = fontDialog(d);
            named<QPushButton>(form, "setColourButton")->click();
            named<QPushButton>(form, "setColourButton")->click();
            QCOMPARE(named<ColorSwatch>(form, "colourSwatch")->color(), QColor(255, 0, 0));
            addFace(form, QStringLiteral("Arial"));
            named<QPushButton>(form, "okButton")->click();
        });
        // Both pickers follow the font dialog in the queue, in the order of the two clicks. The
        // third argument tells how the picker ends: true accepts the colour, false cancels.
        queuePicker(app.platform, Qt::red, true, kPickerCaption);
        queuePicker(app.platform, Qt::red, false, kPickerCaption);
        app.trigger("Font1");
        QCOMPARE(app.text(), QStringLiteral("<font color=\"#FF0000\" face=\"Arial\" size=1>Hello</font>"));

        // The picker keeps the caption it was given last.
        app.platform.queueModal([](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Font color"));
            named<QPushButton>(d, "cancelButton")->click();
        });
        // This command opens the picker itself, without the font dialog, so the script above
        // receives the picker as its dialog.
        app.trigger("Color1");
        QVERIFY(app.platform.drained());
    }

    void nothingInserted_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("how");
        QTest::newRow("font, Cancel") << "Font1" << "cancel";
        QTest::newRow("font, close box") << "Font1" << "close";
        QTest::newRow("base font, Cancel") << "SetBasefont1" << "cancel";
        QTest::newRow("base font, close box") << "SetBasefont1" << "close";
    }
    void nothingInserted()
    {
        QFETCH(QString, command);
        QFETCH(QString, how);
        AppFixture app;
        app.setText(QStringLiteral("Hello"));
        app.memo.SelectAll();
        app.platform.queueModal([&](QDialog *d) {
            FontDialog *form = fontDialog(d);
            // A face is added so that OK would have inserted a tag in either mode. Without it the
            // font rows would prove nothing, because font mode inserts nothing when no face is
            // given.
            addFace(form, QStringLiteral("Arial"));
            if (how == QLatin1String("cancel"))
                named<QPushButton>(form, "cancelButton")->click();
            else
                form->close();
        });
        app.trigger(qPrintable(command));
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("Hello"));
        // The same text is not enough: leaving the dialog must not mark the document as changed
        // either.
        QVERIFY(!app.document.Modified());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it.
QTEST_MAIN(TestFontDialog)
#include "test_font_dialog.moc"
