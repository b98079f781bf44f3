#include "preview_scheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velbrook {

namespace {
// A saved page lives under the host "page", an untitled one under "untitled", which serves
// nothing but the page: it has no folder to resolve against.
constexpr char kSavedHost[] = "page";
constexpr char kUntitledHost[] = "untitled";

constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// A file that reads no further than the cap, however much it grows while it is read.
class CappedFile : public QFile {
public:
    CappedFile(qint64 cap, QObject *parent) : QFile(parent), m_left(cap) {}

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 got = QFile::readData(data, std::min(maxSize, m_left));
        if (got > 0)
            m_left -= got;
        return got;
    }

private:
    qint64 m_left;
};

// The path beneath the folder, as written; empty when `path` is not inside `folder`.
QString relativeInside(const QString &folder, const QString &path)
{
    const QString cleanFolder = QDir::cleanPath(folder);
    const QString cleanPath = QDir::cleanPath(path);
    const QString prefix = cleanFolder.endsWith(QLatin1Char('/')) ? cleanFolder : cleanFolder + QLatin1Char('/');
    if (!cleanPath.startsWith(prefix) || cleanPath.size() == prefix.size())
        return {};
    return cleanPath.mid(prefix.size());
}

// Without openat2 (kernels before 5.6, or a filter that refuses it): both sides resolved to
// their real paths, and the file opened only when its real path lies in the folder's.
int openResolvedInside(const QString &folder, const QString &path)
{
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    const QString realPath = QFileInfo(path).canonicalFilePath();
    if (realFolder.isEmpty() || realPath.isEmpty() || relativeInside(realFolder, realPath).isEmpty())
        return -1;
    return ::open(QFile::encodeName(realPath).constData(), kOpenFlags | O_NOFOLLOW);
}

} // namespace

int openInsideFolder(const QString &folder, const QString &path)
{
    const QString relative = relativeInside(folder, path);
    if (relative.isEmpty())
        return -1;
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return -1;
    open_how how{};
    how.flags = kOpenFlags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    int fd = int(::syscall(SYS_openat2, folderFd, QFile::encodeName(relative).constData(), &how, sizeof how));
    if (fd < 0 && (errno == ENOSYS || errno == EPERM))
        fd = openResolvedInside(folder, path);
    ::close(folderFd);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd); // a folder, a FIFO, a device: nothing a page may take
        fd = -1;
    }
    return fd;
}

void PreviewScheme::registerScheme()
{
    QWebEngineUrlScheme scheme(kName);
    // A host gives the pages one origin, so an update counts as the same site: the engine keeps
    // showing the old paint until the new one is ready, and restores the scroll position.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Local: web pages on the network cannot reach it.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl PreviewScheme::pageUrl(const QString &pagePath)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(kName));
    if (pagePath.isEmpty()) {
        url.setHost(QString::fromLatin1(kUntitledHost));
        url.setPath(QStringLiteral("/untitled.htm"));
    } else {
        url.setHost(QString::fromLatin1(kSavedHost));
        url.setPath(QFileInfo(pagePath).absoluteFilePath());
    }
    return url;
}

bool PreviewScheme::isPreviewUrl(const QUrl &url)
{
    return url.scheme() == QLatin1String(kName);
}

void PreviewScheme::setPage(const QUrl &url, const QByteArray &html, const QByteArray &contentType, const QString &siteFolder)
{
    m_pageUrl = url;
    m_html = html;
    m_contentType = contentType;
    if (url.host() != QLatin1String(kSavedHost))
        m_siteFolder.clear();
    else
        m_siteFolder = QDir::cleanPath(siteFolder.isEmpty() ? QFileInfo(url.path()).absolutePath() : QFileInfo(siteFolder).absoluteFilePath());
}

void PreviewScheme::requestStarted(QWebEngineUrlRequestJob *job)
{
    QUrl url = job->requestUrl();
    url.setQuery(QString());
    url.setFragment(QString());
    if (url == m_pageUrl) {
        auto *buffer = new QBuffer(job);
        buffer->setData(m_html); // shared, not copied
        buffer->open(QIODevice::ReadOnly);
        job->reply(m_contentType, buffer);
        return;
    }
    if (url.host() != QLatin1String(kSavedHost) || m_siteFolder.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const QString path = url.path();
    const int fd = openInsideFolder(m_siteFolder, path);
    if (fd < 0) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *file = new CappedFile(kFileCap, job);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // No charset: the engine reads it from the file, as for a page opened from disk.
    job->reply(QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1(), file);
}

} // namespace velbrook
