// The style sheet commands: the style block, the span, class and ID asked in the input box, and
// the import rule composed in the import dialog, with answers, empty answers and Cancel.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "fetch.h"
#include "styles/import_dialog.h"
#include "toolkit/input_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace velbrook;

namespace {

constexpr auto importDialog = dialogAs<ImportStyleSheetDialog>;

// Selects the given part of the text; an empty part puts the caret at the end.
void select(AppFixture &app, const QString &text, const QString &selected)
{
    // Replaces the whole text, leaves the caret at its end and clears the modified mark, so a
    // later Modified() check sees only what the command under test did.
    app.setText(text);
    // Must return before the search: indexOf finds an empty string at 0, which would move the
    // caret to the start instead of leaving it at the end.
    if (selected.isEmpty())
        return;
    // Takes the first occurrence, so the selected part must occur in the text. The offset also
    // serves as a column, which holds because the texts here are single lines. For "a note." and
    // "note" the start is 2 and the length 4.
    const int start = int(text.indexOf(selected));
    app.memo.SetCaretColumn(start);
    app.memo.SetSelectionLength(int(selected.size()));
}

} // namespace

// Qt Test runs each private slot as a test and first calls the slot of the same name ending in
// _data, if there is one, for its rows. Each test, and each row, builds its own AppFixture, so no
// text, queued answer or modified mark passes from one to the next.
class TestStyleSheetCommands : public QObject {
    Q_OBJECT

private slots:
    void menu()
    {
        AppFixture app;
        QStringList captions;
        // Walks the actions in menu order. A separator would add an empty caption, so the
        // comparison below fixes the number and order of the entries as well as their wording.
        for (QAction *item : app.form.findChild<QMenu *>(QStringLiteral("Stylesheets1"))->actions()) {
            QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
            captions << item->text();
        }
        // The ampersands are compared too, so moving a shortcut letter to another character fails
        // the test.
        QCOMPARE(captions, (QStringList{"Styleshee&t ...", "&Span (E) ...", "&Import stylesheet ...", "Set class...",
                                        "Set ID...", "Style properties..."}));
    }

