// The anchor and styled list item commands: one word asked in the input box, then a tag.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "fetch.h"
#include "toolkit/input_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velbrook;

// Each test triggers commands by action name on a fresh AppFixture. A dialog script has to be
// queued before the trigger, because it answers the dialog that the command opens; drained()
// afterwards proves that the dialog really was shown.
class TestPromptedCommands : public QObject {
    Q_OBJECT

private slots:
    void commandsAreEnabled()
    {
        AppFixture app;
        // QVERIFY2 reports the action's name, so a failure inside the loop tells which command is
        // disabled.
        for (const char *name : {"Anchor1", "ToolButton15", "Addstyledlistitem1", "Addlist1", "Color1",
                                 "Specialcharacter1", "Font1", "SetBasefont1"})
            QVERIFY2(app.form.action(QString::fromLatin1(name))->isEnabled(), name);
        QCOMPARE(app.form.action(QStringLiteral("Specialcharacter1"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    }

    void prompt_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("button"); // "ok", "cancel" or "close"
        QTest::addColumn<QString>("expected");
        const QString anchor = QStringLiteral("Anchor1");
        const QString item = QStringLiteral("Addstyledlistitem1");
        QTest::newRow("anchor after the selection") << anchor << "Intro" << "top" << "ok" << "Intro<a name=\"top\">";
        QTest::newRow("anchor from the tool bar") << "ToolButton15" << "" << "top" << "ok" << "<a name=\"top\">";
        QTest::newRow("anchor with a blank") << anchor << "" << "my anchor" << "ok" << "<a name=\"my anchor\">";
        // Blanks are an answer like any other and are not trimmed, whereas an empty answer inserts
        // nothing.
        QTest::newRow("anchor of blanks") << anchor << "" << "  " << "ok" << "<a name=\"  \">";
        QTest::newRow("anchor, empty answer") << anchor << "Intro" << "" << "ok" << "Intro";
        QTest::newRow("anchor, cancel") << anchor << "Intro" << "top" << "cancel" << "Intro";
        QTest::newRow("list item before the selection") << item << "apple" << "red" << "ok" << "<li class=red>apple";
        QTest::newRow("list item of blanks") << item << "" << "  " << "ok" << "<li class=  >";
        QTest::newRow("list item, empty answer") << item << "apple" << "" << "ok" << "apple";
        QTest::newRow("list item, close box") << item << "apple" << "red" << "close" << "apple";
    }
    void prompt()
    {
        QFETCH(QString, command);
        QFETCH(QString, selected);
        QFETCH(QString, button);
        QFETCH(QString, expected);
        // Anchor1 and ToolButton15 open the same prompt, so the test is against the one command
        // that does not.
        const bool anchor = command != QLatin1String("Addstyledlistitem1");
        AppFixture app;
        app.setText(selected);
        // With the text selected, the result shows on which side the tag lands: an anchor goes
        // behind "Intro", a list item in front of "apple", and the selected text itself is kept in
        // both cases.
        app.memo.SelectAll();
        app.platform.queueModal([&](QDialog *d) {
            auto *box = qobject_cast<InputBoxDialog *>(d);
            // QVERIFY returns from the lambda before box is used, so a dialog of another type
            // fails the test instead of a null pointer being followed.
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), anchor ? QStringLiteral("Add anchor") : QStringLiteral("Styled list item"));
            QCOMPARE(box->Prompt->text(), anchor ? QStringLiteral("Type the name of the anchor")
                                                 : QStringLiteral("Enter class to be used"));
            QCOMPARE(box->Edit->text(), QString());
            answerInputBox(box, fetch<QString>("answer"), button);
        });
        app.trigger(qPrintable(command));
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), expected);
        // Rows that insert nothing expect the selected text back, such as "Intro" after Cancel;
        // these must also leave the document unmodified.
        const bool unchanged = expected == selected;
        QCOMPARE(app.document.Modified(), !unchanged);
        if (unchanged)
            QCOMPARE(app.memo.SelectedText(), selected); // the selection too is left as it was
    }
};

QTEST_MAIN(TestPromptedCommands)
#include "test_prompted_commands.moc"
