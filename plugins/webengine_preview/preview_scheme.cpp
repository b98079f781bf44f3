#include "preview_scheme.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace velbrook {

namespace {
// A saved page lives under the host "page", an untitled one under "untitled", which serves
// nothing but the page: it has no folder to resolve against.
constexpr char kSavedHost[] = "page";
constexpr char kUntitledHost[] = "untitled";
} // namespace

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

QUrl PreviewScheme::browserUrl(const QUrl &previewUrl)
{
    if (!isPreviewUrl(previewUrl) || previewUrl.host() != QLatin1String(kSavedHost))
        return previewUrl;
    QUrl file = QUrl::fromLocalFile(previewUrl.path());
    file.setQuery(previewUrl.query());
    file.setFragment(previewUrl.fragment());
    return file;
}

void PreviewScheme::setPage(const QUrl &url, const QByteArray &html, const QByteArray &contentType)
{
    m_pageUrl = url;
    m_html = html;
    m_contentType = contentType;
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
    if (url.host() != QLatin1String(kSavedHost)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const QString path = url.path();
    if (!QFileInfo(path).isFile()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *file = new QFile(path, job);
    if (!file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // No charset: the engine reads it from the file, as for a page opened from disk.
    job->reply(QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1(), file);
}

} // namespace velbrook
