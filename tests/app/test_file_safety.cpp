// A page survives every fault a save can meet, every file the user can open, other programs
// changing the file, and the editor being killed. (Recovery copies: test_recovery.cpp.)
#include "app/document_file_io.h"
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
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velbrook;

// Faults injected into this program's own writes: the C library's write and fdatasync are
// replaced for files under one folder, so a full disk or a failing sync can be staged.
namespace fault {
QByteArray folder;                 // only files under this folder are affected
std::atomic<long long> budget{-1}; // bytes that may still be written; -1: no limit
std::atomic<bool> failSync{false};
std::atomic<bool> once{false};     // the fault clears itself after the first failure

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
}
} // namespace fault

extern "C" ssize_t write(int fd, const void *buf, size_t n)
{
    using WriteFn = ssize_t (*)(int, const void *, size_t);
    static const auto real = reinterpret_cast<WriteFn>(::dlsym(RTLD_NEXT, "write"));
    if (fault::budget >= 0 && fault::affects(fd)) {
        if (fault::budget == 0) {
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
        // In place, the backup copy is synced first; without it nothing is touched.
        QTest::newRow("hard-linked, sync fails") << -1LL << true << true << "Cannot create file %1";
    }
    void saveUnderFaults()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.htm"));
        const QByteArray old("old content that must survive");
        AppFixture app;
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
        QVERIFY(app.memo.Modified());
        QVERIFY(app.form.windowTitle().endsWith(QStringLiteral("[modified]")));
        const QStringList expected = fetch<bool>("hardLinked") ? QStringList{"link.htm", "page.htm"} : QStringList{"page.htm"};
        QCOMPARE(entries(dir.path()), expected);

        // Once the fault is gone, the same save goes through.
        app.trigger("Save1");
        QVERIFY(readBytes(file).startsWith("xxx"));
        QVERIFY(!app.memo.Modified());
    }

    void symbolicLinksStayLinks_data()
    {
        QTest::addColumn<QString>("link");   // what the user opens
        QTest::addColumn<QStringList>("chain"); // link name -> what it points to, in order
        QTest::newRow("relative") << "rel.htm" << QStringList{"rel.htm", "real.htm"};
        QTest::newRow("chained") << "a.htm" << QStringList{"a.htm", "b.htm", "b.htm", "real.htm"};
        QTest::newRow("other folder") << "other.htm" << QStringList{"other.htm", "sub/real.htm"};
    }
    void symbolicLinksStayLinks()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("sub"));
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
        QCOMPARE(app.form.CurrentFileName, opened);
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
        QTest::newRow("folder") << "folder";
        QTest::newRow("file") << "file";
        QTest::newRow("unreadable") << "unreadable";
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
            QCOMPARE(readBytes(file), QByteArray("old"));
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
        QCOMPARE(writeDocumentFile(file, "new"), WriteResult::CannotCreate);
        QCOMPARE(entries(childFolder()), QStringList{"page.htm"});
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
        QTest::newRow("NUL bytes") << "nul" << "";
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
        else if (kind == QLatin1String("nul"))
            writeBytes(file, QByteArray("a\0b", 3));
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
            QCOMPARE(app.form.CurrentFileName, file);
            QCOMPARE(app.memo.SaveFile(UnencodableCharacters::Refuse).value(), readBytes(file));
        } else {
            QCOMPARE(app.platform.messageTexts(), QStringList{message.arg(file)});
            QCOMPARE(app.form.CurrentFileName, QStringLiteral("Untitled"));
        }
    }

    // Any bytes, opened and saved unchanged, come back apart from line ends, which become CR LF.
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
            app.platform.queueOpenFile(file);
            app.trigger("Open1");
            app.memo.SetModified(true);
            app.trigger("Save1");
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
        QCOMPARE(app.memo.Modified(), !overwrite);
        QCOMPARE(app.text(), QStringLiteral("edit mine"));

        // Our own save is not another program's change.
        if (overwrite) {
            app.memo.ReplaceSelection(QStringLiteral("again "));
            app.trigger("Save1");
            QCOMPARE(app.platform.messages.size(), 1);
        }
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
