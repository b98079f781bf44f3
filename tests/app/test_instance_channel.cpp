// One program per desktop session: a later start hands its pages to the running program over a
// socket in the user's runtime folder; bad messages, silent servers and sockets or folders that
// are not the user's own never hang a start nor reach the window.
#include "app/instance_channel.h"
#include "fetch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace velbrook;

namespace {

// Given as both user and group when a test hands a file away. The tests that do so run as the
// superuser, so this owner is sure to differ from their own.
constexpr uid_t kNobody = 65534;

// Forwards from a thread of its own, as a later start does from a process of its own, while this
// thread's event loop serves.
bool forwardServed(const QStringList &paths)
{
    // The launch policy is named because a deferred task would never report ready to the
    // zero-length wait below. The channel is built inside the new thread, and the paths are copied
    // into it.
    std::future<bool> result = std::async(std::launch::async, [paths] { return InstanceChannel().forward(paths); });
    // Waiting through qWaitFor keeps this thread's events running, so a channel or server living
    // here can accept and answer; blocking on the future at once would leave both sides waiting
    // for each other.
    const bool ended = QTest::qWaitFor([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000);
    Q_ASSERT(ended);
    return result.get();
}

// The socket file a program leaves when it ends without removing it: nobody listens.
void leaveStaleSocket(const QString &path)
{
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
    // Binding creates the socket file. Closing the descriptor without listening or unlinking
    // leaves that file behind, and connections to it are refused.
    const bool bound = ::bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(descriptor);
    Q_ASSERT(bound);
}

uid_t ownerOf(const QString &path)
{
    // lstat looks at the entry itself, so a symbolic link in the socket's place would report its
    // own owner, not its target's.
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_uid;
}

QByteArray withVersion(QByteArray message, char version)
{
    // The message is taken by value, so the caller's good message keeps its own version byte.
    message[7] = version;
    return message;
}

} // namespace

class TestInstanceChannel : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_runtime;

private slots:
    // Each test has a runtime folder of its own, private as a session's is.
    void init()
    {
        // Qt Test calls this before every data row too. Replacing the pointer deletes the previous
        // folder with any socket left in it, and setting the variable again below undoes a row
        // that unset it.
        m_runtime = std::make_unique<QTemporaryDir>();
        QVERIFY(m_runtime->isValid());
        QVERIFY(QFile::setPermissions(m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    }

    void laterStartHandsItsPagesOver()
    {
        InstanceChannel running;
        QSignalSpy requested(&running, &InstanceChannel::filesRequested);
        QVERIFY(running.listen());
        const QString socket = InstanceChannel::socketPath();
        QVERIFY(socket.startsWith(m_runtime->path() + QLatin1Char('/')));
        QCOMPARE(QFileInfo(socket).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());

        const QStringList pages{QStringLiteral("/web/index.htm"), QStringLiteral("/web/b c \u00e9.htm")};
        QVERIFY(forwardServed(pages));
        // A start without pages still sends a message, and the running program gets a request with
        // an empty list.
        QVERIFY(forwardServed({}));
        QCOMPARE(requested.size(), 2);
        QCOMPARE(requested.at(0).at(0).toStringList(), pages);
        QCOMPARE(requested.at(1).at(0).toStringList(), QStringList());

        // A second program does not take the channel from the first.
        QVERIFY(!InstanceChannel().listen());
        // The failed listen must also leave the first program's socket in place, so one more start
        // still reaches it.
        QVERIFY(forwardServed({}));
        QCOMPARE(requested.size(), 3);
    }

    void staleSocketIsReplaced()
    {
        leaveStaleSocket(InstanceChannel::socketPath());
        // Called directly, since nobody listens and no event loop is needed here. The leftover
        // file alone must not count as a running program.
        QVERIFY(!InstanceChannel().forward({QStringLiteral("/a.htm")}));
        InstanceChannel running;
        QSignalSpy requested(&running, &InstanceChannel::filesRequested);
        QVERIFY(running.listen());
        QVERIFY(forwardServed({QStringLiteral("/a.htm")}));
        QCOMPARE(requested.size(), 1);
    }

    void forwardFailsWithoutAnAcknowledgement_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("a server that says nothing") << QByteArray();
        QTest::newRow("a server that answers something else") << QByteArray("HTTP/1.0 400 Bad Request\r\n\r\n");
    }
    void forwardFailsWithoutAnAcknowledgement()
    {
        QLocalServer server;
        QVERIFY(server.listen(InstanceChannel::socketPath()));
        const QByteArray answer = fetch<QByteArray>("answer");
        connect(&server, &QLocalServer::newConnection, &server, [&] {
            QLocalSocket *client = server.nextPendingConnection();
            // With an empty answer the connection is accepted and kept open, so forward gets
            // neither data nor a disconnection and has to give up by itself within forwardServed's
            // 30 seconds.
            if (!answer.isEmpty())
                client->write(answer);
        });
        QVERIFY(!forwardServed({QStringLiteral("/a.htm")}));
    }

    void badMessagesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("message");
        const QByteArray good = InstanceChannel::message({QStringLiteral("/a.htm")});
        QTest::newRow("not a message") << QByteArray("GET / HTTP/1.0\r\n\r\n");
        QTest::newRow("another version") << withVersion(good, 2);
        // 100 paths of 6001 characters are 600,100 characters, or 1,200,200 bytes at two bytes
        // each: too long, though far below ten thousand paths.
        QTest::newRow("over a megabyte")
            << InstanceChannel::message(QStringList(100, QLatin1Char('/') + QString(6000, QLatin1Char('a'))));
        // The opposite case: 10001 paths of six characters are one too many, yet only 120,012
        // bytes of text at two bytes each.
        QTest::newRow("over ten thousand paths") << InstanceChannel::message(QStringList(10001, QStringLiteral("/a.htm")));
        QTest::newRow("a relative path") << InstanceChannel::message({QStringLiteral("a.htm")});
        // Raises the byte at 11 by one to go with the one byte appended, so the message is as long
        // as it announces but has a stray byte after its paths.
        QTest::newRow("more than the paths") << good.left(11) + char(good.at(11) + 1) + good.mid(12) + 'x';
    }
    void badMessagesAreDropped()
    {
        InstanceChannel running;
        QSignalSpy requested(&running, &InstanceChannel::filesRequested);
        QVERIFY(running.listen());
        QLocalSocket client;
        client.connectToServer(InstanceChannel::socketPath());
        QVERIFY(client.waitForConnected(10000));
        client.write(fetch<QByteArray>("message"));
        // The server lives in this same thread, so it reads the message only while this wait runs
        // events. Being dropped shows as the client's disconnection.
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(requested.size(), 0);
        // The program still serves the next start.
        QVERIFY(forwardServed({QStringLiteral("/a.htm")}));
        // Exactly one request: the good message's, with nothing arriving late from the bad one.
        QCOMPARE(requested.size(), 1);
    }

