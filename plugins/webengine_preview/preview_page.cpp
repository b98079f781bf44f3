#include "preview_page.h"

#include "preview_scheme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWebEngineUrlRequestInfo>
#include <QWidget>

namespace velbrook {

namespace {

bool samePage(QUrl a, QUrl b)
{
    a.setFragment(QString());
    b.setFragment(QString());
    return a == b;
}

// Catches what a link with a target (a new window or tab) would open, and hands it on as a link
// followed; the window itself is never made.
class NewWindowCatcher : public QWebEnginePage {
public:
    NewWindowCatcher(QWebEngineProfile *profile, std::function<void(const QUrl &)> follow, QObject *parent)
        : QWebEnginePage(profile, parent), m_follow(std::move(follow))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        if (!url.isEmpty() && url.scheme() != QLatin1String("about"))
            m_follow(url);
        deleteLater();
        return false;
    }

private:
    std::function<void(const QUrl &)> m_follow;
};

} // namespace

bool PreviewRequestFilter::allowed(const QUrl &url)
{
    static const QStringList kSchemes = {QString::fromLatin1(PreviewScheme::kName),
                                         QStringLiteral("http"), QStringLiteral("https"),
                                         QStringLiteral("ws"), QStringLiteral("wss"),
                                         QStringLiteral("data"), QStringLiteral("blob"),
                                         QStringLiteral("about")};
    return kSchemes.contains(url.scheme(), Qt::CaseInsensitive);
}

void PreviewRequestFilter::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!allowed(info.requestUrl()))
        info.block(true);
}

UserActivation::UserActivation(QWidget *view) : QObject(view), m_view(view)
{
    // The engine's view takes input through a child widget that it makes, and makes again after
    // its renderer stops: watched from the application, whichever child it is.
    qApp->installEventFilter(this);
}

bool UserActivation::recent() const
{
    return m_since.isValid() && m_since.elapsed() <= kWindowMs;
}

bool UserActivation::eventFilter(QObject *watched, QEvent *event)
{
    bool activates = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto button = static_cast<QMouseEvent *>(event)->button();
        activates = button == Qt::LeftButton || button == Qt::MiddleButton;
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        activates = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        break;
    }
    default:
        break;
    }
    // Only input the system delivered: a synthesized event has no native source.
    if (activates && event->spontaneous()) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == m_view || m_view->isAncestorOf(widget)))
            m_since.start();
    }
    return false;
}

PreviewPage::PreviewPage(QWebEngineProfile *profile, const UserActivation &activation, QObject *parent)
    : QWebEnginePage(profile, parent), m_activation(activation)
{
}

bool PreviewPage::forBrowser(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"));
}

void PreviewPage::followLink(const QUrl &url)
{
    if (linkClicked && forBrowser(url) && m_activation.recent())
        linkClicked(url);
}

bool PreviewPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (type == NavigationTypeLinkClicked) {
        // A jump within the page, or a frame of a frameset showing another page of the site.
        if ((isMainFrame && samePage(url, pageUrl)) || (!isMainFrame && PreviewScheme::isPreviewUrl(url)))
            return true;
        followLink(url);
        return false;
    }
    if (!isMainFrame)
        return PreviewRequestFilter::allowed(url); // the page's own frames load as in a browser
    // The main frame only ever shows the edited page: no script, form or redirect takes it away.
    return samePage(url, pageUrl) && type != NavigationTypeFormSubmitted;
}

QWebEnginePage *PreviewPage::createWindow(WebWindowType)
{
    return new NewWindowCatcher(profile(), [this](const QUrl &url) { followLink(url); }, this);
}

} // namespace velbrook
