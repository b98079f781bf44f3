// Many pages in one window: each tab keeps its own page, the commands act on the tab shown, the
// questions about unsaved changes come page by page, a page open already shows its tab, and the
// pages open at exit come back at the next start.
#include "app_fixture.h"
#include "app/page_tab.h"
#include "app/page_tabs.h"
#include "test_files.h"

#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace velbrook;

class TestTabs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString page(const QString &name, const QByteArray &bytes = "<p>page</p>")
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, bytes);
        return path;
    }
    static QStringList tabTexts(const TForm1 &form)
    {
        QStringList texts;
        for (int n = 0; n < form.Tabs->count(); ++n)
            texts << form.Tabs->tabText(n);
        return texts;
    }

private slots:
    // Each tab has its own text, undo history and caption; the keys and the Window menu switch.
    void eachTabKeepsItsOwnPage()
    {
        AppFixture app;
        const QString a = page("own/a.htm", "<p>a</p>");
        const QString b = page("own/b.htm", "<p>b</p>");
        app.form.OpenGivenFiles({a});
        app.trigger("NewTab1");
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- Untitled"));
        app.form.OpenGivenFiles({b});
        QCOMPARE(app.form.Tabs->count(), 2);
        QCOMPARE(tabTexts(app.form), (QStringList{"a.htm", "b.htm"}));
        QCOMPARE(app.form.Tabs->tabToolTip(1), b);

        // A markup command writes into the page shown, as one undo step of its own history.
        app.form.PlusMemo1->SelectAll();
        app.trigger("Bold1");
        QCOMPARE(app.form.PlusMemo1->Text(), QStringLiteral("<b><p>b</p></b>"));
        QCOMPARE(tabTexts(app.form), (QStringList{"a.htm", "*b.htm"}));
        QCOMPARE(app.form.windowTitle(), VELBROOK_TITLE "- " + b + " [modified]");

        app.trigger("PreviousPage1");
        QCOMPARE(app.form.windowTitle(), VELBROOK_TITLE "- " + a);
        QCOMPARE(app.text(), QStringLiteral("<p>a</p>"));
        QVERIFY(!app.form.action(QStringLiteral("Undo1"))->isEnabled());
        app.trigger("NextPage1"); // round the end
        app.trigger("NextPage1");
        QCOMPARE(app.form.Document->Path(), a);
        QList<QAction *> listed;
        for (QAction *item : app.form.findChild<QMenu *>(QStringLiteral("Window1"))->actions()) {
            if (item->property("openPage").isValid())
                listed << item;
        }
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed[1]->text(), "&2 " + b);
        listed[1]->trigger();
        QCOMPARE(app.form.Document->Path(), b);
        QVERIFY(app.form.action(QStringLiteral("Undo1"))->isEnabled());
        app.trigger("Undo1");
        QCOMPARE(app.form.PlusMemo1->Text(), QStringLiteral("<p>b</p>"));
        QCOMPARE(app.form.windowTitle(), VELBROOK_TITLE "- " + b);

        // Two pages of one name are told apart by their folders.
        const QString other = page("elsewhere/a.htm");
        app.form.OpenGivenFiles({other});
        QCOMPARE(tabTexts(app.form), (QStringList{"a.htm (own)", "b.htm", "a.htm (elsewhere)"}));
    }

    // A page open already shows its tab, also when named through a symbolic or a hard link; an
    // untitled page with nothing in it gives its tab to the next page opened.
    void aPageIsOpenOnce()
    {
        AppFixture app;
        const QString a = page("once/a.htm");
        const QString symbolic = m_dir.filePath("once/symbolic.htm");
        const QString hard = m_dir.filePath("once/hard.htm");
        QVERIFY(QFile::link(a, symbolic));
        QVERIFY(::link(QFile::encodeName(a).constData(), QFile::encodeName(hard).constData()) == 0);
        app.form.OpenGivenFiles({a});
        QCOMPARE(app.form.Tabs->count(), 1);
        app.trigger("NewTab1");
        for (const QString &name : {a, symbolic, hard}) {
            app.platform.queueOpenFile(name);
            app.trigger("OpenInNewTab1");
            QCOMPARE(app.form.Tabs->count(), 2);
            QCOMPARE(app.form.Document->Path(), a);
        }
        app.form.ShowPage(app.form.Tabs->pageAt(1));
        app.platform.queueOpenFile(symbolic);
        app.trigger("Open1"); // the blank page's tab goes to the page open already
        QCOMPARE(app.form.Document->Path(), a);
        QVERIFY(app.platform.drained());
    }

    // Exit asks about each modified page in turn, showing it first; Cancel stops the exit.
    // Closing a modified tab asks the same; the last tab closed leaves an untitled page.
    void unsavedPagesAreAskedAboutOneByOne()
    {
        AppFixture app;
        const QString a = page("exit/a.htm");
        const QString b = page("exit/b.htm");
        const QString c = page("exit/c.htm");
        app.form.OpenGivenFiles({a, b, c});
        for (int n : {0, 2}) {
            app.form.ShowPage(app.form.Tabs->pageAt(n));
            app.form.PlusMemo1->ReplaceSelection(QStringLiteral("x"));
        }
        app.form.ShowPage(app.form.Tabs->pageAt(1));
        app.platform.queueAnswer(MessageAnswer::No);
        app.platform.queueAnswer(MessageAnswer::Cancel);
        QVERIFY(!app.form.close());
        QCOMPARE(app.platform.messages.size(), 2);
        QCOMPARE(app.platform.messages[0].text, QStringLiteral("Current file is not saved. Save Now?"));
        QCOMPARE(app.platform.messages[0].windowTitle, VELBROOK_TITLE "- " + a + " [modified]");
        QCOMPARE(app.platform.messages[1].windowTitle, VELBROOK_TITLE "- " + c + " [modified]");
        QCOMPARE(app.form.Tabs->count(), 3);

        app.platform.queueAnswer(MessageAnswer::Cancel);
        app.trigger("ClosePage1");
        QCOMPARE(app.form.Tabs->count(), 3);
        app.platform.queueAnswer(MessageAnswer::No);
        app.trigger("ClosePage1");
        QCOMPARE(app.form.Tabs->count(), 2);
        // b closes without a word; a, still modified, is asked about again.
        app.platform.queueAnswer(MessageAnswer::No);
        for (int n = 0; n < 2; ++n)
            app.trigger("ClosePage1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.form.Tabs->count(), 1);
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- Untitled"));
    }

    // The pages open at exit, the one shown and where the user was come back at the next start;
    // only the page shown is read at once. A page gone since is passed over with a note.
    void sessionComesBack()
    {
        ScriptedPlatform platform;
        QString lines;
        for (int n = 0; n < 300; ++n)
            lines += QStringLiteral("<p>line %1</p>\n").arg(n);
        const QString a = page("session/a.htm", lines.toUtf8());
        const QString b = page("session/b.htm", lines.toUtf8());
        const QString gone = page("session/gone.htm");
        {
            Windows windows(platform);
            TForm1 &form = *windows.Form1;
            form.OpenGivenFiles({a, gone, b});
            form.action(QStringLiteral("NewTab1"))->trigger();
            form.ShowPage(form.Tabs->pageAt(0));
            form.PlusMemo1->GoToLine(200);
            form.PlusMemo1->SetCaretColumn(3);
            form.ShowPage(form.Tabs->pageAt(2));
            form.PlusMemo1->GoToLine(100);
            QVERIFY(form.close());
        }
        QVERIFY(QFile::remove(gone));
        Windows windows(platform);
        TForm1 &form = *windows.Form1;
        form.RestoreSession();
        QCOMPARE(form.Tabs->count(), 2);
        QCOMPARE(form.windowTitle(), VELBROOK_TITLE "- " + b);
        QCOMPARE(form.PlusMemo1->CaretLine(), 100);
        QVERIFY(form.statusBar()->currentMessage().contains(gone));
        QCOMPARE(form.Tabs->pageAt(0)->editor().TextLength(), 0); // not read until shown
        form.ShowPage(form.Tabs->pageAt(0));
        QCOMPARE(form.Document->Path(), a);
        QCOMPARE(form.PlusMemo1->CaretLine(), 200);
        QCOMPARE(form.PlusMemo1->CaretColumn(), 3);
        QVERIFY(form.PlusMemo1->FirstVisibleLine() > 0);
        QVERIFY(!form.Document->Modified());
        QVERIFY(platform.messages.isEmpty());
    }

    // Pages named on the command line are opened before the window shows; a program killed a
    // few seconds later, never closed, still brings them back.
    void givenPagesOutliveAKill()
    {
        ScriptedPlatform platform;
        const QString a = page("killed/a.htm");
        const QString b = page("killed/b.htm");
        {
            Windows windows(platform);
            TForm1 &form = *windows.Form1;
            form.OpenGivenFiles({a, b});
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QTest::qWait(2500); // the session is written within two seconds of a change
        } // no close: as a kill leaves it
        Windows windows(platform);
        TForm1 &form = *windows.Form1;
        form.RestoreSession();
        QCOMPARE(tabTexts(form), QStringList({QStringLiteral("a.htm"), QStringLiteral("b.htm")}));
        QCOMPARE(form.Document->Path(), b);
    }

    // Reading, resetting or recovering a page is no edit: nothing that follows typing is set off.
    void loadingIsNoEdit()
    {
        AppFixture app;
        QSignalSpy edited(&app.document, &PageDocument::Edited);
        app.form.OpenGivenFiles({page("load/a.htm")});
        app.trigger("Textdocument1");
        QCOMPARE(edited.count(), 0);
        app.memo.ReplaceSelection(QStringLiteral("x"));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(app.document.PageKind(), PageDocument::Kind::Html);
    }
};

QTEST_MAIN(TestTabs)
#include "test_tabs.moc"
