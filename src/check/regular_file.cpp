#include "check/regular_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velbrook {

namespace {

// A raster picture names its size in its first bytes: PNG, GIF, WebP and AVIF at their start,
// JPEG after its metadata segments of at most 64 KB each. An SVG needs its whole document, so a
// longer SVG gets no size.
constexpr qint64 kPictureBytes = 8 * 1024 * 1024;

FileProblem problemOf(int error)
{
    return error == ENOENT || error == ENOTDIR ? FileProblem::Missing : FileProblem::Unreadable;
}

// Big-endian numbers one after another; reading past the end gives 0 and clears ok.
struct BigEndianReader {
    QByteArrayView bytes;
    qsizetype at = 0;
    bool ok = true;

    quint64 read(int width)
    {
        if (bytes.size() - at < width) {
            ok = false;
            return 0;
        }
        quint64 value = 0;
        for (int n = 0; n < width; ++n)
            value = value << 8 | quint8(bytes[at++]);
        return value;
    }
};

// A box of an ISO media file (AVIF): its four-letter type and what it holds.
struct Box {
    QByteArrayView type;
    QByteArrayView content;
};

// The boxes laid one after another in bytes from a place on, up to the first that does not fit
// (a file cut short by the size cap).
QList<Box> boxesIn(QByteArrayView bytes, qsizetype from = 0)
{
    QList<Box> boxes;
    BigEndianReader reader{bytes, from};
    while (bytes.size() - reader.at >= 8) {
        const qsizetype start = reader.at;
        quint64 size = reader.read(4);
        const QByteArrayView type = bytes.sliced(reader.at, 4);
        reader.at += 4;
        if (size == 1)
            size = reader.read(8);
        else if (size == 0)
            size = quint64(bytes.size() - start); // up to the end of the file
        const qsizetype header = reader.at - start;
        if (!reader.ok || size < quint64(header) || size > quint64(bytes.size() - start))
            break;
        boxes.append({type, bytes.sliced(reader.at, qsizetype(size) - header)});
        reader.at = start + qsizetype(size);
    }
    return boxes;
}

QByteArrayView contentOf(const QList<Box> &boxes, QByteArrayView type)
{
    for (const Box &box : boxes) {
        if (box.type == type)
            return box.content;
    }
    return {};
}

// An AVIF file names the size of each of its items in an "ispe" property, and a turn in an
// "irot" one. Its main item (meta/pitm) may be a grid whose tiles have sizes of their own, so
// the properties read are the ones meta/iprp/ipma ties to that item, counted from 1 in
// meta/iprp/ipco.
QSize avifSize(QByteArrayView bytes)
{
    const QList<Box> file = boxesIn(bytes);
    const QByteArrayView brands = contentOf(file, "ftyp");
    bool avif = false;
    // The main brand, a version number, then the other brands the file keeps to.
    for (qsizetype at = 0; at + 4 <= brands.size(); at += at == 0 ? 8 : 4)
        avif = avif || brands.sliced(at, 4) == "avif" || brands.sliced(at, 4) == "avis";
    const QList<Box> meta = boxesIn(contentOf(file, "meta"), 4); // after its version and flags
    if (!avif || meta.isEmpty())
        return {};

    BigEndianReader primary{contentOf(meta, "pitm")};
    const quint64 mainItem = primary.read(primary.read(4) >> 24 == 0 ? 2 : 4);
    const QList<Box> itemProperties = boxesIn(contentOf(meta, "iprp"));
    const QList<Box> properties = boxesIn(contentOf(itemProperties, "ipco"));
    BigEndianReader associations{contentOf(itemProperties, "ipma")};
    const quint64 versionAndFlags = associations.read(4);
    const int itemWidth = versionAndFlags >> 24 == 0 ? 2 : 4;
    const bool wideIndexes = versionAndFlags & 1;

    QSize size;
    bool turned = false;
    for (quint64 items = associations.read(4); items > 0 && associations.ok && primary.ok; --items) {
        const quint64 item = associations.read(itemWidth);
        for (quint64 count = associations.read(1); count > 0; --count) {
            // The top bit marks a property as essential; the rest is its number.
            const quint64 index = wideIndexes ? associations.read(2) & 0x7fff : associations.read(1) & 0x7f;
            if (item != mainItem || index == 0 || index > quint64(properties.size()))
                continue;
            const Box &property = properties[qsizetype(index - 1)];
            BigEndianReader value{property.content};
            if (property.type == "ispe") {
                value.read(4); // version and flags
                const quint64 width = value.read(4);
                const quint64 height = value.read(4);
                if (value.ok && width <= INT_MAX && height <= INT_MAX)
                    size = QSize(int(width), int(height));
            } else if (property.type == "irot") {
                turned = value.read(1) & 1; // a quarter or three quarters
            }
        }
    }
    return turned ? size.transposed() : size;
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
    const QSize size = reader.size();
    // Qt reads no AVIF here; its size is in its head, like the others'.
    return size.isValid() ? size : avifSize(file.bytes);
}

} // namespace velbrook
