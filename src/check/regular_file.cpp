#include "check/regular_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velbrook {

namespace {

// A raster picture names its size in its first bytes: PNG, GIF and WebP at their start, JPEG
// after its metadata segments of at most 64 KB each. An SVG needs its whole document, so a
// longer SVG gets no size.
constexpr qint64 kPictureBytes = 8 * 1024 * 1024;

FileProblem problemOf(int error)
{
    return error == ENOENT || error == ENOTDIR ? FileProblem::Missing : FileProblem::Unreadable;
}

} // namespace

FileBytes readRegularFile(const QString &path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status{};
    // A device is not even opened: opening some of them does something (a tape rewinds).
    if (::stat(name.constData(), &status) != 0)
        return {{}, problemOf(errno)};
    if (!S_ISREG(status.st_mode))
        return {{}, FileProblem::NotAFile};
    // What was a file a moment ago may be a pipe by now: opening one must not wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {{}, problemOf(errno)};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return {{}, FileProblem::NotAFile};
    }
    // The size the file claims is only a first guess (files under /proc claim 0, a file may grow
    // while it is read): one byte more than allowed tells a file that is too large.
    const qint64 limit = maxBytes + 1;
    FileBytes file;
    file.bytes.resize(std::min(limit, std::max<qint64>(status.st_size + 1, 64 * 1024)));
    qint64 got = 0;
    while (got < limit) {
        if (got == file.bytes.size())
            file.bytes.resize(std::min(limit, 2 * got));
        const ssize_t n = ::read(fd, file.bytes.data() + got, size_t(file.bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return {{}, FileProblem::Unreadable};
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    if (got > maxBytes) {
        file.bytes.resize(maxBytes);
        file.problem = FileProblem::TooLarge;
    } else {
        file.bytes.resize(got);
    }
    return file;
}

QSize pictureSize(const QString &path)
{
    FileBytes file = readRegularFile(path, kPictureBytes);
    if (file.problem && file.problem != FileProblem::TooLarge)
        return {};
    QBuffer buffer(&file.bytes);
    buffer.open(QIODevice::ReadOnly);
    // The suffix goes first, as it does for a picture read from its path.
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLower().toLatin1());
    if (file.problem && reader.format().startsWith("svg"))
        return {};
    return reader.size();
}

} // namespace velbrook
