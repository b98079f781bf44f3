// The address scheme the preview serves pages under. The page itself comes from the editor's
// text, so unsaved changes show; every other address under the page's folder is the file on disk,
// so relative images, style sheets, scripts and "../" paths resolve as a browser resolves them for
// the saved page. There is no size limit, unlike QWebEnginePage::setHtml.
#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace velbrook {

class PreviewScheme : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    static constexpr char kName[] = "velbrook-preview";

    // Registers the scheme with the engine; before the engine's first object is created.
    static void registerScheme();

    // The address a page is shown under: the page's own path, or an untitled page's address.
    static QUrl pageUrl(const QString &pagePath);
    // The address for the user's browser: a local page's file, anything else as it is.
    static QUrl browserUrl(const QUrl &previewUrl);
    static bool isPreviewUrl(const QUrl &url);

    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // What the page's own address serves from now on.
    void setPage(const QUrl &url, const QByteArray &html, const QByteArray &contentType);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    QUrl m_pageUrl;
    QByteArray m_html;
    QByteArray m_contentType;
};

} // namespace velbrook
