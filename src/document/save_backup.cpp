#include "document/save_backup.h"
#include "document/document_file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velbrook {

namespace {

// First line: this mark; second: the page's path, percent-encoded so any name fits one line.
const QByteArray kMark = "Velbrook save backup\n";
const QString kSuffix = QStringLiteral(".backup");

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

bool SaveBackup::create(const QString &folder, const QString &page, const QByteArray &content)
{
    // The copies hold the user's pages: only the user may read them.
    if (!QDir().mkpath(folder))
        return false;
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const QString name = QStringLiteral("save-%1%2")
                                 .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'))
                                 .arg(kSuffix);
        m_file = QDir(folder).filePath(name);
        m_fd = ::open(QFile::encodeName(m_file).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0)
        return false;
    ::flock(m_fd, LOCK_EX);
    const QByteArray header = kMark + page.toUtf8().toPercentEncoding("/") + '\n';
    if (writeWhole(m_fd, header) && writeWhole(m_fd, content) && ::fdatasync(m_fd) == 0 && syncFolder(folder))
        return true;
    remove();
    return false;
}

void SaveBackup::remove()
{
    if (m_fd < 0)
        return;
    ::unlink(QFile::encodeName(m_file).constData());
    ::close(m_fd);
    m_fd = -1;
}

std::vector<InterruptedSave> findInterruptedSaves(const QString &folder)
{
    std::vector<InterruptedSave> found;
    const QFileInfoList files = QDir(folder).entryInfoList({QLatin1Char('*') + kSuffix}, QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A save that is still running holds its copy locked.
        if (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0)
            continue;
        const QByteArray bytes = file.readAll();
        const qsizetype nameEnd = bytes.indexOf('\n', kMark.size());
        if (!bytes.startsWith(kMark) || nameEnd < 0)
            continue;
        found.push_back({info.filePath(),
                         QString::fromUtf8(QByteArray::fromPercentEncoding(bytes.mid(kMark.size(), nameEnd - kMark.size()))),
                         bytes.mid(nameEnd + 1)});
    }
    return found;
}

void removeInterruptedSave(const InterruptedSave &save)
{
    QFile::remove(save.backupFile);
}

} // namespace velbrook
