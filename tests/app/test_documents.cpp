// Opening, saving and leaving documents: captions, the modified marker, the unsaved-changes
// question, the generator stamp, file errors and encodings.
#include "app_fixture.h"
#include "fetch.h"
#include "test_files.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace velbrook;

namespace {

// The exact tag a stamped page ends up with: name unquoted, value in double quotes. Many expected
// texts are built from it, and some checks use its length, so changing its form changes the
// expected caret columns too.
const QString kStamp = QStringLiteral("<meta name=generator content=\"" VELBROOK_TITLE "\">");

// Builds the path from the application's local data location each time it is asked. The test of
// Text document lists the "*.page" files here before and after writing a recovery copy.
QString recoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery");
}

} // namespace

// Each test function builds its own AppFixture, queues the replies the coming dialogs and
// questions will need, triggers a menu action by its object name and then compares text, captions,
// messages and bytes on disk. Replies have to be queued before the action that asks for them, in
// the order they are asked. A slot ending in _data fills a table and Qt Test runs its partner once
// for each row. The temporary folder belongs to the object, so files left by one row or test are
// still there for the next.
class TestDocuments : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Names a file in the shared folder without creating it. The name is read as Latin-1, so test
    // file names should stay plain ASCII.
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    void startUpAndTheModifiedMarker()
    {
        AppFixture app;
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- Untitled"));
        QCOMPARE(app.form.windowIconText(), QStringLiteral("Velbrook"));
        QCOMPARE(app.form.Document->Path(), QStringLiteral("Untitled"));
        QVERIFY(!app.document.Modified());

        // Real key events are sent to the editor, so the modified state has to come from typing
        // itself and not from a setter.
        QTest::keyClicks(&app.memo, QStringLiteral("ab"));
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- Untitled [modified]"));
        QVERIFY(app.document.Modified());
        QVERIFY(app.platform.drained());
    }

    void openLoadsTheFileAndSetsTheCaptions()
    {
        // The line ends are mixed on purpose: the first line ends in LF, the second in CR LF. In
        // the editor both must appear as a single "\n".
        writeBytes(path("a.htm"), "line1\nline2\r\n");
        // Taken before the fixture exists, so that the last comparison notices a change of the
        // process's folder by start-up as well as by opening.
        const QString startFolder = QDir::currentPath();
        AppFixture app;
        app.platform.queueOpenFile(path("a.htm"));
        app.trigger("Open1");
        QCOMPARE(app.text(), QStringLiteral("line1\nline2\n"));
        QCOMPARE(app.form.Document->Path(), path("a.htm"));
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- ") + path("a.htm"));
        QCOMPARE(app.form.windowIconText(), QStringLiteral(VELBROOK_TITLE "-a.htm"));
        QVERIFY(!app.document.Modified());
        QCOMPARE(app.memo.CaretLine(), 0);
        // The picked file's folder is the page's own; the process's current folder stays.
        QCOMPARE(app.form.Document->PickedFolder(), m_dir.path());
        QCOMPARE(QDir::currentPath(), startFolder);

        // Typing marks the caption once.
        QTest::keyClicks(&app.memo, QStringLiteral("xy"));
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- ") + path("a.htm") + QStringLiteral(" [modified]"));
        QVERIFY(app.platform.drained());
    }

    // Save As starts in the page's own folder with its name, even when another file dialog has
    // been used elsewhere since; an untitled page starts where the last picked file was, at
    // first in the folder the program started in.
    void saveAsStartsAtThePage()
    {
        QTemporaryDir other;
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("site"))));
        writeBytes(path("site/index.htm"), "<p>x</p>");
        const QString startFolder = QDir::currentPath();
        AppFixture app;
        // An empty path stands for a dialog the user cancelled. The dialog still records the path
        // it was started with, so the start folder can be checked without writing a file.
        app.platform.queueSaveFile(QString());
        app.trigger("SaveAs1");
        QCOMPARE(app.platform.saveStartPaths, QStringList{startFolder});

        app.platform.queueOpenFile(path("site/index.htm"));
        app.trigger("Open1");
        QVERIFY(QDir::setCurrent(other.path())); // the process's current folder plays no part
        app.platform.queueSaveFile(QString());
        app.trigger("SaveAs1");
        QCOMPARE(app.platform.saveStartPaths.last(), path("site/index.htm"));

        // Turns the page into an untitled one while "site" is still the folder of the last picked
        // file. Save As must then start in that folder, without the name index.htm.
        app.trigger("Textdocument1");
        app.platform.queueSaveFile(QString());
        app.trigger("SaveAs1");
        QCOMPARE(app.platform.saveStartPaths.last(), m_dir.filePath(QStringLiteral("site")));
        // The current folder belongs to the whole process, so it is put back for the tests that
        // follow and before the temporary folder it points to is deleted.
        QVERIFY(QDir::setCurrent(startFolder));
        QVERIFY(app.platform.drained());
    }

    void cancelledDialogsLeaveTheModifiedStateAlone()
    {
        AppFixture app;
        QTest::keyClicks(&app.memo, QStringLiteral("x"));
        app.platform.queueSaveFile(QString());
        app.trigger("SaveAs1");
        QVERIFY(app.document.Modified());
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- Untitled [modified]"));

        // Answering No only permits the text to be discarded. Since the file dialog is then
        // cancelled, no page replaces it, and the text, the marker and the modified state must all
        // remain.
        app.platform.queueAnswer(MessageAnswer::No);
        app.platform.queueOpenFile(QString());
        app.trigger("Open1");
        QVERIFY(app.document.Modified());
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- Untitled [modified]"));
        QCOMPARE(app.text(), QStringLiteral("x"));
        QVERIFY(app.platform.drained());
    }

    // Undo and redo walk back to the text as it was opened or saved and away from it again: the
    // modified state and the caption's marker follow. A change the text does not show (the line
    // ends) keeps the page modified whatever undo does.
    void undoBackToTheSavedText()
    {
        writeBytes(path("undo.htm"), "<p>a</p>");
        AppFixture app;
        app.platform.queueOpenFile(path("undo.htm"));
        app.trigger("Open1");
        const QString caption = app.form.windowTitle();
        // Checks the modified state and the caption together, so neither can change without the
        // other. The caption is captured after opening, which makes it the unmarked form to
        // compare with.
        const auto modified = [&app, &caption](bool expected) {
            return app.document.Modified() == expected
                && app.form.windowTitle() == (expected ? caption + QStringLiteral(" [modified]") : caption);
        };
        // Both letters go in at the start of the page and a single Undo takes them out together,
        // as the next comparison shows.
        QTest::keyClicks(&app.memo, QStringLiteral("xy"));
        QVERIFY(modified(true));
        app.trigger("Undo1");
        QCOMPARE(app.text(), QStringLiteral("<p>a</p>"));
        QVERIFY(modified(false));
        app.trigger("Redo1");
        QVERIFY(modified(true));

        // Moves the saved point to "xy<p>a</p>". The page has neither a generator tag nor a head
        // end, so the save adds no stamp, and Undo still steps back over the typed letters.
        app.trigger("Save1");
        QVERIFY(modified(false));
        app.trigger("Undo1"); // the text is the file's no more
        QVERIFY(modified(true));
        app.trigger("Redo1");
        QVERIFY(modified(false));

        // Picks whichever line end the page does not have, so the command is a real change
        // whatever the page was opened with.
        app.trigger(app.document.Encoding().lineEnds == LineEnds::Lf ? "CRLF1" : "LF1");
        // Typing "z" and undoing it brings the text back to exactly what was saved. The page must
        // still count as modified, because the line ends differ from the file's.
        QTest::keyClicks(&app.memo, QStringLiteral("z"));
        app.trigger("Undo1");
        QCOMPARE(app.text(), QStringLiteral("xy<p>a</p>"));
        QVERIFY(modified(true));
        QVERIFY(app.platform.drained());
    }

    // What Open does after the unsaved-changes question.
    void openAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<bool>("named");
        // Answers travel through the table as int and are cast back to MessageAnswer where they
        // are queued. The column saveDialogConfirms matters only for an untitled page answered
        // with Yes, the one case that shows a save dialog.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveDialogConfirms");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cancel stops") << true << int(MessageAnswer::Cancel) << false << false << false;
        QTest::newRow("no discards") << true << int(MessageAnswer::No) << false << true << false;
        QTest::newRow("yes saves a named page") << true << int(MessageAnswer::Yes) << false << true << true;
        QTest::newRow("yes on untitled, save as confirmed") << false << int(MessageAnswer::Yes) << true << true << true;
        QTest::newRow("yes on untitled, save as cancelled stops") << false << int(MessageAnswer::Yes) << false << false << false;
    }
    void openAsksAboutUnsavedChanges()
    {
        QFETCH(bool, named);
        QFETCH(bool, opens);
        QFETCH(bool, saved);
        // All files are set up afresh for each row. A row that saves leaves "edit old" in
        // page.htm, and a leftover new.htm would make the row with the cancelled Save As look as
        // if it had saved.
        writeBytes(path("other.htm"), "other");
        writeBytes(path("page.htm"), "old");
        QFile::remove(path("new.htm"));
        AppFixture app;
        if (named) {
            app.platform.queueOpenFile(path("page.htm"));
            app.trigger("Open1");
        }
        QTest::keyClicks(&app.memo, QStringLiteral("edit "));
        app.platform.queueAnswer(MessageAnswer(fetch<int>("answer")));
        // A save dialog is queued only where one will be shown. An untitled page needs a name
        // before it can be saved, while a named page goes straight to its own file.
        if (!named && fetch<int>("answer") == int(MessageAnswer::Yes))
            app.platform.queueSaveFile(fetch<bool>("saveDialogConfirms") ? path("new.htm") : QString());
        if (opens)
            app.platform.queueOpenFile(path("other.htm"));
        app.trigger("Open1");

        QCOMPARE(app.platform.messageTexts(), QStringList{QStringLiteral("Current file is not saved. Save Now?")});
        QCOMPARE(app.platform.messages[0].title, QStringLiteral("Warning"));
        // Typing starts at the beginning of the page, so a named page that stays open reads "edit
        // old" and an untitled one "edit ".
        QCOMPARE(app.text(), opens ? QStringLiteral("other") : (named ? QStringLiteral("edit old") : QStringLiteral("edit ")));
        QCOMPARE(app.document.Modified(), !opens);
        const QString savedFile = named ? path("page.htm") : path("new.htm");
        // The file has to exist and begin with the typed text to count as saved. After No, for
        // example, page.htm exists but still holds "old", which gives false as the row expects.
        QCOMPARE(QFile::exists(savedFile) && readBytes(savedFile).startsWith("edit "), saved);
        QVERIFY(app.platform.drained());
    }

    void openErrors_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("missing") << "missing.htm";
        QTest::newRow("folder") << "folder";
        // A device exists and can be read, yet it is not a page: Open has to refuse it just like a
        // missing file or a folder.
        QTest::newRow("device") << "/dev/null";
    }
    void openErrors()
    {
        const QString name = fetch<QString>("file");
        // A name that starts with a slash is used as it stands, the others are placed in the
        // temporary folder. Only the row for the device takes the first way.
        const QString file = name.startsWith(QLatin1Char('/')) ? name : path(qPrintable(name));
        QDir(m_dir.path()).mkpath(QStringLiteral("folder"));

        AppFixture app;
        QTest::keyClicks(&app.memo, QStringLiteral("keep"));
        // The typed text makes Open ask first, so the error is the last message and not the only
        // one. Although the answer is No, a file that cannot be opened must leave text, name and
        // marker as they were.
        app.platform.queueAnswer(MessageAnswer::No);
        app.platform.queueOpenFile(file);
        app.trigger("Open1");
        QCOMPARE(app.platform.messages.last().text, QStringLiteral("Cannot open file ") + file);
        QCOMPARE(app.platform.messages.last().kind, MessageKind::Error);
        QCOMPARE(app.text(), QStringLiteral("keep"));
        QCOMPARE(app.form.Document->Path(), QStringLiteral("Untitled"));
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- Untitled [modified]"));
        QVERIFY(app.document.Modified());
    }

    void saveWritesCrLfAndTheStamp()
    {
        AppFixture app;
        app.setText(QStringLiteral("<head>\n</head>\nbody\n"));
        // After setText the caret stands at the end, so the "x" lands behind the last line break.
        // A page that was opened has its caret at the start instead, which is why typed text comes
        // first in other tests.
        QTest::keyClicks(&app.memo, QStringLiteral("x"));
        app.platform.queueSaveFile(path("saved.htm")); // untitled: Save runs Save As
        app.trigger("Save1");
        // The stamp goes on a line of its own before the head end, and each "\n" of the editor is
        // written as CR LF, the line end of a new page. The last line has no break and gets none.
        QCOMPARE(readBytes(path("saved.htm")), "<head>\r\n" + kStamp.toUtf8() + "\r\n</head>\r\nbody\r\nx");
        QCOMPARE(app.form.Document->Path(), path("saved.htm"));
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- ") + path("saved.htm"));
        QCOMPARE(app.form.windowIconText(), QStringLiteral(VELBROOK_TITLE "-saved.htm"));
        QVERIFY(!app.document.Modified());
        // The caret stays right after the inserted tag and its line break.
        QCOMPARE(app.memo.CaretLine(), 2);
        QCOMPARE(app.memo.CaretColumn(), 0);

        // A second save finds the tag and rewrites it in place, up to its closing quote.
        app.trigger("Save1");
        QCOMPARE(readBytes(path("saved.htm")).count(kStamp.toUtf8()), 1);
        QCOMPARE(app.memo.CaretLine(), 1);
        // The size less one is the place between the closing quote and the ">": only the value was
        // replaced, so the caret stops behind it and not behind the whole tag.
        QCOMPARE(app.memo.CaretColumn(), kStamp.size() - 1);
        QVERIFY(app.platform.drained());
    }

    // Only an HTML page is stamped, and only at a real tag: none in a comment or a script.
    void saveStampsOnlyPages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QByteArray>("saved");
        // The stamp is converted to bytes once, so the joined texts below are byte arrays like
        // their column. A bare literal would enter the table as a QString and not match the
        // column's type, hence the explicit QByteArray around the others.
        const QByteArray s = kStamp.toUtf8();
        QTest::newRow("script writing </head>") << "app.js" << "document.write(\"</head><body>\");\n"
                                                << QByteArray("document.write(\"</head><body>\");\r\n");
        QTest::newRow("note mentioning </head>") << "note.txt" << "End the head with </head>.\n</head>"
                                                 << QByteArray("End the head with </head>.\r\n</head>");
        QTest::newRow("generator tag in a style sheet")
            << "site.css" << "/* <meta name=generator content=\"x\"> */" << QByteArray("/* <meta name=generator content=\"x\"> */");
        QTest::newRow("</head> in a comment first") << "page.htm" << "<head><!-- up to </head> -->\n</head>"
                                                   << "<head><!-- up to </head> -->\r\n" + s + "\r\n</head>";
        QTest::newRow("</head> in a script first")
            << "page.html" << "<head><script>document.write(\"</head>\");</script>\n</head>"
            << "<head><script>document.write(\"</head>\");</script>\r\n" + s + "\r\n</head>";
        QTest::newRow("generator tag in a comment")
            << "page.shtml" << "<!-- <meta name=generator content=\"old\"> -->\n</head>"
            << "<!-- <meta name=generator content=\"old\"> -->\r\n" + s + "\r\n</head>";
        // The tag inside the script string is left alone and the real head end is used. Here it
        // shares a line with the script, so the stamp follows "</script>" directly and only
        // "</head>" moves to a new line.
        QTest::newRow("generator tag in a script")
            << "page.xhtml" << "<script>x = '<meta name=generator content=\"old\">';</script></head>"
            << "<script>x = '<meta name=generator content=\"old\">';</script>" + s + "\r\n</head>";
        // The ending is compared without regard to case: INDEX.HTM is a page as much as page.htm
        // is.
        QTest::newRow("page as ever") << "INDEX.HTM" << "<head>\n</head>" << "<head>\r\n" + s + "\r\n</head>";
        QTest::newRow("generator tag as ever") << "page.htm" << "<head><meta name=generator content=\"old\"></head>"
                                               << "<head>" + s + "</head>";
    }
    void saveStampsOnlyPages()
    {
        // A fresh folder for each row, because page.htm comes up more than once. A file that
        // already exists would bring up the question about replacing it, and no answer is queued
        // for that.
        QTemporaryDir dir;
        AppFixture app;
        app.setText(fetch<QString>("page"));
        const QString file = dir.filePath(fetch<QString>("name"));
        // The page is still untitled when its text is set. The name picked here decides whether it
        // is stamped, so the name has to be known before the stamp is made.
        app.platform.queueSaveFile(file);
        app.trigger("SaveAs1");
        QCOMPARE(readBytes(file), fetch<QByteArray>("saved"));
        QVERIFY(app.platform.drained());
    }

    void stamp_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("stamped");
        const QString s = kStamp;
        QTest::newRow("upper-case tag rewritten in lower case")
            << "<head><META NAME=GENERATOR CONTENT=\"x\"></head>" << "<head>" + s + "</head>";
        // Only the unquoted form name=generator is taken for an existing tag. With quotes around
        // the name the old tag stays and a second one is added before the head end.
        QTest::newRow("quoted name is not recognised")
            << "<meta name=\"generator\" content=\"x\">\n</head>" << "<meta name=\"generator\" content=\"x\">\n" + s + "\n</head>";
        QTest::newRow("tag on the first line") << "<meta name=generator content=\"old\">rest" << s + "rest";
        // The stamp takes over the indentation, and "</head>" moves to the start of the next line.
        QTest::newRow("indented head end") << "  </head>" << "  " + s + "\n</head>";
        QTest::newRow("upper-case head end") << "a</HEAD>b" << "a" + s + "\n</HEAD>b";
        QTest::newRow("neither: unchanged") << "body { color: red }\n" << "body { color: red }\n";
        QTest::newRow("first tag only") << "<meta name=generator content=\"a\">\n<meta name=generator content=\"b\">"
                                        << s + "\n<meta name=generator content=\"b\">";
        // An opening quote without a closing one gives the value no end. Nothing is replaced then,
        // and no new tag is put before the "</head>" further down either.
        QTest::newRow("unclosed content left alone") << "<meta name=generator content=\"a\n</head>"
                                                     << "<meta name=generator content=\"a\n</head>";
        // Only the tag's own value is replaced; what follows it on the line stays byte for byte.
        QTest::newRow("self-closing tag, a link after it")
            << "<meta name=generator content=\"Old\" /><link rel=stylesheet href=\"a.css\">"
            << "<meta name=generator content=\"" VELBROOK_TITLE "\" /><link rel=stylesheet href=\"a.css\">";
        // An unquoted value ends at the ">" or, as in the row after this, at a space. The new
        // value always gets double quotes, so "content=Old" becomes a quoted title and everything
        // from the end of the old value on is kept.
        QTest::newRow("unquoted value, a script after it")
            << "<meta name=generator content=Old><script src=\"s.js\">" << s + "<script src=\"s.js\">";
        QTest::newRow("unquoted value, more attributes")
            << "<meta name=generator content=Old lang=en>x" << "<meta name=generator content=\"" VELBROOK_TITLE "\" lang=en>x";
        // The kind of quote that opens the value must also close it. In 'a">b' the double quote
        // and the ">" are part of the value, so all of it is replaced.
        QTest::newRow("single quotes holding \">\"") << "<meta name=generator content='a\">b'><p>" << s + "<p>";
        // Here the value is just "a", because the second double quote closes it. The tag ends
        // right after that, and the rest, from "b" on, is ordinary text that must survive.
        QTest::newRow("\">\" inside the value") << "<meta name=generator content=\"a\">b\"><p>\"x\">" << s + "b\"><p>\"x\">";
        QTest::newRow("empty unquoted value") << "<meta name=generator content=>" << s;
        // A character outside the basic plane counts once in the editor, twice in a QString.
        QTest::newRow("emoji before the tag") << "\U0001F600<meta name=generator content=\"x\">\U0001F600"
                                              << "\U0001F600" + s + "\U0001F600";
        // The old value is two characters in the editor but four units in a QString. Removing four
        // editor characters would also take the closing quote and the ">" behind it.
        QTest::newRow("emoji in the old value") << "<meta name=generator content=\"\U0001F600\U0001F600\"><i>"
                                                << s + "<i>";
        // In the QString "</head>" starts at 6 + 4 = 10, in the editor at 6 + 2 = 8. Inserting at
        // column 10 would put the stamp inside the tag.
        QTest::newRow("emoji before the head end") << "<head>\U0001F600\U0001F600</head>"
                                                   << "<head>\U0001F600\U0001F600" + s + "\n</head>";
    }
    void stamp()
    {
        AppFixture app;
        app.setText(fetch<QString>("page"));
        // Calls the stamp directly, without a save, so the text is compared as the editor holds
        // it, with "\n" for line breaks. The page is untitled here and is stamped all the same.
        app.form.Document->Stamp(app.form.AppTitle);
        QCOMPARE(app.text(), fetch<QString>("stamped"));
    }

    void saveThatCannotCreateKeepsEverything()
    {
        writeBytes(path("keep.htm"), "<html></html>");
        AppFixture app;
        app.platform.queueOpenFile(path("keep.htm"));
        app.trigger("Open1");
        // The folder "gone" does not exist, so the file cannot be created. The page must then keep
        // its old path and caption instead of taking the new name.
        const QString missing = path("gone/new.htm");
        app.platform.queueSaveFile(missing);
        app.trigger("SaveAs1");
        QCOMPARE(app.platform.messageTexts(), QStringList{QStringLiteral("Cannot create file ") + missing});
        QCOMPARE(app.form.Document->Path(), path("keep.htm"));
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- ") + path("keep.htm"));
        QVERIFY(!app.document.Modified()); // the stamp found nothing to change

        // This text does have a head end, so the next save has something to stamp before it fails.
        app.setText(QStringLiteral("</head>"));
        QFile::remove(path("keep.htm"));
        QDir(m_dir.path()).mkpath(QStringLiteral("keep.htm")); // a folder now stands in its place
        app.platform.queueAnswer(MessageAnswer::Yes);       // overwrite what another program did
        app.trigger("Save1");
        QCOMPARE(app.platform.messages.last().text, QStringLiteral("Cannot create file ") + path("keep.htm"));
        // The save did not happen, but the stamp did: it stays in the page as a change of it.
        QCOMPARE(app.text(), kStamp + QStringLiteral("\n</head>"));
        QVERIFY(app.document.Modified());
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- ") + path("keep.htm") + QStringLiteral(" [modified]"));
        QDir(path("keep.htm")).removeRecursively();
    }

    void saveReplacesTheOldFileWhole()
    {
        writeBytes(path("whole.htm"), "old");
        // An unusual set of permissions: others may read the file but the group may not. Default
        // rights given to a newly created file would hardly match it by chance, so the check shows
        // that the old ones were carried over.
        QFile::setPermissions(path("whole.htm"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        AppFixture app;
        app.platform.queueOpenFile(path("whole.htm"));
        app.trigger("Open1");
        QTest::keyClicks(&app.memo, QStringLiteral("new "));
        app.trigger("Save1");
        QCOMPARE(readBytes(path("whole.htm")), QByteArray("new old"));
        // Qt reports the owner's rights twice on Unix, as owner bits and as user bits. The mask
        // drops the topmost group, the owner bits, and leaves user, group and other.
        QCOMPARE(QFile::permissions(path("whole.htm")) & 0x0FFF, QFile::ReadUser | QFile::WriteUser | QFile::ReadOther);
        // The pattern also matches longer names that begin with whole.htm, and hidden files are
        // included. A count of one means that no temporary or backup file of such a name is left
        // beside the page.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("whole.htm*")}, QDir::Files | QDir::Hidden).size(), 1);
    }

    void encodingsSurviveASave()
    {
        // In Windows-1252 E9 is é, 93 and 94 are the curly quotes and 80 is the euro sign. As
        // UTF-8 the bytes would be invalid, since E9 would need continuation bytes and a space
        // follows. The length counts 15 bytes, the line break among them.
        const QByteArray cp1252("caf\xE9 \x93quoted\x94\n\x80", 15);
        writeBytes(path("cp.htm"), cp1252);
        AppFixture app;
        app.platform.queueOpenFile(path("cp.htm"));
        app.trigger("Open1");
        QCOMPARE(app.text(), QStringLiteral("café “quoted”\n€"));
        app.trigger("Save1");
        // Its one line ended with LF alone, and still does.
        QCOMPARE(readBytes(path("cp.htm")), cp1252);

        // A character the file cannot hold is never dropped: the user chooses.
        app.memo.ReplaceSelection(QStringLiteral("Ω"));
        app.platform.queueAnswer(MessageAnswer::Yes);
        app.trigger("Save1");
        // 937 is the decimal code of Ω (U+03A9). The é behind it must still be the single byte E9:
        // only the character that does not fit becomes a reference.
        QVERIFY(readBytes(path("cp.htm")).startsWith("&#937;caf\xE9"));
        app.memo.ReplaceSelection(QStringLiteral("Ω"));
        app.platform.queueAnswer(MessageAnswer::No);
        app.trigger("Save1");
        // The text keeps its characters; only the file held references. Now it becomes UTF-8.
        QVERIFY(readBytes(path("cp.htm")).startsWith("\xCE\xA9\xCE\xA9" "caf\xC3\xA9"));
        QVERIFY(!readBytes(path("cp.htm")).contains('\r'));
        QCOMPARE(app.document.Encoding().kind, FileEncoding::Kind::Utf8);
        QVERIFY(app.platform.drained());
    }

    // A page whose bytes are all ASCII is in the charset it declares, so what is typed later is
    // saved as the declaration says, without a question.
    void asciiPageTakesItsDeclaredCharset_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("saved"); // the typed text as written
        QTest::newRow("iso-8859-1") << QByteArray("<meta charset=\"iso-8859-1\">") << "é" << QByteArray("\xE9");
        QTest::newRow("windows-1252 in http-equiv")
            << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">") << "€"
            << QByteArray("\x80");
        QTest::newRow("Shift_JIS") << QByteArray("<META CHARSET=Shift_JIS>") << "日本" << QByteArray("\x93\xFA\x96\x7B");
        QTest::newRow("utf-8") << QByteArray("<meta charset=utf-8>") << "é" << QByteArray("\xC3\xA9");
        // Without a declaration an ASCII page is saved as UTF-8 once it needs more than ASCII.
        QTest::newRow("none") << QByteArray("<p>") << "é" << QByteArray("\xC3\xA9");
    }
    void asciiPageTakesItsDeclaredCharset()
    {
        const QByteArray page = fetch<QByteArray>("page");
        writeBytes(path("declared.htm"), page);
        AppFixture app;
        app.platform.queueOpenFile(path("declared.htm"));
        app.trigger("Open1");
        app.memo.ReplaceSelection(fetch<QString>("typed")); // at the start
        app.trigger("Save1");
        QVERIFY(app.platform.messages.isEmpty());
        // The pages in the table have neither a generator tag nor a head end, so no stamp is
        // added, and the file must be the typed bytes followed by the old page unchanged.
        QCOMPARE(readBytes(path("declared.htm")), fetch<QByteArray>("saved") + page);
    }

    // Saving as UTF-8 rather than writing references changes the charset declaration to match.
    void saveAsUtf8ChangesTheDeclaration_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("ASCII page") << QByteArray("<head><meta charset=\"iso-8859-1\">")
                                    << QByteArray("\xCE\xA9<head><meta charset=\"utf-8\">");
        // Characters before the declaration on its line take more bytes in UTF-8 than in the file.
        QTest::newRow("accented title on the same line")
            << QByteArray("<title>caf\xE9 \x93\x94</title><meta http-equiv=Content-Type content=\"text/html; charset=windows-1252\">")
            << QByteArray("\xCE\xA9<title>caf\xC3\xA9 \xE2\x80\x9C\xE2\x80\x9D</title><meta http-equiv=Content-Type "
                          "content=\"text/html; charset=utf-8\">");
        // No declaration is added where there was none.
        QTest::newRow("no declaration") << QByteArray("caf\xE9") << QByteArray("\xCE\xA9" "caf\xC3\xA9");
    }
    void saveAsUtf8ChangesTheDeclaration()
    {
        const QByteArray page = fetch<QByteArray>("page");
        writeBytes(path("decl.htm"), page);
        AppFixture app;
        app.platform.queueOpenFile(path("decl.htm"));
        app.trigger("Open1");
        app.memo.ReplaceSelection(QStringLiteral("Ω"));
        app.platform.queueAnswer(MessageAnswer::No);
        app.trigger("Save1");
        const bool declared = page.contains("charset");
        // The question names Windows-1252 even for the page that declares iso-8859-1. The part
        // about changing the declaration appears only if the page has one; otherwise %1 becomes
        // empty.
        QCOMPARE(app.platform.messageTexts(),
                 QStringList{QStringLiteral("The page holds characters that the file's encoding (Windows-1252) cannot store.\n"
                                            "Yes: write them as numeric character references.\n"
                                            "No: save the file as UTF-8%1.")
                                 .arg(declared ? QStringLiteral(" and change the page's charset declaration to UTF-8") : QString())});
        QCOMPARE(readBytes(path("decl.htm")), fetch<QByteArray>("saved"));
        QVERIFY(!app.document.Modified());
    }

    // UTF-16 pages with a byte order mark open as text and save in UTF-16 with the same mark.
    void utf16Pages_data()
    {
        QTest::addColumn<QByteArray>("codec");
        QTest::addColumn<QByteArray>("mark");
        // Both marks are the character U+FEFF, written in the byte order of the page: FF FE or FE
        // FF.
        QTest::newRow("little end first") << QByteArray("UTF-16LE") << QByteArray("\xFF\xFE");
        QTest::newRow("big end first") << QByteArray("UTF-16BE") << QByteArray("\xFE\xFF");
    }
    void utf16Pages()
    {
        const QByteArray codec = fetch<QByteArray>("codec");
        // Each call makes a new encoder, so no state passes from one text to the next. The encoder
        // writes no byte order mark by itself, which is why the tests put the mark in front. The
        // result is turned into a QByteArray at once, because what encode returns still refers to
        // the encoder, and that ends with the call.
        const auto encode = [&codec](const QString &text) {
            QStringEncoder encoder(codec.constData());
            return QByteArray(encoder.encode(text));
        };
        const QString text = QStringLiteral("<p>café € 😀</p>\r\nzweite Zeile");
        const QByteArray bytes = fetch<QByteArray>("mark") + encode(text);
        writeBytes(path("utf16.htm"), bytes);
        AppFixture app;
        app.platform.queueOpenFile(path("utf16.htm"));
        app.trigger("Open1");
        QVERIFY(app.platform.messages.isEmpty()); // not taken for a binary file
        QCOMPARE(app.text(), QStringLiteral("<p>café € 😀</p>\nzweite Zeile"));
        // Marks the page as changed without touching its text, so the save can be compared with
        // the original byte for byte.
        app.document.SetModified(true);
        app.trigger("Save1");
        QCOMPARE(readBytes(path("utf16.htm")), bytes); // unchanged: byte for byte
        app.memo.ReplaceSelection(QStringLiteral("Ω"));
        app.trigger("Save1");
        QCOMPARE(readBytes(path("utf16.htm")), fetch<QByteArray>("mark") + encode(QStringLiteral("Ω") + text));
        QVERIFY(app.platform.messages.isEmpty());
    }

    // Save As asks before it replaces a file that exists.
    void saveAsAsksBeforeReplacing_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("answer");
        // -1 means that no question is expected, and so no answer is queued for it.
        QTest::newRow("new file: no question") << false << -1;
        QTest::newRow("existing, replace") << true << int(MessageAnswer::Yes);
        QTest::newRow("existing, keep") << true << int(MessageAnswer::No);
    }
    void saveAsAsksBeforeReplacing()
    {
        const bool exists = fetch<bool>("exists");
        const int answer = fetch<int>("answer");
        // An earlier row may have left target.htm behind. The row for a new file depends on its
        // not being there, as the question would then come up.
        QFile::remove(path("target.htm"));
        if (exists)
            writeBytes(path("target.htm"), "someone else's page");
        AppFixture app;
        QTest::keyClicks(&app.memo, QStringLiteral("mine"));
        app.platform.queueSaveFile(path("target.htm"));
        if (answer >= 0)
            app.platform.queueAnswer(MessageAnswer(answer));
        app.trigger("SaveAs1");
        QCOMPARE(app.platform.messageTexts(),
                 exists ? QStringList{path("target.htm") + QStringLiteral(" already exists.\nDo you want to replace it?")} : QStringList());
        // The file is written if it is new or if replacing was confirmed. Path, modified state and
        // caption all follow from this one value: a refusal leaves the page untitled and modified,
        // as if Save As had not been chosen.
        const bool written = !exists || answer == int(MessageAnswer::Yes);
        QCOMPARE(readBytes(path("target.htm")), written ? QByteArray("mine") : QByteArray("someone else's page"));
        QCOMPARE(app.form.Document->Path(), written ? path("target.htm") : QStringLiteral("Untitled"));
        QCOMPARE(app.document.Modified(), !written);
        QCOMPARE(app.form.windowTitle(), written ? QStringLiteral(VELBROOK_TITLE "- ") + path("target.htm")
                                                 : QStringLiteral(VELBROOK_TITLE "- Untitled [modified]"));
    }

    void exitAndCloseAskAboutUnsavedChanges_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveAsConfirms");
        QTest::addColumn<bool>("ends");
        const int none = -1;
        QTest::newRow("unchanged ends without asking") << false << false << none << false << true;
        QTest::newRow("cancel keeps running") << true << true << int(MessageAnswer::Cancel) << false << false;
        QTest::newRow("no ends without saving") << true << true << int(MessageAnswer::No) << false << true;
        QTest::newRow("yes saves a named page and ends") << true << true << int(MessageAnswer::Yes) << false << true;
        QTest::newRow("yes on untitled, save as confirmed") << true << false << int(MessageAnswer::Yes) << true << true;
        QTest::newRow("yes on untitled, save as cancelled keeps running") << true << false << int(MessageAnswer::Yes) << false << false;
    }
    void exitAndCloseAskAboutUnsavedChanges()
    {
        QFETCH(bool, modified);
        QFETCH(bool, named);
        QFETCH(int, answer);
        QFETCH(bool, ends);
        // Both ways of leaving run in the same row with the same expectations, so the menu command
        // and the window's close box cannot drift apart.
        for (const char *how : {"Exit1", "close box"}) {
            // Restored for each way of leaving, since the first pass may have saved "new old"
            // here. If exit-new.htm were left over from that pass, Save As would ask about
            // replacing it and find no answer queued.
            writeBytes(path("exit.htm"), "old");
            QFile::remove(path("exit-new.htm"));
            AppFixture app;
            // The window must be visible to begin with. Otherwise a window that was never shown
            // would pass for one that closed.
            app.form.show();
            if (named) {
                app.platform.queueOpenFile(path("exit.htm"));
                app.trigger("Open1");
            }
            if (modified)
                QTest::keyClicks(&app.memo, QStringLiteral("new "));
            if (answer >= 0)
                app.platform.queueAnswer(MessageAnswer(answer));
            if (answer == int(MessageAnswer::Yes) && !named)
                app.platform.queueSaveFile(fetch<bool>("saveAsConfirms") ? path("exit-new.htm") : QString());
            if (QByteArray(how) == "Exit1")
                app.trigger("Exit1");
            else
                app.form.close();
            QCOMPARE(app.form.isVisible(), !ends);
            QCOMPARE(app.platform.messages.size(), answer >= 0 ? 1 : 0);
            if (answer == int(MessageAnswer::Yes) && named)
                QCOMPARE(readBytes(path("exit.htm")), QByteArray("new old"));
            else
                QCOMPARE(readBytes(path("exit.htm")), QByteArray("old"));
            QVERIFY(app.platform.drained());
        }
    }

    void textDocumentEmptiesAnUnchangedPage()
    {
        AppFixture app;
        app.platform.queueSaveFile(path("t.htm"));
        QTest::keyClicks(&app.memo, QStringLiteral("saved"));
        app.trigger("SaveAs1");
        // The page was just saved as t.htm, so it is unmodified and can be emptied at once. The
        // title goes back to Untitled, while the icon text still names t.htm: the two are set
        // separately.
        app.trigger("Textdocument1");
        QCOMPARE(app.text(), QString());
        QVERIFY(app.platform.messages.isEmpty()); // nothing unsaved, nothing asked
        QVERIFY(!app.document.Modified());
        QCOMPARE(app.form.Document->Path(), QStringLiteral("Untitled"));
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "beta - Untitled"));
        QCOMPARE(app.form.windowIconText(), QStringLiteral(VELBROOK_TITLE "-t.htm"));
        QVERIFY(app.platform.drained());
    }

    // Text document asks about unsaved changes as New HTML document does.
    void textDocumentAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveAsConfirms");
        QTest::addColumn<bool>("empties");
        QTest::newRow("yes, saved") << int(MessageAnswer::Yes) << true << true;
        QTest::newRow("yes, save cancelled") << int(MessageAnswer::Yes) << false << false;
        QTest::newRow("no: discarded") << int(MessageAnswer::No) << false << true;
        QTest::newRow("cancel") << int(MessageAnswer::Cancel) << false << false;
    }
    void textDocumentAsksAboutUnsavedChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, saveAsConfirms);
        QFETCH(bool, empties);
        AppFixture app;
        QTest::keyClicks(&app.memo, QStringLiteral("unsaved"));
        // Copies from earlier runs may already be in the folder, so the names are noted first.
        // Whatever is there afterwards and not in this list is the copy made by this test.
        const QStringList before = QDir(recoveryFolder()).entryList({QStringLiteral("*.page")});
        // Called directly, so the copy is sure to exist before the question is asked.
        app.form.WriteRecoveryCopy();
        QStringList copies = QDir(recoveryFolder()).entryList({QStringLiteral("*.page")});
        copies.removeIf([&](const QString &name) { return before.contains(name); });
        QCOMPARE(copies.size(), 1);
        // The answer comes first and the save dialog second, the order in which an untitled page
        // asks for them.
        app.platform.queueAnswer(MessageAnswer(answer));
        if (answer == int(MessageAnswer::Yes))
            app.platform.queueSaveFile(saveAsConfirms ? path("text-doc.htm") : QString());
        app.trigger("Textdocument1");
        QCOMPARE(app.platform.messageTexts(), QStringList{"Current file is not saved. Save Now?"});
        QCOMPARE(app.text(), empties ? QString() : QStringLiteral("unsaved"));
        QCOMPARE(app.document.Modified(), !empties);
        if (saveAsConfirms)
            QCOMPARE(readBytes(path("text-doc.htm")), QByteArray("unsaved"));
        // The recovery copy goes only with the work it kept.
        QCOMPARE(QFile::exists(QDir(recoveryFolder()).filePath(copies[0])), !empties);
        QVERIFY(app.platform.drained());
    }

    // A save cancelled at the encoding question does not leave the generator stamp in the page;
    // one that fails keeps it, as a change of the page, with the caret after it.
    void stampOfASaveThatDidNotHappen_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("fails");
        QTest::newRow("cancelled at the encoding question, modified") << true << false;
        QTest::newRow("cancelled at the encoding question, unmodified") << false << false;
        QTest::newRow("failed write, unmodified") << false << true;
    }

    // A save as UTF-8 that fails takes back the changed charset declaration, and the page keeps
    // its encoding; the stamp stays.
    void failedSaveAsUtf8KeepsTheDeclaration()
    {
        const QByteArray page("<head><meta charset=windows-1252>\xE9</head>");
        writeBytes(path("declared1252.htm"), page);
        AppFixture app;
        app.platform.queueOpenFile(path("declared1252.htm"));
        app.trigger("Open1");
        app.memo.ReplaceSelection(QStringLiteral("\u2603"));
        QFile::remove(path("declared1252.htm"));
        QDir(m_dir.path()).mkpath(QStringLiteral("declared1252.htm")); // a folder cannot be written as a file
        // Two questions come up in this order: first that the file was changed on disk, then how
        // to store the snowman. Exchanging the two answers would refuse the overwrite, and the
        // write that is meant to fail would not be tried.
        app.platform.queueAnswer(MessageAnswer::Yes); // overwrite what another program did
        app.platform.queueAnswer(MessageAnswer::No);  // save as UTF-8
        app.trigger("Save1");
        QCOMPARE(app.platform.messages.last().text, QStringLiteral("Cannot create file ") + path("declared1252.htm"));
        // The declaration reads windows-1252 again, although saving as UTF-8 had to change it
        // before writing. If the new one stayed, the page would declare an encoding other than the
        // one it still has.
        QCOMPARE(app.text(), QStringLiteral("\u2603<head><meta charset=windows-1252>\u00E9") + kStamp + QStringLiteral("\n</head>"));
        QCOMPARE(app.document.Encoding().kind, FileEncoding::Kind::Windows1252);
        QVERIFY(app.document.Modified());
        QVERIFY(app.platform.drained());
        QDir(path("declared1252.htm")).removeRecursively();
    }
    void stampOfASaveThatDidNotHappen()
    {
        QFETCH(bool, modified);
        QFETCH(bool, fails);
        writeBytes(path("latin.htm"), "<head>\xE9</head>");
        AppFixture app;
        app.platform.queueOpenFile(path("latin.htm"));
        app.trigger("Open1");
        // A snowman, which Windows-1252 cannot hold, makes saving ask how to keep it.
        app.setText(QStringLiteral("<head>\u00E9\u2603</head>"));
        // Set after the text, so that the save starts from the state the row asks for and not from
        // the one that changing the text leaves.
        app.document.SetModified(modified);
        // Column 3 with a length of 2 selects "ad" in "<head>". After a cancelled save this same
        // selection must be back, which shows that taking out the stamp also restores the caret.
        app.memo.SetCaretColumn(3);
        app.memo.SetSelectionLength(2);
        if (fails) {
            QFile::remove(path("latin.htm"));
            QDir(m_dir.path()).mkpath(QStringLiteral("latin.htm")); // a folder cannot be written as a file
            app.platform.queueAnswer(MessageAnswer::Yes);        // overwrite what another program did
            app.platform.queueAnswer(MessageAnswer::Yes);        // write references
        } else {
            // The file on disk has not changed in this case, so the encoding question is the only
            // one and needs the only answer.
            app.platform.queueAnswer(MessageAnswer::Cancel);
        }
        app.trigger("Save1");
        if (fails) {
            QCOMPARE(app.text(), QStringLiteral("<head>\u00E9\u2603") + kStamp + QStringLiteral("\n</head>"));
            QVERIFY(app.document.Modified());
            QVERIFY(app.form.windowTitle().endsWith(QStringLiteral(" [modified]")));
            // The caret stays after the stamp, before the "</head>" it moved to a line of its own.
            QVERIFY(!app.memo.HasSelection());
            QCOMPARE(app.memo.CaretLine(), 1);
            QCOMPARE(app.memo.CaretColumn(), 0);
        } else {
            QCOMPARE(app.text(), QStringLiteral("<head>\u00E9\u2603</head>"));
            // An unmodified page must come out unmodified: adding the stamp and taking it back may
            // not count as a change.
            QCOMPARE(app.document.Modified(), modified);
            QCOMPARE(app.form.windowTitle().endsWith(QStringLiteral(" [modified]")), modified);
            QCOMPARE(app.memo.SelectedText(), QStringLiteral("ad"));
        }
        QVERIFY(app.platform.drained());
        // One row leaves a folder of this name and the others a file, so both kinds are cleared. A
        // folder left here would keep the next row from writing its latin.htm.
        QDir(path("latin.htm")).removeRecursively();
        QFile::remove(path("latin.htm"));
    }
};

// Supplies main, which creates the application object and runs the private slots. The class is
// declared in a .cpp file, so the moc output has to be included below it for Q_OBJECT to work.
QTEST_MAIN(TestDocuments)
#include "test_documents.moc"
