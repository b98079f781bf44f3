/*
 * Keeps one copy file per running instance, named by its id, beside a lock file that shows whether
 * the instance is alive. write replaces the copy and discard deletes it, while orphans tries the
 * locks of the other copies and reads those whose owner is gone. A copy starts with two header
 * lines, which encodeHeader writes and decodeCopy reads, so the two must change together.
 */
#include "app/recovery_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace velbrook {

namespace {

const QString kCopySuffix = QStringLiteral(".page");
const QString kLockSuffix = QStringLiteral(".lock");

// First line: the document's name; second: its encoding; then the text.
QByteArray encodeHeader(const QString &documentName, const FileEncoding &encoding)
{
    QByteArray kind;
    switch (encoding.kind) {
    case FileEncoding::Kind::Utf8: kind = "utf-8"; break;
    case FileEncoding::Kind::Windows1252: kind = "windows-1252"; break;
    case FileEncoding::Kind::Named: kind = "named:" + encoding.name; break;
    }
    if (encoding.byteOrderMark)
        kind += " bom";
    return documentName.toUtf8() + '\n' + kind + '\n';
}

bool decodeCopy(const QByteArray &bytes, RecoveredPage &page)
{
    // Only the first two newlines divide the file; later ones belong to the text. In
    // "a\nutf-8\ntext" they stand at 1 and 7, which gives the 5 bytes "utf-8" between them and the
    // text from 8.
    const qsizetype first = bytes.indexOf('\n');
    const qsizetype second = first < 0 ? -1 : bytes.indexOf('\n', first + 1);
    if (second < 0)
        return false;
    page.documentName = QString::fromUtf8(bytes.left(first));
    QByteArray kind = bytes.mid(first + 1, second - first - 1);
    // The mark's suffix comes off before the kind is compared: "named:koi8-r bom" becomes
    // "named:koi8-r", and then the name "koi8-r".
    page.encoding.byteOrderMark = kind.endsWith(" bom");
    if (page.encoding.byteOrderMark)
        kind.chop(4);
    if (kind == "windows-1252") {
        page.encoding.kind = FileEncoding::Kind::Windows1252;
    } else if (kind.startsWith("named:")) {
        page.encoding.kind = FileEncoding::Kind::Named;
        page.encoding.name = kind.mid(6);
    }
    page.text = bytes.mid(second + 1);
    return true;
}

} // namespace

RecoveryStore::RecoveryStore(QString folder, QString id)
    : m_folder(folder.isEmpty()
                   ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery")
                   : std::move(folder)),
      m_id(id.isEmpty() ? QString::number(QCoreApplication::applicationPid()) : std::move(id))
{
    // The folder has to exist before the lock file can be created in it.
    QDir().mkpath(m_folder);
    m_lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(m_id + kLockSuffix));
    m_lock->setStaleLockTime(0);
    m_lock->tryLock(0);
}

// Releases the lock but leaves the copy on disk, so a page that needs no recovery must be
// discarded before this, or a later instance will find it as an orphan.
RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::copyFile() const
{
    return QDir(m_folder).filePath(m_id + kCopySuffix);
}

bool RecoveryStore::write(const QString &documentName, const FileEncoding &encoding, QByteArrayView text)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the previous copy whole. commit also reports errors of the writes before it.
    QSaveFile file(copyFile());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(encodeHeader(documentName, encoding));
    file.write(text.data(), text.size());
    return file.commit();
}

void RecoveryStore::discard()
{
    QFile::remove(copyFile());
}

std::vector<RecoveredPage> RecoveryStore::orphans() const
{
    std::vector<RecoveredPage> pages;
    const QDir folder(m_folder);
    const QFileInfoList copies = folder.entryInfoList({QStringLiteral("*") + kCopySuffix}, QDir::Files, QDir::Time);
    for (const QFileInfo &copy : copies) {
        const QString id = copy.completeBaseName();
        if (id == m_id)
            continue;
        // A copy whose owner still runs is that instance's business.
        QLockFile owner(folder.filePath(id + kLockSuffix));
        owner.setStaleLockTime(0);
        // Getting the lock means that the owner no longer runs. It is held while the copy is read
        // and let go at the end of this round.
        if (!owner.tryLock(0))
            continue;
        QFile file(copy.filePath());
        RecoveredPage page;
        page.copyFile = copy.filePath();
        if (file.open(QIODevice::ReadOnly) && decodeCopy(file.readAll(), page))
            pages.push_back(std::move(page));
    }
    return pages;
}

void RecoveryStore::remove(const RecoveredPage &page)
{
    QFile::remove(page.copyFile);
}

} // namespace velbrook
