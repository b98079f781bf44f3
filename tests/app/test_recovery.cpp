// Recovery copies: written whole or not at all, private to the user, named and held so that
// no two instances share one (in PID namespaces too), offered after a crash, and brought back
// byte for byte.
#include "document/document_file_io.h"
#include "document/recovery_store.h"
#include "app_fixture.h"
#include "app/page_tab.h"
#include "app/page_tabs.h"
#include "fetch.h"
#include "test_files.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace velbrook;

// Faults injected into this program's own writes under one folder: the C library's write
// stops after a budget of bytes with "no space left", or fdatasync fails.
namespace fault {
QByteArray folder;
std::atomic<long long> budget{-1}; // bytes that may still be written; -1: no limit
std::atomic<bool> failSync{false};
std::atomic<bool> holdSync{false}; // fdatasync waits while this is set
std::atomic<bool> syncing{false};  // a sync is being held

bool affects(int fd)
{
    if (folder.isEmpty())
        return false;
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 && QByteArrayView(target, n).startsWith(folder);
}
} // namespace fault

extern "C" ssize_t write(int fd, const void *buf, size_t n)
{
    using WriteFn = ssize_t (*)(int, const void *, size_t);
    static const auto real = reinterpret_cast<WriteFn>(::dlsym(RTLD_NEXT, "write"));
    if (fault::budget >= 0 && fault::affects(fd)) {
        if (fault::budget == 0) {
            errno = ENOSPC;
            return -1;
        }
        n = std::min<size_t>(n, size_t(fault::budget.load()));
        fault::budget -= n;
    }
    return real(fd, buf, n);
}

extern "C" int fdatasync(int fd)
{
    using SyncFn = int (*)(int);
    static const auto real = reinterpret_cast<SyncFn>(::dlsym(RTLD_NEXT, "fdatasync"));
    if (fault::failSync && fault::affects(fd)) {
        errno = EIO;
        return -1;
    }
    if (fault::holdSync && fault::affects(fd)) {
        // Held for five seconds at most: a sync on the window's own thread would wait forever.
        fault::syncing = true;
        for (int waited = 0; fault::holdSync && waited < 5000; ++waited)
            ::usleep(1000);
        fault::syncing = false;
    }
    return real(fd);
}

namespace {

QString recoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery");
}

QStringList copiesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.page")}, QDir::Files);
}

int modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A stage of a check run by a child of this program: VELBROOK_RECOVERY_STAGE names it,
// VELBROOK_RECOVERY_FOLDER the shared recovery folder.
const char *kStage = "VELBROOK_RECOVERY_STAGE";
const char *kFolder = "VELBROOK_RECOVERY_FOLDER";

int runStage(const QString &stage, const QString &folder, const QStringList &prefix)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kStage), stage);
    env.insert(QString::fromLatin1(kFolder), folder);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    const QStringList all = prefix + QStringList{QCoreApplication::applicationFilePath()};
    child.start(all.first(), all.mid(1));
    child.waitForFinished(60000);
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

// The stages: one writes a copy and dies without a word; one reports how many it is offered.
int stageMain(const QString &stage)
{
    RecoveryStore store(qEnvironmentVariable(kFolder));
    if (stage == QLatin1String("crash")) {
        if (!store.write(QStringLiteral("/web/namespaced.htm"), FileEncoding{}, std::nullopt, "kept"))
            return 2;
        ::_exit(0); // no clean-up, as a killed program
    }
    return int(store.orphans().size());
}

