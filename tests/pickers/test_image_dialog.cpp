// The image dialog in its two modes: the tags of "&Image ..." and "Spacer (N) ...", what each
// showing and each switch of mode empties and what outlasts them, the required image, Cancel and
// the close box, local images, sizes read from picture files, the image picker and the one-time
// caption of the hyperlink dialog.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "fetch.h"
#include "pickers/image_dialog.h"
#include "pickers/image_picker.h"
#include "test_files.h"
#include "toolkit/desktop_platform.h"
#include "toolkit/radio_group.h"
#include "toolkit/spin_edit.h"
#include "widget_input.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <sys/stat.h>

using namespace velbrook;

namespace {

constexpr auto imageDialog = dialogAs<ImageDialog>;

// Gives the text without the ampersands that mark keyboard shortcuts, so that checks need not know
// which letter is marked. The widget must be a label or a button, as the result of the second cast
// is used without a test.
QString caption(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return QString(label->text()).remove(QLatin1Char('&'));
    return QString(qobject_cast<const QAbstractButton *>(widget)->text()).remove(QLatin1Char('&'));
}

// The five numbers in the order border (or size), height, width, horizontal, vertical space.
void setNumbers(ImageDialog *form, const QStringList &numbers)
{
    // The array's order ties each number to its field. A list may be shorter, which leaves the
    // remaining fields as they are, but must not hold more than five entries.
    SpinEdit *const spins[]
        = {named<SpinEdit>(form, "borderEdit"), named<SpinEdit>(form, "heightEdit"), named<SpinEdit>(form, "widthEdit"),
           named<SpinEdit>(form, "horizontalSpaceEdit"), named<SpinEdit>(form, "verticalSpaceEdit")};
    for (int n = 0; n < numbers.size(); ++n)
        setSpinText(spins[n], numbers[n]);
}

// Reads the fields back as text in the order in which setNumbers() fills them, so a list written
// by one can be compared with the result of the other.
QStringList numbers(const ImageDialog *form)
{
    return {named<SpinEdit>(form, "borderEdit")->text(), named<SpinEdit>(form, "heightEdit")->text(),
            named<SpinEdit>(form, "widthEdit")->text(), named<SpinEdit>(form, "horizontalSpaceEdit")->text(),
            named<SpinEdit>(form, "verticalSpaceEdit")->text()};
}

// The order is image, low resolution image, alternative text, alignment, spacer type, the same as
// in the "fields" column of tags_data(). Five empty strings therefore mean that a showing or a
// switch of mode has emptied the texts.
QStringList texts(const ImageDialog *form)
{
    return {named<QLineEdit>(form, "imageEdit")->text(), named<QLineEdit>(form, "lowResImageEdit")->text(),
            named<QLineEdit>(form, "alternativeTextEdit")->text(),
            named<QComboBox>(form, "alignmentBox")->currentText(),
            named<QComboBox>(form, "spacerTypeBox")->currentText()};
}

// Writes the number with its highest byte first, as the AVIF container stores its integers. With a
// width of 2, the value 1 becomes the bytes 00 01; with the usual width of 4, 512 becomes 00 00 02
// 00. Bits beyond the width are dropped.
QByteArray bigEndian(quint32 value, int width = 4)
{
    QByteArray bytes;
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
        bytes += char(value >> shift);
    return bytes;
}

// A box starts with its own length, which counts the four length bytes and the four type bytes
// too: one byte of content gives 9, none gives 8. The type must therefore be exactly four
// characters. Boxes nest by passing finished ones as content.
QByteArray box(const char *type, const QByteArray &content)
{
    return bigEndian(8 + content.size()) + type + content;
}

// The head of an AVIF file laid out as encoders write it, up to its (empty) picture data: a
// 1024 x 768 grid (item 1, the main one) of four 512 x 384 tiles, whose size property comes
// first. Turned: the grid also turns a quarter, so it shows 768 wide and 1024 high.
QByteArray avifHeader(bool turned)
{
    // Four zero bytes: the version and flags that open a so-called full box.
    const QByteArray fullBox = bigEndian(0);
    // Properties are referred to by their position in this list, counted from 1: the tile size is
    // 1, the grid size 2. A reader that took the first size it met would report 512 x 384.
    QByteArray properties = box("ispe", fullBox + bigEndian(512) + bigEndian(384))
                            + box("ispe", fullBox + bigEndian(1024) + bigEndian(768));
    QByteArray gridProperties = "\x02"; // property 2, not essential
    if (turned) {
        // Becomes property 3, since it is appended behind the two sizes. Its value counts quarter
        // turns, so 1 swaps the width and height that are shown.
        properties += box("irot", "\x01");
        // The top bit marks a property as essential and the low bits hold its position: 0x80 + 3
        // is 0x83.
        gridProperties += '\x83'; // property 3, essential
    }
    // The list opens with the number of items, the grid and its four tiles. An entry is the item's
    // number in two bytes, the count of its properties and one byte for each of them; the grid has
    // one, or two when turned.
    QByteArray associations = bigEndian(5) + bigEndian(1, 2) + char(gridProperties.size()) + gridProperties;
    // Items 2 to 5 are the tiles. Each has a single property, number 1, the tile size.
    for (int tile = 2; tile <= 5; ++tile)
        associations += bigEndian(tile, 2) + '\x01' + '\x01';
    // The thirteen zero bytes are twelve reserved ones and the end of an empty handler name. The
    // next box names item 1 as the main item, which is what leads a reader to the grid's size and
    // not to a tile's.
    const QByteArray meta =
        box("meta", fullBox + box("hdlr", fullBox + bigEndian(0) + "pict" + QByteArray(13, '\0'))
                        + box("pitm", fullBox + bigEndian(1, 2))
                        + box("iprp", box("ipco", properties) + box("ipma", fullBox + associations)));
    // The file type box names the main brand, a minor version of 0 and then the compatible brands,
    // four characters each with nothing between them.
    return box("ftyp", "avif" + bigEndian(0) + "avifmif1miaf") + meta + box("mdat", {});
}

// Runs a command whose showing is answered by the script, from a page holding "Hello", all selected.
void runOnHello(AppFixture &app, const char *command, ScriptedPlatform::ModalScript script)
{
    // Since "Hello" is selected, expected texts begin with it and show that the tag goes behind
    // the selection without replacing it. The script must be queued before the command is
    // triggered, as it is what answers the dialog.
    app.setText(QStringLiteral("Hello"));
    app.memo.SelectAll();
    app.platform.queueModal(std::move(script));
    app.trigger(command);
}

} // namespace