    void noChannelWithoutAPrivateRuntimeFolder_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::newRow("no runtime folder") << "unset";
        QTest::newRow("a folder others can read") << "mode";
        QTest::newRow("a folder of another user") << "owner";
    }
    void noChannelWithoutAPrivateRuntimeFolder()
    {
        const QString problem = fetch<QString>("problem");
        if (problem == QLatin1String("unset"))
            qunsetenv("XDG_RUNTIME_DIR");
        if (problem == QLatin1String("mode"))
            QVERIFY(QFile::setPermissions(m_runtime->path(), QFile::permissions(m_runtime->path()) | QFile::ReadOther
                                                                 | QFile::ExeOther));
        if (problem == QLatin1String("owner")) {
            if (::geteuid() != 0)
                QSKIP("Only the superuser can give a folder to another user");
            // The superuser could still use this folder, so the refusals below must come from
            // checking its owner, not from a failed access.
            QCOMPARE(::chown(QFile::encodeName(m_runtime->path()).constData(), kNobody, kNobody), 0);
        }
        QCOMPARE(InstanceChannel::socketPath(), QString());
        QVERIFY(!InstanceChannel().listen());
        QVERIFY(!InstanceChannel().forward({QStringLiteral("/a.htm")}));
        QVERIFY(QDir(m_runtime->path()).isEmpty());
    }

    void socketOfAnotherUserIsLeftAlone_data()
    {
        QTest::addColumn<bool>("served");
        QTest::newRow("a program listens") << true;
        QTest::newRow("nobody listens") << false;
    }
    void socketOfAnotherUserIsLeftAlone()
    {
        if (::geteuid() != 0)
            QSKIP("Only the superuser can give a socket to another user");
        const QString socket = InstanceChannel::socketPath();
        InstanceChannel other;
        QSignalSpy requested(&other, &InstanceChannel::filesRequested);
        // When served, the listener runs in this thread and would receive the pages if forward
        // connected, so the empty spy below shows that it did not.
        if (fetch<bool>("served"))
            QVERIFY(other.listen());
        else
            leaveStaleSocket(socket);
        // Done after the socket exists, and with lchown so that the entry itself changes hands.
        QCOMPARE(::lchown(QFile::encodeName(socket).constData(), kNobody, kNobody), 0);

        QVERIFY(!forwardServed({QStringLiteral("/a.htm")}));
        QCOMPARE(requested.size(), 0);
        // Unlike the stale socket of the user's own, this one must not be replaced, even when
        // nobody listens.
        QVERIFY(!InstanceChannel().listen());
        // A socket removed and made anew would belong to the superuser running the test, so the
        // unchanged owner shows the file was left in place.
        QCOMPARE(ownerOf(socket), kNobody);
    }
};

QTEST_MAIN(TestInstanceChannel)
#include "test_instance_channel.moc"
