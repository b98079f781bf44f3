#include "document/recovery_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velbrook {

namespace {

const QString kCopySuffix = QStringLiteral(".page");
const QString kLockSuffix = QStringLiteral(".lock");
const QByteArray kMagic = "velbrook-recovery 2";
constexpr int kLockSettleSeconds = 60;

// Header lines, then an empty line, then the text:
//   velbrook-recovery 2
//   name <the document's name, percent-encoded, so that any character is safe>
//   encoding utf-8 | windows-1252 | named:<charset>, followed by " bom" when there is one and
//            " lf" when the lines end with LF alone
//   disk <size> <hash>   (only when the page has a file)
QByteArray encodeHeader(const QString &documentName, const FileEncoding &encoding,
                        const std::optional<FileFingerprint> &fileOnDisk)
{
    QByteArray kind;
    switch (encoding.kind) {
    case FileEncoding::Kind::Utf8: kind = "utf-8"; break;
    case FileEncoding::Kind::Windows1252: kind = "windows-1252"; break;
    case FileEncoding::Kind::Named: kind = "named:" + encoding.name.toPercentEncoding(); break;
    }
    if (encoding.byteOrderMark)
        kind += " bom";
    if (encoding.lineEnds == LineEnds::Lf)
        kind += " lf";
    QByteArray header = kMagic + "\nname " + documentName.toUtf8().toPercentEncoding() + "\nencoding " + kind + '\n';
    if (fileOnDisk)
        header += "disk " + QByteArray::number(fileOnDisk->size) + ' ' + QByteArray::number(quint64(fileOnDisk->hash)) + '\n';
    return header + '\n';
}

FileEncoding decodeEncoding(QByteArray kind)
{
    FileEncoding encoding;
    if (kind.endsWith(" lf")) {
        encoding.lineEnds = LineEnds::Lf;
        kind.chop(3);
    }
    encoding.byteOrderMark = kind.endsWith(" bom");
    if (encoding.byteOrderMark)
        kind.chop(4);
    if (kind == "windows-1252") {
        encoding.kind = FileEncoding::Kind::Windows1252;
    } else if (kind.startsWith("named:")) {
        encoding.kind = FileEncoding::Kind::Named;
        encoding.name = QByteArray::fromPercentEncoding(kind.mid(6));
    }
    return encoding;
}

bool decodeCopy(const QByteArray &bytes, RecoveredPage &page)
{
    qsizetype from = 0;
    auto nextLine = [&](QByteArray &line) {
        const qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            return false;
        line = bytes.mid(from, end - from);
        from = end + 1;
        return true;
    };
    QByteArray line;
    if (!nextLine(line))
        return false;
    if (line != kMagic) {
        // A copy of the first kind: the name's line, the encoding's line, the text.
        page.documentName = QString::fromUtf8(line);
        if (!nextLine(line))
            return false;
        page.encoding = decodeEncoding(line);
        page.text = bytes.mid(from);
        return true;
    }
    bool named = false;
    while (nextLine(line) && !line.isEmpty()) {
        if (line.startsWith("name ")) {
            page.documentName = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(5)));
            named = true;
        } else if (line.startsWith("encoding ")) {
            page.encoding = decodeEncoding(line.mid(9));
        } else if (line.startsWith("disk ")) {
            const QList<QByteArray> parts = line.mid(5).split(' ');
            if (parts.size() == 2)
                page.fileOnDisk = FileFingerprint{parts[0].toLongLong(), size_t(parts[1].toULongLong())};
        }
    }
    if (!named || !line.isEmpty())
        return false;
    page.text = bytes.mid(from);
    return true;
}

// A lock on a file that the kernel drops when the process ends, whatever its process id is in
// whatever namespace. (QLockFile judges a lock stale by the process id written in it, which
// another PID namespace may give to a running program.) -1 when the lock is held elsewhere.
int takeLock(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Writes the copy whole or not at all: a full disk may only show when the buffer is flushed,
// and a failing sync means the data may not be on disk.
bool writeWhole(QSaveFile &file, const QByteArray &header, QByteArrayView text)
{
    return file.write(header) == header.size() && file.write(text.data(), text.size()) == text.size()
        && file.flush() && file.error() == QFileDevice::NoError && ::fdatasync(file.handle()) == 0;
}

} // namespace

