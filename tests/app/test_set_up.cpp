// The set-up kept between runs: window size, view options, the file dialogs' folder, recent
// pages and the caret line of each page; a settings file that cannot be read or written.
#include "app/preferences.h"
#include "app_fixture.h"
#include "fetch.h"
#include "test_files.h"

#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace velbrook;

namespace {

QString manyLines(int count)
{
    QStringList lines;
    for (int n = 1; n <= count; ++n)
        lines << QStringLiteral("line %1").arg(n);
    return lines.join(QStringLiteral("\r\n"));
}

// One run of the program over the same desktop (and so the same settings file) as the others.
struct Run {
    explicit Run(ScriptedPlatform &platform) : windows(platform) {}
    Windows windows;
    TForm1 &form = *windows.Form1;
    TPlusMemo &memo = *form.PlusMemo1;
    void trigger(const char *name) { form.action(QString::fromLatin1(name))->trigger(); }
};

} // namespace

class TestSetUp : public QObject {
    Q_OBJECT

    TestPaths m_paths;
    QTemporaryDir m_dir;

    QString page(const QString &name, const QString &text)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeBytes(path, text.toUtf8());
        return path;
    }

    static void checkDefaults(Run &run)
    {
        QCOMPARE(run.form.size(), QSize(679, 606));
        QVERIFY(!(run.form.windowState() & Qt::WindowMaximized));
        QVERIFY(run.memo.LineNumbers());
        QVERIFY(run.form.action("Linenumbers1")->isChecked());
        QVERIFY(!run.memo.WordWrap());
        QVERIFY(!run.form.action("Wordwrap1")->isChecked());
        QCOMPARE(run.memo.Zoom(), 0);
        QCOMPARE(run.memo.EditorFont(), QApplication::font());
    }

