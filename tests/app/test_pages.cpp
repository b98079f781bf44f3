// The ways to a page besides the Open dialog: the command line, files dropped on the window
// or into the text, and the Recent pages menu.
#include "app/command_line.h"
#include "app_fixture.h"
#include "fetch.h"
#include "test_files.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <sys/stat.h>

using namespace velbrook;

namespace {

// Packs the addresses twice, as a URL list and as plain text with one address per line. The caller
// owns the result and has to keep it alive for as long as any drag event points to it.
std::unique_ptr<QMimeData> linksTo(const QList<QUrl> &urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    // File managers also offer the paths as text, which must not drop into the page.
    QStringList texts;
    for (const QUrl &url : urls)
        texts << url.toString();
    data->setText(texts.join(QLatin1Char('\n')));
    return data;
}

// Builds the addresses from paths instead of parsing text, so a "#" or a blank in a file name
// stays part of the path. The row with "Tom's #1.png" depends on that.
QList<QUrl> filesAt(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

// Drags the links over the widget to the point and drops them there, as a file manager does.
bool drop(QWidget *target, const QList<QUrl> &urls, QPoint point)
{
    // The three events below hold a bare pointer to this data, so it has to live until the drop
    // has been handled. It is freed on return.
    const std::unique_ptr<QMimeData> data = linksTo(urls);
    // The enter event has to come first: Qt passes the later move and drop on to the widget that
    // accepted it. Drag events start out ignored, so isAccepted() becomes true only through a
    // handler.
    QDragEnterEvent enter(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A refused enter ends the drag here, and the caller gets false without a move or a drop
    // having been sent.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent dropped(QPointF(point), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    // The result is the answer to the drop itself; whether the move was accepted is not looked at.
    return dropped.isAccepted();
}

// Reads the menu from top to bottom, with "-" for a separator and the "&" of the shortcut letters
// left in. One recent page thus gives "&1 /path", "-", "&Clear list".
QStringList recentMenuTexts(TForm1 &form)
{
    QStringList texts;
    for (QAction *item : form.Recentpages1->actions())
        texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return texts;
}

} // namespace

// All tests share one temporary folder, removed with the object, so a file written by one test is
// still there for the next. Most tests keep to a subfolder of their own for that reason. The
// application is not shared: each test that needs it makes its own AppFixture.
class TestPages : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes the bytes under the temporary folder, making the folders in between, and returns the
    // full path. The bytes need not be HTML: the picture test also writes its SVG and its broken
    // GIF this way.
    QString page(const QString &name, const QByteArray &bytes = "<p>page</p>")
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeBytes(path, bytes);
        return path;
    }

    // Makes a real picture file of the given size, so that the application can read the width and
    // height back from it.
    QString picture(const QString &name, QSize size)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A new QImage of a given size has undefined pixels, hence the fill before saving.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The format comes from the suffix in upper case, "photo.jpg" giving "JPG". Saving fails
        // when Qt has no writer for the format, so the webp row needs Qt's WebP image plugin.
        const bool saved = image.save(path, QFileInfo(name).suffix().toUpper().toLatin1());
        Q_ASSERT(saved);
        return path;
    }

    // A pipe that no one writes to: opened for reading, it waits for a writer.
    QString pipe(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // mkfifo fails if the name is already taken, so whatever is there goes first.
        QFile::remove(path);
        const bool made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        Q_ASSERT(made);
        return path;
    }

    // A link to /dev/zero, which has no end.
    QString endlessDevice(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A link cannot be made over an existing name. Removing an old one takes away the link,
        // not the device it leads to.
        QFile::remove(path);
        const bool made = QFile::link(QStringLiteral("/dev/zero"), path);
        Q_ASSERT(made);
        return path;
    }

