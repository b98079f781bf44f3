#include "app/instance_channel.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace velbrook {

namespace {

// A message: magic word, version, length of what follows, then the number of paths and each path.
constexpr quint32 kMagic = 0x56424C4B; // "VBLK"
constexpr quint32 kVersion = 1;
constexpr qint64 kHeaderSize = 3 * sizeof(quint32);
// The answer to a message that was taken.
constexpr quint32 kAcknowledged = 0x56424F4B; // "VBOK"
constexpr qint64 kAnswerSize = sizeof(quint32);

constexpr quint32 kMaxMessageBytes = 1024 * 1024;
constexpr quint32 kMaxPaths = 10000;

constexpr int kConnectTimeoutMs = 1000;
constexpr int kAnswerTimeoutMs = 2000;
// A later start that has not sent its whole message by then is dropped.
constexpr int kClientTimeoutMs = 3000;

constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// Only a socket of our own is talked to, and only a real one (no link to somewhere else).
bool isOwnSocket(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode)
        && status.st_uid == ::geteuid();
}

bool exists(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// The session's runtime folder, when it is a folder of the user's alone.
QString privateRuntimeFolder()
{
    // Without one, Qt would make a folder under /tmp: not the session's, so no channel at all.
    const QByteArray named = qgetenv("XDG_RUNTIME_DIR");
    if (named.isEmpty())
        return {};
    // Checked before Qt looks at it, which may warn about a bad folder and still hand it back.
    struct stat status {};
    if (::lstat(named.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()
        || (status.st_mode & 07777) != 0700)
        return {};
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

// Each display of the session has a program of its own.
QString displayKey()
{
    QByteArray display = qgetenv("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qgetenv("DISPLAY");
    return QString::fromLatin1(QCryptographicHash::hash(display, QCryptographicHash::Sha256).toHex().left(16));
}

std::optional<QStringList> decodePaths(const QByteArray &body)
{
    QDataStream in(body);
    in.setVersion(kStreamVersion);
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > kMaxPaths)
        return std::nullopt;
    QStringList paths;
    paths.reserve(count);
    for (quint32 n = 0; n < count; ++n) {
        QString path;
        in >> path;
        if (in.status() != QDataStream::Ok || !QDir::isAbsolutePath(path))
            return std::nullopt;
        paths << path;
    }
    if (!in.atEnd())
        return std::nullopt;
    return paths;
}

} // namespace

InstanceChannel::InstanceChannel(QObject *parent) : QObject(parent) {}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::socketPath()
{
    const QString folder = privateRuntimeFolder();
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/velbrook-") + displayKey() + QStringLiteral(".socket");
}

QByteArray InstanceChannel::message(const QStringList &paths)
{
    QByteArray body;
    QDataStream bodyOut(&body, QIODevice::WriteOnly);
    bodyOut.setVersion(kStreamVersion);
    bodyOut << quint32(paths.size());
    for (const QString &path : paths)
        bodyOut << path;

    QByteArray whole;
    QDataStream out(&whole, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << kMagic << kVersion << quint32(body.size());
    return whole + body;
}

bool InstanceChannel::forward(const QStringList &paths) const
{
    const QString path = socketPath();
    if (path.isEmpty() || !isOwnSocket(path) || paths.size() > qsizetype(kMaxPaths))
        return false;
    const QByteArray sent = message(paths);
    if (sent.size() > kHeaderSize + kMaxMessageBytes)
        return false;

    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(sent);
    const QDeadlineTimer deadline(kAnswerTimeoutMs);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    while (socket.bytesAvailable() < kAnswerSize)
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    QDataStream in(socket.read(kAnswerSize));
    quint32 answer = 0;
    in >> answer;
    return answer == kAcknowledged;
}

bool InstanceChannel::listen()
{
    const QString path = socketPath();
    if (path.isEmpty() || m_server)
        return false;
    if (exists(path)) {
        // Someone else's file, or something that is no socket, is left alone.
        if (!isOwnSocket(path))
            return false;
        // A socket of a program that ended without removing it refuses; a live one is kept.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(kConnectTimeoutMs) || probe.error() != QLocalSocket::ConnectionRefusedError)
            return false;
        QFile::remove(path);
    }
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        delete server;
        return false;
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            take(socket);
    });
    return true;
}

void InstanceChannel::take(QLocalSocket *socket)
{
    // Never more than one message is held; a client that stops sending is dropped.
    socket->setReadBufferSize(kHeaderSize + kMaxMessageBytes);
    auto *timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    timeout->start(kClientTimeoutMs);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
    read(socket);
}

void InstanceChannel::read(QLocalSocket *socket)
{
    if (socket->bytesAvailable() < kHeaderSize)
        return;
    QDataStream header(socket->peek(kHeaderSize));
    quint32 magic = 0, version = 0, length = 0;
    header >> magic >> version >> length;
    if (magic != kMagic || version != kVersion || length > kMaxMessageBytes) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (socket->bytesAvailable() < kHeaderSize + length)
        return;
    socket->skip(kHeaderSize);
    const std::optional<QStringList> paths = decodePaths(socket->read(length));
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    if (!paths) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // The answer goes out before the pages are opened: opening may ask questions, and the
    // later start must not wait for them.
    QByteArray answer;
    QDataStream(&answer, QIODevice::WriteOnly) << kAcknowledged;
    socket->write(answer);
    socket->flush();
    socket->disconnectFromServer();
    emit filesRequested(*paths);
}

} // namespace velbrook