    void styleBlock_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("expected");
        QTest::newRow("at the caret") << "" << "" << "<style type=\"text/css\">\n</style>";
        // The selection covers columns 0 to 15, and the block goes in at 15, ahead of " tail". The
        // selected text itself must survive.
        QTest::newRow("after the selection, not around it")
            << "h1 {color: red} tail" << "h1 {color: red}" << "h1 {color: red}<style type=\"text/css\">\n</style> tail";
    }
    void styleBlock()
    {
        AppFixture app;
        select(app, fetch<QString>("text"), fetch<QString>("selected"));
        app.trigger("Setstyle1");
        QCOMPARE(app.text(), fetch<QString>("expected"));
        // The mark was cleared after the text was set, so it can be true here only through the
        // command.
        QVERIFY(app.document.Modified());
    }

    void prompted_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("button"); // "ok", "cancel" or "close"
        QTest::addColumn<QString>("expected");
        const QString span = QStringLiteral("SpanE1");
        const QString setClass = QStringLiteral("Setclass1");
        const QString setId = QStringLiteral("SetID1");
        // The selection is wrapped rather than followed: "note" ends up between the tags, and "a "
        // and "." stay outside them.
        QTest::newRow("span") << span << "a note." << "note" << "color: red" << "ok"
                              << "a <span style=\"color: red\">note</span>.";
        QTest::newRow("span, empty answer") << span << "note" << "note" << "" << "ok" << "<span style=\"\">note</span>";
        // Cancel doesn't undo the command. The span is still inserted with an empty style, just as
        // for an empty answer, and the typed "color: red" is dropped.
        QTest::newRow("span, cancel") << span << "note" << "note" << "color: red" << "cancel"
                                      << "<span style=\"\">note</span>";
        // With nothing selected the caret stands after "<p", so the attribute continues the open
        // tag. The command supplies the leading blank and writes the value without quotes.
        QTest::newRow("class in a start tag") << setClass << "<p" << "" << "intro" << "ok" << "<p CLASS=intro";
        QTest::newRow("class, empty answer") << setClass << "<p" << "" << "" << "ok" << "<p CLASS=";
        QTest::newRow("class, cancel") << setClass << "<p" << "" << "intro" << "cancel" << "<p CLASS=";
        // Only "<p" is selected, so the attribute lands between it and ">". The blank in "a b"
        // shows that the answer is inserted as typed.
        QTest::newRow("class after the selection") << setClass << "<p>" << "<p" << "a b" << "ok" << "<p CLASS=a b>";
        QTest::newRow("ID") << setId << "<h1" << "" << "top" << "ok" << "<h1 ID=top";
        QTest::newRow("ID, empty answer") << setId << "<h1" << "" << "" << "ok" << "<h1 ID=";
        // Closing the box by its frame must count as Cancel: the attribute name is written and
        // "top" is not.
        QTest::newRow("ID, close box") << setId << "<h1" << "" << "top" << "close" << "<h1 ID=";
    }
    void prompted()
    {
        QFETCH(QString, command);
        QFETCH(QString, button);
        AppFixture app;
        select(app, fetch<QString>("text"), fetch<QString>("selected"));
        // The script has to be queued before the trigger, because the command shows its box, and
        // so runs the script, before trigger returns. That is also why capturing the locals by
        // reference works.
        app.platform.queueModal([&](QDialog *d) {
            auto *box = qobject_cast<InputBoxDialog *>(d);
            // A failed check returns from the script only, not from the test. The box then stays
            // open, and showModal reports that and rejects it.
            QVERIFY(box);
            // The captions depend on the command alone; whatever is neither the span nor the class
            // command is taken to be the ID command.
            const QStringList prompt = command == QLatin1String("SpanE1")
                ? QStringList{"Style", "Enter stylesheet information"}
                : command == QLatin1String("Setclass1") ? QStringList{"Set class", "Define class for this tag"}
                                                        : QStringList{"Set ID", "Define ID for this tag"};
            QCOMPARE(box->windowTitle(), prompt[0]);
            QCOMPARE(box->Prompt->text(), prompt[1]);
            QCOMPARE(box->Edit->text(), QString());
            answerInputBox(box, fetch<QString>("answer"), button);
        });
        app.trigger(qPrintable(command));
        // Proves that the box was really shown. Without this, a command that never asked would
        // still pass the rows for Cancel and empty answers, whose expected text holds no answer.
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), fetch<QString>("expected"));
        // Holds for the cancelled rows as well, since they too insert an empty span or attribute.
        QVERIFY(app.document.Modified());
    }

    void importDialogLayout()
    {
        AppFixture app;
        ImportStyleSheetDialog *form = app.dialog<ImportStyleSheetDialog>();
        QCOMPARE(form->windowTitle(), QStringLiteral("Import Stylesheet"));
        // The shortcut mark is stripped before comparing, so the test fixes the wording but leaves
        // the choice of letter free.
        QCOMPARE(named<QLabel>(form, "importLabel")->text().remove(QLatin1Char('&')), QStringLiteral("Import:"));
        // The buddy link is what makes the label's shortcut move the focus to the edit box.
        QCOMPARE(named<QLabel>(form, "importLabel")->buddy(), named<QLineEdit>(form, "styleSheetEdit"));
        QCOMPARE(named<QPushButton>(form, "localFileButton")->text().remove(QLatin1Char('&')),
                 QStringLiteral("Local file"));
        QVERIFY(!(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }

    void import_data()
    {
        QTest::addColumn<QString>("document"); // the page's file
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("picked");   // "-" for no pick, "" for a cancelled pick
        QTest::addColumn<QString>("button");   // "ok", "cancel" or "close"
        QTest::addColumn<QString>("box");      // the box's text before the button
        QTest::addColumn<QString>("expected"); // "before" was selected
        const QString untitled = QStringLiteral("Untitled");
        // The blank in the address is kept as it is, inside the quotes. The rule follows the
        // selected "before" instead of replacing it.
        QTest::newRow("typed") << untitled << "http://x.org/a b.css" << "-" << "ok" << "http://x.org/a b.css"
                               << "before@import \"http://x.org/a b.css\";";
        // An untitled page has no folder to measure from, so just the file name is kept:
        // "/somewhere/Css/Site.css" becomes "Site.css".
        QTest::newRow("local file, untitled page") << untitled << "" << "/somewhere/Css/Site.css" << "ok" << "Site.css"
                                                   << "before@import \"Site.css\";";
        // The page's folder, "/site/pages/", is taken off the picked path, which leaves
        // "css/Site.css".
        QTest::newRow("local file below the page") << "/site/pages/index.htm" << "" << "/site/pages/css/Site.css"
                                                   << "ok" << "css/Site.css" << "before@import \"css/Site.css\";";
        QTest::newRow("cancelled pick keeps the box") << untitled << "mine.css" << "" << "ok" << "mine.css"
                                                      << "before@import \"mine.css\";";
        // OK with an empty box behaves like Cancel: no rule with an empty name is inserted.
        QTest::newRow("empty box") << untitled << "" << "-" << "ok" << "" << "before";
        QTest::newRow("cancel") << untitled << "mine.css" << "-" << "cancel" << "mine.css" << "before";
        QTest::newRow("close box") << untitled << "mine.css" << "-" << "close" << "mine.css" << "before";
    }
    void import()
    {
        QFETCH(QString, picked);
        QFETCH(QString, button);
        QFETCH(QString, expected);
        AppFixture app;
        app.form.Document->SetPath(fetch<QString>("document"));
        // Comes after SetPath so that clearing the modified mark is the last thing done before the
        // command runs.
        select(app, QStringLiteral("before"), QStringLiteral("before"));
        // For "-" nothing may be queued, as an unused name would make drained() fail. An empty
        // name is queued, because it stands for a cancelled file dialog.
        if (picked != QLatin1String("-"))
            app.platform.queueOpenFile(picked);
        app.platform.queueModal([&](QDialog *d) {
            ImportStyleSheetDialog *form = importDialog(d);
            // Typing comes before the pick, so the rows can tell a pick that replaces the box's
            // text from a cancelled one that keeps it.
            named<QLineEdit>(form, "styleSheetEdit")->setText(fetch<QString>("typed"));
            if (picked != QLatin1String("-"))
                named<QPushButton>(form, "localFileButton")->click();
            QCOMPARE(named<QLineEdit>(form, "styleSheetEdit")->text(), fetch<QString>("box"));
            if (button == QLatin1String("ok"))
                named<QPushButton>(form, "okButton")->click();
            else if (button == QLatin1String("cancel"))
                named<QPushButton>(form, "cancelButton")->click();
            else
                form->close();
        });
        app.trigger("Importstylesheet1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), expected);
        // An expected text equal to the starting one means the command had to do nothing, so the
        // document must stay unmodified and the selection intact.
        const bool unchanged = expected == QLatin1String("before");
        QCOMPARE(app.document.Modified(), !unchanged);
        if (unchanged)
            QCOMPARE(app.memo.SelectedText(), QStringLiteral("before"));
    }

    void importStartsEmptyEachTime()
    {
        // Both showings use the same fixture, and so the same windows; a fresh fixture for the
        // second would prove nothing about leftover text.
        AppFixture app;
        app.platform.queueModal([](QDialog *d) {
            ImportStyleSheetDialog *form = importDialog(d);
            named<QLineEdit>(form, "styleSheetEdit")->setText(QStringLiteral("a.css"));
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Importstylesheet1");
        app.platform.queueModal([](QDialog *d) {
            ImportStyleSheetDialog *form = importDialog(d);
            QCOMPARE(named<QLineEdit>(form, "styleSheetEdit")->text(), QString());
            form->close();
        });
        app.trigger("Importstylesheet1");
        // The second showing was closed without OK, so the text holds the first rule once.
        QCOMPARE(app.text(), QStringLiteral("@import \"a.css\";"));
    }
};

// Supplies main with an application object. The generated file is included below the class because
// Q_OBJECT is used in a .cpp file and the generated code needs the full class definition.
QTEST_MAIN(TestStyleSheetCommands)
#include "test_style_sheet_commands.moc"