private slots:
    // Each row gives the arguments without the program name, then the action, the full paths and
    // the printed text expected from them.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("text"); // a part of the text printed
        // Expected paths are built from the folder the test runs in, so the rows hold wherever it
        // is started.
        const QString here = QDir::currentPath();
        using A = CommandLine::Action;
        QTest::newRow("nothing") << QStringList{} << int(A::Run) << QStringList{} << "";
        QTest::newRow("relative paths from the current folder")
            << QStringList{"a.htm", "sub/b c.htm"} << int(A::Run)
            << QStringList{here + "/a.htm", here + "/sub/b c.htm"} << "";
        QTest::newRow("full path kept") << QStringList{"/web/Index.HTM"} << int(A::Run) << QStringList{"/web/Index.HTM"} << "";
        // The address is decoded on its way to a path: "%20" becomes a blank.
        QTest::newRow("file address") << QStringList{"file:///web/a%20b.htm"} << int(A::Run)
                                      << QStringList{"/web/a b.htm"} << "";
        // "--" ends the options, so "-x.htm" after it is a file name and is completed from the
        // current folder like any other.
        QTest::newRow("a page named like an option") << QStringList{"--", "-x.htm"} << int(A::Run)
                                                     << QStringList{here + "/-x.htm"} << "";
        QTest::newRow("version") << QStringList{"--version"} << int(A::ShowVersion) << QStringList{} << QStringLiteral(VELBROOK_TITLE).trimmed() + "\n";
        QTest::newRow("help") << QStringList{"--help"} << int(A::ShowHelp) << QStringList{} << "[FILE...]";
        QTest::newRow("help names version") << QStringList{"-h"} << int(A::ShowHelp) << QStringList{} << "--version";
        // One unknown option refuses the whole line: the page named after it is not among the
        // files.
        QTest::newRow("unknown option") << QStringList{"--frobnicate", "a.htm"} << int(A::Refuse) << QStringList{}
                                        << "Unknown option 'frobnicate'";
    }
    void commandLine()
    {
        // The parser takes the arguments as main() gets them, with the program name first, so it
        // is put in front here.
        const CommandLine line = parseCommandLine(QStringList{QStringLiteral("velbrook")} + fetch<QStringList>("arguments"));
        QCOMPARE(int(line.action), fetch<int>("action"));
        QCOMPARE(line.files, fetch<QStringList>("files"));
        const QString text = fetch<QString>("text");
        // The version has to match to the last character, line break included. For the other
        // actions a fragment is enough, which leaves the wording around it free to change.
        if (line.action == CommandLine::Action::ShowVersion)
            QCOMPARE(line.text, text);
        else
            QVERIFY2(line.text.contains(text), qPrintable(line.text));
    }

    // The switch is off unless given. When given, it must neither change the action nor turn up
    // among the files.
    void newWindowAsksForAProgramOfItsOwn()
    {
        QVERIFY(!parseCommandLine({QStringLiteral("velbrook"), QStringLiteral("/web/a.htm")}).newWindow);
        const CommandLine line = parseCommandLine({QStringLiteral("velbrook"), QStringLiteral("--new-window"), QStringLiteral("/web/a.htm")});
        QCOMPARE(int(line.action), int(CommandLine::Action::Run));
        QVERIFY(line.newWindow);
        QCOMPARE(line.files, QStringList{QStringLiteral("/web/a.htm")});
    }

    // Each given page opens in a tab, the last one shown; the others are read when first shown.
    void givenFilesOpenInTabs()
    {
        AppFixture app;
        // The byte \xe9 followed by "t" cannot be UTF-8, which forces the reader to fall back to
        // another encoding.
        const QString a = page("given/a.htm", "<p>\xe9t\xe9</p>\n<p>two</p>\n");
        const QString b = page("given/b.htm");
        const QString c = page("given/c.htm");
        app.form.OpenGivenFiles({a, b, c});
        // Three tabs, not four: the first file takes over the blank page the window starts with.
        QCOMPARE(app.form.Tabs->count(), 3);
        QCOMPARE(app.form.windowTitle(), VELBROOK_TITLE "- " + c);
        QCOMPARE(app.text(), QString()); // the first tab's page is not read yet
        // Showing the tab is what reads its file. The checks below also make sure that this late
        // reading does not mark the page as changed.
        app.form.ShowPage(app.form.Tabs->pageAt(0));
        QCOMPARE(app.form.windowTitle(), VELBROOK_TITLE "- " + a);
        QCOMPARE(app.form.windowIconText(), QStringLiteral(VELBROOK_TITLE "-a.htm"));
        // Read as Open reads it: not UTF-8 and no charset, so Windows-1252.
        QCOMPARE(app.text(), QStringLiteral("<p>\u00e9t\u00e9</p>\n<p>two</p>\n"));
        QVERIFY(!app.document.Modified());
        QVERIFY(app.platform.messages.isEmpty());
    }

    void badGivenFilesGetOpensMessagesAndStopNothing_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::newRow("missing") << "given/none.htm";
        // A folder given is no bad page: it opens as the site (test_site).
    }
    void badGivenFilesGetOpensMessagesAndStopNothing()
    {
        AppFixture app;
        page("given/x.htm");
        const QString bad = m_dir.filePath(fetch<QString>("bad"));
        const QString good = page("given/good.htm");
        // The bad file comes first, so the good one opens only if the failure did not end the loop
        // over the files.
        app.form.OpenGivenFiles({bad, good});
        QCOMPARE(app.platform.messageTexts(), (QStringList{"Cannot open file " + bad}));
        QCOMPARE(app.form.windowTitle(), VELBROOK_TITLE "- " + good);
        // The missing file leaves no empty tab behind, and the good one takes the starting page.
        QCOMPARE(app.form.Tabs->count(), 1);
    }

    // Given pages open beside a page with unsaved changes, which stays as it is: nothing asks.
    void givenFilesKeepUnsavedWork()
    {
        AppFixture app;
        app.setText(QStringLiteral("unsaved work"));
        app.document.SetModified(true);
        const QString a = page("ask/a.htm");
        app.form.OpenGivenFiles({a});
        QVERIFY(app.platform.messages.isEmpty());
        QCOMPARE(app.form.Tabs->count(), 2);
        // PlusMemo1 is the editor of the page now shown, while app.text() still reads the tab the
        // fixture started with. The two checks therefore look at two different pages.
        QCOMPARE(app.form.PlusMemo1->Text(), QStringLiteral("<p>page</p>"));
        QCOMPARE(app.text(), QStringLiteral("unsaved work"));
        QVERIFY(app.document.Modified());
    }

    // A picture dropped into the text becomes an image tag at the drop point, its name as the
    // page refers to it and its size from the file; the whole insertion is one undo step.
    void pictureDroppedIntoTheText_data()
    {
        QTest::addColumn<QString>("pageName"); // empty: an untitled page
        QTest::addColumn<QString>("pictureName");
        QTest::addColumn<QString>("tag");
        // The address is relative to the folder of the page: from "site/index.htm" to
        // "site/img/Logo.PNG" it is "img/Logo.PNG".
        QTest::newRow("beside the page, case kept") << "site/index.htm" << "site/img/Logo.PNG"
                                                    << "<img src=img/Logo.PNG width=12 height=7 alt=\"\">";
        QTest::newRow("in a folder above") << "site/sub/page.htm" << "site/Top.png"
                                           << "<img src=../Top.png width=12 height=7 alt=\"\">";
        // A page without a file has no folder to start from, so the file name alone is used.
        QTest::newRow("untitled page: bare name") << "" << "site/img/photo.jpg"
                                                   << "<img src=photo.jpg width=12 height=7 alt=\"\">";
        QTest::newRow("webp") << "site/index.htm" << "site/pics/Shot.webp"
                              << "<img src=pics/Shot.webp width=12 height=7 alt=\"\">";
        // The size is the one written in the SVG's own width and height, 30 by 20, not the 12 by 7
        // of the pictures made by picture().
        QTest::newRow("svg") << "site/index.htm" << "site/arrow.svg"
                             << "<img src=arrow.svg width=30 height=20 alt=\"\">";
        // Bytes that are no picture still give a tag, with the width and height left out.
        QTest::newRow("unreadable picture: no size") << "site/index.htm" << "site/broken.gif"
                                                     << "<img src=broken.gif alt=\"\">";
        // Opening the pipe to look for a size would block for good, so this row would hang if the
        // file were simply opened.
        QTest::newRow("a pipe named as a picture: not waited for") << "site/index.htm" << "site/pipe.png"
                                                                   << "<img src=pipe.png alt=\"\">";
        QTest::newRow("a link to an endless device: no size") << "site/index.htm" << "site/zero.png"
                                                              << "<img src=zero.png alt=\"\">";
        QTest::newRow("blank in the name: escaped") << "site/index.htm" << "site/img/My Photo.png"
                                                    << "<img src=img/My%20Photo.png width=12 height=7 alt=\"\">";
        // "#" would start a fragment in an address and cut the name short, so it becomes %23; the
        // apostrophe becomes %27 and the blank %20.
        QTest::newRow("# and ' in the name: escaped") << "site/index.htm" << "site/Tom's #1.png"
                                                      << "<img src=Tom%27s%20%231.png width=12 height=7 alt=\"\">";
        QTest::newRow("letters of any script kept") << "site/index.htm" << QStringLiteral("site/café.png")
                                                    << QStringLiteral("<img src=café.png width=12 height=7 alt=\"\">");
        // HTML does not allow "=" in an unquoted attribute value, so this is the one row whose
        // address stands in quotes.
        QTest::newRow("equals sign: quoted") << "site/index.htm" << "site/a=b.png"
                                             << "<img src=\"a=b.png\" width=12 height=7 alt=\"\">";
    }
    void pictureDroppedIntoTheText()
    {
        AppFixture app;
        app.form.show();
        // The drop point is worked out from the caret's place on screen, so the window has to be
        // shown and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&app.form));
        const QString pageName = fetch<QString>("pageName");
        if (!pageName.isEmpty()) {
            app.form.OpenGivenFiles({page(pageName, "ab\r\ncdef\r\n")});
        } else {
            app.setText(QStringLiteral("ab\r\ncdef\r\n"));
        }
        const QString pictureName = fetch<QString>("pictureName");
        QString path;
        // The name picks the kind of file to make. "pipe.png" and "zero.png" have to be caught
        // before the last branch, which would make ordinary pictures of them.
        if (pictureName.endsWith(QLatin1String(".svg")))
            path = page(pictureName, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\"/>");
        else if (pictureName.endsWith(QLatin1String(".gif")))
            path = page(pictureName, "not a picture at all");
        else if (pictureName.endsWith(QLatin1String("pipe.png")))
            path = pipe(pictureName);
        else if (pictureName.endsWith(QLatin1String("zero.png")))
            path = endlessDevice(pictureName);
        else
            path = picture(pictureName, QSize(12, 7));

        app.memo.SetCaretLine(1);
        app.memo.SetCaretColumn(2);
        const QPoint point = app.memo.CaretPoint() + QPoint(1, 2);
        // The caret leaves the spot before the drop, so the tag can land between "cd" and "ef"
        // only by following the mouse point.
        app.memo.SetCaretLine(0);
        QVERIFY(drop(app.memo.TextArea(), filesAt({path}), point));
        const QString tag = fetch<QString>("tag");
        // The page went in with CR LF, but the editor's text is compared with plain LF.
        QCOMPARE(app.text(), "ab\ncd" + tag + "ef\n");
        QVERIFY(app.document.Modified());
        QVERIFY(app.platform.messages.isEmpty());
        app.trigger("Undo1");
        QCOMPARE(app.text(), QStringLiteral("ab\ncdef\n"));
    }

    void picturesDroppedTogetherGoOnLinesOfTheirOwn()
    {
        AppFixture app;
        app.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app.form));
        const QString a = picture("two/a.png", QSize(1, 2));
        const QString b = picture("two/b.png", QSize(3, 4));
        // The page is empty, so any point in the text area means its start. The sizes use four
        // different numbers, so a mix-up of width and height or of the two pictures would show.
        QVERIFY(drop(app.memo.TextArea(), filesAt({a, b}), QPoint(60, 3)));
        QCOMPARE(app.text(), QStringLiteral("<img src=a.png width=1 height=2 alt=\"\">\n<img src=b.png width=3 height=4 alt=\"\">"));
        // Both tags and the line break between them go with a single undo.
        app.trigger("Undo1");
        QCOMPARE(app.text(), QString());
    }

    // A page dropped on the text or anywhere else on the window opens as Open opens it,
    // after the question about unsaved changes; a further one in a new instance.
    void pagesDroppedOpen_data()
    {
        QTest::addColumn<bool>("onText");
        QTest::newRow("on the text") << true;
        QTest::newRow("elsewhere on the window") << false;
    }
    void pagesDroppedOpen()
    {
        AppFixture app;
        app.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app.form));
        app.setText(QStringLiteral("unsaved"));
        app.document.SetModified(true);
        const QString a = page("dropped/a.htm", "<p>a</p>");
        // The local variable hides the method of the same name, hence this->.
        const QString picture = this->picture("dropped/p.png", QSize(2, 2));
        // Outside the text the window itself takes the drop: no other part of it accepts one.
        QWidget *target = fetch<bool>("onText") ? app.memo.TextArea() : static_cast<QWidget *>(&app.form);
        const QPoint point = fetch<bool>("onText") ? QPoint(40, 5) : QPoint(300, 5);
        // A page among the files: they all open in tabs, the picture too, as Open would open it
        // (it asks about a binary file, declined here).
        app.platform.queueAnswer(MessageAnswer::No);
        QVERIFY(drop(target, filesAt({a, picture}), point));
        // Exactly one message came, the one about the picture, so the unsaved text was not asked
        // about.
        QCOMPARE(app.platform.messageTexts().size(), 1);
        QVERIFY(app.platform.messageTexts().first().contains(QStringLiteral("looks like a binary file")));
        QCOMPARE(app.form.windowTitle(), VELBROOK_TITLE "- " + a);
        QCOMPARE(app.form.PlusMemo1->Text(), QStringLiteral("<p>a</p>"));
        QCOMPARE(app.text(), QStringLiteral("unsaved"));
        // The starting page and a.htm. The declined picture gets no tab, and no image tag was put
        // into the text either.
        QCOMPARE(app.form.Tabs->count(), 2);
    }

    void aPageDroppedByARelativeNameOpensByItsFullPath()
    {
        AppFixture app;
        app.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app.form));
        const QString a = page("relative/a.htm", "<p>a</p>");
        // The address carries a path relative to the current folder, yet the title below must show
        // the full one.
        const QList<QUrl> urls{QUrl::fromLocalFile(QDir::current().relativeFilePath(a))};
        QVERIFY(drop(app.memo.TextArea(), urls, QPoint(40, 5)));
        QCOMPARE(app.form.windowTitle(), VELBROOK_TITLE "- " + a);
        QCOMPARE(app.text(), QStringLiteral("<p>a</p>"));
    }

    void foldersAndAddressesDroppedAreIgnored()
    {
        AppFixture app;
        app.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app.form));
        app.setText(QStringLiteral("text"));
        const QString caption = app.form.windowTitle();
        // Puts a page into the folder, so that the folder exists and has something that could be
        // opened by mistake.
        page("folder/x.htm");
        for (const QList<QUrl> &urls : {QList<QUrl>{QUrl::fromLocalFile(m_dir.filePath("folder"))},
                                        QList<QUrl>{QUrl("https://example.org/page.htm")}}) {
            // The results are left unchecked on purpose of the loop: a refused drag and an
            // accepted drop that does nothing are equally good, as long as the page stays as it
            // was.
            drop(app.memo.TextArea(), urls, QPoint(40, 5));
            drop(&app.form, urls, QPoint(300, 5));
        }
        QCOMPARE(app.text(), QStringLiteral("text"));
        QVERIFY(!app.document.Modified());
        QVERIFY(app.platform.messages.isEmpty());
        QCOMPARE(app.form.windowTitle(), caption);
    }

    void recentPagesNewestFirst()
    {
        AppFixture app;
        QCOMPARE(recentMenuTexts(app.form), (QStringList{"-", "&Clear list"}));
        QVERIFY(!app.form.action(QStringLiteral("Clearlist1"))->isEnabled());
        QStringList pages;
        // Eleven pages are one more than the menu holds, so p1.htm, the oldest, falls off the end.
        for (int n = 1; n <= 11; ++n)
            pages << page(QStringLiteral("recent/p%1.htm").arg(n));
        for (const QString &p : pages)
            app.form.OpenGivenFiles({p});
        // Opened again: moves to the top, not listed twice.
        app.form.OpenGivenFiles({pages[5]});
        const QStringList texts = recentMenuTexts(app.form);
        // Ten pages, the separator and the Clear item. After p6 was opened again the order is p6,
        // p11, p10, p9, p8, p7, p5, p4, p3, p2, and pages[n] is p(n+1).
        QCOMPARE(texts.size(), 12);
        QCOMPARE(texts[0], "&1 " + pages[5]);
        QCOMPARE(texts[1], "&2 " + pages[10]);
        // The tenth entry has 0 as its shortcut, the digits 1 to 9 being taken.
        QCOMPARE(texts[9], "1&0 " + pages[1]);
        QCOMPARE(texts.mid(10), (QStringList{"-", "&Clear list"}));

        // Choosing one opens it.
        app.form.Recentpages1->actions()[3]->trigger();
        QCOMPARE(app.form.windowTitle(), VELBROOK_TITLE "- " + pages[8]);
        QCOMPARE(recentMenuTexts(app.form).first(), "&1 " + pages[8]);

        app.trigger("Clearlist1");
        QCOMPARE(recentMenuTexts(app.form), (QStringList{"-", "&Clear list"}));
        QVERIFY(!app.form.action(QStringLiteral("Clearlist1"))->isEnabled());
    }

    void recentPageThatIsGone()
    {
        AppFixture app;
        const QString kept = page("gone/kept.htm", "kept");
        const QString gone = page("gone/gone.htm", "gone");
        // Opened first, so it ends up second in the menu, below the kept page; actions()[1] relies
        // on this order.
        app.form.OpenGivenFiles({gone});
        app.form.OpenGivenFiles({kept});
        QFile::remove(gone);
        app.form.Recentpages1->actions()[1]->trigger();
        QCOMPARE(app.platform.messageTexts(),
                 (QStringList{"The page " + gone + " no longer exists. It has been taken off the list."}));
        // The entry is dropped when it is chosen and found missing, and the kept page moves up to
        // number 1 while staying on show.
        QCOMPARE(recentMenuTexts(app.form), (QStringList{"&1 " + kept, "-", "&Clear list"}));
        QCOMPARE(app.form.windowTitle(), VELBROOK_TITLE "- " + kept);
        QCOMPARE(app.form.PlusMemo1->Text(), QStringLiteral("kept"));
    }

    // A recent page opens in a tab beside a page with unsaved changes: nothing is asked or lost.
    void recentPageKeepsUnsavedChanges()
    {
        AppFixture app;
        const QString a = page("ask2/a.htm", "a");
        const QString b = page("ask2/b.htm", "b");
        app.form.OpenGivenFiles({b});
        // Closing the page takes away its tab but not its menu entry, so choosing it later has to
        // open the file anew.
        app.form.ClosePage(app.form.CurrentPage);
        app.form.OpenGivenFiles({a});
        app.setText(QStringLiteral("changed"));
        app.document.SetModified(true);
        // The page opened last is on top, so entry 1 is b.htm.
        app.form.Recentpages1->actions()[1]->trigger();
        QCOMPARE(app.form.PlusMemo1->Text(), QStringLiteral("b"));
        QCOMPARE(app.text(), QStringLiteral("changed"));
        QVERIFY(app.document.Modified());
        QVERIFY(app.platform.messages.isEmpty());
    }
};

// Supplies main(), creates the application object and runs the private slots in the order they are
// declared, each one once for every row of its _data slot if it has one.
QTEST_MAIN(TestPages)
#include "test_pages.moc"
