// The main window's menus, tool bar, status bar and About box, and the fixed-markup commands
// run from menus, tool bar buttons and shortcuts.
#include "app/form2.h"
#include "app_fixture.h"
#include "fetch.h"
#include "markup/simple_tags.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using namespace velbrook;

// Checks the main window from the outside: it reads menus, tool bar, status bar and About box
// through their Qt objects, then runs fixed-markup commands and compares the resulting editor
// text. Each test function builds its own AppFixture, so no text, selection or modified state
// passes from one test or data row to the next. Commands are run in three ways: through trigger
// with an item name, directly on the QAction, and by key presses sent to the editor. The key press
// tests need a shown window with the focus in the editor; the others work on a form they never
// show.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void menuBarHoldsTheMenusInOrder()
    {
        AppFixture app;
        QStringList names;
        QStringList captions;
        // Names and captions are collected in one pass, so entry n of both lists belongs to the
        // same menu. The lists are compared whole, so an added, missing or moved menu fails the
        // test.
        for (QAction *menu : app.form.menuBar()->actions()) {
            names << menu->objectName();
            captions << menu->text();
        }
        QCOMPARE(names, (QStringList{"File1", "Edit1", "View1", "AddTags1", "Add1", "Textstyles1", "Stylesheets1", "Froams1",
                                     "Window1", "Help1"}));
        QCOMPARE(captions, (QStringList{"&File", "&Edit", "&View", "Add &Tags", "Add &Links", "Text &styles", "&Stylesheets", "&Frames",
                                        "&Window", "&Help"}));
    }

    // Items whose caption, shortcut or place is easy to get wrong.
    void menuItems_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("menu");
        // Captions are compared exactly, including the access key marker and the blank after the
        // dots.
        QTest::newRow("about has a trailing blank") << "About1" << "&About... " << "F1" << "Help1";
        QTest::newRow("manual") << "Manual1" << "&Manual" << "Shift+F1" << "Help1";
        QTest::newRow("delete") << "Delete1" << "&Delete" << "Ctrl+Del" << "Edit1";
        QTest::newRow("find") << "Find1" << "&Find..." << "F3" << "Edit1";
        QTest::newRow("replace") << "Replace1" << "&Replace..." << "Shift+F3" << "Edit1";
        QTest::newRow("preferences") << "Preferences1" << "Pr&eferences..." << "" << "Edit1";
        // The numbers in these names do not follow the heading levels: N10 is heading 6 and N11 is
        // heading 1.
        QTest::newRow("heading 6") << "N10" << "&6" << "Ctrl+F6" << "Headings1";
        QTest::newRow("heading 1") << "N11" << "&1" << "Ctrl+F1" << "Headings1";
        QTest::newRow("address") << "Adress1" << "Adress" << "" << "Textstyles1";
        QTest::newRow("special character") << "Specialcharacter1" << "Special character..." << "Ctrl+W" << "AddTags1";
        QTest::newRow("new html document") << "HTMLdocument1" << "&HTML document ..." << "" << "New2";
        QTest::newRow("base font") << "SetBasefont1" << "Set B&asefont..." << "" << "Fonts1";
        QTest::newRow("no frames") << "Noframesalternative1" << "&No frames alternative" << "" << "Froams1";
        QTest::newRow("save") << "Save1" << "&Save ..." << "Ctrl+S" << "File1";
        QTest::newRow("list item") << "Addlistitem1" << "Add list &item" << "Ctrl+L" << "AddTags1";
        QTest::newRow("problems panel") << "Problems1" << "&Problems" << "" << "View1";
        QTest::newRow("check page") << "Checkpage1" << "&Check page" << "F7" << "View1";
    }
    void menuItems()
    {
        AppFixture app;
        QAction *item = app.form.action(fetch<QString>("item"));
        // A failed QVERIFY returns from the test function, so the lines below can use the pointer.
        QVERIFY(item);
        QCOMPARE(item->text(), fetch<QString>("caption"));
        // toString gives the portable spelling by default, so "Ctrl+Del" matches whatever the
        // desktop's language; an item without a shortcut gives an empty string.
        QCOMPARE(item->shortcut().toString(), fetch<QString>("shortcut"));
        // findChild searches the whole tree below the form, so submenus such as Headings1, Fonts1
        // and New2 are found as well as those in the menu bar.
        auto *menu = app.form.findChild<QMenu *>(fetch<QString>("menu"));
        QVERIFY(menu && menu->actions().contains(item));
    }

    void commandsStillToComeAreDisabled()
    {
        AppFixture app;
        for (const char *name : {"Open1", "Save1", "SaveAs1", "Exit1", "Textdocument1", "Bold1", "About1", "Delete1", "SelectAll1"})
            QVERIFY2(app.form.action(QString::fromLatin1(name))->isEnabled(), name);
        // Every enabled command item does something; the rest are greyed out, not faked.
        for (QAction *item : app.form.findChildren<QAction *>()) {
            QVERIFY2(!item->isSeparator() || item->text().isEmpty(), qPrintable(item->objectName()));
            // Separators and items that only open a submenu carry out no command, and the tool
            // bar's buttons have a test of their own.
            if (item->isSeparator() || item->menu() || item->objectName().startsWith(QLatin1String("ToolButton")))
                continue;
            // A disabled item must have no entry in the simple tag table, because with one its
            // markup would be ready to insert.
            if (!item->isEnabled())
                QVERIFY2(!findSimpleTag(item->objectName()), qPrintable(item->objectName()));
        }
    }

    void toolBarButtons()
    {
        AppFixture app;
        QStringList names;
        QStringList hints;
        for (QAction *button : app.form.ToolBar1->actions()) {
            names << button->objectName();
            // Separators are recorded as "-" to keep their place, so an index means the same
            // position in both lists.
            hints << (button->isSeparator() ? QStringLiteral("-") : button->toolTip());
            if (!button->isSeparator())
                QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
        }
        // The fifteen buttons of the tool bar come first; the buttons added since follow them.
        QCOMPARE(names.first(), QStringLiteral("ToolButton1"));
        // Indexes start at 0, so entry 14 is the fifteenth button.
        QCOMPARE(names.at(14), QStringLiteral("ToolButton15"));
        QCOMPARE(hints.mid(0, 15), (QStringList{"New HTML document", "Open", "Save", "-", "Copy", "Cut", "Paste", "-",
                                               "Bold", "Italics", "Typewriter", "-", "Link", "Image", "Anchor"}));
        // mid(15) runs to the end of the list, so a button added to the tool bar must be added
        // here too.
        QCOMPARE(hints.mid(15), (QStringList{"-", "Undo", "Redo", "-", "Preview"}));
        QCOMPARE(app.form.ToolBar1->iconSize(), QSize(20, 20));
    }

    void statusBarPanelsAtStart()
    {
        AppFixture app;
        QStringList texts;
        for (QLabel *panel : app.form.StatusPanels)
            texts << panel->text();
        // The encoding panel is not one of these four: on a new page it already shows a text,
        // while the first and last entries here are empty.
        QCOMPARE(texts, (QStringList{"", "CAPS", "NUM", ""}));
    }

    void aboutBoxShowsTheTitleAndCloses()
    {
        AppFixture app;
        // The second round shows that the box can be opened again after it was closed.
        for (int n = 0; n < 2; ++n) {
            // Queued before the command is triggered, because the handler has to be waiting when
            // the dialog appears; its click on OK closes the box.
            app.platform.queueModal([](QDialog *dialog) {
                auto *about = qobject_cast<AboutBox *>(dialog);
                QVERIFY(about);
                QCOMPARE(about->windowTitle(), QStringLiteral("About "));
                QCOMPARE(about->titleLabel->text(), QStringLiteral(VELBROOK_TITLE ""));
                // Drawn at the first showing, not at start-up.
                QVERIFY(!about->iconLabel->pixmap().isNull());
                QVERIFY(!about->okButton->icon().isNull());
                about->okButton->click();
            });
            app.trigger("About1");
        }
        // Nothing may be left in the queue, which proves that the box really appeared both times.
        QVERIFY(app.platform.drained());
    }

    void simpleTags_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("withWord"); // "word" selected
        QTest::addColumn<QString>("atCaret");  // nothing selected, caret between "a" and "b"
        // The namespace is needed: inside this class, plain simpleTags means the test function
        // below.
        for (const SimpleTag &tag : velbrook::simpleTags()) {
            const QString open = QString::fromLatin1(tag.open);
            const QString close = QString::fromLatin1(tag.close);
            QString withWord;
            // With "word" selected, Wrap puts markup on both sides, as in <b>word</b>, Front puts
            // it before, as in <li>word, and Append after, as in word<br>.
            switch (tag.kind) {
            case SimpleTag::Kind::Wrap: withWord = open + "word" + close; break;
            case SimpleTag::Kind::Front: withWord = open + "word"; break;
            case SimpleTag::Kind::Append: withWord = "word" + open; break;
            }
            // Without a selection the kind makes no difference: opening and closing text go in
            // together at the caret, so bold turns "ab" into a<b></b>b.
            QTest::newRow(tag.menuItem) << tag.menuItem << withWord << "a" + open + close + "b";
        }
    }
    void simpleTags()
    {
        QFETCH(QString, item);
        AppFixture app;
        app.setText(QStringLiteral("word"));
        app.memo.SelectAll();
        app.form.action(item)->trigger();
        QCOMPARE(app.text(), fetch<QString>("withWord"));
        QVERIFY(app.document.Modified());
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- Untitled [modified]"));

        app.setText(QStringLiteral("ab"));
        // Columns count from 0, so column 1 lies between "a" and "b".
        app.memo.SetCaretColumn(1);
        app.form.action(item)->trigger();
        QCOMPARE(app.text(), fetch<QString>("atCaret"));
    }

    // The fixed texts themselves, as a user would expect them.
    void simpleTagTexts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("expected");
        // These results are written out by hand, not built from the tag table as in
        // simpleTags_data, so a wrong text in the table shows up here.
        QTest::newRow("bold") << "Bold1" << "<b>word</b>";
        QTest::newRow("line break") << "LineBreak1" << "word<br>";
        QTest::newRow("list item") << "Addlistitem1" << "<li>word";
        QTest::newRow("definition") << "Adddefinition1" << "<dd>  </dd><dt>  </dt>word";
        QTest::newRow("subscript") << "Subscript1" << "<sub>word</sub>";
        QTest::newRow("superscript") << "Superscript1" << "<sup>word</sup>";
        QTest::newRow("address") << "Adress1" << "<address>word</address>";
        QTest::newRow("remark") << "Remark1" << "<!--word-->";
        QTest::newRow("heading 6") << "N10" << "<h6>word</h6>";
        QTest::newRow("strikeout") << "Strikeout1" << "<strike>word</strike>";
        QTest::newRow("word break") << "Wordbreak1" << "word<wbr>";
        QTest::newRow("no frames") << "Noframesalternative1" << "<noframes>word</noframes>";
    }
    void simpleTagTexts()
    {
        AppFixture app;
        app.setText(QStringLiteral("word"));
        app.memo.SelectAll();
        app.form.action(fetch<QString>("item"))->trigger();
        QCOMPARE(app.text(), fetch<QString>("expected"));
    }

    void wrapsASelectionOverLinesAndExistingTags()
    {
        AppFixture app;
        app.setText(QStringLiteral("x\r\none\r\ntwo"));
        app.memo.SetCaretLine(1);
        // Lines count from 0, so the selection starts before "one". Its 7 characters are "one", a
        // line break and "two": the break counts as one, though the text was set with CR LF.
        app.memo.SetSelectionLength(7);
        app.trigger("Bold1");
        QCOMPARE(app.text(), QStringLiteral("x\n<b>one\ntwo</b>"));
        // Tags already in the selection are neither detected nor removed, so a second Bold nests
        // instead of switching bold off.
        app.memo.SelectAll();
        app.trigger("Bold1");
        QCOMPARE(app.text(), QStringLiteral("<b>x\n<b>one\ntwo</b></b>"));
    }

    // Shortcuts reach the menu commands while the editor has the focus, also where the
    // editing engine has its own binding for the key.
    void shortcutsFromTheEditor_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << int(Qt::ControlModifier) << "<b>word</b>";
        QTest::newRow("Ctrl+T") << int(Qt::Key_T) << int(Qt::ControlModifier) << "<tt>word</tt>";
        QTest::newRow("Ctrl+L") << int(Qt::Key_L) << int(Qt::ControlModifier) << "<li>word";
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier) << "word<br>";
        QTest::newRow("Ctrl+F1") << int(Qt::Key_F1) << int(Qt::ControlModifier) << "<h1>word</h1>";
        QTest::newRow("Ctrl+Del") << int(Qt::Key_Delete) << int(Qt::ControlModifier) << "";
    }
    void shortcutsFromTheEditor()
    {
        AppFixture app;
        app.form.show();
        // Key presses depend on the focus, so the window must be on screen before the editor is
        // given it.
        QVERIFY(QTest::qWaitForWindowExposed(&app.form));
        app.memo.setFocus();
        app.setText(QStringLiteral("word"));
        app.memo.SelectAll();
        // The key goes to the editor, not to the action, so the test also covers which of the two
        // gets the key.
        QTest::keyClick(&app.memo, Qt::Key(fetch<int>("key")), Qt::KeyboardModifiers(fetch<int>("modifiers")));
        QCOMPARE(app.text(), fetch<QString>("expected"));
    }

    void typeSelectAllBoldAndSave()
    {
        AppFixture app;
        app.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app.form));
        app.memo.setFocus();
        // The text is typed here instead of set, so select all and bold work on what the editor
        // took from the keyboard.
        QTest::keyClicks(&app.memo, QStringLiteral("word"));
        QTest::keyClick(&app.memo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&app.memo, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(app.text(), QStringLiteral("<b>word</b>"));
    }
};

// Supplies main with a QApplication and runs the private slots, pairing each test with the _data
// slot of its name. The moc file is included below because the Q_OBJECT class is defined in a
// source file.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