RecoveryStore::RecoveryStore(QString folder, QString id)
    : m_folder(folder.isEmpty()
                   ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery")
                   : std::move(folder)),
      m_id(id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : std::move(id))
{
    if (makeFolder())
        m_lock = takeLock(lockFile(m_id));
}

RecoveryStore::~RecoveryStore()
{
    while (!m_claims.empty())
        release(m_claims.begin()->first, m_claims.begin()->second);
    if (m_lock >= 0)
        release(m_id, m_lock);
}

bool RecoveryStore::makeFolder() const
{
    if (!QDir().mkpath(m_folder))
        return false;
    // Unsaved pages are nobody else's business.
    return QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString RecoveryStore::lockFile(const QString &id) const
{
    return QDir(m_folder).filePath(id + kLockSuffix);
}

QString RecoveryStore::copyFile() const
{
    return QDir(m_folder).filePath(m_id + kCopySuffix);
}

void RecoveryStore::release(QString id, int fd)
{
    // A lock whose copy is gone is no longer needed; one whose copy remains marks it as left
    // behind once it is let go.
    if (!QFileInfo::exists(QDir(m_folder).filePath(id + kCopySuffix)))
        QFile::remove(lockFile(id));
    ::close(fd);
    if (id == m_id)
        m_lock = -1;
    else
        m_claims.erase(id);
}

bool RecoveryStore::write(const QString &documentName, const FileEncoding &encoding,
                          const std::optional<FileFingerprint> &fileOnDisk, QByteArrayView text)
{
    // The folder may have become writable since the start.
    if (m_lock < 0 && makeFolder())
        m_lock = takeLock(lockFile(m_id));
    if (m_lock < 0)
        return false;
    QSaveFile file(copyFile());
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || !writeWhole(file, encodeHeader(documentName, encoding, fileOnDisk), text)) {
        file.cancelWriting();
        file.commit(); // removes the temporary file
        return false;
    }
    return file.commit();
}

void RecoveryStore::discard()
{
    QFile::remove(copyFile());
}

std::vector<RecoveredPage> RecoveryStore::orphans()
{
    std::vector<RecoveredPage> pages;
    const QDir folder(m_folder);
    const QFileInfoList copies = folder.entryInfoList({QStringLiteral("*") + kCopySuffix}, QDir::Files, QDir::Time);
    for (const QFileInfo &copy : copies) {
        const QString id = copy.completeBaseName();
        if (id == m_id)
            continue;
        if (!m_claims.count(id)) {
            // A copy whose owner still runs, or that another instance is offering, is not ours.
            const int fd = takeLock(lockFile(id));
            if (fd < 0)
                continue;
            m_claims[id] = fd;
        }
        QFile file(copy.filePath());
        RecoveredPage page;
        page.copyFile = copy.filePath();
        page.id = id;
        // Gone meanwhile (its owner ended cleanly, or another instance took it) or unreadable.
        if (!file.open(QIODevice::ReadOnly) || !decodeCopy(file.readAll(), page)) {
            release(id, m_claims[id]);
            continue;
        }
        pages.push_back(std::move(page));
    }
    sweepLocks();
    return pages;
}

void RecoveryStore::sweepLocks()
{
    // An instance killed with nothing unsaved leaves its lock behind and no copy. A lock file
    // is only taken away once it is old enough that no starting instance can be between
    // making it and locking it.
    const QDir folder(m_folder);
    const QDateTime old = QDateTime::currentDateTime().addSecs(-kLockSettleSeconds);
    for (const QFileInfo &lock : folder.entryInfoList({QStringLiteral("*") + kLockSuffix}, QDir::Files)) {
        const QString id = lock.completeBaseName();
        if (id == m_id || m_claims.count(id) || lock.lastModified() > old
            || QFileInfo::exists(folder.filePath(id + kCopySuffix)))
            continue;
        const int fd = takeLock(lock.filePath());
        if (fd < 0)
            continue; // its instance still runs
        QFile::remove(lock.filePath());
        ::close(fd);
    }
}

void RecoveryStore::remove(const RecoveredPage &page)
{
    QFile::remove(page.copyFile);
    const auto claim = m_claims.find(page.id);
    if (claim != m_claims.end())
        release(claim->first, claim->second);
}

} // namespace velbrook
