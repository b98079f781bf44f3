#include "preview_page.h"

#include "preview_scheme.h"

namespace velbrook {

namespace {

bool samePage(QUrl a, QUrl b)
{
    a.setFragment(QString());
    b.setFragment(QString());
    return a == b;
}

// Catches what a link with a target (a new window or tab) would open, and hands it on as a click.
class NewWindowCatcher : public QWebEnginePage {
public:
    NewWindowCatcher(QWebEngineProfile *profile, std::function<void(const QUrl &)> onClick, QObject *parent)
        : QWebEnginePage(profile, parent), m_onClick(std::move(onClick))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        if (m_onClick && !url.isEmpty() && url.scheme() != QLatin1String("about"))
            m_onClick(PreviewScheme::browserUrl(url));
        deleteLater();
        return false;
    }

private:
    std::function<void(const QUrl &)> m_onClick;
};

} // namespace

bool PreviewPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (type == NavigationTypeLinkClicked) {
        // A jump within the page, or a frame of a frameset showing another page of the site.
        if ((isMainFrame && samePage(url, pageUrl))
            || (!isMainFrame && PreviewScheme::isPreviewUrl(url)))
            return true;
        if (linkClicked)
            linkClicked(PreviewScheme::browserUrl(url));
        return false;
    }
    if (!isMainFrame)
        return true; // the page's own frames load as in a browser
    // The main frame only ever shows the edited page: no script, form or redirect takes it away.
    return samePage(url, pageUrl) && type != NavigationTypeFormSubmitted;
}

QWebEnginePage *PreviewPage::createWindow(WebWindowType)
{
    return new NewWindowCatcher(profile(), linkClicked, this);
}

} // namespace velbrook
