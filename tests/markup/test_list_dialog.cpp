// The Add list dialog: the tags for each type and its options, the enabled options per type,
// the choices kept between showings, Cancel and the close box.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "fetch.h"
#include "markup/list_dialog.h"
#include "toolkit/radio_group.h"
#include "toolkit/spin_edit.h"
#include "widget_input.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace velbrook;

namespace {

constexpr auto listDialog = dialogAs<ListDialog>;

// The user clicks an item; -1 leaves the group alone.
void choose(RadioGroup *group, int index)
{
    // The guard lets the data rows pass -1 straight through for "none". Clicking the item, rather
    // than setting an index, takes the same path as a user's choice, including the enabling of the
    // options.
    if (index >= 0)
        group->item(index)->click();
}

// The order must match the items of listTypeGroup, because the values are used as item indexes:
// choosing Directory clicks item 3. Inserting or moving a value here would make the rows pick
// other types.
enum Type { Ordered, Unordered, Menu, Directory, Definition };

} // namespace

// Most tests drive the dialog through a script queued before app.trigger("Addlist1"), which runs
// it modally, and then compare the document text. The options stay set when the type changes and
// are only left out of the tag, so many rows set options that the chosen type must ignore.
class TestListDialog : public QObject {
    Q_OBJECT

private slots:
    // The start value is text because it is typed, which also allows the empty box. The numbers
    // for the two styles are item indexes: 0 to 4 give A, a, I, i and 1 for ordered lists, and 0
    // to 2 give circle, square and disc for bullets.
    void tags_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("style");       // "Style", -1 for none
        QTest::addColumn<int>("bulletStyle"); // "Style (N)", -1 for none
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("inserted");
        // Fixes the order of the attributes: type, compact, start. Style index 2 gives I, and
        // start is written because 3 differs from 1.
        QTest::newRow("ordered, every option") << int(Ordered) << 2 << -1 << true << "3" << "<ol type=I compact start=3>\n</ol>";
        // A start of 1 is the default and is left out of the tag; other values, including 0 and
        // negative ones, are written.
        QTest::newRow("ordered, plain") << int(Ordered) << -1 << -1 << false << "1" << "<ol>\n</ol>";
        QTest::newRow("ordered, upper case") << int(Ordered) << 0 << -1 << false << "1" << "<ol type=A>\n</ol>";
        QTest::newRow("ordered, lower case") << int(Ordered) << 1 << -1 << false << "1" << "<ol type=a>\n</ol>";
        QTest::newRow("ordered, lower roman") << int(Ordered) << 3 << -1 << false << "1" << "<ol type=i>\n</ol>";
        QTest::newRow("ordered, arabic") << int(Ordered) << 4 << -1 << false << "1" << "<ol type=1>\n</ol>";
        QTest::newRow("start 0") << int(Ordered) << -1 << -1 << false << "0" << "<ol start=0>\n</ol>";
        QTest::newRow("start -2") << int(Ordered) << -1 << -1 << false << "-2" << "<ol start=-2>\n</ol>";
        // An empty box counts as 0 and not as the default 1, so the attribute appears.
        QTest::newRow("start box empty") << int(Ordered) << -1 << -1 << false << "" << "<ol start=0>\n</ol>";
        QTest::newRow("ordered ignores style (N)") << int(Ordered) << -1 << 1 << false << "1" << "<ol>\n</ol>";
        QTest::newRow("unordered, square") << int(Unordered) << -1 << 1 << false << "1" << "<ul type=square>\n</ul>";
        // Style 0 and start 5 are set but belong to ordered lists, so only bullet style 0, circle,
        // reaches the tag.
        QTest::newRow("unordered ignores style and start") << int(Unordered) << 0 << 0 << false << "5" << "<ul type=circle>\n</ul>";
        QTest::newRow("unordered, plain") << int(Unordered) << -1 << -1 << false << "1" << "<ul>\n</ul>";
        QTest::newRow("directory, disc, compact") << int(Directory) << -1 << 2 << true << "1" << "<dir type=disc compact>\n</dir>";
        QTest::newRow("menu ignores both styles") << int(Menu) << 1 << 2 << false << "4" << "<menu>\n</menu>";
        QTest::newRow("menu, compact") << int(Menu) << -1 << -1 << true << "1" << "<menu compact>\n</menu>";
        // A definition list takes nothing but compact: style 3, bullet style 1 and start 9 are all
        // dropped.
        QTest::newRow("definition, compact") << int(Definition) << 3 << 1 << true << "9" << "<dl compact>\n</dl>";
    }
    void tags()
    {
        QFETCH(QString, inserted);
        AppFixture app;
        app.setText(QStringLiteral("Fruit:"));
        app.memo.SelectAll();
        app.platform.queueModal([](QDialog *d) {
            ListDialog *form = listDialog(d);
            // Options are set while their groups are enabled, then the type is chosen.
            choose(named<RadioGroup>(form, "orderedStyleGroup"), fetch<int>("style"));
            choose(named<RadioGroup>(form, "bulletStyleGroup"), fetch<int>("bulletStyle"));
            named<QCheckBox>(form, "compactBox")->setChecked(fetch<bool>("compact"));
            setSpinText(named<SpinEdit>(form, "startEdit"), fetch<QString>("start"));
            // The type comes last because choosing it disables the options that do not belong to
            // it, and a click on a disabled option would have no effect. The values set before
            // remain in the form, which is what the "ignores" rows rely on.
            choose(named<RadioGroup>(form, "listTypeGroup"), fetch<int>("type"));
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Addlist1");
        QVERIFY(app.platform.drained());
        // The tags follow the selection; the end tag starts the next line.
        QCOMPARE(app.text(), QStringLiteral("Fruit:") + inserted);
    }

    // There is no column for compact, since it stays enabled whatever the type; the test checks it
    // directly.
    void optionsEnabledPerType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("style");
        QTest::addColumn<bool>("bulletStyle");
        QTest::addColumn<bool>("start");
        QTest::newRow("ordered") << int(Ordered) << true << false << true;
        QTest::newRow("unordered") << int(Unordered) << false << true << false;
        QTest::newRow("menu") << int(Menu) << false << false << false;
        QTest::newRow("directory") << int(Directory) << false << true << false;
        QTest::newRow("definition") << int(Definition) << false << false << false;
    }
    void optionsEnabledPerType()
    {
        QFETCH(int, type);
        QFETCH(bool, style);
        QFETCH(bool, bulletStyle);
        QFETCH(bool, start);
        AppFixture app;
        // The form is taken from the fixture and worked on directly, with no command and no modal
        // showing, so nothing is queued here.
        ListDialog &form = *app.dialog<ListDialog>();
        // Before any type is chosen every option is open.
        QCOMPARE(named<RadioGroup>(&form, "listTypeGroup")->itemIndex(), -1);
        // The element type is spelled out because the widgets are of different classes and the
        // list needs one common pointer type.
        for (QWidget *option : std::initializer_list<QWidget *>{
                 named<RadioGroup>(&form, "orderedStyleGroup"), named<RadioGroup>(&form, "bulletStyleGroup"),
                 named<QCheckBox>(&form, "compactBox"), named<QLabel>(&form, "startLabel"),
                 named<SpinEdit>(&form, "startEdit")})
            QVERIFY(option->isEnabled());
        QCOMPARE(named<SpinEdit>(&form, "startEdit")->value(), 1);

        // Start from another type so that every state is really switched.
        choose(named<RadioGroup>(&form, "listTypeGroup"), type == Ordered ? Menu : Ordered);
        // For the Ordered row this goes from Menu to Ordered, so style and start turn from off to
        // on. The other rows come from Ordered, where both were on and must now turn off.
        choose(named<RadioGroup>(&form, "listTypeGroup"), type);
        QCOMPARE(named<RadioGroup>(&form, "orderedStyleGroup")->isEnabled(), style);
        QCOMPARE(named<RadioGroup>(&form, "bulletStyleGroup")->isEnabled(), bulletStyle);
        QCOMPARE(named<SpinEdit>(&form, "startEdit")->isEnabled(), start);
        QCOMPARE(named<QLabel>(&form, "startLabel")->isEnabled(), start);
        QVERIFY(named<QCheckBox>(&form, "compactBox")->isEnabled());
    }

    void choicesKeptBetweenShowings()
    {
        AppFixture app;
        app.platform.queueModal([](QDialog *d) {
            ListDialog *form = listDialog(d);
            choose(named<RadioGroup>(form, "listTypeGroup"), Ordered);
            choose(named<RadioGroup>(form, "orderedStyleGroup"), 1);
            setSpinText(named<SpinEdit>(form, "startEdit"), QStringLiteral("7"));
            // Moving to Directory disables the ordered style and the start value but does not
            // clear them. The first tag leaves out the 1 and the 7; the second showing finds them
            // again.
            choose(named<RadioGroup>(form, "listTypeGroup"), Directory);
            choose(named<RadioGroup>(form, "bulletStyleGroup"), 0);
            named<QCheckBox>(form, "compactBox")->setChecked(true);
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Addlist1");
        QCOMPARE(app.text(), QStringLiteral("<dir type=circle compact>\n</dir>"));

        app.setText(QString());
        app.platform.queueModal([](QDialog *d) {
            ListDialog *form = listDialog(d);
            QCOMPARE(named<RadioGroup>(form, "listTypeGroup")->itemIndex(), int(Directory));
            QCOMPARE(named<RadioGroup>(form, "orderedStyleGroup")->itemIndex(), 1);
            QCOMPARE(named<RadioGroup>(form, "bulletStyleGroup")->itemIndex(), 0);
            QVERIFY(named<QCheckBox>(form, "compactBox")->isChecked());
            QCOMPARE(named<SpinEdit>(form, "startEdit")->text(), QStringLiteral("7"));
            // The kept type also decides what is enabled on reopening: with Directory still
            // chosen, the ordered options are closed before anything is clicked.
            QVERIFY(!named<RadioGroup>(form, "orderedStyleGroup")->isEnabled());
            QVERIFY(!named<SpinEdit>(form, "startEdit")->isEnabled());
            // Going back to Ordered brings the earlier choices into the tag: style 1 gives type=a,
            // compact is still checked and start is 7, while the circle bullet is now ignored.
            choose(named<RadioGroup>(form, "listTypeGroup"), Ordered);
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Addlist1");
        QCOMPARE(app.text(), QStringLiteral("<ol type=a compact start=7>\n</ol>"));
    }

    // OK inserts nothing only when no type was ever chosen, so that row skips the earlier
    // insertion that the other two make.
    void nothingInserted_data()
    {
        QTest::addColumn<bool>("chooseType");
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << true << "cancel";
        QTest::newRow("close box") << true << "close";
        QTest::newRow("OK with no type ever chosen") << false << "ok";
    }
    void nothingInserted()
    {
        QFETCH(bool, chooseType);
        QFETCH(QString, how);
        AppFixture app;
        if (chooseType) { // a list was inserted before, so the results were filled
            app.platform.queueModal([](QDialog *d) {
                choose(named<RadioGroup>(d, "listTypeGroup"), Ordered);
                named<QPushButton>(d, "okButton")->click();
            });
            app.trigger("Addlist1");
        }
        // Replaces the list from the first showing, so the checks at the end concern the second
        // showing alone.
        app.setText(QStringLiteral("Fruit:"));
        app.memo.SelectAll();
        // In the Cancel and close rows the form still holds Ordered from before, so a dialog that
        // ignored how it was closed would insert a list here.
        app.platform.queueModal([&](QDialog *d) {
            ListDialog *form = listDialog(d);
            if (how == QLatin1String("cancel"))
                named<QPushButton>(form, "cancelButton")->click();
            else if (how == QLatin1String("close"))
                form->close();
            else
                named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Addlist1");
        // Confirms that the dialog was really shown; otherwise an unchanged text would prove
        // nothing.
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("Fruit:"));
        QVERIFY(!app.document.Modified());
    }
};

QTEST_MAIN(TestListDialog)
#include "test_list_dialog.moc"
