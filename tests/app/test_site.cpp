// The site: a folder opened (from the menu, the command line or the last session) is the site and
// shows in the site panel; from the panel pages open in tabs, files are made, renamed, moved and
// put in the trash, never written over, and pages open in tabs follow their files.
#include "app_fixture.h"
#include "change_scripts.h"
#include "app/site_panel.h"
#include "fetch.h"
#include "test_files.h"
#include "toolkit_scripts.h"

#include <QDirIterator>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace velbrook;

namespace {

// A small site: two pages, a folder with a page and a picture, and a link out of the site.
struct SiteFiles {
    // In the home folder, on the device of the desktop's trash.
    QTemporaryDir home{QDir::home().filePath(QStringLiteral("site-XXXXXX"))};
    QTemporaryDir outside;
    QString site = home.filePath(QStringLiteral("my site"));

    SiteFiles()
    {
        for (const char *name : {"a.htm", "b.htm", "sub/c.htm", "sub/inner/d.png"})
            add(QString::fromLatin1(name), "<p>" + QByteArray(name) + "</p>");
        QFile::link(outside.path(), path(QStringLiteral("out")));
    }
    QString path(const QString &name) const { return site + QLatin1Char('/') + name; }
    void add(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path(name)).path());
        writeBytes(path(name), bytes);
    }
};

void answerName(ScriptedPlatform &platform, const QString &name, const QString &button = QStringLiteral("ok"))
{
    platform.queueModal([name, button](QDialog *d) { answerInputBox(dialogAs<InputBoxDialog>(d), name, button); });
}

// Selects the row of a path in the panel, once its folder has been read.
bool select(SitePanel &panel, const QString &path)
{
    if (!QTest::qWaitFor([&] { return panel.indexOf(path).isValid(); }))
        return false;
    panel.Tree->setCurrentIndex(panel.indexOf(path));
    return true;
}

QStringList pagePaths(const TForm1 &form)
{
    QStringList paths;
    for (const PageTab *page : form.Tabs->pages())
        paths << page->place().path;
    return paths;
}

} // namespace

class TestSite : public QObject {
    Q_OBJECT

private slots:
    // With no folder opened, the site is the page's folder; File, Open folder makes the folder
    // the site and shows the panel; the next start opens it again; a folder given on the
    // command line or by another start is the site as well.
    void aFolderOpenedIsTheSite()
    {
        SiteFiles files;
        ScriptedPlatform platform;
        {
            Windows windows(platform);
            TForm1 &form = *windows.Form1;
            QCOMPARE(form.siteFolder(), QString());
            form.OpenGivenFiles({files.path("sub/c.htm")});
            QCOMPARE(form.siteFolder(), files.path("sub"));
            QVERIFY(!form.SitePanel1->isVisibleTo(&form));

            platform.queueFolder(files.site);
            form.action(QStringLiteral("OpenFolder1"))->trigger();
            QCOMPARE(form.siteFolder(), files.site);
            QVERIFY(form.SitePanel1->isVisibleTo(&form));
            QVERIFY(form.action(QStringLiteral("SitePanel1"))->isChecked());
            QVERIFY(select(*form.SitePanel1, files.path("a.htm")));
            QCOMPARE(form.SitePanel1->Tree->rootIndex(), form.SitePanel1->indexOf(files.site));

            // The filter keeps the matching files and the folders they are in.
            QVERIFY(select(*form.SitePanel1, files.path("sub/inner/d.png")));
            for (const char *folder : {"sub", "sub/inner"}) // read, as when opened in the tree
                form.SitePanel1->filterModel()->fetchMore(form.SitePanel1->indexOf(files.path(folder)));
            form.SitePanel1->FilterEdit->setText(QStringLiteral("C.HT"));
            QVERIFY(!form.SitePanel1->indexOf(files.path("a.htm")).isValid());
            QVERIFY(form.SitePanel1->indexOf(files.path("sub/c.htm")).isValid());
            QVERIFY(form.SitePanel1->indexOf(files.path("sub")).isValid());
            QVERIFY(!form.SitePanel1->indexOf(files.path("sub/inner")).isValid());
            QVERIFY(form.close());
        }
        {
            Windows windows(platform);
            TForm1 &form = *windows.Form1;
            form.RestoreSession();
            QCOMPARE(form.siteFolder(), files.site);
            QVERIFY(form.SitePanel1->isVisibleTo(&form));
            QVERIFY(form.statusBar()->currentMessage().isEmpty());

            const QString other = files.path("sub");
            form.OpenGivenFiles({other, files.path("a.htm")});
            QCOMPARE(form.siteFolder(), other);
            QCOMPARE(form.SitePanel1->Tree->rootIndex(), form.SitePanel1->indexOf(other));
            QCOMPARE(form.Document->Path(), files.path("a.htm"));
        }
        QVERIFY(platform.drained());
    }

