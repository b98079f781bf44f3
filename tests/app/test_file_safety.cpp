// A page survives every fault a save can meet, every file the user can open, other programs
// changing the file, and the editor being killed. (Recovery copies: test_recovery.cpp.)
#include "document/document_file_io.h"
#include "document/save_backup.h"
#include "app_fixture.h"
#include "fetch.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace velbrook;

// Faults injected into this program's own writes: the C library's write and fdatasync are
// replaced for files under one folder, so a full disk or a failing sync can be staged. The
// C library's open is watched there too, for the permissions of the files it creates.
namespace fault {
QByteArray folder;                 // only files under this folder are affected
std::atomic<long long> budget{-1}; // bytes that may still be written; -1: no limit
std::atomic<bool> failSync{false};
std::atomic<bool> once{false};     // the fault clears itself after the first failure
std::atomic<bool> die{false};      // the process is killed when the budget runs out
std::atomic<unsigned> createdModes{0}; // the permission bits of every file created, joined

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

void clear()
{
    folder.clear();
    budget = -1;
    failSync = false;
    once = false;
    die = false;
    createdModes = 0;
}
} // namespace fault

extern "C" ssize_t write(int fd, const void *buf, size_t n)
{
    using WriteFn = ssize_t (*)(int, const void *, size_t);
    static const auto real = reinterpret_cast<WriteFn>(::dlsym(RTLD_NEXT, "write"));
    if (fault::budget >= 0 && fault::affects(fd)) {
        if (fault::budget == 0) {
            if (fault::die)
                ::_exit(9);
            if (fault::once)
                fault::budget = -1;
            errno = ENOSPC;
            return -1;
        }
        n = std::min<size_t>(n, size_t(fault::budget.load()));
        fault::budget -= n;
    }
    return real(fd, buf, n);
}

extern "C" int open(const char *path, int flags, ...)
{
    using OpenFn = int (*)(const char *, int, ...);
    static const auto real = reinterpret_cast<OpenFn>(::dlsym(RTLD_NEXT, "open"));
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    const int fd = real(path, flags, mode);
    struct stat st;
    if (fd >= 0 && (flags & O_CREAT) && fault::affects(fd) && ::fstat(fd, &st) == 0)
        fault::createdModes |= st.st_mode & 07777;
    return fd;
}

extern "C" int fdatasync(int fd)
{
    using SyncFn = int (*)(int);
    static const auto real = reinterpret_cast<SyncFn>(::dlsym(RTLD_NEXT, "fdatasync"));
    if (fault::failSync && fault::affects(fd)) {
        if (fault::once)
            fault::failSync = false;
        errno = EIO;
        return -1;
    }
    return real(fd);
}

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

// The same program, started again to run one check as another user or to be killed.
const char *kChildMode = "VELBROOK_TEST_CHILD";

int runChild(const QStringList &arguments, const QString &folder, const QStringList &prefix = {})
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildMode), folder);
    env.insert(QStringLiteral("HOME"), folder);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    const QStringList all = prefix + QStringList{QCoreApplication::applicationFilePath()} + arguments;
    child.start(all.first(), all.mid(1));
    child.waitForFinished(120000);
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

QStringList asOrdinaryUser()
{
    if (::geteuid() != 0)
        return {};
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QByteArray attribute(const QString &file, const char *name)
{
    char value[4096];
    const ssize_t n = ::getxattr(QFile::encodeName(file).constData(), name, value, sizeof value);
    return n < 0 ? QByteArray() : QByteArray(value, n);
}

struct stat statOf(const QString &file)
{
    struct stat st {};
    ::stat(QFile::encodeName(file).constData(), &st);
    return st;
}

// The question asked at start about a copy left by a stopped save; `state` says what the page holds.
QString offer(const QString &page, const QString &state)
{
    return QStringLiteral("Velbrook was stopped while saving %1. A copy of its earlier content was kept. %2\n"
                          "Yes: put the earlier content back.\nNo: keep the file as it is and delete the copy.")
        .arg(page, state);
}

const QString kTornPage = QStringLiteral("The file is incomplete: it holds neither its earlier content nor all of its new content.");

bool isChild()
{
    return qEnvironmentVariableIsSet(kChildMode);
}

QString childFolder()
{
    return qEnvironmentVariable(kChildMode);
}

} // namespace

class TestFileSafety : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Opens `name`, types at its start and saves, with `old` on disk before.
    void editAndSave(AppFixture &app, const QString &file, const QByteArray &old)
    {
        writeBytes(file, old);
        app.platform.queueOpenFile(file);
        app.trigger("Open1");
        app.memo.ReplaceSelection(QStringLiteral("new "));
        app.trigger("Save1");
    }