// Runs a command to see whether this machine lets us make user and PID namespaces.
bool namespacesAvailable(const QStringList &prefix)
{
    QProcess probe;
    probe.start(prefix.first(), prefix.mid(1) + QStringList{QStringLiteral("true")});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init()
    {
        // Copies left by earlier runs of these tests would be offered too.
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(recoveryFolder());
        QDir(recoveryFolder()).removeRecursively();
    }
    void cleanup()
    {
        fault::folder.clear();
        fault::budget = -1;
        fault::failSync = false;
    }

    void copiesOfInstancesThatEnded()
    {
        QTemporaryDir dir;
        {
            RecoveryStore crashed(dir.path(), QStringLiteral("earlier"));
            QVERIFY(crashed.write(QStringLiteral("/web/a.htm"), FileEncoding{FileEncoding::Kind::Windows1252, false, {}},
                                  FileFingerprint{3, 42}, "unsaved\nwork"));
        } // ends without discarding, as a killed instance would
        RecoveryStore other(dir.path(), QStringLiteral("running"));
        QVERIFY(other.write(QStringLiteral("Untitled"), FileEncoding{}, std::nullopt, "still running"));

        RecoveryStore store(dir.path(), QStringLiteral("now"));
        const std::vector<RecoveredPage> pages = store.orphans();
        QCOMPARE(pages.size(), size_t(1)); // the running instance's copy is not offered
        QCOMPARE(pages[0].documentName, QStringLiteral("/web/a.htm"));
        QCOMPARE(pages[0].encoding.kind, FileEncoding::Kind::Windows1252);
        QCOMPARE(pages[0].fileOnDisk, std::optional(FileFingerprint{3, 42}));
        QCOMPARE(pages[0].text, QByteArray("unsaved\nwork"));
        store.remove(pages[0]);
        QVERIFY(store.orphans().empty());
        QCOMPARE(copiesIn(dir.path()), QStringList{"running.page"});
    }

    // Any name, charset and text comes back as it was written.
    void copyFormatHoldsAnything_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<bool>("lf");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("newline in the name") << "/web/two\nlines.htm" << int(FileEncoding::Kind::Utf8) << QByteArray() << true
                                             << false << QByteArray("a\nb");
        QTest::newRow("carriage return, percent, emoji") << "/web/%41 \r\U0001F600.htm" << int(FileEncoding::Kind::Windows1252)
                                                      << QByteArray() << false << true << QByteArray("\n\n");
        QTest::newRow("named charset, header-like text") << "Untitled" << int(FileEncoding::Kind::Named) << QByteArray("Shift_JIS")
                                                       << false << false << QByteArray("name x\nencoding utf-8 lf\n\nbody");
        QTest::newRow("invalid UTF-8 kept") << "/p.htm" << int(FileEncoding::Kind::Utf8) << QByteArray() << true << true
                                            << QByteArray("a\xFF\xFE" "b\x80");
        QTest::newRow("empty text") << "" << int(FileEncoding::Kind::Utf8) << QByteArray() << false << false << QByteArray();
    }
    void copyFormatHoldsAnything()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, text);
        const FileEncoding encoding{FileEncoding::Kind(fetch<int>("kind")), fetch<bool>("bom"), fetch<QByteArray>("charset"),
                                    fetch<bool>("lf") ? LineEnds::Lf : LineEnds::CrLf};
        QTemporaryDir dir;
        {
            RecoveryStore crashed(dir.path());
            QVERIFY(crashed.write(name, encoding, FileFingerprint{7, size_t(-1)}, text));
        }
        RecoveryStore store(dir.path());
        const std::vector<RecoveredPage> pages = store.orphans();
        QCOMPARE(pages.size(), size_t(1));
        QCOMPARE(pages[0].documentName, name);
        QCOMPARE(pages[0].encoding.kind, encoding.kind);
        QCOMPARE(pages[0].encoding.byteOrderMark, encoding.byteOrderMark);
        QCOMPARE(pages[0].encoding.name, encoding.name);
        QCOMPARE(pages[0].encoding.lineEnds, encoding.lineEnds);
        QCOMPARE(pages[0].fileOnDisk, std::optional(FileFingerprint{7, size_t(-1)}));
        QCOMPARE(pages[0].text, text);
    }

    void copiesOfTheFirstKindAreStillOffered()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath(QStringLiteral("1234.page")), "/web/old.htm\nwindows-1252 bom\n<p>old\nform</p>");
        RecoveryStore store(dir.path());
        const std::vector<RecoveredPage> pages = store.orphans();
        QCOMPARE(pages.size(), size_t(1));
        QCOMPARE(pages[0].documentName, QStringLiteral("/web/old.htm"));
        QCOMPARE(pages[0].encoding.kind, FileEncoding::Kind::Windows1252);
        QVERIFY(pages[0].encoding.byteOrderMark);
        QVERIFY(!pages[0].fileOnDisk);
        QCOMPARE(pages[0].text, QByteArray("<p>old\nform</p>"));
    }

    // Two instances started together: only one of them offers a copy left behind.
    void aCopyIsOfferedByOneInstanceAtATime()
    {
        QTemporaryDir dir;
        {
            RecoveryStore crashed(dir.path());
            QVERIFY(crashed.write(QStringLiteral("/web/a.htm"), FileEncoding{}, std::nullopt, "work"));
        }
        auto first = std::make_unique<RecoveryStore>(dir.path());
        RecoveryStore second(dir.path());
        QCOMPARE(first->orphans().size(), size_t(1));
        QCOMPARE(second.orphans().size(), size_t(0)); // the first is offering it
        first.reset();                                // ended before deciding, as a crash would
        const std::vector<RecoveredPage> pages = second.orphans();
        QCOMPARE(pages.size(), size_t(1));
        second.remove(pages[0]); // declined
        RecoveryStore third(dir.path());
        QVERIFY(third.orphans().empty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // the locks of the second and third
    }

    // Locks left by instances that were killed with nothing unsaved do not pile up; a lock
    // still held, or so new that its instance may be starting, stays.
    void leftoverLocksAreCleared()
    {
        QTemporaryDir dir;
        const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
        // Makes the lock of `id` (made when missing) as old as `time`.
        auto age = [&](const QString &id, const QDateTime &time) {
            QFile file(dir.filePath(id + QStringLiteral(".lock")));
            QVERIFY(file.open(QIODevice::Append));
            QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
        };
        age(QStringLiteral("killed"), hourAgo);
        age(QStringLiteral("starting"), QDateTime::currentDateTime());
        RecoveryStore running(dir.path(), QStringLiteral("running"));
        age(QStringLiteral("running"), hourAgo);
        {
            RecoveryStore crashed(dir.path(), QStringLiteral("unsaved"));
            QVERIFY(crashed.write(QStringLiteral("Untitled"), FileEncoding{}, std::nullopt, "work"));
        }
        age(QStringLiteral("unsaved"), hourAgo);

        RecoveryStore store(dir.path(), QStringLiteral("now"));
        QCOMPARE(store.orphans().size(), size_t(1));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.lock")}, QDir::Files, QDir::Name),
                 (QStringList{"now.lock", "running.lock", "starting.lock", "unsaved.lock"}));
    }

    // Programs in separate PID namespaces (sandboxes, containers) may all be process 1.
    void copiesAcrossPidNamespaces()
    {
        const QStringList ns{QStringLiteral("unshare"), QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                             QStringLiteral("--pid"), QStringLiteral("--fork")};
        if (!namespacesAvailable(ns))
            QSKIP("this machine does not let an ordinary program make user and PID namespaces (unshare failed)");
        QTemporaryDir dir;
        QCOMPARE(runStage(QStringLiteral("crash"), dir.path(), ns), 0);
        QCOMPARE(copiesIn(dir.path()).size(), 1);
        // Another process 1 in another namespace is offered the copy, and does not overwrite it.
        QCOMPARE(runStage(QStringLiteral("count"), dir.path(), ns), 1);
        QCOMPARE(runStage(QStringLiteral("crash"), dir.path(), ns), 0);
        QCOMPARE(copiesIn(dir.path()).size(), 2);
        QCOMPARE(runStage(QStringLiteral("count"), dir.path(), ns), 2);
    }

    // A copy that was not written whole never replaces the last whole one.
    void copyIsWrittenWholeOrNotAtAll_data()
    {
        QTest::addColumn<long long>("budget");
        QTest::addColumn<bool>("failSync");
        QTest::newRow("disk full at once") << 0LL << false;
        QTest::newRow("disk full in the header") << 10LL << false;
        QTest::newRow("disk full in the text") << 60LL << false;
        QTest::newRow("disk full near the end") << 100000LL << false;
        QTest::newRow("sync fails") << -1LL << true;
    }
    void copyIsWrittenWholeOrNotAtAll()
    {
        QTemporaryDir dir;
        const QByteArray whole(2000, 'w');
        const QByteArray longer(200000, 'x');
        {
            RecoveryStore store(dir.path());
            QVERIFY(store.write(QStringLiteral("/web/page.htm"), FileEncoding{}, std::nullopt, whole));
            fault::folder = QFile::encodeName(dir.path());
            fault::budget = fetch<long long>("budget");
            fault::failSync = fetch<bool>("failSync");
            QVERIFY(!store.write(QStringLiteral("/web/page.htm"), FileEncoding{}, std::nullopt, longer));
            fault::folder.clear();
            QCOMPARE(copiesIn(dir.path()).size(), 1);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // the copy and its lock
        }
        RecoveryStore next(dir.path());
        const std::vector<RecoveredPage> pages = next.orphans();
        QCOMPARE(pages.size(), size_t(1));
        QCOMPARE(pages[0].text, whole);
    }

    // Unsaved pages are the user's alone, whatever the umask, and in a folder that was open before.
    void copiesArePrivate()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("recovery"));
        QVERIFY(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::Permissions(0x7755));
        const mode_t old = ::umask(0);
        {
            RecoveryStore store(folder);
            QVERIFY(store.write(QStringLiteral("/web/page.htm"), FileEncoding{}, std::nullopt, "secret"));
            QCOMPARE(modeOf(folder), 0700);
            QCOMPARE(modeOf(store.copyFile()), 0600);
            for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                QCOMPARE(modeOf(QDir(folder).filePath(name)), 0600);
        }
        ::umask(old);
    }

    void copyFollowsTheDocument()
    {
        QTemporaryDir dir;
        AppFixture app;
        app.memo.ReplaceSelection(QStringLiteral("typed"));
        app.form.WriteRecoveryCopy();
        const QStringList copies = copiesIn(recoveryFolder());
        QCOMPARE(copies.size(), 1);
        const QString copy = QDir(recoveryFolder()).filePath(copies[0]);
        QVERIFY(readBytes(copy).endsWith("\n\ntyped"));
        app.platform.queueSaveFile(dir.filePath(QStringLiteral("saved.htm")));
        app.trigger("Save1");
        QVERIFY(!QFile::exists(copy)); // gone after a save

        app.memo.ReplaceSelection(QStringLiteral(" more"));
        app.form.WriteRecoveryCopy();
        QVERIFY(QFile::exists(copy));
        app.platform.queueAnswer(MessageAnswer::No);
        app.form.close();
        QVERIFY(!QFile::exists(copy)); // gone after the changes were discarded
    }

    // A big page's copy is written on a worker: the window goes on while it is written and
    // synced (here held in its sync), and the copy holds the page as it stood when it was
    // taken. A save while a copy is written waits for it, then takes the copy away.
    void bigPageIsCopiedBesideTheWindow()
    {
        QTemporaryDir dir;
        AppFixture app;
        app.setText(QStringLiteral("<p>row</p>\n").repeated(int(TForm1::kRecoveryCopyBesideFrom / 11) + 1));
        app.memo.ReplaceSelection(QStringLiteral("typed"));
        QSignalSpy written(&app.document, &PageDocument::RecoveryCopyWritten);
        fault::folder = QFile::encodeName(recoveryFolder());
        fault::holdSync = true;
        app.form.WriteRecoveryCopy();
        QTRY_VERIFY(fault::syncing);
        app.memo.ReplaceSelection(QStringLiteral(" more")); // the window does not wait
        QCOMPARE(written.count(), 0);
        fault::holdSync = false;
        QTRY_COMPARE(written.count(), 1);
        QCOMPARE(written[0][0].toBool(), true);
        const QStringList copies = copiesIn(recoveryFolder());
        QCOMPARE(copies.size(), 1);
        const QString copy = QDir(recoveryFolder()).filePath(copies[0]);
        QVERIFY(readBytes(copy).endsWith("<p>row</p>\ntyped"));

        fault::holdSync = true;
        app.form.WriteRecoveryCopy();
        QTRY_VERIFY(fault::syncing);
        std::thread release([] {
            ::usleep(100000);
            fault::holdSync = false;
        });
        app.platform.queueSaveFile(dir.filePath(QStringLiteral("saved.htm")));
        app.trigger("Save1");
        release.join();
        fault::folder.clear();
        QVERIFY(app.platform.drained());
        QVERIFY(!app.document.Modified());
        QVERIFY(!QFile::exists(copy));
    }

    void offeredAtStart()
    {
        {
            RecoveryStore crashed(recoveryFolder(), QStringLiteral("killed"));
            crashed.write(QStringLiteral("/web/page.htm"), FileEncoding{}, std::nullopt, "<p>lost?</p>");
        }
        {
            AppFixture declined;
            declined.platform.queueAnswer(MessageAnswer::No);
            declined.form.OfferRecovery();
            QCOMPARE(declined.text(), QString());
        }
        {
            RecoveryStore crashed(recoveryFolder(), QStringLiteral("killed"));
            crashed.write(QStringLiteral("/web/page.htm"), FileEncoding{}, std::nullopt, "<p>lost?</p>");
        }
        AppFixture app;
        app.platform.queueAnswer(MessageAnswer::Yes);
        app.form.OfferRecovery();
        QCOMPARE(app.platform.messageTexts(), QStringList{"Velbrook ended without saving the changes to /web/page.htm. Recover them?"});
        QCOMPARE(app.text(), QStringLiteral("<p>lost?</p>"));
        QCOMPARE(app.form.Document->Path(), QStringLiteral("/web/page.htm"));
        QVERIFY(app.document.Modified());
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- /web/page.htm [modified]"));

        AppFixture later; // nothing left to offer
        later.form.OfferRecovery();
        QVERIFY(later.platform.messages.isEmpty());
    }

    // Every page an ended instance left comes back, each in a tab of its own; a page declined
    // is not offered again.
    void severalPagesComeBackInTabs()
    {
        for (int n = 1; n <= 5; ++n) {
            RecoveryStore crashed(recoveryFolder(), QStringLiteral("killed%1").arg(n));
            crashed.write(QStringLiteral("/web/page%1.htm").arg(n), FileEncoding{}, std::nullopt,
                          QStringLiteral("<p>lost %1</p>").arg(n).toUtf8());
        }
        {
            AppFixture app;
            for (MessageAnswer answer : {MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Yes, MessageAnswer::Yes})
                app.platform.queueAnswer(answer);
            app.form.OfferRecovery();
            QCOMPARE(app.platform.messages.size(), 5);
            QCOMPARE(app.form.Tabs->count(), 4);
            QStringList paths;
            for (PageTab *page : app.form.Tabs->pages()) {
                QVERIFY(page->document().Modified());
                QCOMPARE(page->editor().Text(), QStringLiteral("<p>lost %1</p>").arg(page->document().Path().mid(9, 1)));
                paths << page->document().Path();
            }
            const QString declined = QRegularExpression(QStringLiteral("/web/page\\d\\.htm")).match(app.platform.messages[2].text).captured();
            QVERIFY(!declined.isEmpty());
            QVERIFY(!paths.contains(declined));
            // Each tab keeps a copy of its own: a window that ends without closing, as a killed
            // one does, leaves all four for the next start.
            for (PageTab *page : app.form.Tabs->pages())
                QVERIFY(page->document().WriteRecoveryCopy());
        }
        AppFixture later;
        for (int n = 0; n < 4; ++n)
            later.platform.queueAnswer(MessageAnswer::Yes);
        later.form.OfferRecovery();
        QCOMPARE(later.platform.messages.size(), 4);
        QCOMPARE(later.form.Tabs->count(), 4);
        QVERIFY(later.platform.drained());
        // Closed as a user closes it: nothing is left to offer.
        for (int n = 0; n < 4; ++n)
            later.platform.queueAnswer(MessageAnswer::No);
        QVERIFY(later.form.close());
        AppFixture last;
        last.form.OfferRecovery();
        QVERIFY(last.platform.messages.isEmpty());
    }

    // The start holds the last session while the recovery questions are answered, however long
    // the user takes: the recovered page comes back beside the session's pages.
    void theLastSessionOutlivesTheRecoveryQuestions()
    {
        const QString a = m_dir.filePath(QStringLiteral("session a.htm"));
        const QString b = m_dir.filePath(QStringLiteral("session b.htm"));
        const QString lost = m_dir.filePath(QStringLiteral("lost.htm"));
        for (const QString &page : {a, b, lost})
            writeBytes(page, "<p>page</p>");
        ScriptedPlatform platform; // one settings file for both runs
        {
            Windows earlier(platform);
            earlier.Form1->OpenGivenFiles({a, b});
            QVERIFY(earlier.Form1->close());
        }
        {
            RecoveryStore crashed(recoveryFolder(), QStringLiteral("killed"));
            crashed.write(lost, FileEncoding{}, std::nullopt, QByteArrayLiteral("<p>typed</p>"));
        }
        Windows windows(platform);
        TForm1 &form = *windows.Form1;
        form.HoldSession(true);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        platform.queueAnswer(MessageAnswer::Yes);
        form.OfferRecovery();
        QTest::qWait(2500); // the user reads the question; the session would be written meanwhile
        form.RestoreSession();
        form.HoldSession(false);
        QStringList paths;
        for (PageTab *page : form.Tabs->pages())
            paths << page->place().path;
        QCOMPARE(paths, QStringList({lost, a, b}));
    }

    // The editor's bytes come back as they were, not decoded a second time: a page read as
    // UTF-8 for its byte order mark keeps its invalid bytes.
    void recoveredPageKeepsItsBytes()
    {
        const QString page = m_dir.filePath(QStringLiteral("marked.htm"));
        const QByteArray bytes("\xEF\xBB\xBF\xFF\xFE<p>caf\xE9</p>");
        writeBytes(page, bytes);
        {
            AppFixture crashed;
            crashed.platform.queueOpenFile(page);
            crashed.trigger("Open1");
            crashed.memo.SetCaretColumn(crashed.memo.LineText(0).size());
            crashed.memo.ReplaceSelection(QStringLiteral("!"));
            crashed.form.WriteRecoveryCopy();
        } // the window goes without closing, as in a crash
        AppFixture app;
        app.platform.queueAnswer(MessageAnswer::Yes);
        app.form.OfferRecovery();
        app.trigger("Save1");
        QCOMPARE(readBytes(page), bytes + "!");
        QVERIFY(app.platform.drained());
    }

    // After a recovery, saving over the page's file still notices another program's change.
    void saveAfterRecoveryChecksTheDisk_data()
    {
        QTest::addColumn<bool>("fingerprinted");
        QTest::addColumn<bool>("changedOnDisk");
        QTest::addColumn<bool>("asks");
        QTest::newRow("file as it was") << true << false << false;
        QTest::newRow("file changed since") << true << true << true;
        QTest::newRow("copy without a record of the file") << false << false << true;
    }
    void saveAfterRecoveryChecksTheDisk()
    {
        QFETCH(bool, changedOnDisk);
        QFETCH(bool, asks);
        const QString page = m_dir.filePath(QStringLiteral("checked.htm"));
        writeBytes(page, "on disk");
        {
            RecoveryStore crashed(recoveryFolder());
            const std::optional<FileFingerprint> disk = fetch<bool>("fingerprinted")
                ? std::optional(fingerprintOf(QByteArray("on disk"))) : std::nullopt;
            QVERIFY(crashed.write(page, FileEncoding{}, disk, "recovered"));
        }
        if (changedOnDisk)
            writeBytes(page, "another program's");
        AppFixture app;
        app.platform.queueAnswer(MessageAnswer::Yes); // recover
        app.form.OfferRecovery();
        if (asks)
            app.platform.queueAnswer(MessageAnswer::No); // do not overwrite
        app.trigger("Save1");
        QCOMPARE(app.platform.messages.size(), asks ? 2 : 1);
        if (asks)
            QCOMPARE(app.platform.messages.last().text, QStringLiteral("The file has been changed by another program. Overwrite it?"));
        QCOMPARE(readBytes(page), asks ? (changedOnDisk ? QByteArray("another program's") : QByteArray("on disk"))
                                       : QByteArray("recovered"));
        QVERIFY(app.platform.drained());
    }

    // A home folder where no copy can be written (read-only, full): the user hears it once.
    void noCopyIsReportedOnce()
    {
        QDir().mkpath(QFileInfo(recoveryFolder()).path());
        writeBytes(recoveryFolder(), "a file where the folder should be");
        AppFixture app;
        app.memo.ReplaceSelection(QStringLiteral("typed"));
        app.form.WriteRecoveryCopy();
        app.memo.ReplaceSelection(QStringLiteral(" more"));
        app.form.WriteRecoveryCopy();
        QCOMPARE(app.platform.messages.size(), 1);
        QCOMPARE(app.platform.messages[0].kind, MessageKind::Warning);
        QVERIFY(app.platform.messages[0].text.startsWith(
            QStringLiteral("Velbrook cannot keep a recovery copy of the page in ") + recoveryFolder()));
        QFile::remove(recoveryFolder());
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(kStage)) {
        QCoreApplication app(argc, argv);
        return stageMain(qEnvironmentVariable(kStage));
    }
    QApplication app(argc, argv);
    TestRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_recovery.moc"