// One dialog serves both the image and the spacer command as well as PickImageInto(), and it keeps
// its mode and numbers between showings. The tests use a fresh AppFixture each and queue one
// script per expected showing; drained() then proves that no script was left over. Where a test
// shows the dialog more than once, the order of the showings matters, because a later one starts
// from what the earlier one left.
class TestImageDialog : public QObject {
    Q_OBJECT

private slots:
    // The rows fix which numbers get into a tag. An image's border is written even when it is 0 or
    // negative, while the other numbers, and a spacer's size, are written when they are above 0.
    void tags_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("fields"); // image, low res image, alternative text, alignment, type
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<bool>("percents");
        QTest::addColumn<QString>("expected");
        const QStringList zeros{"0", "0", "0", "0", "0"};
        // The height and width are given and the two spaces are 0, so the tag has the first pair
        // and lacks the second.
        QTest::newRow("image") << "Image1" << QStringList{"logo.gif", "", "Our logo", "left", ""}
                               << QStringList{"0", "40", "120", "0", "0"} << false
                               << "Hello<img src=logo.gif alt=\"Our logo\" align=\"left\" border=0 height=40 width=120>";
        QTest::newRow("image from the tool bar, image field only")
            << "ToolButton14" << QStringList{"a.gif", "", "", "", ""} << zeros << false << "Hello<img src=a.gif border=0>";
        QTest::newRow("negative border written, other negatives left out")
            << "Image1" << QStringList{"a.gif", "", "", "", ""} << QStringList{"-1", "-5", "-5", "-2", "-3"} << false
            << "Hello<img src=a.gif border=-1>";
        // An empty field or a lone sign can stand in a number field while it is being typed in;
        // here they must neither stop the dialog nor reach the tag.
        QTest::newRow("numbers that are no whole numbers count as 0")
            << "Image1" << QStringList{"a.gif", "", "", "", ""} << QStringList{"", "-", "+", "", "-"} << false
            << "Hello<img src=a.gif border=0>";
        QTest::newRow("every attribute, texts as typed")
            << "Image1" << QStringList{"pics/a b.gif", "low.gif", "say \"hi\"", "center", ""}
            << QStringList{"2", "10", "20", "3", "4"} << false
            << "Hello<img src=pics/a b.gif lowsrc=low.gif alt=\"say \"hi\"\" align=\"center\" border=2 height=10 "
               "width=20 hspace=3 vspace=4>";
        // Percent values need quotes because of the sign, unlike the bare pixel numbers in the
        // next row. The size of 0 is left out, where an image would have written border=0.
        QTest::newRow("spacer in percents") << "SpacerN1" << QStringList{"", "", "", "", "block"}
                                            << QStringList{"0", "10", "50", "0", "0"} << true
                                            << "Hello<spacer type=block height=\"10%\" width=\"50%\">";
        // The spaces of 7 and 8 are filled in on purpose: those fields do not belong to a spacer,
        // so their values must not show up in its tag.
        QTest::newRow("spacer in pixels, every attribute")
            << "SpacerN1" << QStringList{"", "", "", "left", "horizontal"} << QStringList{"5", "10", "50", "7", "8"}
            << false << "Hello<spacer align=left type=horizontal size=5 height=10 width=50>";
        // Neither text is among the choices that modes() finds in the boxes, so this row shows
        // that typed values are passed on as they are.
        QTest::newRow("spacer with typed texts") << "SpacerN1" << QStringList{"", "", "", "centre", "diagonal"} << zeros
                                                 << false << "Hello<spacer align=centre type=diagonal>";
        QTest::newRow("spacer needs nothing") << "SpacerN1" << QStringList{"", "", "", "", ""} << zeros << false
                                              << "Hello<spacer>";
        // Percents are chosen as well, to show that a negative value does not get in by way of the
        // quoted form.
        QTest::newRow("spacer leaves negatives out") << "SpacerN1" << QStringList{"", "", "", "", ""}
                                                     << QStringList{"-1", "-1", "-1", "0", "0"} << true << "Hello<spacer>";
    }
    // Fills the dialog from the row, accepts it and compares the whole page. The script captures
    // nothing and fetches the row's values itself, as the row is still the current one while the
    // command runs.
    void tags()
    {
        QFETCH(QString, command);
        QFETCH(QString, expected);
        AppFixture app;
        runOnHello(app, qPrintable(command), [](QDialog *d) {
            ImageDialog *form = imageDialog(d);
            const QStringList fields = fetch<QStringList>("fields");
            QLineEdit *const edits[] = {named<QLineEdit>(form, "imageEdit"), named<QLineEdit>(form, "lowResImageEdit"),
                                        named<QLineEdit>(form, "alternativeTextEdit")};
            for (int n = 0; n < 3; ++n) {
                // A field without a text in the row is left alone, which relies on the dialog
                // opening with its texts empty.
                if (!fields[n].isEmpty())
                    edits[n]->setText(fields[n]);
            }
            setComboText(named<QComboBox>(form, "alignmentBox"), fields[3]);
            setComboText(named<QComboBox>(form, "spacerTypeBox"), fields[4]);
            setNumbers(form, fetch<QStringList>("numbers"));
            // Entry 1 of the group is percents and entry 0 pixels. Pixels need no click, because a
            // spacer showing starts with them.
            if (fetch<bool>("percents"))
                named<RadioGroup>(form, "unitsGroup")->item(1)->click();
            named<QPushButton>(form, "okButton")->click();
        });
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), expected);
        QVERIFY(app.document.Modified());
    }

    void modes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("spacer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sizeLabel");
        QTest::newRow("image") << "Image1" << false << "Add Image" << "Border";
        QTest::newRow("spacer") << "SpacerN1" << true << "Spacer (N)" << "Size";
    }
    // Leaves the dialog in the opposite mode first, so the command has to switch it. A dialog that
    // happened to be in the right mode already would let a missing switch go unnoticed.
    void modes()
    {
        QFETCH(QString, command);
        QFETCH(bool, spacer);
        AppFixture app;
        // Each command finds the dialog left in the other mode.
        leaveImageDialogInMode(app, !spacer);
        app.platform.queueModal([&](QDialog *d) {
            ImageDialog *form = imageDialog(d);
            QCOMPARE(form->windowTitle(), fetch<QString>("title"));
            QCOMPARE(named<QCheckBox>(form, "spacerBox")->isChecked(), spacer);
            QCOMPARE(caption(named<QLabel>(form, "borderLabel")), fetch<QString>("sizeLabel"));
            // These controls describe a picture and are usable in image mode alone. The object
            // name in the message tells which control of the list failed.
            for (QWidget *w : std::initializer_list<QWidget *>{
                     named<QLineEdit>(form, "imageEdit"), named<QLineEdit>(form, "alternativeTextEdit"),
                     named<QLineEdit>(form, "lowResImageEdit"), named<QPushButton>(form, "localImageButton"),
                     named<QPushButton>(form, "localLowResImageButton"), named<QPushButton>(form, "sizeFromFileButton"),
                     named<QLabel>(form, "imageLabel"), named<QLabel>(form, "alternativeTextLabel"),
                     named<QLabel>(form, "horizontalSpaceLabel"), named<QLabel>(form, "verticalSpaceLabel"),
                     named<QLabel>(form, "lowResImageLabel"), named<SpinEdit>(form, "horizontalSpaceEdit"),
                     named<SpinEdit>(form, "verticalSpaceEdit")})
                QVERIFY2(w->isEnabled() == !spacer, qPrintable(w->objectName()));
            // The spacer's own controls must be enabled exactly when the ones above are not.
            for (QWidget *w : std::initializer_list<QWidget *>{named<QLabel>(form, "spacerTypeLabel"),
                                                               named<QComboBox>(form, "spacerTypeBox"),
                                                               named<RadioGroup>(form, "unitsGroup")})
                QVERIFY2(w->isEnabled() == spacer, qPrintable(w->objectName()));
            // Shared by both modes. The border field doubles as the spacer's size, which is why
            // its label changes with the mode; the mode box must stay usable so that one can
            // switch back.
            for (QWidget *w : std::initializer_list<QWidget *>{
                     named<QComboBox>(form, "alignmentBox"), named<SpinEdit>(form, "borderEdit"),
                     named<SpinEdit>(form, "heightEdit"), named<SpinEdit>(form, "widthEdit"),
                     named<QCheckBox>(form, "spacerBox")})
                QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
            // Checked for the spacer alone, since image mode leaves the units at whatever was
            // chosen last.
            if (spacer)
                QCOMPARE(named<RadioGroup>(form, "unitsGroup")->itemIndex(), 0);
            QCOMPARE(items(named<QComboBox>(form, "alignmentBox")),
                     (QStringList{"absbottom", "absmiddle", "baseline", "bottom", "left", "middle", "right", "texttop",
                                  "top"}));
            QCOMPARE(items(named<QComboBox>(form, "spacerTypeBox")), (QStringList{"horizontal", "vertical", "block"}));
            QCOMPARE(texts(form), (QStringList{"", "", "", "", ""}));
            named<QPushButton>(form, "cancelButton")->click();
        });
        app.trigger(qPrintable(command));
        QVERIFY(app.platform.drained());
    }

    // Four showings in a row, each starting from what the one before it left. The same five
    // numbers are followed through both modes, while texts, units and mode each have their own
    // rule about what survives.
    void numbersAndModeOutlastTheShowing()
    {
        AppFixture app;
        // The fixture's own dialog, the one the commands use, so the direct call further down
        // meets the state they left.
        ImageDialog &dialog = *app.dialog<ImageDialog>();
        app.platform.queueModal([](QDialog *d) {
            ImageDialog *form = imageDialog(d);
            QCOMPARE(numbers(form), (QStringList{"0", "0", "0", "0", "0"}));
            named<QLineEdit>(form, "imageEdit")->setText(QStringLiteral("a.gif"));
            named<QLineEdit>(form, "alternativeTextEdit")->setText(QStringLiteral("A"));
            setComboText(named<QComboBox>(form, "alignmentBox"), QStringLiteral("top"));
            // The width stays 0, so the tag below goes from height=7 straight to hspace=3.
            setNumbers(form, {"2", "7", "0", "3", "4"});
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Image1");
        QCOMPARE(app.text(),
                 QStringLiteral("<img src=a.gif alt=\"A\" align=\"top\" border=2 height=7 hspace=3 vspace=4>"));

        // The border is the spacer's size; the texts and the last tag are gone.
        app.platform.queueModal([](QDialog *d) {
            ImageDialog *form = imageDialog(d);
            // The earlier image name, alternative text and alignment must be gone, although that
            // showing ended with OK.
            QCOMPARE(texts(form), (QStringList{"", "", "", "", ""}));
            QCOMPARE(numbers(form), (QStringList{"2", "7", "0", "3", "4"}));
            named<RadioGroup>(form, "unitsGroup")->item(1)->click();
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("SpacerN1");
        // The page still begins with the image tag, so just its end is compared. The size stays a
        // bare 2 and only the height gets the percent sign; the width of 0 and the spaces of 3 and
        // 4 are left out.
        QVERIFY(app.text().endsWith(QStringLiteral("<spacer size=2 height=\"7%\">")));

        // The spacer mode outlasts the showing, and each new spacer showing starts in pixels.
        app.platform.queueModal([](QDialog *d) {
            ImageDialog *form = imageDialog(d);
            QVERIFY(named<QCheckBox>(form, "spacerBox")->isChecked());
            QCOMPARE(named<RadioGroup>(form, "unitsGroup")->itemIndex(), 0);
            named<RadioGroup>(form, "unitsGroup")->item(1)->click();
            named<QPushButton>(form, "cancelButton")->click();
        });
        QLineEdit field;
        // PickImageInto() shows the dialog in the mode it was left in, here the spacer mode. It
        // returns false on Cancel, yet the units chosen during that showing remain.
        QVERIFY(!PickImageInto(&dialog, &field));

        // Image mode leaves "Percents" chosen, and writes bare numbers all the same.
        app.platform.queueModal([](QDialog *d) {
            ImageDialog *form = imageDialog(d);
            // Percents were clicked in the cancelled showing and are still chosen, as Cancel does
            // not put the units back.
            QCOMPARE(named<RadioGroup>(form, "unitsGroup")->itemIndex(), 1);
            QCOMPARE(numbers(form), (QStringList{"2", "7", "0", "3", "4"}));
            named<QLineEdit>(form, "imageEdit")->setText(QStringLiteral("b.gif"));
            // Gives the width a value for the first time, so that both height and width can be
            // seen without a percent sign.
            setSpinText(named<SpinEdit>(form, "widthEdit"), QStringLiteral("9"));
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Image1");
        QVERIFY(app.text().endsWith(QStringLiteral("<img src=b.gif border=2 height=7 width=9 hspace=3 vspace=4>")));
        QVERIFY(app.platform.drained());
    }

    // Switches the mode three times within one showing. Both directions empty the texts, neither
    // touches the numbers, and the units go back to pixels just when the spacer mode is entered.
    void eachSwitchEmptiesTheTexts()
    {
        AppFixture app;
        app.platform.queueModal([](QDialog *d) {
            ImageDialog *form = imageDialog(d);
            named<QLineEdit>(form, "imageEdit")->setText(QStringLiteral("a.gif"));
            named<QLineEdit>(form, "lowResImageEdit")->setText(QStringLiteral("low.gif"));
            named<QLineEdit>(form, "alternativeTextEdit")->setText(QStringLiteral("A"));
            setComboText(named<QComboBox>(form, "alignmentBox"), QStringLiteral("left"));
            setNumbers(form, {"1", "2", "3", "4", "5"});
            // click() acts as the user's click does, so the switch runs through the dialog's own
            // handling with all fields filled.
            named<QCheckBox>(form, "spacerBox")->click();
            QCOMPARE(form->windowTitle(), QStringLiteral("Spacer (N)"));
            QCOMPARE(texts(form), (QStringList{"", "", "", "", ""}));
            QCOMPARE(numbers(form), (QStringList{"1", "2", "3", "4", "5"}));

            // Fills the alignment and the spacer type again, so that the switch back has something
            // to empty.
            setComboText(named<QComboBox>(form, "alignmentBox"), QStringLiteral("right"));
            setComboText(named<QComboBox>(form, "spacerTypeBox"), QStringLiteral("block"));
            named<RadioGroup>(form, "unitsGroup")->item(1)->click();
            named<QCheckBox>(form, "spacerBox")->click();
            QCOMPARE(form->windowTitle(), QStringLiteral("Add Image"));
            QCOMPARE(texts(form), (QStringList{"", "", "", "", ""}));
            // The switch to image mode leaves percents chosen; the next click, back to the spacer,
            // is what resets them.
            QCOMPARE(named<RadioGroup>(form, "unitsGroup")->itemIndex(), 1);
            named<QCheckBox>(form, "spacerBox")->click();
            QCOMPARE(named<RadioGroup>(form, "unitsGroup")->itemIndex(), 0);
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Image1");
        // The mode at the moment of OK decides the kind of tag: the image command ends up
        // inserting a spacer. The numbers 1, 2 and 3 have come through three switches, and the
        // spaces of 4 and 5 are left out.
        QVERIFY(app.text().endsWith(QStringLiteral("<spacer size=1 height=2 width=3>")));
        QVERIFY(app.platform.drained());
    }

    void imageIsRequired()
    {
        AppFixture app;
        // The script presses OK twice. The first press must be refused with the fields as they
        // were, and the second, after a name has been entered, must go through in the same
        // showing.
        runOnHello(app, "Image1", [&](QDialog *d) {
            ImageDialog *form = imageDialog(d);
            named<QLineEdit>(form, "alternativeTextEdit")->setText(QStringLiteral("A"));
            setSpinText(named<SpinEdit>(form, "borderEdit"), QStringLiteral("3"));
            named<QPushButton>(form, "okButton")->click();
            // Compared straight after the click, so the message must have been given before OK
            // returns.
            QCOMPARE(app.platform.messageTexts(), QStringList{"You must enter an image filename or URL"});
            QVERIFY(form->isVisible());
            QCOMPARE(named<QLineEdit>(form, "alternativeTextEdit")->text(), QStringLiteral("A"));
            QCOMPARE(named<SpinEdit>(form, "borderEdit")->text(), QStringLiteral("3"));
            named<QLineEdit>(form, "imageEdit")->setText(QStringLiteral("a.gif"));
            named<QPushButton>(form, "okButton")->click();
        });
        QVERIFY(app.platform.drained());
        // Still a single message, so the second OK was accepted without complaint.
        QCOMPARE(app.platform.messages.size(), 1);
        QCOMPARE(app.text(), QStringLiteral("Hello<img src=a.gif alt=\"A\" border=3>"));
    }

    void nothingInserted_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("image, Cancel") << "Image1" << false;
        QTest::newRow("image, close box") << "Image1" << true;
        QTest::newRow("spacer, Cancel") << "SpacerN1" << false;
        QTest::newRow("spacer, close box") << "SpacerN1" << true;
    }
    void nothingInserted()
    {
        QFETCH(QString, command);
        QFETCH(bool, closeBox);
        AppFixture app;
        runOnHello(app, qPrintable(command), [&](QDialog *d) {
            ImageDialog *form = imageDialog(d);
            // Also done in spacer mode, where the field is disabled for the user but still takes a
            // text from code. Together with the alignment this gives the dismissal something to
            // discard.
            named<QLineEdit>(form, "imageEdit")->setText(QStringLiteral("a.gif"));
            setComboText(named<QComboBox>(form, "alignmentBox"), QStringLiteral("left"));
            if (closeBox)
                form->close();
            else
                named<QPushButton>(form, "cancelButton")->click();
        });
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("Hello"));
        // An insertion that was taken back would leave the text right as well, so the flag is
        // checked apart from it.
        QVERIFY(!app.document.Modified());
    }

    // A picked file becomes a path relative to the page's folder, in a form that the tag can hold.
    // Each row names both fields' final texts, so it also shows that the other field is not
    // touched.
    void localImage_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("picked"); // empty: the file dialog is cancelled
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("lowRes");
        // An untitled page has no folder to be relative to, so the name alone remains; its
        // capitals must not be changed.
        QTest::newRow("untitled page: bare name, case kept") << "Untitled"
                                                             << "localImageButton"
                                                             << "/home/ann/Pics/Logo.GIF"
                                                             << "Logo.GIF"
                                                             << "typed.gif";
        QTest::newRow("low res image beside the page") << "/site/index.htm"
                                                       << "localLowResImageButton"
                                                       << "/site/small.gif"
                                                       << "typed.gif"
                                                       << "small.gif";
        // The page is in /site, so a file in /site/img keeps the folder name in front.
        QTest::newRow("image below the page's folder") << "/site/index.htm"
                                                       << "localImageButton"
                                                       << "/site/img/Logo.GIF"
                                                       << "img/Logo.GIF"
                                                       << "typed.gif";
        // Nothing was picked, so the text typed before must stay and must not be emptied.
        QTest::newRow("cancelled file dialog") << "/site/index.htm"
                                               << "localImageButton"
                                               << ""
                                               << "typed.gif"
                                               << "typed.gif";
        // The name as an address the tag can hold.
        QTest::newRow("blanks and quotes in the name") << "/site/index.htm"
                                                       << "localImageButton"
                                                       << "/site/My \"Best\" Photo.png"
                                                       << "My%20%22Best%22%20Photo.png"
                                                       << "typed.gif";
        // An unescaped # would start a fragment, so it becomes %23 and the blank %20; letters
        // outside ASCII stay readable.
        QTest::newRow("# and letters of any script") << "/site/index.htm"
                                                     << "localLowResImageButton" << QStringLiteral("/site/Фото #2.gif")
                                                     << "typed.gif" << QStringLiteral("Фото%20%232.gif");
        // An equals sign is kept as it is, and the whole name is put in double quotes instead; the
        // quotes become part of the field's text.
        QTest::newRow("equals sign: in quotes") << "/site/index.htm"
                                                << "localImageButton"
                                                << "/site/a=b.gif"
                                                << "\"a=b.gif\""
                                                << "typed.gif";
    }
    void localImage()
    {
        QFETCH(QString, document);
        QFETCH(QString, picked);
        AppFixture app;
        // Sets just the path the page is taken to have; the folder /site need not exist.
        app.form.Document->SetPath(document);
        // The answer for the file dialog is queued ahead of the script whose click opens that
        // dialog.
        app.platform.queueOpenFile(picked);
        app.platform.queueModal([](QDialog *d) {
            ImageDialog *form = imageDialog(d);
            // Both fields start with the same text, so whichever one the button fills stands out.
            named<QLineEdit>(form, "imageEdit")->setText(QStringLiteral("typed.gif"));
            named<QLineEdit>(form, "lowResImageEdit")->setText(QStringLiteral("typed.gif"));
            form->findChild<QPushButton *>(fetch<QString>("button"))->click();
            QCOMPARE(named<QLineEdit>(form, "imageEdit")->text(), fetch<QString>("image"));
            QCOMPARE(named<QLineEdit>(form, "lowResImageEdit")->text(), fetch<QString>("lowRes"));
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Image1");
        QVERIFY(app.platform.drained());
        // What the fields show goes into the tag unchanged, with no second round of escaping or
        // quoting.
        QCOMPARE(
            app.text(),
            QStringLiteral("<img src=%1 lowsrc=%2 border=0>").arg(fetch<QString>("image"), fetch<QString>("lowRes")));
        // The file dialog shows every kind of picture a browser shows.
        QCOMPARE(app.platform.openFilters.size(), 1);
        QCOMPARE(qtFileFilter(app.platform.openFilters.first()),
                 QStringLiteral("Graphic files (*.gif *.jpg *.jpeg *.png *.webp *.svg *.avif)"));
    }

    // The button looks up the picture named in the image field, relative to the page, and fills in
    // height and width. Where no size can be had, a message names the text as typed and both
    // numbers stay. The expected pair has the height first, in the order of the fields.
    void sizeFromFile_data()
    {
        QTest::addColumn<QString>("document"); // "folder": a page in the image's folder
        QTest::addColumn<QString>("image");    // as typed into the image field
        QTest::addColumn<QString>("numbers");  // height and width afterwards
        QTest::addColumn<QString>("message");
        // The picture is made 37 wide and 21 high, hence "21 37".
        QTest::newRow("beside the page") << "folder" << "shot.png" << "21 37" << "";
        // The file on disk is called "my shot.png", so the address has to be unescaped before it
        // is looked up.
        QTest::newRow("in a folder below, name escaped") << "folder" << "img/my%20shot.png" << "9 14" << "";
        // Quotes are what a picked name with an equals sign gets, so they must be taken off again
        // here.
        QTest::newRow("in quotes, as a picked name may be") << "folder" << "\"img/my%20shot.png\"" << "9 14" << "";
        QTest::newRow("a WebP picture") << "folder" << "shot.webp" << "21 37" << "";
        // The drawing also holds a rectangle of 10 by 10; the size must come from the outermost
        // element.
        QTest::newRow("an SVG drawing: its width and height") << "folder" << "drawing.svg" << "45 120" << "";
        // Without width and height the last two numbers of the viewBox count: 64 wide and 48 high.
        QTest::newRow("an SVG drawing with a viewBox only") << "folder" << "plan.svg" << "48 64" << "";
        QTest::newRow("an AVIF picture: its main item, not its tiles") << "folder" << "tiled.avif" << "768 1024" << "";
        // The same file with a quarter turn: 1024 x 768 is shown 768 wide and 1024 high.
        QTest::newRow("an AVIF picture turned a quarter") << "folder" << "turned.avif" << "1024 768" << "";
        // With no page folder to start from, the name is looked up in the process's current
        // folder, which the test sets to the temporary one.
        QTest::newRow("untitled page: the current folder") << "Untitled" << "shot.png" << "21 37" << "";
        // The numbers 5 and 6 are the ones typed before the button is pressed.
        QTest::newRow("no such file: numbers kept") << "folder" << "gone.png" << "5 6"
                                                    << "Cannot read the size of the image gone.png";
        QTest::newRow("outside address: numbers kept") << "folder" << "http://example.org/shot.png" << "5 6"
                                                       << "Cannot read the size of the image http://example.org/shot.png";
        // Opening a pipe for reading blocks until something writes to it, and nothing does here,
        // so an attempt to read it would hang the test.
        QTest::newRow("a pipe named as a picture: not waited for") << "folder" << "pipe.png" << "5 6"
                                                                   << "Cannot read the size of the image pipe.png";
        // The device delivers bytes without end, so a reader that first loads the whole file would
        // never finish.
        QTest::newRow("a link to an endless device") << "folder" << "zero.png" << "5 6"
                                                     << "Cannot read the size of the image zero.png";
    }
    // Builds the folder with every picture the rows name, apart from those that must not be found,
    // and then presses the button once. The temporary folder and its contents go away when the
    // test function ends.
    void sizeFromFile()
    {
        QFETCH(QString, document);
        QFETCH(QString, message);
        QTemporaryDir folder;
        // Must come before the pictures are saved, because saving does not create folders.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("img")));
        // QSize takes the width first, the other way round from the expected numbers.
        for (const auto &[name, size] : {std::pair{QStringLiteral("shot.png"), QSize(37, 21)},
                                         std::pair{QStringLiteral("img/my shot.png"), QSize(14, 9)},
                                         std::pair{QStringLiteral("shot.webp"), QSize(37, 21)}}) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::gray);
            // The format follows from the file name's ending, so this fails if Qt has no plug-in
            // able to write WebP.
            QVERIFY(image.save(folder.filePath(name)));
        }
        writeBytes(folder.filePath(QStringLiteral("drawing.svg")),
                   "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"45\">"
                   "<rect width=\"10\" height=\"10\"/></svg>\n");
        writeBytes(folder.filePath(QStringLiteral("plan.svg")),
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 48\"><circle r=\"5\"/></svg>\n");
        // Holds the header and no picture data, so the size has to be found without decoding.
        writeBytes(folder.filePath(QStringLiteral("tiled.avif")), avifHeader(false));
        writeBytes(folder.filePath(QStringLiteral("turned.avif")), avifHeader(true));
        // mkfifo() returns 0 on success; the pipe exists as a file name, though no process has it
        // open.
        QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("pipe.png"))).constData(), 0600), 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), folder.filePath(QStringLiteral("zero.png"))));
        const QString startFolder = QDir::currentPath();
        // Changes a setting of the whole process, so the old folder is remembered and put back for
        // the tests that follow.
        QDir::setCurrent(folder.path());
        AppFixture app;
        // The page itself is not written; its path serves just to say which folder it is in.
        app.form.Document->SetPath(document == QLatin1String("folder") ? folder.filePath(QStringLiteral("page.htm"))
                                                                        : document);
        app.platform.queueModal([](QDialog *d) {
            ImageDialog *form = imageDialog(d);
            named<QLineEdit>(form, "imageEdit")->setText(fetch<QString>("image"));
            // The border and spaces of 1, 2 and 3 are there to show that the button leaves them
            // alone.
            setNumbers(form, {"1", "5", "6", "2", "3"});
            named<QPushButton>(form, "sizeFromFileButton")->click();
            // For "21 37" the full list is 1, 21, 37, 2, 3.
            QCOMPARE(numbers(form), (QStringList{"1"} + fetch<QString>("numbers").split(' ') + QStringList{"2", "3"}));
            // Unescaping and taking off the quotes serve the lookup and must not change what was
            // typed.
            QCOMPARE(named<QLineEdit>(form, "imageEdit")->text(), fetch<QString>("image"));
            named<QPushButton>(form, "cancelButton")->click();
        });
        app.trigger("Image1");
        // Done before the checks, since a failing one returns from the function at once and would
        // leave the process in a folder about to be removed.
        QDir::setCurrent(startFolder);
        QVERIFY(app.platform.drained());
        // An empty message in the row means that none may appear, so a readable picture must be
        // handled in silence.
        QCOMPARE(app.platform.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // PickImageInto() passes on the image's name and not its tag. A spacer has no name, so
    // accepting one empties the field, whereas Cancel keeps the old text in both modes.
    void picker_data()
    {
        QTest::addColumn<bool>("spacer"); // the mode the dialog was left in
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("field");
        QTest::newRow("image mode, OK: the image name") << false << true << "pic.gif";
        QTest::newRow("image mode, Cancel: field kept") << false << false << "old.gif";
        QTest::newRow("spacer mode, OK: field emptied") << true << true << "";
        QTest::newRow("spacer mode, Cancel: field kept") << true << false << "old.gif";
    }
    // Puts the dialog in the wanted mode, then lets PickImageInto() show it. The return value must
    // tell OK from Cancel, even where OK gives an empty name.
    void picker()
    {
        QFETCH(bool, spacer);
        QFETCH(bool, accept);
        AppFixture app;
        leaveImageDialogInMode(app, spacer);
        app.platform.queueModal([&](QDialog *d) {
            ImageDialog *form = imageDialog(d);
            QCOMPARE(form->windowTitle(), spacer ? QStringLiteral("Spacer (N)") : QStringLiteral("Add Image"));
            QCOMPARE(named<QLineEdit>(form, "imageEdit")->isEnabled(), !spacer);
            // Needed before OK in image mode, which refuses an empty image; in spacer mode the
            // field is disabled.
            if (!spacer)
                named<QLineEdit>(form, "imageEdit")->setText(QStringLiteral("pic.gif"));
            setSpinText(named<SpinEdit>(form, "borderEdit"), QStringLiteral("1"));
            named<QPushButton>(form, accept ? "okButton" : "cancelButton")->click();
        });
        QLineEdit field(QStringLiteral("old.gif"));
        QCOMPARE(PickImageInto(app.dialog<ImageDialog>(), &field), accept);
        QVERIFY(app.platform.drained());
        QCOMPARE(field.text(), fetch<QString>("field"));
        // Showing the dialog this way must not change its mode, whichever button closed it.
        QCOMPARE(app.dialog<ImageDialog>()->SpacerMode(), spacer);
    }

    // Run from both modes, because the passed caption replaces a different one in each.
    void captionForOneShowing_data()
    {
        QTest::addColumn<bool>("spacer");
        QTest::newRow("image mode") << false;
        QTest::newRow("spacer mode") << true;
    }
    void captionForOneShowing()
    {
        QFETCH(bool, spacer);
        // The caption that must come back once the passed one no longer applies.
        const QString modeCaption = spacer ? QStringLiteral("Spacer (N)") : QStringLiteral("Add Image");
        const QString otherCaption = spacer ? QStringLiteral("Add Image") : QStringLiteral("Spacer (N)");
        AppFixture app;
        ImageDialog &dialog = *app.dialog<ImageDialog>();
        leaveImageDialogInMode(app, spacer);

        app.platform.queueModal([&](QDialog *d) {
            ImageDialog *form = imageDialog(d);
            QCOMPARE(form->windowTitle(), QStringLiteral("Image as hyperlink"));
            QCOMPARE(form->SpacerMode(), spacer);
            // A switch shows the mode's own caption again.
            named<QCheckBox>(form, "spacerBox")->click();
            // The first click goes to the other mode and the second returns to the first; neither
            // may bring back the passed caption.
            QCOMPARE(form->windowTitle(), otherCaption);
            named<QCheckBox>(form, "spacerBox")->click();
            QCOMPARE(form->windowTitle(), modeCaption);
            // Filled in after the switches, as each of them would have emptied the field again.
            if (!spacer)
                named<QLineEdit>(form, "imageEdit")->setText(QStringLiteral("a.gif"));
            named<QPushButton>(form, "okButton")->click();
        });
        // Shows the dialog in the mode it was left in, with the given caption, and returns the
        // accepted tag together with the image's name.
        const std::optional<PickedImage> picked = dialog.askInLastMode(QStringLiteral("Image as hyperlink"));
        QVERIFY(picked);
        // The two clicks led back to the starting mode, so the tag is of that mode's kind; a
        // spacer comes with an empty name.
        QCOMPARE(picked->tag, spacer ? QStringLiteral("<spacer>") : QStringLiteral("<img src=a.gif border=0>"));
        QCOMPARE(picked->name, spacer ? QString() : QStringLiteral("a.gif"));

        // Only that one showing.
        app.platform.queueModal([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), modeCaption);
            named<QPushButton>(d, "cancelButton")->click();
        });
        // Called without a caption, it shows the mode's own; Cancel gives an empty result.
        QVERIFY(!dialog.askInLastMode());
        QVERIFY(app.platform.drained());
    }
};

QTEST_MAIN(TestImageDialog)
#include "test_image_dialog.moc"