private slots:
    void init()
    {
        // Copies left by earlier runs of these tests would be offered too.
        QStandardPaths::setTestModeEnabled(true);
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery")).removeRecursively();
    }
    void cleanup() { fault::clear(); }

    void saveUnderFaults_data()
    {
        QTest::addColumn<long long>("budget"); // bytes written before the disk is full; -1: never
        QTest::addColumn<bool>("failSync");
        QTest::addColumn<bool>("hardLinked");  // rewritten in place rather than replaced
        QTest::addColumn<QString>("message");
        const QString writeError = QStringLiteral("Stream write error");
        QTest::newRow("disk full at once") << 0LL << false << false << writeError;
        QTest::newRow("disk full part-way") << 5LL << false << false << writeError;
        QTest::newRow("sync fails") << -1LL << true << false << writeError;
        QTest::newRow("hard-linked, disk full part-way") << 30LL << false << true << writeError;
        QTest::newRow("hard-linked, sync fails") << -1LL << true << true << writeError;
    }
    void saveUnderFaults()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.htm"));
        const QByteArray old("old content that must survive");
        QTemporaryDir backups;
        AppFixture app;
        app.form.BackupFolder = backups.path();
        writeBytes(file, old);
        if (fetch<bool>("hardLinked"))
            QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath(QStringLiteral("link.htm"))).constData()), 0);
        app.platform.queueOpenFile(file);
        app.trigger("Open1");
        app.memo.ReplaceSelection(QString(100, QLatin1Char('x')));

        fault::folder = QFile::encodeName(dir.path());
        fault::budget = fetch<long long>("budget");
        fault::failSync = fetch<bool>("failSync");
        // In place, the first failure is the fault; putting the old content back then works.
        fault::once = fetch<bool>("hardLinked");
        app.trigger("Save1");
        fault::clear();

        QCOMPARE(app.platform.messageTexts(), QStringList{fetch<QString>("message").arg(file)});
        QCOMPARE(readBytes(file), old);
        QVERIFY(app.document.Modified());
        QVERIFY(app.form.windowTitle().endsWith(QStringLiteral("[modified]")));
        const QStringList expected = fetch<bool>("hardLinked") ? QStringList{"link.htm", "page.htm"} : QStringList{"page.htm"};
        QCOMPARE(entries(dir.path()), expected);
        QCOMPARE(entries(backups.path()), QStringList()); // the old content was put back

        // Once the fault is gone, the same save goes through.
        app.trigger("Save1");
        QVERIFY(readBytes(file).startsWith("xxx"));
        QVERIFY(!app.document.Modified());
    }

    void symbolicLinksStayLinks_data()
    {
        QTest::addColumn<QString>("link");   // what the user opens
        QTest::addColumn<QStringList>("chain"); // link name -> what it points to, in order
        QTest::newRow("relative") << "rel.htm" << QStringList{"rel.htm", "real.htm"};
        QTest::newRow("chained") << "a.htm" << QStringList{"a.htm", "b.htm", "b.htm", "real.htm"};
        QTest::newRow("other folder") << "other.htm" << QStringList{"other.htm", "sub/real.htm"};
        // view -> real/sub, and in there link.htm -> ../page.htm: ".." climbs from real/sub.
        QTest::newRow("relative link in a linked folder")
            << "view/link.htm" << QStringList{"view", "real/sub", "real/sub/link.htm", "../page.htm", "real/page.htm"};
    }
    void symbolicLinksStayLinks()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("sub"));
        QDir(dir.path()).mkpath(QStringLiteral("real/sub"));
        const QStringList chain = fetch<QStringList>("chain");
        const QString real = dir.filePath(chain.last());
        writeBytes(real, "old");
        for (int i = 0; i + 1 < chain.size(); i += 2)
            QVERIFY(QFile::link(chain[i + 1], dir.filePath(chain[i])));
        AppFixture app;
        const QString opened = dir.filePath(fetch<QString>("link"));
        editAndSave(app, opened, "old");
        for (int i = 0; i + 1 < chain.size(); i += 2)
            QVERIFY(QFileInfo(dir.filePath(chain[i])).isSymLink());
        QCOMPARE(readBytes(real), QByteArray("new old"));
        QCOMPARE(app.form.Document->Path(), opened);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("page.htm")))); // no stray file beside the link
    }

    void hardLinksAndOwnerAreKept()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.htm"));
        const QString second = dir.filePath(QStringLiteral("second.htm"));
        writeBytes(file, "old");
        QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(second).constData()), 0);
        const bool root = ::geteuid() == 0;
        if (root)
            QCOMPARE(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
        struct stat before;
        ::stat(QFile::encodeName(file).constData(), &before);

        AppFixture app;
        editAndSave(app, file, "old");
        struct stat after;
        ::stat(QFile::encodeName(file).constData(), &after);
        QCOMPARE(readBytes(second), QByteArray("new old"));
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_nlink, nlink_t(2));
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(entries(dir.path()), (QStringList{"page.htm", "second.htm"}));
    }

    // Places the user may not write to, tried as an ordinary user (root may write anywhere).
    void unwritablePlaces_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QByteArray>("after");
        // A page the user may write in a folder the user may not: rewritten in place, safely.
        QTest::newRow("folder") << "folder" << QByteArray("new");
        QTest::newRow("file") << "file" << QByteArray("old");
        QTest::newRow("unreadable") << "unreadable" << QByteArray("old");
    }
    void unwritablePlaces()
    {
        const QString place = fetch<QString>("place");
        if (!isChild()) {
            QTemporaryDir dir;
            QFile::setPermissions(dir.path(), QFile::Permissions(0x7777));
            const QString folder = dir.filePath(QStringLiteral("f"));
            QDir().mkpath(folder);
            const QString file = folder + QStringLiteral("/page.htm");
            writeBytes(file, "old");
            const QByteArray f = QFile::encodeName(folder), p = QFile::encodeName(file);
            const bool root = ::geteuid() == 0;
            if (root) {
                QCOMPARE(::chown(p.constData(), 65534, 65534), 0);
                if (place != QLatin1String("folder"))
                    QCOMPARE(::chown(f.constData(), 65534, 65534), 0);
            }
            ::chmod(f.constData(), place == QLatin1String("folder") ? 0555 : 0755);
            ::chmod(p.constData(), place == QLatin1String("file") ? 0444 : place == QLatin1String("unreadable") ? 0200 : 0644);
            const QStringList dropPrivileges = root
                ? QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")}
                : QStringList{};
            QCOMPARE(runChild({QStringLiteral("unwritablePlaces:") + place}, folder, dropPrivileges), 0);
            QCOMPARE(readBytes(file), fetch<QByteArray>("after"));
            QCOMPARE(entries(dir.filePath(QStringLiteral("backups"))), QStringList());
            ::chmod(f.constData(), 0755);
            return;
        }
        QVERIFY(::geteuid() != 0);
        const QString file = childFolder() + QStringLiteral("/page.htm");
        QByteArray bytes;
        if (place == QLatin1String("unreadable")) {
            QCOMPARE(readDocumentFile(file, bytes), ReadResult::CannotOpen);
            return;
        }
        const QString backups = childFolder() + QStringLiteral("/../backups");
        const WriteResult expected = place == QLatin1String("folder") ? WriteResult::Written : WriteResult::CannotCreate;
        QCOMPARE(writeDocumentFile(file, "new", SymbolicLinks::Follow, backups), expected);
        QCOMPARE(entries(childFolder()), QStringList{"page.htm"});
    }

    // A page the user may read but not write opens read-only; Save asks for a new name.
    void readOnlyPageOpensReadOnly()
    {
        if (!isChild() && ::geteuid() == 0) {
            QTemporaryDir dir;
            QFile::setPermissions(dir.path(), QFile::Permissions(0x7777));
            const QString file = dir.filePath(QStringLiteral("page.htm"));
            writeBytes(file, "<p>old</p>");
            ::chmod(QFile::encodeName(file).constData(), 0444);
            QCOMPARE(runChild({QStringLiteral("readOnlyPageOpensReadOnly")}, dir.path(), asOrdinaryUser()), 0);
            QCOMPARE(readBytes(file), QByteArray("<p>old</p>"));
            QCOMPARE(readBytes(dir.filePath(QStringLiteral("copy.htm"))), QByteArray("new <p>old</p>"));
            return;
        }
        QTemporaryDir own;
        const QString folder = isChild() ? childFolder() : own.path();
        const QString file = folder + QStringLiteral("/page.htm");
        if (!isChild()) {
            writeBytes(file, "<p>old</p>");
            QFile::setPermissions(file, QFile::ReadOwner);
        }
        AppFixture app;
        app.platform.queueOpenFile(file);
        app.trigger("Open1");
        QVERIFY(app.platform.messages.isEmpty());
        QCOMPARE(app.text(), QStringLiteral("<p>old</p>"));
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- %1 [read-only]").arg(file));
        app.memo.ReplaceSelection(QStringLiteral("new "));
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- %1 [read-only] [modified]").arg(file));
        const QString copy = folder + QStringLiteral("/copy.htm");
        app.platform.queueSaveFile(copy);
        app.trigger("Save1"); // goes to Save As
        QVERIFY(app.platform.drained());
        QCOMPARE(app.form.Document->Path(), copy);
        QCOMPARE(app.form.windowTitle(), QStringLiteral(VELBROOK_TITLE "- ") + copy);
        QCOMPARE(readBytes(file), QByteArray("<p>old</p>"));
        QCOMPARE(readBytes(copy), QByteArray("new <p>old</p>"));
    }

    // A page rewritten in place keeps a named, synced copy of its old content until the new
    // content is synced; a copy left by a save that failed or was killed is offered at start.
    void inPlaceBackupIsOfferedAfterAFailedOrKilledSave_data()
    {
        QTest::addColumn<bool>("killed"); // else the disk fills and the old content cannot go back
        QTest::addColumn<bool>("restore");
        QTest::newRow("write fails twice, restored") << false << true;
        QTest::newRow("killed part-way, restored") << true << true;
        QTest::newRow("killed part-way, declined") << true << false;
    }
    void inPlaceBackupIsOfferedAfterAFailedOrKilledSave()
    {
        const QByteArray old(200000, 'o');
        const QByteArray fresh(300000, 'n');
        if (isChild()) {
            const QString file = childFolder() + QStringLiteral("/pages/page.htm");
            fault::folder = QFile::encodeName(childFolder() + QStringLiteral("/pages"));
            fault::budget = 1000;
            fault::die = true;
            writeDocumentFile(file, fresh, SymbolicLinks::Follow, childFolder() + QStringLiteral("/backups"));
            QFAIL("the save was not stopped");
        }
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("pages"));
        const QString file = dir.filePath(QStringLiteral("pages/page.htm"));
        const QString backups = dir.filePath(QStringLiteral("backups"));
        writeBytes(file, old);
        QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath(QStringLiteral("pages/other.htm"))).constData()), 0);
        if (fetch<bool>("killed")) {
            QCOMPARE(runChild({QStringLiteral("inPlaceBackupIsOfferedAfterAFailedOrKilledSave")}, dir.path()), 9);
        } else {
            fault::folder = QFile::encodeName(dir.filePath(QStringLiteral("pages")));
            fault::budget = 1000;
            QCOMPARE(writeDocumentFile(file, fresh, SymbolicLinks::Follow, backups), WriteResult::WriteFailed);
            fault::clear();
        }
        const QByteArray torn = readBytes(file);
        QCOMPARE(torn, QByteArray(1000, 'n') + old.mid(1000));
        QCOMPARE(entries(dir.filePath(QStringLiteral("pages"))), (QStringList{"other.htm", "page.htm"}));

        const std::vector<InterruptedSave> found = findInterruptedSaves(backups);
        QCOMPARE(found.size(), size_t(1));
        QCOMPARE(found[0].page, file);
        QCOMPARE(found[0].content, old);
        QCOMPARE(statOf(found[0].backupFile).st_mode & 0777, mode_t(0600));

        const bool restore = fetch<bool>("restore");
        AppFixture app;
        app.form.BackupFolder = backups;
        app.platform.queueAnswer(restore ? MessageAnswer::Yes : MessageAnswer::No);
        app.form.OfferInterruptedSaves();
        QCOMPARE(app.platform.messageTexts(), QStringList{offer(file, kTornPage)});
        QCOMPARE(app.platform.messages[0].defaultAnswer, MessageAnswer::Yes);
        QCOMPARE(readBytes(file), restore ? old : torn);
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("pages/other.htm"))), restore ? old : torn);
        QCOMPARE(entries(backups), QStringList());
    }

    // Only a whole copy is offered, and the offer says whether the page is whole. A whole page
    // is kept as it is when the user presses Enter; a torn one gets its earlier content back.
    void onlyWholeCopiesAreOffered_data()
    {
        QTest::addColumn<QString>("copy");  // whole; cut short; killed while it was written
        QTest::addColumn<QString>("page");  // what the page holds: earlier, new or torn content
        QTest::addColumn<QString>("state"); // what the offer says about the page; empty: no offer
        QTest::addColumn<MessageAnswer>("enter");
        const QString whole = QStringLiteral("The file is whole: ");
        QTest::newRow("whole copy, page not yet rewritten")
            << "whole" << "earlier" << whole + QStringLiteral("it still holds its earlier content.") << MessageAnswer::No;
        QTest::newRow("whole copy, page rewritten")
            << "whole" << "new" << whole + QStringLiteral("it holds all of its new content.") << MessageAnswer::No;
        QTest::newRow("whole copy, page torn") << "whole" << "torn" << kTornPage << MessageAnswer::Yes;
        QTest::newRow("copy cut short") << "cut short" << "torn" << QString() << MessageAnswer::No;
        QTest::newRow("save killed while writing the copy") << "killed" << "earlier" << QString() << MessageAnswer::No;
    }
    void onlyWholeCopiesAreOffered()
    {
        const QByteArray old(200000, 'o');
        const QByteArray fresh(250000, 'n');
        if (isChild()) {
            fault::folder = QFile::encodeName(childFolder() + QStringLiteral("/backups"));
            fault::budget = 100000;
            fault::die = true;
            writeDocumentFile(childFolder() + QStringLiteral("/page.htm"), fresh, SymbolicLinks::Follow,
                              childFolder() + QStringLiteral("/backups"));
            QFAIL("the save was not stopped");
        }
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.htm"));
        const QString backups = dir.filePath(QStringLiteral("backups"));
        const QString page = fetch<QString>("page");
        writeBytes(file, page == QLatin1String("earlier") ? old : page == QLatin1String("new") ? fresh : fresh.left(1000) + old.mid(1000));
        const QString copy = fetch<QString>("copy");
        if (copy == QLatin1String("killed")) {
            // Hard-linked, so the save rewrites it in place behind a copy.
            QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath(QStringLiteral("link.htm"))).constData()), 0);
            QCOMPARE(runChild({QStringLiteral("onlyWholeCopiesAreOffered")}, dir.path()), 9);
            QCOMPARE(readBytes(file), old);
        } else {
            // Kept as a killed save leaves it: the copy closed, never removed.
            SaveBackup backup;
            QVERIFY(backup.create(backups, file, old, fingerprintOf(fresh)));
        }
        QCOMPARE(entries(backups).size(), 1);
        if (copy == QLatin1String("cut short")) {
            QFile cut(QDir(backups).filePath(entries(backups).first()));
            QVERIFY(cut.resize(cut.size() - 5000));
        }

        AppFixture app;
        app.form.BackupFolder = backups;
        const QString state = fetch<QString>("state");
        if (!state.isEmpty())
            app.platform.queueAnswer(MessageAnswer::No);
        app.form.OfferInterruptedSaves();
        QCOMPARE(app.platform.messageTexts(), state.isEmpty() ? QStringList() : QStringList{offer(file, state)});
        if (!state.isEmpty())
            QCOMPARE(app.platform.messages[0].defaultAnswer, fetch<MessageAnswer>("enter"));
        // A copy that was being written when the save was killed is cleared away.
        if (copy == QLatin1String("killed"))
            QCOMPARE(entries(backups), QStringList());
    }

    // The text of a page only its owner may read is never readable by others, not even for a
    // moment: the save's temporary file is created with the page's permissions, and the test
    // page written beside it gets no more than the page has.
    void privatePageStaysPrivate_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("readableTestPage"); // one left by an earlier test, readable by all
        QTest::newRow("save") << "Save1" << false;
        QTest::newRow("test page in browser") << "Testpageinbrowser1" << false;
        QTest::newRow("test page in browser over a readable one") << "Testpageinbrowser1" << true;
    }
    void privatePageStaysPrivate()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.htm"));
        const QString testPage = dir.filePath(QStringLiteral("testpage.htm"));
        writeBytes(file, "<p>private</p>");
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0600), 0);
        if (fetch<bool>("readableTestPage")) {
            writeBytes(testPage, "<p>old</p>");
            QCOMPARE(::chmod(QFile::encodeName(testPage).constData(), 0644), 0);
        }
        AppFixture app;
        app.platform.queueOpenFile(file);
        app.trigger("Open1");
        app.memo.ReplaceSelection(QStringLiteral("unsaved "));

        const mode_t umask = ::umask(022); // the usual one, which lets others read new files
        fault::folder = QFile::encodeName(dir.path());
        app.trigger(fetch<QString>("command").toLatin1().constData());
        const unsigned created = fault::createdModes;
        fault::clear();
        ::umask(umask);

        QVERIFY(app.platform.messages.isEmpty());
        QVERIFY(created != 0); // a file was written
        QCOMPARE(created & 077, 0u);
        QCOMPARE(statOf(file).st_mode & 07777, mode_t(0600));
        if (QFile::exists(testPage))
            QCOMPARE(statOf(testPage).st_mode & 077, mode_t(0));
    }

    // A save in progress holds its copy: another instance starting meanwhile does not offer it.
    void runningSaveIsNotOffered()
    {
        QTemporaryDir backups;
        SaveBackup backup;
        QVERIFY(backup.create(backups.path(), QStringLiteral("/web/page.htm"), "old", fingerprintOf("new")));
        QCOMPARE(entries(backups.path()).size(), 1);
        QVERIFY(findInterruptedSaves(backups.path()).empty());
        backup.remove();
        QCOMPARE(entries(backups.path()), QStringList());
    }

    // A replaced file keeps its group, set-group-id bit, extended attributes and access control
    // list; where the new file cannot take them, the page is rewritten in place instead.
    void attributesSurviveASave_data()
    {
        QTest::addColumn<bool>("foreignGroup"); // the group is one the saving user is not in
        QTest::newRow("replaced, attributes copied") << false;
        QTest::newRow("group the user is not in: rewritten in place") << true;
    }
    void attributesSurviveASave()
    {
        const bool foreignGroup = fetch<bool>("foreignGroup");
        if (isChild()) {
            QTemporaryDir backups;
            AppFixture app;
            app.form.BackupFolder = backups.path();
            app.platform.queueOpenFile(childFolder() + QStringLiteral("/f/page.htm"));
            app.trigger("Open1");
            app.memo.ReplaceSelection(QStringLiteral("new "));
            app.trigger("Save1");
            QVERIFY(app.platform.messages.isEmpty());
            return;
        }
        if (::geteuid() != 0)
            QSKIP("setting another group on a file needs root to prepare it");
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFile::Permissions(0x7777));
        QDir(dir.path()).mkpath(QStringLiteral("f"));
        const QString folder = dir.filePath(QStringLiteral("f"));
        const QString file = folder + QStringLiteral("/page.htm");
        writeBytes(file, "old");
        const QByteArray f = QFile::encodeName(folder), p = QFile::encodeName(file);
        // The saving user is 65534 in group 65534; the page's group is root's or the user's.
        QCOMPARE(::chown(f.constData(), 65534, 65534), 0);
        QCOMPARE(::chown(p.constData(), 65534, foreignGroup ? 0 : 65534), 0);
        // The set-group-id bit only where the user may keep it: the system clears it whenever
        // someone outside the group writes to the file.
        QCOMPARE(::chmod(p.constData(), foreignGroup ? 0664 : 02664), 0);
        if (!run(QStringLiteral("setfattr"), {QStringLiteral("-n"), QStringLiteral("user.origin"), QStringLiteral("-v"), QStringLiteral("kept"), file}))
            QSKIP("this file system does not store extended attributes (setfattr failed)");
        if (!run(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:1234:rw"), file}))
            QSKIP("this file system does not store access control lists (setfacl failed)");
        const struct stat before = statOf(file);
        const QByteArray acl = attribute(file, "system.posix_acl_access");
        QVERIFY(!acl.isEmpty());

        QCOMPARE(runChild({QStringLiteral("attributesSurviveASave:") + QString::fromLatin1(QTest::currentDataTag())}, dir.path(), asOrdinaryUser()), 0);
        const struct stat after = statOf(file);
        QCOMPARE(readBytes(file), QByteArray("new old"));
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(attribute(file, "user.origin"), QByteArray("kept"));
        QCOMPARE(attribute(file, "system.posix_acl_access"), acl);
        // Replaced when the new file could take everything; in place when it could not.
        QCOMPARE(after.st_ino == before.st_ino, foreignGroup);
        QCOMPARE(entries(folder), QStringList{"page.htm"});
    }

    // A page that another program deleted is not silently recreated by a save.
    void deletedPageIsRecreatedOnlyWhenConfirmed_data()
    {
        QTest::addColumn<bool>("recreate");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void deletedPageIsRecreatedOnlyWhenConfirmed()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.htm"));
        writeBytes(file, "old");
        AppFixture app;
        app.platform.queueOpenFile(file);
        app.trigger("Open1");
        app.memo.ReplaceSelection(QStringLiteral("new "));
        QVERIFY(QFile::remove(file));
        const bool recreate = fetch<bool>("recreate");
        app.platform.queueAnswer(recreate ? MessageAnswer::Yes : MessageAnswer::No);
        app.trigger("Save1");
        QCOMPARE(app.platform.messageTexts(),
                 QStringList{QStringLiteral("The file %1 has been deleted or moved by another program.\n"
                                            "Save the page there again?").arg(file)});
        QCOMPARE(QFile::exists(file), recreate);
        QCOMPARE(app.document.Modified(), !recreate);
        if (recreate)
            QCOMPARE(readBytes(file), QByteArray("new old"));
    }

    // When the window is activated, another program's change to the page is noticed: an
    // unchanged page is offered again, a modified one warns, each change once.
    void activationNoticesChangesOnDisk_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("change"); // "rewrite", "touch" (same content), "delete"
        QTest::addColumn<int>("answer");     // to the reload question; -1: none asked
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");   // in the editor afterwards
        const QString reload = QStringLiteral("The file %1 has been changed by another program.\nReload it?");
        const QString warn = QStringLiteral("The file %1 has been changed by another program. Your changes in the "
                                            "editor are not saved; saving will ask before it overwrites the file.");
        const QString gone = QStringLiteral("The file %1 has been deleted or moved by another program. "
                                            "The page is still in the editor.");
        const int none = -1;
        QTest::newRow("unchanged page, reloaded") << false << "rewrite" << int(MessageAnswer::Yes) << reload << "them";
        QTest::newRow("unchanged page, kept") << false << "rewrite" << int(MessageAnswer::No) << reload << "mine";
        QTest::newRow("modified page warned") << true << "rewrite" << none << warn << "edit mine";
        QTest::newRow("touched, same content") << false << "touch" << none << "" << "mine";
        QTest::newRow("deleted") << true << "delete" << none << gone << "edit mine";
    }
    void activationNoticesChangesOnDisk()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.htm"));
        writeBytes(file, "mine");
        AppFixture app;
        app.platform.queueOpenFile(file);
        app.trigger("Open1");
        const auto activate = [&app] {
            QEvent activation(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&app.form, &activation);
            QCoreApplication::processEvents();
        };
        activate();
        QVERIFY(app.platform.messages.isEmpty()); // nothing changed yet
        if (fetch<bool>("modified"))
            app.memo.ReplaceSelection(QStringLiteral("edit "));

        const QString change = fetch<QString>("change");
        QTest::qSleep(10); // a later modification time
        if (change == QLatin1String("rewrite"))
            writeBytes(file, "them");
        else if (change == QLatin1String("touch"))
            writeBytes(file, "mine");
        else
            QVERIFY(QFile::remove(file));
        QTest::qSleep(30); // the change's clock tick passes: what activation sees is a settled stamp
        const int answer = fetch<int>("answer");
        if (answer >= 0)
            app.platform.queueAnswer(MessageAnswer(answer));
        activate();
        activate(); // each change is reported once
        const QString message = fetch<QString>("message");
        QCOMPARE(app.platform.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message.arg(file)});
        QCOMPARE(app.text(), fetch<QString>("text"));
        if (answer == int(MessageAnswer::Yes))
            QVERIFY(!app.document.Modified());
        QVERIFY(app.platform.drained());

        // A change that was reported and not taken is asked about again by a save.
        if (QFile::exists(file) && readBytes(file) != app.text().toUtf8()) {
            app.platform.queueAnswer(MessageAnswer::No);
            app.trigger("Save1");
            QCOMPARE(app.platform.messageTexts().last(), QStringLiteral("The file has been changed by another program. Overwrite it?"));
            QCOMPARE(readBytes(file), QByteArray("them"));
        }
    }

    void killedDuringSaveLeavesOldOrNew()
    {
        if (isChild()) {
            // Saves two big contents in turn until killed.
            const QString file = childFolder() + QStringLiteral("/page.htm");
            const QByteArray contents[2] = {QByteArray(8 << 20, 'a'), QByteArray(6 << 20, 'b')};
            for (int n = 0;; ++n)
                writeDocumentFile(file, contents[n % 2]);
        }
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.htm"));
        writeBytes(file, "original");
        for (int round = 0; round < 8; ++round) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(kChildMode), dir.path());
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("killedDuringSaveLeavesOldOrNew")});
            QVERIFY(child.waitForStarted());
            QTest::qSleep(150 + QRandomGenerator::global()->bounded(400));
            child.kill();
            child.waitForFinished();
            const QByteArray now = readBytes(file);
            QVERIFY2(now == "original" || now == QByteArray(8 << 20, 'a') || now == QByteArray(6 << 20, 'b'),
                     qPrintable(QStringLiteral("round %1: %2 bytes, mixed").arg(round).arg(now.size())));
        }
    }

    void badFilesOpenOrAreRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message"); // empty: opens
        QTest::newRow("empty") << "empty" << "";
        QTest::newRow("invalid UTF-8") << "invalid" << "";
        QTest::newRow("1 GB") << "huge" << "Cannot open file %1\nIt is larger than 512 MB.";
        QTest::newRow("folder") << "folder" << "Cannot open file %1";
        QTest::newRow("FIFO") << "fifo" << "Cannot open file %1";
        QTest::newRow("device") << "/dev/zero" << "Cannot open file %1";
        QTest::newRow("vanished") << "vanished" << "Cannot open file %1";
    }
    void badFilesOpenOrAreRefusedAtOnce()
    {
        const QString kind = fetch<QString>("kind");
        QTemporaryDir dir;
        QString file = dir.filePath(kind);
        if (kind == QLatin1String("empty"))
            writeBytes(file, QByteArray());
        else if (kind == QLatin1String("invalid"))
            writeBytes(file, QByteArray("\xFF\xFE\xC3("));
        else if (kind == QLatin1String("huge")) {
            QFile big(file);
            QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64(1) << 30)); // sparse
        } else if (kind == QLatin1String("folder"))
            QDir().mkpath(file);
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
        else if (kind.startsWith(QLatin1Char('/')))
            file = kind;

        AppFixture app;
        app.platform.queueOpenFile(file);
        app.trigger("Open1");
        const QString message = fetch<QString>("message");
        if (message.isEmpty()) {
            QVERIFY(app.platform.messages.isEmpty());
            QCOMPARE(app.form.Document->Path(), file);
            QCOMPARE(app.document.FileBytes(UnencodableCharacters::Refuse).value(), readBytes(file));
        } else {
            QCOMPARE(app.platform.messageTexts(), QStringList{message.arg(file)});
            QCOMPARE(app.form.Document->Path(), QStringLiteral("Untitled"));
        }
    }

    // A file that looks binary opens only after a question, and each save asks again.
    void binaryFilesAskBeforeOpeningAndSaving_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("binary");
        QTest::newRow("NUL bytes") << QByteArray("a\0b", 3) << true;
        QTest::newRow("PNG signature") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << true;
        QTest::newRow("executable") << QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0", 10) << true;
        QTest::newRow("control bytes no encoding reads") << QByteArray("\x01\x02\x81 abc") << true;
        QTest::newRow("NUL after the first 64 KB") << QByteArray(70000, 'a') + QByteArray(1, '\0') << false;
        QTest::newRow("Windows-1252 text") << QByteArray("caf\xE9 \x93quoted\x94") << false;
        QTest::newRow("UTF-8 with tab and escape") << QByteArray("a\tb\x1B[0m caf\xC3\xA9") << false;
        QTest::newRow("UTF-16 text") << QByteArray("\xFF\xFE<\0p\0>\0", 8) << false;
        QTest::newRow("Shift_JIS page")
            << QByteArray("<meta charset=Shift_JIS>\x82\xA0\x81\x40") << false; // lead bytes Windows-1252 leaves undefined
    }
    void binaryFilesAskBeforeOpeningAndSaving()
    {
        const QByteArray bytes = fetch<QByteArray>("bytes");
        const bool binary = fetch<bool>("binary");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("file.bin"));
        writeBytes(file, bytes);
        const QString openQuestion = QStringLiteral("%1 looks like a binary file, not a text page. Editing and saving "
                                                    "it here can damage it.\nOpen it anyway?").arg(file);
        const QString saveQuestion = QStringLiteral("%1 looks like a binary file. Saving it from the editor can damage "
                                                    "it: line ends become CR LF and other bytes may change.\nSave it anyway?").arg(file);
        AppFixture app;
        if (!binary) {
            app.platform.queueOpenFile(file);
            app.trigger("Open1");
            QVERIFY(app.platform.messages.isEmpty());
            QCOMPARE(app.form.Document->Path(), file);
            return;
        }
        // Declined: nothing opens.
        app.setText(QStringLiteral("kept"));
        app.platform.queueOpenFile(file);
        app.platform.queueAnswer(MessageAnswer::No);
        app.trigger("Open1");
        QCOMPARE(app.platform.messageTexts(), QStringList{openQuestion});
        QCOMPARE(app.text(), QStringLiteral("kept"));
        QCOMPARE(app.form.Document->Path(), QStringLiteral("Untitled"));

        // Opened anyway; a save asks again, and No leaves the file alone.
        app.platform.queueOpenFile(file);
        app.platform.queueAnswer(MessageAnswer::Yes);
        app.trigger("Open1");
        QCOMPARE(app.form.Document->Path(), file);
        app.memo.ReplaceSelection(QStringLiteral("x"));
        app.platform.queueAnswer(MessageAnswer::No);
        app.trigger("Save1");
        QCOMPARE(app.platform.messageTexts(), (QStringList{openQuestion, openQuestion, saveQuestion}));
        QCOMPARE(readBytes(file), bytes);
        QVERIFY(app.document.Modified());
        app.platform.queueAnswer(MessageAnswer::Yes);
        app.trigger("Save1");
        QVERIFY(readBytes(file).startsWith("x"));
        QVERIFY(!app.document.Modified());
        QVERIFY(app.platform.drained());
    }

    // Any bytes, opened and saved unchanged, come back apart from line ends, which become CR LF
    // unless every one of them was LF alone.
    void randomBytesRoundTrip()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("random.htm"));
        QRandomGenerator random(20261215);
        const char pool[] = {'\r', '\n', '\0', 'a', '<', '>', char(0x80), char(0xC3), char(0xA9), char(0xE2), char(0xFF)};
        for (int round = 0; round < 300; ++round) {
            QByteArray bytes;
            const int size = random.bounded(40);
            for (int i = 0; i < size; ++i)
                bytes.append(random.bounded(3) == 0 ? char(random.bounded(256)) : pool[random.bounded(int(sizeof pool))]);
            writeBytes(file, bytes);
            AppFixture app;
            // Bytes that look binary are opened and saved after the questions about it.
            app.platform.queueAnswer(MessageAnswer::Yes);
            app.platform.queueAnswer(MessageAnswer::Yes);
            app.platform.queueOpenFile(file);
            app.trigger("Open1");
            app.document.SetModified(true);
            app.trigger("Save1");
            QCOMPARE(app.platform.messages.size(), looksLikeBinary(bytes) ? 2 : 0);
            QByteArray expected = bytes;
            expected.replace("\r\n", "\n").replace("\n\r", "\n").replace('\r', '\n').replace("\n", "\r\n");
            // CR LF and LF CR pair up from left to right, so redo the expectation by hand.
            expected.clear();
            for (int i = 0; i < bytes.size(); ++i) {
                const char c = bytes[i];
                if (c == '\r' || c == '\n') {
                    expected.append("\r\n");
                    if (i + 1 < bytes.size() && bytes[i + 1] == (c == '\r' ? '\n' : '\r'))
                        ++i;
                } else {
                    expected.append(c);
                }
            }
            // A file whose line ends are all LF alone keeps them.
            if (bytes.contains('\n') && !bytes.contains('\r'))
                expected = bytes;
            QVERIFY2(readBytes(file) == expected, bytes.toHex(' ').constData());
        }
    }

    void fileChangedByAnotherProgram_data()
    {
        QTest::addColumn<bool>("renameOver"); // another editor writes a new file and renames it
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("changed in place, keep theirs") << false << false;
        QTest::newRow("changed in place, overwrite") << false << true;
        QTest::newRow("renamed over, keep theirs") << true << false;
    }
    void fileChangedByAnotherProgram()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.htm"));
        writeBytes(file, "mine");
        AppFixture app;
        app.platform.queueOpenFile(file);
        app.trigger("Open1");
        app.memo.ReplaceSelection(QStringLiteral("edit "));
        // Same size, so only the content tells.
        if (fetch<bool>("renameOver")) {
            writeBytes(file + QStringLiteral(".tmp"), "them");
            QVERIFY(QFile::rename(file + QStringLiteral(".tmp"), file) || (QFile::remove(file) && QFile::rename(file + QStringLiteral(".tmp"), file)));
        } else {
            writeBytes(file, "them");
        }
        const bool overwrite = fetch<bool>("overwrite");
        app.platform.queueAnswer(overwrite ? MessageAnswer::Yes : MessageAnswer::No);
        app.trigger("Save1");
        QCOMPARE(app.platform.messageTexts(), QStringList{"The file has been changed by another program. Overwrite it?"});
        QCOMPARE(readBytes(file), overwrite ? QByteArray("edit mine") : QByteArray("them"));
        QCOMPARE(app.document.Modified(), !overwrite);
        QCOMPARE(app.text(), QStringLiteral("edit mine"));

        // Our own save is not another program's change.
        if (overwrite) {
            app.memo.ReplaceSelection(QStringLiteral("again "));
            app.trigger("Save1");
            QCOMPARE(app.platform.messages.size(), 1);
        }
    }

    // Saving reads the page back only when its stamp (identity, size, times) says that it may
    // have changed. A change by another program after the stamp was taken is still noticed,
    // whatever it keeps; content that is only touched is saved over without a question.
    void changeAfterAStampIsNoticed_data()
    {
        QTest::addColumn<bool>("savedFirst"); // the stamp is our own save's, not the open's
        QTest::addColumn<QString>("change");
        for (const bool savedFirst : {false, true}) {
            const char *after = savedFirst ? "after a save" : "after opening";
            for (const char *change : {"same size", "longer", "renamed over", "touched"})
                QTest::addRow("%s, %s", change, after) << savedFirst << QString::fromLatin1(change);
        }
    }
    void changeAfterAStampIsNoticed()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.htm"));
        writeBytes(file, "mine");
        QTest::qSleep(30); // written a while ago, as pages usually are
        AppFixture app;
        app.platform.queueOpenFile(file);
        app.trigger("Open1");
        if (fetch<bool>("savedFirst")) {
            app.memo.ReplaceSelection(QStringLiteral("all "));
            app.trigger("Save1");
            QVERIFY(app.platform.drained());
        }
        QVERIFY2(settledStampOf(file).settled, "the test folder keeps exact file times");
        const QByteArray ours = readBytes(file);
        app.memo.ReplaceSelection(QStringLiteral("edit "));
        const QString edited = app.text();

        const QString change = fetch<QString>("change");
        QByteArray theirs = ours;
        if (change == QLatin1String("same size"))
            theirs[int(theirs.size()) - 1] = 'X';
        else if (change == QLatin1String("longer"))
            theirs += '!';
        if (change == QLatin1String("renamed over")) {
            theirs[0] = 'X';
            writeBytes(file + QStringLiteral(".new"), theirs);
            QVERIFY(::rename(QFile::encodeName(file + QStringLiteral(".new")).constData(), QFile::encodeName(file).constData()) == 0);
        } else {
            writeBytes(file, theirs);
        }
        const bool changed = theirs != ours;
        if (changed)
            app.platform.queueAnswer(MessageAnswer::No);
        app.trigger("Save1");
        QCOMPARE(app.platform.messageTexts(),
                 changed ? QStringList{"The file has been changed by another program. Overwrite it?"} : QStringList());
        QVERIFY(readBytes(file) == (changed ? theirs : edited.toUtf8()));
        QVERIFY(app.platform.drained());
    }
};

// A child started by a check runs just that check.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestFileSafety test;
    if (isChild() && argc > 1) {
        char *args[] = {argv[0], argv[1], nullptr};
        return QTest::qExec(&test, 2, args);
    }
    return QTest::qExec(&test, argc, argv);
}

#include "test_file_safety.moc"
