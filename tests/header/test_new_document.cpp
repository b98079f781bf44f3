// The document header dialog and New HTML document: the page skeleton from the fields, what the
// dialog keeps between uses, the colour rows, the background image and the local style sheet,
// Cancel and the close box, and the unsaved-changes question before a new page.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "fetch.h"
#include "header_scripts.h"
#include "pickers/image_dialog.h"
#include "test_files.h"
#include "toolkit/color_swatch.h"
#include "widget_input.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace velbrook;

namespace {

const QString kNewCaption = QStringLiteral("New HTML document");

// Lines count from 1. A number past the end gives a null string, which compares equal to a blank
// line, instead of an index out of range.
QString line(const AppFixture &app, int number)
{
    return app.text().split(QLatin1Char('\n')).value(number - 1);
}

// Runs New HTML document on a page without unsaved changes, so nothing is asked first.
void newPage(AppFixture &app, std::function<void(HeaderDialog *)> fill = {})
{
    app.document.SetModified(false);
    // The answer is queued before the trigger because the dialog opens and closes within that
    // call. When newPage returns, the page is already written and can be checked.
    queueHeaderOk(app.platform, kNewCaption, std::move(fill));
    app.trigger("HTMLdocument1");
}

} // namespace

// Each test builds its own AppFixture, so the dialog starts with fresh fields. What it keeps
// between uses is shown by running it more than once in the same fixture. Answers to dialogs,
// pickers and file choices are queued before the action that opens them.
class TestNewDocument : public QObject {
    Q_OBJECT

private slots:
    // The tool button must lead to the same dialog as the menu action the other tests trigger, and
    // the old text must be gone afterwards.
    void emptyPageFromTheToolBar()
    {
        AppFixture app;
        app.setText(QStringLiteral("old text"));
        queueHeaderOk(app.platform, kNewCaption);
        app.trigger("ToolButton1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("<html>\n<head>\n<title></title>\n"
                                            "<meta name=author content=\"\">\n"
                                            "<meta name=keywords content=\"\">\n"
                                            "<meta name=description content=\"\">\n"
                                            "<meta name=generator content=\"" VELBROOK_TITLE "\">\n"
                                            "\n\n\n</head>\n<body>\n\n</body>\n</html>"));
        // The caret line counts from 0, so 14 is the 15th and last line.
        QCOMPARE(app.memo.CaretLine(), 14);
        QCOMPARE(app.memo.CaretColumn(), 7); // after "</html>"
        // A new page counts as changed from the start. A second New HTML document would therefore
        // ask about saving first, unless the flag is cleared as newPage does.
        QVERIFY(app.document.Modified());
        QCOMPARE(app.form.Document->Path(), QStringLiteral("Untitled"));
        // The two titles are built differently: the window title has a blank after the dash and
        // the modified mark, the icon text has neither.
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- Untitled [modified]"));
        QCOMPARE(app.form.windowIconText(), QStringLiteral(VELBROOK_TITLE "-Untitled"));
    }

    // Each row gives the five inputs and the eight lines they should produce. The seconds are text
    // so that a row can hold entries that are no number, such as "x".
    void headLines_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("styleSheet");
        QTest::addColumn<QString>("seconds"); // as typed into the spin edit
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("lines3to10");
        const QString author = QStringLiteral("<meta name=author content=\"\">");
        const QString keywords = QStringLiteral("<meta name=keywords content=\"\">");
        const QString description = QStringLiteral("<meta name=description content=\"\">");
        const QString generator = QStringLiteral("<meta name=generator content=\"" VELBROOK_TITLE "\">");
        const auto head = [&](const QString &title, const QString &base, const QString &sheet, const QString &refresh) {
            return QStringList{title, author, keywords, description, generator, base, sheet, refresh};
        };
        // The base is written without quotes, while the style sheet and the refresh have them.
        QTest::newRow("title, base, style sheet, refresh")
            << "Home" << "/site/" << "site.css" << "5" << "next.html"
            << head("<title>Home</title>", "<base href=/site/>",
                    "<link rel=stylesheet href=\"site.css\" type=\"text/css\">",
                    "<meta http-equiv=\"refresh\" content=\"5; url=next.html\">");
        // The address decides whether there is a refresh. A delay of 0 is a real value and does
        // not mean that nothing was set; the row with 7 seconds and no address shows the other
        // side.
        QTest::newRow("refresh after 0 seconds") << "" << "" << "" << "0" << "a.htm"
            << head("<title></title>", "", "", "<meta http-equiv=\"refresh\" content=\"0; url=a.htm\">");
        QTest::newRow("negative seconds") << "" << "" << "" << "-3" << "a.htm"
            << head("<title></title>", "", "", "<meta http-equiv=\"refresh\" content=\"-3; url=a.htm\">");
        QTest::newRow("seconds not a number count as 0") << "" << "" << "" << "x" << "a.htm"
            << head("<title></title>", "", "", "<meta http-equiv=\"refresh\" content=\"0; url=a.htm\">");
        QTest::newRow("seconds without a URL: no refresh") << "" << "" << "" << "7" << ""
            << head("<title></title>", "", "", "");
        // Texts go into the page without trimming or escaping: the blanks around the title stay,
        // and so do the quotes typed into the style sheet box.
        QTest::newRow("texts as typed") << " <b>&\"x " << "a b" << "\"q\".css" << "0" << ""
            << head("<title> <b>&\"x </title>", "<base href=a b>",
                    "<link rel=stylesheet href=\"\"q\".css\" type=\"text/css\">", "");
    }
    void headLines()
    {
        AppFixture app;
        newPage(app, [](HeaderDialog *form) {
            named<QLineEdit>(form, "titleEdit")->setText(fetch<QString>("title"));
            named<QLineEdit>(form, "baseUrlEdit")->setText(fetch<QString>("base"));
            named<QLineEdit>(form, "styleSheetEdit")->setText(fetch<QString>("styleSheet"));
            // Goes in as typed text and not through setValue, which takes a number and could not
            // enter "x".
            setSpinText(named<SpinEdit>(form, "refreshSecondsEdit"), fetch<QString>("seconds"));
            named<QLineEdit>(form, "refreshUrlEdit")->setText(fetch<QString>("url"));
        });
        QVERIFY(app.platform.drained());
        QStringList lines = app.text().split(QLatin1Char('\n'));
        // The count holds for each row, since an unset item leaves a blank line and does not pull
        // the following ones up.
        QCOMPARE(lines.size(), 15);
        QCOMPARE(lines.mid(2, 8), fetch<QStringList>("lines3to10"));
        // The base URL and style sheet fields keep the values as typed.
        queueHeaderOk(app.platform, QStringLiteral("New HTML document"));
        // Opens the dialog directly, with an OK that fills in nothing, so the returned fields show
        // what it kept from the use before. The result is checked before it is read, because an
        // empty optional has no fields to look at.
        const std::optional<HeaderFields> fields = app.dialog<HeaderDialog>()->ask(QStringLiteral("New HTML document"));
        QVERIFY(fields);
        QCOMPARE(fields->HeaderBase, fetch<QString>("base"));
        QCOMPARE(fields->HeaderStyleSheet, fetch<QString>("styleSheet"));
    }

    // The settings are made in the order visited link, background image, text, but the tag lists
    // background, text and vlink. The order in the page thus comes from the dialog and not from
    // the clicks.
    void bodyAttributesStandInTheirFixedOrder()
    {
        AppFixture app;
        newPage(app, [&app](HeaderDialog *form) {
            // The picker opens inside click(), so its answer has to be queued first. The same goes
            // for the image dialog below.
            queuePicker(app.platform, Qt::blue);
            named<QPushButton>(form, "setVisitedLinkColourButton")->click(); // visited link
            // This handler runs for a second dialog opened on top of the header dialog. The cast
            // gives null for any other kind of dialog. A failing QVERIFY marks the test as failed
            // but returns from the lambda alone, so the code after the click still runs.
            app.platform.queueModal([](QDialog *d) {
                auto *images = qobject_cast<ImageDialog *>(d);
                QVERIFY(images && !images->SpacerMode());
                named<QLineEdit>(images, "imageEdit")->setText(QStringLiteral("bg.gif"));
                named<QPushButton>(images, "okButton")->click();
            });
            named<QPushButton>(form, "setBackgroundImageButton")->click(); // background image
            QCOMPARE(named<QLineEdit>(form, "backgroundImageEdit")->text(), QStringLiteral("bg.gif"));
            queuePicker(app.platform, Qt::red);
            named<QPushButton>(form, "setTextColourButton")->click(); // text
        });
        QVERIFY(app.platform.drained());
        // Colours are written as six hex digits in quotes: Qt::red becomes #FF0000 and Qt::blue
        // #0000FF. The image name stands without quotes.
        QCOMPARE(line(app, 12), QStringLiteral("<body background=bg.gif text=\"#FF0000\" vlink=\"#0000FF\">"));
    }

    // The first three columns are object names of widgets in the dialog, so renaming one there
    // breaks its row. Each expected tag holds a single attribute, which also shows up a button
    // that sets the wrong colour.
    void colourRows_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("clear");
        QTest::addColumn<QString>("swatch");
        QTest::addColumn<QString>("body");
        QTest::newRow("text") << "setTextColourButton"
                              << "clearTextColourButton"
                              << "textColourSwatch"
                              << "<body text=\"#FF8000\">";
        QTest::newRow("background") << "setBackgroundColourButton"
                                    << "clearBackgroundColourButton"
                                    << "backgroundColourSwatch"
                                    << "<body bgcolor=\"#FF8000\">";
        QTest::newRow("link") << "setLinkColourButton"
                              << "clearLinkColourButton"
                              << "linkColourSwatch"
                              << "<body link=\"#FF8000\">";
        QTest::newRow("active link") << "setActiveLinkColourButton"
                                     << "clearActiveLinkColourButton"
                                     << "activeLinkColourSwatch"
                                     << "<body alink=\"#FF8000\">";
        QTest::newRow("visited link") << "setVisitedLinkColourButton"
                                      << "clearVisitedLinkColourButton"
                                      << "visitedLinkColourSwatch"
                                      << "<body vlink=\"#FF8000\">";
    }
    void colourRows()
    {
        AppFixture app;
        // The dialog is fetched before it is first shown, and the pointers below are used in both
        // showings. The test therefore relies on the fixture handing out the same instance that
        // New HTML document opens.
        HeaderDialog *form = app.dialog<HeaderDialog>();
        auto *set = form->findChild<QPushButton *>(fetch<QString>("set"));
        auto *clear = form->findChild<QPushButton *>(fetch<QString>("clear"));
        auto *swatch = form->findChild<ColorSwatch *>(fetch<QString>("swatch"));
        // findChild gives null when no child has that name and type, so this stops the test before
        // the pointers are used.
        QVERIFY(set && clear && swatch);

        // A cancelled second pick keeps the first colour in the swatch and in the page.
        newPage(app, [&](HeaderDialog *) {
            queuePicker(app.platform, QColor(0xFF, 0x80, 0x00));
            set->click();
            // The false makes this pick a cancelled one. Blue must then show up neither in the
            // swatch nor in the page.
            queuePicker(app.platform, Qt::blue, false);
            set->click();
        });
        QCOMPARE(swatch->color(), QColor(0xFF, 0x80, 0x00));
        QCOMPARE(line(app, 12), fetch<QString>("body"));

        // The swatch and the colour outlast the showing; Clear removes both.
        newPage(app, [&](HeaderDialog *) {
            QCOMPARE(swatch->color(), QColor(0xFF, 0x80, 0x00));
            clear->click();
            QVERIFY(!swatch->hasColor());
        });
        QVERIFY(app.platform.drained());
        // With the colour gone the attribute is left out altogether, not written with an empty
        // value.
        QCOMPARE(line(app, 12), QStringLiteral("<body>"));
    }

    // Text in a box replaces the field, but an emptied box leaves the field as the last OK set it.
    // The first use stores three values; the second changes the title and empties the other two
    // boxes, so the page shows the new title next to the old base and background.
    void emptiedBoxKeepsItsField()
    {
        AppFixture app;
        newPage(app, [](HeaderDialog *form) {
            named<QLineEdit>(form, "titleEdit")->setText(QStringLiteral("Home"));
            named<QLineEdit>(form, "baseUrlEdit")->setText(QStringLiteral("/site/"));
            named<QLineEdit>(form, "backgroundImageEdit")->setText(QStringLiteral("bg.gif"));
        });
        newPage(app, [](HeaderDialog *form) {
            QCOMPARE(named<QLineEdit>(form, "titleEdit")->text(), QStringLiteral("Home")); // the boxes keep their texts
            named<QLineEdit>(form, "titleEdit")->setText(QStringLiteral("Other"));
            named<QLineEdit>(form, "baseUrlEdit")->clear();
            named<QLineEdit>(form, "backgroundImageEdit")->clear();
        });
        QVERIFY(app.platform.drained());
        QCOMPARE(line(app, 3), QStringLiteral("<title>Other</title>"));
        QCOMPARE(line(app, 8), QStringLiteral("<base href=/site/>"));
        QCOMPARE(line(app, 12), QStringLiteral("<body background=bg.gif>"));
    }

    // Unlike the title or the base, the delay and the address are back to 0 and empty at the next
    // showing. A page started after one with a refresh therefore gets none unless it is entered
    // again.
    void refreshLastsOneUse()
    {
        AppFixture app;
        newPage(app, [](HeaderDialog *form) {
            setSpinText(named<SpinEdit>(form, "refreshSecondsEdit"), QStringLiteral("5"));
            named<QLineEdit>(form, "refreshUrlEdit")->setText(QStringLiteral("next.html"));
        });
        newPage(app, [](HeaderDialog *form) {
            QCOMPARE(named<SpinEdit>(form, "refreshSecondsEdit")->value(), 0);
            QVERIFY(named<QLineEdit>(form, "refreshUrlEdit")->text().isEmpty());
        });
        QVERIFY(app.platform.drained());
        QCOMPARE(line(app, 10), QString());
    }

    void cancelKeepsPageAndFields_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    // A first page with the title Home gives the dialog something to keep. After the cancelled
    // second use, the page, the modified flag, the path and the title field must all be as they
    // were.
    void cancelKeepsPageAndFields()
    {
        QFETCH(bool, closeBox);
        AppFixture app;
        newPage(app, [](HeaderDialog *form) { named<QLineEdit>(form, "titleEdit")->setText(QStringLiteral("Home")); });
        const QString page = app.text();
        // The first page is still marked as changed, and without this the question about saving
        // would come before the dialog under test.
        app.document.SetModified(false);
        app.form.Document->SetPath(QStringLiteral("/web/a.htm"));

        queueHeaderCancel(app.platform, closeBox);
        app.trigger("HTMLdocument1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), page);
        QVERIFY(!app.document.Modified());
        // The title field outlasts the Cancel: an emptied box leaves it as the last OK set it.
        queueHeaderOk(app.platform, QStringLiteral("New HTML document"),
                      [](HeaderDialog *form) { named<QLineEdit>(form, "titleEdit")->clear(); });
        const std::optional<HeaderFields> fields = app.dialog<HeaderDialog>()->ask(QStringLiteral("New HTML document"));
        QVERIFY(fields);
        QCOMPARE(fields->HeaderTitle, QStringLiteral("Home"));
        QCOMPARE(app.form.Document->Path(), QStringLiteral("/web/a.htm"));
        // The application title is set again, with the whole path.
        QCOMPARE(app.form.windowIconText(), QStringLiteral(VELBROOK_TITLE "-/web/a.htm"));
    }

    // The answers are stored as int and turned back into MessageAnswer when queued. saveAsConfirms
    // has a meaning just for Yes. pageReplaced also tells whether the header dialog is expected to
    // open at all.
    void unsavedChangesQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveAsConfirms");
        QTest::addColumn<bool>("pageReplaced");
        QTest::addColumn<bool>("saved");
        QTest::newRow("No: new page, changes dropped") << int(MessageAnswer::No) << false << true << false;
        QTest::newRow("Cancel: nothing happens") << int(MessageAnswer::Cancel) << false << false << false;
        QTest::newRow("Yes, saved: new page") << int(MessageAnswer::Yes) << true << true << true;
        QTest::newRow("Yes, Save As cancelled: nothing happens") << int(MessageAnswer::Yes) << false << false << false;
    }
    void unsavedChangesQuestion()
    {
        QFETCH(bool, saveAsConfirms);
        QFETCH(bool, pageReplaced);
        QTemporaryDir dir;
        // The folder is new for each row, so the file can exist afterwards only if this run saved
        // it.
        const QString path = dir.filePath(QStringLiteral("kept.htm"));
        AppFixture app;
        app.setText(QStringLiteral("changed"));
        app.document.SetModified(true);
        app.platform.queueAnswer(MessageAnswer(fetch<int>("answer")));
        // An empty name stands for a cancelled Save As. For No and Cancel nothing is queued, as no
        // file dialog should open.
        if (fetch<int>("answer") == int(MessageAnswer::Yes))
            app.platform.queueSaveFile(saveAsConfirms ? path : QString());
        // An answer for the header dialog is queued only where the dialog should appear. In the
        // other rows the action has to end before it.
        if (pageReplaced)
            queueHeaderOk(app.platform, kNewCaption);
        app.trigger("HTMLdocument1");
        QVERIFY(app.platform.drained());
        // The whole list is compared, so a second question or other message would fail the row.
        QCOMPARE(app.platform.messageTexts(), QStringList{"Current file is not saved. Save Now?"});
        // The old text "changed" does not begin with <html>, so the first characters tell whether
        // the page was replaced.
        QCOMPARE(app.text().startsWith(QLatin1String("<html>")), pageReplaced);
        QCOMPARE(QFile::exists(path), fetch<bool>("saved"));
        // The file must hold the old text. That shows the save came before the new page took its
        // place in the editor.
        if (fetch<bool>("saved"))
            QCOMPARE(readBytes(path), QByteArray("changed"));
    }

    // A page started here is HTML whatever name it is saved under; a text document is not.
    void newPageIsStampedUnderAnyName_data()
    {
        QTest::addColumn<bool>("newPage");
        QTest::addColumn<QString>("generator");
        QTest::newRow("new HTML document") << true << VELBROOK_TITLE "";
        QTest::newRow("text document") << false << "Other";
    }
    void newPageIsStampedUnderAnyName()
    {
        QTemporaryDir dir;
        // The name has no extension, so it can't tell an HTML page from plain text. What is left
        // to decide is how the document was started.
        const QString path = dir.filePath(QStringLiteral("index"));
        AppFixture app;
        if (fetch<bool>("newPage"))
            newPage(app);
        else
            app.trigger("Textdocument1");
        // Both rows save the very same text. The generator is changed in the HTML row and stays
        // "Other" in the text row, so the difference comes from the document's kind and not from
        // its content.
        app.setText(QStringLiteral("<head><meta name=generator content=\"Other\"></head>"));
        app.platform.queueSaveFile(path);
        app.trigger("SaveAs1");
        QVERIFY(app.platform.drained());
        // The check is on the bytes in the file, where the generator line must carry the expected
        // name and the rest must be unchanged.
        QCOMPARE(readBytes(path), QStringLiteral("<head><meta name=generator content=\"%1\"></head>")
                                      .arg(fetch<QString>("generator")).toUtf8());
    }

    void localStyleSheet_data()
    {
        QTest::addColumn<QString>("document"); // relative to the test folder; "Untitled" has none
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("expected");
        QTest::newRow("untitled page: the name, its case kept") << "Untitled" << "Web/CSS/Main.CSS" << "Main.CSS";
        // The result is relative to the page's folder: seen from Web, the file Web/CSS/Main.CSS is
        // CSS/Main.CSS. An untitled page has no folder to start from and gets the bare file name.
        // The test creates neither file, so the names alone have to be enough.
        QTest::newRow("saved page: from its folder") << "Web/index.htm" << "Web/CSS/Main.CSS" << "CSS/Main.CSS";
        QTest::newRow("cancelled: box unchanged") << "Untitled" << "" << "old.css";
    }
    void localStyleSheet()
    {
        QTemporaryDir dir;
        // Two names pass through as they are: "Untitled" marks a page without a file, and an empty
        // name stands for a cancelled choice. Putting the folder in front would turn either into
        // an ordinary path.
        const auto inDir = [&dir](const QString &name) {
            return name.isEmpty() || name == QLatin1String("Untitled") ? name : dir.filePath(name);
        };
        AppFixture app;
        app.form.Document->SetPath(inDir(fetch<QString>("document")));
        app.platform.queueOpenFile(inDir(fetch<QString>("picked")));
        newPage(app, [](HeaderDialog *form) {
            // A known text is in the box before the click, so the cancelled row can show that it
            // stays and the others that it is replaced.
            named<QLineEdit>(form, "styleSheetEdit")->setText(QStringLiteral("old.css"));
            named<QPushButton>(form, "localStyleSheetButton")->click();
            QCOMPARE(named<QLineEdit>(form, "styleSheetEdit")->text(), fetch<QString>("expected"));
        });
        QVERIFY(app.platform.drained());
    }
};

// The tests create widgets, which need an application object. The main function made here sets it
// up before the first test runs.
QTEST_MAIN(TestNewDocument)
#include "test_new_document.moc"
