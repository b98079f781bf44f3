// The preview's web page: it never navigates away from the page being edited. A link the user
// clicks goes to the user's browser instead; nothing else opens or downloads without a click.
#pragma once

#include <QWebEnginePage>
#include <functional>

namespace velbrook {

class PreviewPage : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;

    // The one address the main frame may show: the edited page's.
    QUrl pageUrl;
    std::function<void(const QUrl &)> linkClicked;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
};

} // namespace velbrook
