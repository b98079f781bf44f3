#include "document/document_file_io.h"

#include "document/save_backup.h"
#include "toolkit/huge_pages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>
#define XXH_STATIC_LINKING_ONLY // the streaming state is held by value
#include <xxhash.h>

namespace velbrook {

namespace {

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// Writes, flushes and syncs. A full disk may only show while the buffer is flushed, and a
// failing sync means the data may not be on disk: both count as a failed write.
bool writeAll(QFileDevice &file, const QByteArray &bytes, qint64 length = -1)
{
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError)
        return false;
    if (length >= 0 && !file.resize(length))
        return false;
    return ::fdatasync(file.handle()) == 0;
}

// The clock that the system stamps files with, to the tick.
qint64 fileClockNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Local file systems that stamp files with this machine's clock to the nanosecond. Elsewhere
// (network shares, FAT, FUSE) times may be coarser or come from another clock, and the stamp is
// never taken as proof that a file is unchanged.
bool keepsExactTimes(const struct statfs &fs)
{
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0xF2F52010: // f2fs
    case 0x2FC12FC1: // zfs
    case 0x794C7630: // overlay
        return true;
    default:
        return false;
    }
}

// `clockBefore`: the file clock read before the file was looked at.
FileStamp stampFrom(const struct stat &st, const struct statfs &fs, qint64 clockBefore)
{
    FileStamp stamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                    qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                    qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
    stamp.settled = keepsExactTimes(fs) && stamp.changedNs < clockBefore;
    return stamp;
}

// Files are read in pieces of this size, into one buffer.
constexpr qsizetype kPieceSize = qsizetype(1) << 20;

// Reads an open file from where it stands to its end, handing each piece to `take` until it says
// stop; false when a read fails or `take` stopped.
bool readInPieces(QFile &file, const std::function<bool(QByteArrayView)> &take)
{
    // From operator new, which maps a block of a megabyte by itself on huge pages: reading a big
    // file then takes next to no page faults. A small file needs no more than its size.
    const qsizetype size = qsizetype(std::clamp<qint64>(file.size() + 1, 1, kPieceSize));
    const std::unique_ptr<char[]> buffer(new char[size]);
    for (;;) {
        // Pieces are filled whole (short reads joined).
        qsizetype got = 0;
        qint64 n = 0;
        while (got < size && (n = file.read(buffer.get() + got, size - got)) > 0)
            got += qsizetype(n);
        if (n < 0)
            return false;
        if (got > 0 && !take(QByteArrayView(buffer.get(), got)))
            return false;
        if (got < size)
            return true;
    }
}

std::set<std::string> attributeNames(ssize_t (*list)(const char *, char *, size_t), const char *path)
{
    std::set<std::string> names;
    const ssize_t size = list(path, nullptr, 0);
    if (size <= 0)
        return names;
    std::string buffer(size_t(size), '\0');
    const ssize_t got = list(path, buffer.data(), buffer.size());
    for (size_t at = 0; got > 0 && at < size_t(got);) {
        const std::string name(buffer.c_str() + at);
        names.insert(name);
        at += name.size() + 1;
    }
    return names;
}

