// The preview's web page: it never navigates away from the page being edited, and reaches
// nothing on this machine but the files of its site. A web or mail link the user clicks goes to
// the user's browser instead; nothing else opens or downloads, and a script on its own opens
// nothing at all.
#pragma once

#include <QElapsedTimer>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <functional>

namespace velbrook {

// Refuses every request of the page for an address of a scheme a page in the preview has no
// business with: `file:` above all, which would read the user's files.
class PreviewRequestFilter : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    static bool allowed(const QUrl &url);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};

// Notes when the user last pressed a mouse button or Enter in a view, so that a link followed
// just then is known to be the user's and not a script's.
class UserActivation : public QObject {
    Q_OBJECT
public:
    // How soon after the user's press or release a link must be followed to count as the user's.
    static constexpr int kWindowMs = 1000;
    explicit UserActivation(QWidget *view);
    bool recent() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_view;
    QElapsedTimer m_since;
};

class PreviewPage : public QWebEnginePage {
    Q_OBJECT
public:
    PreviewPage(QWebEngineProfile *profile, const UserActivation &activation, QObject *parent);

    // Whether a link may go to the browser: web and mail addresses only.
    static bool forBrowser(const QUrl &url);

    // The one address the main frame may show: the edited page's.
    QUrl pageUrl;
    std::function<void(const QUrl &)> linkClicked;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    // Hands a link to the browser when the user has just clicked and it is a web or mail address.
    void followLink(const QUrl &url);

    const UserActivation &m_activation;
};

} // namespace velbrook
