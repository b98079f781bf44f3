#include "document/save_backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velbrook {

namespace {

// Lines of the header, then the old content:
//   Velbrook save backup 2
//   <the page's path, percent-encoded so that any name fits one line>
//   old <size> <hash>   (the content that follows)
//   new <size> <hash>   (what the rewrite writes)
const QByteArray kMark = "Velbrook save backup 2\n";
const QString kSuffix = QStringLiteral(".backup");
// The name of a copy while it is written.
const QString kUnfinishedSuffix = QStringLiteral(".backup.part");

QByteArray fingerprintLine(const char *label, const FileFingerprint &fingerprint)
{
    return QByteArray(label) + ' ' + QByteArray::number(fingerprint.size) + ' '
        + QByteArray::number(quint64(fingerprint.hash)) + '\n';
}

// Reads the next line of `bytes` from `from` on, moving `from` past it.
std::optional<QByteArray> nextLine(const QByteArray &bytes, qsizetype &from)
{
    const qsizetype end = bytes.indexOf('\n', from);
    if (end < 0)
        return std::nullopt;
    QByteArray line = bytes.mid(from, end - from);
    from = end + 1;
    return line;
}

std::optional<FileFingerprint> parseFingerprint(const std::optional<QByteArray> &line, const char *label)
{
    if (!line)
        return std::nullopt;
    const QList<QByteArray> parts = line->split(' ');
    bool sized = false, hashed = false;
    if (parts.size() != 3 || parts[0] != label)
        return std::nullopt;
    const FileFingerprint fingerprint{parts[1].toLongLong(&sized), size_t(parts[2].toULongLong(&hashed))};
    if (!sized || !hashed)
        return std::nullopt;
    return fingerprint;
}

// The copy in `bytes`, when it is one and is whole.
std::optional<InterruptedSave> parseCopy(const QString &file, const QByteArray &bytes)
{
    if (!bytes.startsWith(kMark))
        return std::nullopt;
    qsizetype from = kMark.size();
    const std::optional<QByteArray> page = nextLine(bytes, from);
    const std::optional<FileFingerprint> old = parseFingerprint(nextLine(bytes, from), "old");
    const std::optional<FileFingerprint> fresh = parseFingerprint(nextLine(bytes, from), "new");
    if (!page || !old || !fresh)
        return std::nullopt;
    InterruptedSave save{file, QString::fromUtf8(QByteArray::fromPercentEncoding(*page)), bytes.mid(from)};
    if (fingerprintOf(save.content) != *old)
        return std::nullopt;
    const std::optional<FileFingerprint> now = fingerprintOfFile(save.page);
    save.pageHolds = now == old ? PageContent::Earlier : now == fresh ? PageContent::New : PageContent::Torn;
    return save;
}

} // namespace

QString defaultBackupFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/backups");
}

SaveBackup::~SaveBackup()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SaveBackup::create(const QString &folder, const QString &page, const QByteArray &content,
                        const FileFingerprint &newContent)
{
    // The copies hold the user's pages: only the user may read them.
    if (!QDir().mkpath(folder))
        return false;
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    QString name;
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        name = QDir(folder).filePath(QStringLiteral("save-%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')));
        if (QFileInfo::exists(name + kSuffix))
            continue;
        m_file = name + kUnfinishedSuffix;
        m_fd = ::open(QFile::encodeName(m_file).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fd < 0 && errno != EEXIST)
            break;
        // Another instance may have taken it for a leftover and removed it before it was locked.
        struct stat st;
        if (m_fd >= 0 && (::flock(m_fd, LOCK_EX) != 0 || ::fstat(m_fd, &st) != 0 || st.st_nlink == 0)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    if (m_fd < 0)
        return false;
    const QByteArray header = kMark + page.toUtf8().toPercentEncoding("/") + '\n'
        + fingerprintLine("old", fingerprintOf(content)) + fingerprintLine("new", newContent);
    if (writeWhole(m_fd, header) && writeWhole(m_fd, content) && ::fdatasync(m_fd) == 0
        && ::rename(QFile::encodeName(m_file).constData(), QFile::encodeName(name + kSuffix).constData()) == 0) {
        m_file = name + kSuffix;
        if (syncFolder(folder))
            return true;
    }
    remove();
    return false;
}

void SaveBackup::remove()
{
    if (m_fd < 0)
        return;
    // Unlinked while still locked: an instance that waited for the lock sees it gone.
    ::unlink(QFile::encodeName(m_file).constData());
    ::close(m_fd);
    m_fd = -1;
}

std::vector<InterruptedSave> findInterruptedSaves(const QString &folder)
{
    std::vector<InterruptedSave> found;
    const QFileInfoList files = QDir(folder).entryInfoList({QLatin1Char('*') + kSuffix, QLatin1Char('*') + kUnfinishedSuffix},
                                                           QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A save that is still running holds its copy locked; one that finished removed it.
        struct stat st;
        if (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0 || ::fstat(file.handle(), &st) != 0 || st.st_nlink == 0)
            continue;
        // A copy still under its temporary name was stopped while it was written, before the
        // page was touched: the page is whole, and the copy may not be.
        if (info.fileName().endsWith(kUnfinishedSuffix)) {
            QFile::remove(info.filePath());
            continue;
        }
        if (std::optional<InterruptedSave> save = parseCopy(info.filePath(), file.readAll()))
            found.push_back(std::move(*save));
    }
    return found;
}

void removeInterruptedSave(const InterruptedSave &save)
{
    QFile::remove(save.backupFile);
}

} // namespace velbrook