// Gives the new file `fd` the old file's group and extended attributes (access control lists
// are among them) and `mode`, and checks that each took: the system may refuse a group or
// silently drop the set-group-id bit for a user who is not a member.
bool copyAttributes(const QString &oldPath, const struct stat &old, int fd, const QString &newPath, mode_t mode)
{
    if (::fchown(fd, uid_t(-1), old.st_gid) != 0)
        return false;
    const QByteArray from = nativePath(oldPath);
    const QByteArray to = nativePath(newPath);
    const std::set<std::string> wanted = attributeNames(::listxattr, from.constData());
    // The folder's default access control list may have given the new file one the old lacked.
    for (const std::string &name : attributeNames(::listxattr, to.constData())) {
        if (!wanted.count(name))
            ::fremovexattr(fd, name.c_str());
    }
    for (const std::string &name : wanted) {
        const ssize_t size = ::getxattr(from.constData(), name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        std::string value(size_t(size), '\0');
        const ssize_t got = ::getxattr(from.constData(), name.c_str(), value.data(), value.size());
        if (got < 0 || ::fsetxattr(fd, name.c_str(), value.data(), size_t(got), 0) != 0)
            return false;
    }
    if (::fchmod(fd, mode) != 0)
        return false;
    struct stat now;
    return ::fstat(fd, &now) == 0 && now.st_gid == old.st_gid && (now.st_mode & 07777) == mode;
}

enum class Replaced { Written, CannotCreate, WriteFailed, NeedsRewriteInPlace };

// Writes a temporary file beside `target` and renames it over. `old` describes what is at the
// target now (nothing, a link to be replaced, or the file whose attributes the new one takes);
// the new file has no permission bit outside `permissionLimit`.
Replaced replaceAtomically(const QString &target, const QByteArray &bytes, const struct stat *old, mode_t permissionLimit)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    // Created with its final permissions (the old file's, or the usual ones of a new file, which
    // the umask narrows), so that no one may read it who may not read the file it replaces.
    const mode_t mode = (old ? old->st_mode & 07777 : 0666) & permissionLimit;
    QString temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = QDir(folder).filePath(QStringLiteral(".%1.%2~").arg(info.fileName())
                                               .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0')));
        fd = ::open(nativePath(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Replaced::CannotCreate;
    const auto fail = [&](Replaced result) {
        ::close(fd);
        ::unlink(nativePath(temporary).constData());
        return result;
    };
    if (old && !copyAttributes(target, *old, fd, temporary, mode))
        return fail(Replaced::NeedsRewriteInPlace);
    if (!writeWhole(fd, bytes) || ::fdatasync(fd) != 0)
        return fail(Replaced::WriteFailed);
    if (::close(fd) != 0) {
        ::unlink(nativePath(temporary).constData());
        return Replaced::WriteFailed;
    }
    if (::rename(nativePath(temporary).constData(), nativePath(target).constData()) != 0) {
        ::unlink(nativePath(temporary).constData());
        return Replaced::WriteFailed;
    }
    syncFolder(folder);
    return Replaced::Written;
}

WriteResult rewriteInPlace(const QString &path, const QByteArray &bytes, const QString &backupFolder,
                           mode_t permissionLimit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return WriteResult::CannotCreate;
    // Lowered before it takes the new text, as the temporary file of a replacement is created.
    struct stat st;
    if (::fstat(file.handle(), &st) != 0
        || ((st.st_mode & 07777 & ~permissionLimit) != 0 && ::fchmod(file.handle(), st.st_mode & 07777 & permissionLimit) != 0))
        return WriteResult::CannotCreate;
    const QByteArray old = file.readAll();
    // The backup is a named, synced file until the new content is synced, so that neither a
    // write error nor a killed process can leave a torn page with no whole copy anywhere.
    SaveBackup backup;
    if (file.error() != QFileDevice::NoError || !backup.create(backupFolder, path, old, fingerprintOf(bytes)))
        return WriteResult::CannotCreate;

    // Overwrite from the start and cut to length afterwards: the old blocks are reused, so
    // putting the old content back after a failure needs no new space.
    if (file.seek(0) && writeAll(file, bytes, bytes.size())) {
        backup.remove();
        return WriteResult::Written;
    }
    if (file.seek(0) && writeAll(file, old, old.size()))
        backup.remove();
    // Otherwise the backup stays: it is the only whole copy, and the next start offers it.
    return WriteResult::WriteFailed;
}

// A file with other hard links or another owner would lose them if it were replaced; a file in
// a folder the user cannot write to cannot be replaced at all.
bool mustRewriteInPlace(const QString &path, const struct stat &st)
{
    return st.st_nlink > 1 || st.st_uid != ::geteuid()
        || ::access(nativePath(QFileInfo(path).absolutePath()).constData(), W_OK | X_OK) != 0;
}

} // namespace

bool writeWhole(int fd, QByteArrayView bytes)
{
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

bool syncFolder(const QString &folder)
{
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

ReadResult PageFile::open(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return ReadResult::CannotOpen;
    if (info.size() > kLargestDocument)
        return ReadResult::TooLarge;
    m_file.setFileName(path);
    // The check above and the open are two steps: refuse what is not a regular file after
    // the open too, so that a pipe swapped in between cannot block the read. Unbuffered: the
    // pieces go straight into the buffer given, not through a second one.
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || m_file.isSequential())
        return ReadResult::CannotOpen;
    const qint64 clock = fileClockNs();
    struct stat st;
    struct statfs fs;
    if (::fstat(m_file.handle(), &st) != 0 || ::fstatfs(m_file.handle(), &fs) != 0)
        return ReadResult::CannotOpen;
    m_stamp = stampFrom(st, fs, clock);
    m_size = m_file.size();
    if (m_size > kLargestDocument)
        return ReadResult::TooLarge;
    return ReadResult::Read;
}

QByteArray PageFile::head(qsizetype length)
{
    QByteArray bytes(qsizetype(std::min<qint64>(length, m_size)), Qt::Uninitialized);
    qsizetype got = 0;
    if (m_file.seek(0)) {
        for (qint64 n; got < bytes.size() && (n = m_file.read(bytes.data() + got, bytes.size() - got)) > 0;)
            got += qsizetype(n);
    }
    bytes.truncate(got);
    return bytes;
}

bool PageFile::readPieces(const std::function<bool(QByteArrayView)> &take)
{
    return m_file.seek(0) && readInPieces(m_file, take);
}

bool PageFile::readAll(QByteArray &bytes)
{
    if (!m_file.seek(0))
        return false;
    bytes = QByteArray(qsizetype(m_size), Qt::Uninitialized);
    adviseHugePages(bytes.data(), bytes.size());
    qsizetype got = 0;
    for (qint64 n; got < bytes.size() && (n = m_file.read(bytes.data() + got, bytes.size() - got)) > 0;)
        got += qsizetype(n);
    bytes.truncate(got);
    // A file that grew since it was opened is read to its end.
    const QByteArray rest = m_file.readAll();
    bytes += rest;
    return m_file.error() == QFileDevice::NoError;
}

ReadResult readDocumentFile(const QString &path, QByteArray &bytes)
{
    PageFile file;
    const ReadResult result = file.open(path);
    if (result != ReadResult::Read)
        return result;
    return file.readAll(bytes) ? ReadResult::Read : ReadResult::CannotOpen;
}

bool isWritableFile(const QString &path)
{
    return ::access(nativePath(resolveSymbolicLinks(path)).constData(), W_OK) == 0;
}

FileFingerprint fingerprintOf(QByteArrayView bytes)
{
    FingerprintBuilder builder;
    builder.add(bytes);
    return builder.result();
}

// XXH3 is a fixed algorithm: Qt's own byte hash mixes in a value drawn afresh in every process
// under any seed but 0, and is not promised to stay the same between Qt versions.
struct FingerprintBuilder::State {
    XXH3_state_t xxh;
};

FingerprintBuilder::FingerprintBuilder() : m_state(std::make_unique<State>())
{
    XXH3_64bits_reset(&m_state->xxh);
}

FingerprintBuilder::~FingerprintBuilder() = default;

void FingerprintBuilder::add(QByteArrayView bytes)
{
    m_size += bytes.size();
    XXH3_64bits_update(&m_state->xxh, bytes.data(), size_t(bytes.size()));
}

FileFingerprint FingerprintBuilder::result() const
{
    return {m_size, size_t(XXH3_64bits_digest(&m_state->xxh))};
}

bool fileUnchangedSince(const QString &path, const FileFingerprint &fingerprint)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (!info.isFile() || info.size() != fingerprint.size)
        return false;
    return fingerprintOfFile(path) == fingerprint;
}

std::optional<FileFingerprint> fingerprintOfFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    FingerprintBuilder builder;
    if (!readInPieces(file, [&](QByteArrayView piece) { builder.add(piece); return true; }))
        return std::nullopt;
    return builder.result();
}

FileStamp stampOf(const QString &path)
{
    const qint64 clock = fileClockNs();
    struct stat st;
    struct statfs fs;
    if (::stat(nativePath(path).constData(), &st) != 0 || ::statfs(nativePath(path).constData(), &fs) != 0)
        return {};
    return stampFrom(st, fs, clock);
}

FileStamp settledStampOf(const QString &path)
{
    FileStamp stamp = stampOf(path);
    // A tick is 1 to 10 ms; a clock set back meanwhile leaves the stamp unsettled, which only
    // means that the next save reads the file.
    for (int waited = 0; stamp.size >= 0 && !stamp.settled && waited < 20; ++waited) {
        const timespec millisecond{0, 1000000};
        ::nanosleep(&millisecond, nullptr);
        stamp = stampOf(path);
    }
    return stamp;
}

QString resolveSymbolicLinks(const QString &path)
{
    QString target = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        // The folder's own links resolved by the system, so that ".." in a relative link
        // climbs from where the link really lies.
        const QFileInfo info(target);
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (folder.isEmpty())
            return target;
        target = QDir(folder).filePath(info.fileName());
        struct stat st;
        if (::lstat(nativePath(target).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return target;
        char buffer[4096];
        const ssize_t n = ::readlink(nativePath(target).constData(), buffer, sizeof buffer - 1);
        if (n <= 0)
            return target;
        const QString link = QFile::decodeName(QByteArray(buffer, n));
        target = QDir::isAbsolutePath(link) ? link : folder + QLatin1Char('/') + link;
    }
    return target;
}

WriteResult writeDocumentFile(const QString &path, const QByteArray &bytes, SymbolicLinks links,
                              const QString &backupFolder, const QString &permissionsOf)
{
    const QString target = links == SymbolicLinks::Follow ? resolveSymbolicLinks(path) : QFileInfo(path).absoluteFilePath();
    struct stat st;
    const bool exists = ::lstat(nativePath(target).constData(), &st) == 0;
    const bool regular = exists && S_ISREG(st.st_mode);
    if (exists && !regular && !S_ISLNK(st.st_mode))
        return WriteResult::CannotCreate; // a folder, pipe or device is never replaced
    // A read-only file is not replaced by a writable one.
    if (regular && ::access(nativePath(target).constData(), W_OK) != 0)
        return WriteResult::CannotCreate;

    mode_t limit = 07777;
    if (!permissionsOf.isEmpty()) {
        struct stat model;
        limit = ::stat(nativePath(permissionsOf).constData(), &model) == 0 ? model.st_mode & 07777 : 0600;
    }

    const QString folder = backupFolder.isEmpty() ? defaultBackupFolder() : backupFolder;
    if (regular && links == SymbolicLinks::Follow && mustRewriteInPlace(target, st))
        return rewriteInPlace(target, bytes, folder, limit);
    switch (replaceAtomically(target, bytes, regular ? &st : nullptr, limit)) {
    case Replaced::Written: return WriteResult::Written;
    case Replaced::CannotCreate: return WriteResult::CannotCreate;
    case Replaced::WriteFailed: return WriteResult::WriteFailed;
    case Replaced::NeedsRewriteInPlace: return rewriteInPlace(target, bytes, folder, limit);
    }
    return WriteResult::WriteFailed;
}

} // namespace velbrook
