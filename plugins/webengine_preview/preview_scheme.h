// The address scheme the preview serves pages under. The page itself comes from the editor's
// text, so unsaved changes show; every other address is a file on disk inside the site folder,
// so relative images, style sheets and scripts resolve as a browser resolves them for the saved
// page. Nothing outside the site folder is served: not by "..", not through a symbolic link, not
// by an absolute path. There is no size limit for the page, unlike QWebEnginePage::setHtml.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace velbrook {

class PreviewScheme : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    static constexpr char kName[] = "velbrook-preview";
    // A file the page takes is served up to this size: a page's pictures, style sheets, scripts
    // and even its videos stay below it.
    static constexpr qint64 kFileCap = qint64(1) << 30;

    // Registers the scheme with the engine; before the engine's first object is created.
    static void registerScheme();

    // The address a page is shown under: the page's own path, or an untitled page's address.
    static QUrl pageUrl(const QString &pagePath);
    static bool isPreviewUrl(const QUrl &url);

    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // What the page's own address serves from now on, and the folder its files may come from
    // (empty: the page's own folder; an untitled page has none and is served no file).
    void setPage(const QUrl &url, const QByteArray &html, const QByteArray &contentType, const QString &siteFolder);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    QUrl m_pageUrl;
    QByteArray m_html;
    QByteArray m_contentType;
    QString m_siteFolder; // absolute, cleaned; empty: nothing but the page is served
};

// Opens `path` for reading when it is a regular file inside `folder`, read-only and without
// blocking, resolved beneath the folder so that neither ".." nor a symbolic link leads out.
// Returns the open descriptor, or -1. Both paths are absolute.
int openInsideFolder(const QString &folder, const QString &path);

} // namespace velbrook