    // Enter opens a page in a tab and opens or closes a folder; New page makes an empty file
    // in the folder selected and opens it; New folder makes a folder.
    void openAndMakeFromThePanel()
    {
        SiteFiles files;
        AppFixture app;
        app.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app.form));
        app.form.OpenSite(files.site);
        SitePanel &panel = *app.form.SitePanel1;
        QVERIFY(select(panel, files.path("b.htm")));
        QTest::keyClick(panel.Tree, Qt::Key_Return);
        QCOMPARE(app.form.Document->Path(), files.path("b.htm"));
        QCOMPARE(app.form.PlusMemo1->Text(), QStringLiteral("<p>b.htm</p>"));

        QVERIFY(select(panel, files.path("sub")));
        QTest::keyClick(panel.Tree, Qt::Key_Return);
        QVERIFY(panel.Tree->isExpanded(panel.indexOf(files.path("sub"))));

        answerName(app.platform, QStringLiteral("new page.htm"));
        panel.NewPageItem->trigger();
        QCOMPARE(app.form.Document->Path(), files.path("sub/new page.htm"));
        QCOMPARE(readBytes(files.path("sub/new page.htm")), QByteArray());
        QCOMPARE(app.form.Tabs->count(), 2);

        panel.Tree->setCurrentIndex(panel.indexOf(files.path("a.htm")));
        answerName(app.platform, QStringLiteral("css"));
        panel.NewFolderItem->trigger();
        QVERIFY(QFileInfo(files.path("css")).isDir());
        QVERIFY(app.platform.drained());
        QVERIFY(app.platform.messages.isEmpty());
    }

    // A rename (F2) or a drop moves the file or folder; pages open in tabs, shown or waiting to
    // be read, stand for their files' new places.
    void movesAreFollowedByOpenPages_data()
    {
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("how"); // a new name typed after F2, or "drop on FOLDER"
        QTest::addColumn<QStringList>("pagesAfter");
        QTest::newRow("a page renamed") << "a.htm" << "a 2.htm" << QStringList{"a 2.htm", "sub/c.htm"};
        QTest::newRow("a folder renamed") << "sub" << "pages" << QStringList{"a.htm", "pages/c.htm"};
        QTest::newRow("a page dropped on a folder") << "a.htm" << "drop on sub/inner"
                                                    << QStringList{"sub/inner/a.htm", "sub/c.htm"};
        QTest::newRow("a folder dropped on another") << "sub" << "drop on css" << QStringList{"a.htm", "css/sub/c.htm"};
    }
    void movesAreFollowedByOpenPages()
    {
        SiteFiles files;
        QDir().mkdir(files.path("css"));
        AppFixture app;
        app.form.show();
        app.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&app.form));
        app.form.OpenGivenFiles({files.site, files.path("a.htm"), files.path("sub/c.htm")});
        // a.htm waits in its tab to be read; c.htm is read and shown.
        SitePanel &panel = *app.form.SitePanel1;
        const QString moved = files.path(fetch<QString>("moved"));
        QVERIFY(select(panel, moved));
        const QString how = fetch<QString>("how");
        if (how.startsWith(QLatin1String("drop on "))) {
            const QModelIndex folder = panel.indexOf(files.path(how.mid(8)));
            QVERIFY(select(panel, files.path(how.mid(8))));
            std::unique_ptr<QMimeData> dragged(panel.filterModel()->mimeData({panel.indexOf(moved)}));
            app.platform.queueModal(answerChanges(true));
            QVERIFY(panel.filterModel()->dropMimeData(dragged.get(), Qt::MoveAction, -1, -1, folder));
            QTRY_VERIFY(!QFileInfo::exists(moved));
        } else {
            answerName(app.platform, how);
            app.platform.queueModal(answerChanges(true));
            panel.Tree->setFocus();
            QTest::keyClick(panel.Tree, Qt::Key_F2);
            QVERIFY(!QFileInfo::exists(moved));
        }
        QStringList expected;
        for (const QString &page : fetch<QStringList>("pagesAfter"))
            expected << files.path(page);
        QCOMPARE(pagePaths(app.form), expected);
        for (const QString &page : expected)
            QVERIFY2(QFileInfo(page).isFile(), qPrintable(page));
        QCOMPARE(app.form.Tabs->tabToolTip(1), expected[1]);
        app.form.ShowPage(app.form.Tabs->pageAt(0));
        QCOMPARE(app.form.PlusMemo1->Text(), QStringLiteral("<p>a.htm</p>"));
        QVERIFY(app.platform.drained());
        QVERIFY(app.platform.messages.isEmpty());
    }

    // A name that exists is never written over, whether typed or reached by a move: another
    // name is asked for until a free one is given or the user cancels.
    void aTakenNameIsNeverWrittenOver()
    {
        SiteFiles files;
        AppFixture app;
        app.form.OpenSite(files.site);
        SitePanel &panel = *app.form.SitePanel1;
        QVERIFY(select(panel, files.path("a.htm")));
        QString asked;
        answerName(app.platform, QStringLiteral("b.htm"));
        app.platform.queueModal([&asked](QDialog *d) {
            asked = dialogAs<InputBoxDialog>(d)->Prompt->text();
            answerInputBox(dialogAs<InputBoxDialog>(d), QStringLiteral("x"), QStringLiteral("cancel"));
        });
        panel.RenameItem->trigger();
        QVERIFY(asked.contains(QLatin1String("already exists")));
        QCOMPARE(readBytes(files.path("a.htm")), QByteArray("<p>a.htm</p>"));
        QCOMPARE(readBytes(files.path("b.htm")), QByteArray("<p>b.htm</p>"));

        // A move onto a taken name, a broken link's too, asks for another.
        QFile::link(files.path("gone.htm"), files.path("sub/link.htm"));
        for (const QString &taken : {files.path("sub/c.htm"), files.path("sub/link.htm")}) {
            answerName(app.platform, QStringLiteral("e.htm"));
            app.platform.queueModal(answerChanges(true));
            QVERIFY(app.form.MoveInSite(files.path("a.htm"), taken));
            QCOMPARE(readBytes(files.path("sub/e.htm")), QByteArray("<p>a.htm</p>"));
            QCOMPARE(readBytes(files.path("sub/c.htm")), QByteArray("<p>sub/c.htm</p>"));
            QVERIFY(QFileInfo(files.path("sub/link.htm")).isSymLink());
            QVERIFY(QFile::rename(files.path("sub/e.htm"), files.path("a.htm")));
        }
        QVERIFY(app.platform.drained());
    }

    // Moves that are refused leave every file where it was and say why.
    void refusedMoves_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("a folder into itself") << "sub" << "sub/sub";
        QTest::newRow("a folder into one of its own") << "sub" << "sub/inner/sub";
        QTest::newRow("through a link leaving the site") << "a.htm" << "out/a.htm";
        QTest::newRow("out of the site by name") << "a.htm" << "../a.htm";
        QTest::newRow("the site itself") << "." << "../moved";
    }
    void refusedMoves()
    {
        SiteFiles files;
        AppFixture app;
        app.form.OpenSite(files.site);
        const QString from = QDir::cleanPath(files.path(fetch<QString>("from")));
        const QString to = QDir::cleanPath(files.path(fetch<QString>("to")));
        QVERIFY(!app.form.MoveInSite(from, to));
        QCOMPARE(app.platform.messages.size(), 1);
        QVERIFY(QFileInfo::exists(from));
        QVERIFY(!QFileInfo::exists(to));
        QVERIFY(QDir(files.outside.path()).isEmpty());
    }

    // Delete asks first and puts the file in the desktop's trash; No keeps it; a file the
    // trash cannot take is reported and kept.
    void deleteGoesToTheTrash()
    {
        SiteFiles files;
        AppFixture app;
        app.form.OpenSite(files.site);
        SitePanel &panel = *app.form.SitePanel1;
        // The desktop's trash of the test's own home (the fixture's test paths put it there).
        const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
        QVERIFY(trash.contains(QLatin1String(".qttest")));
        QFile::remove(trash);
        QVERIFY(QDir(trash).removeRecursively());
        QVERIFY(select(panel, files.path("b.htm")));

        app.platform.queueAnswer(MessageAnswer::No);
        panel.DeleteItem->trigger();
        QCOMPARE(app.platform.messages.size(), 1);
        QCOMPARE(app.platform.messages[0].kind, MessageKind::Question);
        QVERIFY(QFileInfo::exists(files.path("b.htm")));

        app.platform.queueAnswer(MessageAnswer::Yes);
        panel.DeleteItem->trigger();
        QVERIFY(!QFileInfo::exists(files.path("b.htm")));
        QStringList trashed;
        for (QDirIterator it(trash + "/files", QDir::Files); it.hasNext();)
            trashed << readBytes(it.next());
        QVERIFY(trashed.contains(QStringLiteral("<p>b.htm</p>")));

        // A trash that cannot be written: nothing is deleted instead.
        QVERIFY(QDir(trash).removeRecursively());
        writeBytes(trash, "not a folder");
        QVERIFY(select(panel, files.path("a.htm")));
        app.platform.queueAnswer(MessageAnswer::Yes);
        panel.DeleteItem->trigger();
        QVERIFY(QFileInfo::exists(files.path("a.htm")));
        QCOMPARE(app.platform.messages.size(), 4);
        QCOMPARE(app.platform.messages.last().kind, MessageKind::Error);
        QVERIFY(app.platform.messages.last().text.contains(files.path("a.htm")));
        QVERIFY(QFile::remove(trash));
    }
};

QTEST_MAIN(TestSite)
#include "test_site.moc"