private slots:
    void firstRunStartsFromTheDefaults()
    {
        ScriptedPlatform platform;
        Run run(platform);
        checkDefaults(run);
        QVERIFY(platform.fileDialogFolder.isEmpty());
        // Tests never touch the user's own settings.
        QVERIFY(platform.settingsFile().startsWith(QDir::tempPath()));
    }

    void theSetUpComesBackAtTheNextRun()
    {
        ScriptedPlatform platform;
        const QString picked = page("folder/picked.htm", "x");
        const QFont font(QStringLiteral("DejaVu Sans Mono"), 13);
        {
            Run run(platform);
            run.form.resize(820, 640);
            run.trigger("Linenumbers1");
            run.trigger("Wordwrap1");
            run.trigger("Zoomin1");
            run.trigger("Zoomin1");
            platform.queueFont(font);
            run.trigger("Editorfont1");
            platform.queueOpenFile(picked);
            run.trigger("Open1");
            QVERIFY(run.form.close());
        }
        {
            Run run(platform);
            QCOMPARE(run.form.size(), QSize(820, 640));
            QVERIFY(!run.memo.LineNumbers());
            QVERIFY(!run.form.action("Linenumbers1")->isChecked());
            QCOMPARE(run.memo.LineNumberWidth(), 0);
            QVERIFY(run.memo.WordWrap());
            QVERIFY(run.form.action("Wordwrap1")->isChecked());
            QCOMPARE(run.memo.Zoom(), 2);
            QCOMPARE(run.memo.EditorFont().family(), font.family());
            QCOMPARE(run.memo.EditorFont().pointSize(), 13);
            QCOMPARE(platform.fileDialogFolder, QFileInfo(picked).absolutePath());
            QCOMPARE(run.form.Recentpages1->actions().first()->text(), "&1 " + picked);
            // Maximised: remembered as such, and the size from before stays for later.
            run.form.showMaximized();
            QVERIFY(run.form.close());
        }
        {
            Run run(platform);
            QVERIFY(run.form.windowState() & Qt::WindowMaximized);
            run.form.setWindowState(Qt::WindowNoState);
            QCOMPARE(run.form.size(), QSize(820, 640));
        }
    }

    // A page opened again shows the line the caret was on when the page was left, scrolled
    // into view; also in the next run.
    void caretLineOfEachPage()
    {
        ScriptedPlatform platform;
        const QString a = page("caret/a.htm", manyLines(400));
        const QString b = page("caret/b.htm", manyLines(50));
        {
            Run run(platform);
            run.form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&run.form));
            run.form.OpenGivenFiles({a});
            QCOMPARE(run.form.PlusMemo1->CaretLine(), 0);
            run.form.PlusMemo1->GoToLine(300);
            run.form.PlusMemo1->SetCaretColumn(4);
            run.form.OpenGivenFiles({b});
            QCOMPARE(run.form.PlusMemo1->CaretLine(), 0);
            run.form.PlusMemo1->GoToLine(20);
            // Its tab kept its place; closed and opened again, it comes back at the line.
            run.form.OpenGivenFiles({a});
            QCOMPARE(run.form.PlusMemo1->CaretLine(), 300);
            QCOMPARE(run.form.PlusMemo1->CaretColumn(), 4);
            run.trigger("ClosePage1");
            run.form.OpenGivenFiles({a});
            QCOMPARE(run.form.PlusMemo1->CaretLine(), 300);
            QCOMPARE(run.form.PlusMemo1->CaretColumn(), 0);
            QVERIFY(run.form.PlusMemo1->LineInMiddleThird(300));
            run.form.PlusMemo1->GoToLine(350);
            QVERIFY(run.form.close());
        }
        {
            Run run(platform);
            run.form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&run.form));
            run.form.OpenGivenFiles({b});
            QCOMPARE(run.form.PlusMemo1->CaretLine(), 20);
            run.form.OpenGivenFiles({a});
            QCOMPARE(run.form.PlusMemo1->CaretLine(), 350);
            QVERIFY(run.form.PlusMemo1->LineInMiddleThird(350));
            // A page that has since become shorter: the caret stops on its last line.
            run.form.ClosePage(run.form.Tabs->pageAt(0));
            writeBytes(b, "one\r\ntwo");
            run.form.OpenGivenFiles({b});
            QCOMPARE(run.form.PlusMemo1->CaretLine(), 1);
        }
    }

    void listsKeepTheirLimits()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("set-up.conf");
        {
            Preferences setUp(file);
            for (int n = 1; n <= 60; ++n) {
                setUp.RememberCaretLine(QStringLiteral("/web/page %1.htm").arg(n), n);
                setUp.AddRecentPage(QStringLiteral("/web/page %1.htm").arg(n));
            }
            setUp.RememberCaretLine(QStringLiteral("/web/page 15.htm"), 7);
            setUp.RememberCaretLine(QStringLiteral("/web/page 61.htm"), 61);
            setUp.Save();
        }
        const Preferences setUp(file);
        QCOMPARE(setUp.RecentPages().size(), 10);
        QCOMPARE(setUp.RecentPages().first(), QStringLiteral("/web/page 60.htm"));
        QCOMPARE(setUp.RecentPages().last(), QStringLiteral("/web/page 51.htm"));
        QCOMPARE(setUp.CaretLine(QStringLiteral("/web/page 61.htm")), 61);
        QCOMPARE(setUp.CaretLine(QStringLiteral("/web/page 12.htm")), 12);
        // Remembered again, a page is the newest and stays while older ones go.
        QCOMPARE(setUp.CaretLine(QStringLiteral("/web/page 15.htm")), 7);
        QCOMPARE(setUp.CaretLine(QStringLiteral("/web/page 11.htm")), -1);
        QCOMPARE(setUp.CaretLine(QStringLiteral("/web/page 1.htm")), -1);
    }

    // Whatever the settings file holds, the program starts from its defaults where it cannot
    // read a value, and goes on.
    void corruptSettings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe[\x01=\x02\n\x89PNG\r\n", 13);
        QTest::newRow("values of the wrong kind")
            << QByteArray("[window]\nsize=@Size(-5 99999)\nmaximized=perhaps\n[view]\nzoom=banana\n"
                          "lineNumbers=7\nwordWrap=\nfont=\"not a font at all\"\n"
                          "[files]\nrecent=@Invalid()\ncaretLines=x, -4 /a.htm, 12\n");
        QTest::newRow("out of range") << QByteArray("[view]\nzoom=1000000\n");
        QTest::newRow("half a section") << QByteArray("[view\nzoom");
    }
    void corruptSettings()
    {
        ScriptedPlatform platform;
        writeBytes(platform.settingsFile(), fetch<QByteArray>("content"));
        {
            Run run(platform);
            QCOMPARE(run.form.size(), QSize(679, 606));
            QVERIFY(run.memo.LineNumbers());
            QVERIFY(!run.memo.WordWrap());
            QVERIFY(run.memo.Zoom() >= -10 && run.memo.Zoom() <= 20);
            QVERIFY(run.form.close());
        }
        Run again(platform);
        QVERIFY(again.memo.LineNumbers());
    }

    // Settings that cannot be written are reported once a run; the program goes on.
    void unwritableSettings()
    {
        ScriptedPlatform platform;
        // Beneath a file: it can be neither read nor written.
        const QString blocker = page("unwritable/blocker", "not a folder");
        platform.settingsPath = blocker + QStringLiteral("/velbrook.conf");
        const QString a = page("unwritable/a.htm", "a");
        {
            Run run(platform);
            checkDefaults(run);
            run.form.OpenGivenFiles({a});
            run.trigger("Wordwrap1");
            QVERIFY(run.form.close());
            QVERIFY(run.form.close());
        }
        QCOMPARE(platform.messages.size(), 1);
        QCOMPARE(platform.messages.first().kind, MessageKind::Warning);
        QCOMPARE(platform.messages.first().text,
                 QStringLiteral("Velbrook cannot save its settings in %1.\nThe window size, the view options and "
                                "the recent pages will not be remembered.").arg(platform.settingsFile()));
        Run again(platform);
        checkDefaults(again);
        QVERIFY(!QFileInfo::exists(platform.settingsFile()));

        // Settings written as they should be are not spoken of.
        ScriptedPlatform writable;
        Run run(writable);
        QVERIFY(run.form.close());
        QVERIFY(writable.messages.isEmpty());
        QVERIFY(QFileInfo(writable.settingsFile()).isFile());
    }

    // Settings that cannot be read (here a folder in the file's place) are put aside under a new
    // name, whatever they hold: the program starts from its defaults and writes its own anew.
    void unreadableSettingsAreSetAside()
    {
        ScriptedPlatform platform;
        QVERIFY(QDir().mkpath(platform.settingsFile() + QStringLiteral("/kept")));
        {
            Run run(platform);
            checkDefaults(run);
            QVERIFY(run.form.close());
        }
        QVERIFY(platform.messages.isEmpty());
        QVERIFY(QFileInfo(platform.settingsFile()).isFile());
        const QDir folder = QFileInfo(platform.settingsFile()).dir();
        const QStringList aside = folder.entryList({QStringLiteral("velbrook.conf.unreadable-*")}, QDir::Dirs);
        QCOMPARE(aside.size(), 1);
        QVERIFY(QFileInfo::exists(folder.filePath(aside.first() + QStringLiteral("/kept"))));
    }
};

QTEST_MAIN(TestSetUp)
#include "test_set_up.moc"
