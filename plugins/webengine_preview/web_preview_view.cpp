#include "web_preview_view.h"

#include "in_place_update.h"
#include "preview/source_lines.h"
#include "preview_page.h"
#include "preview_scheme.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeDatabase>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QTimer>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <csignal>
#include <utility>

namespace velbrook {

namespace {

// The engine's view with its usual context menu, plus a line that names the engine.
class EngineView : public QWebEngineView {
public:
    EngineView(QString version, QWidget *parent) : QWebEngineView(parent), m_version(std::move(version)) {}

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        QMenu *menu = createStandardContextMenu();
        menu->addSeparator();
        menu->addAction(m_version)->setEnabled(false);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    QString m_version;
};

// A text page (a style sheet, a plain text file) is shown as text; everything else as HTML.
QByteArray contentTypeFor(const QString &pagePath)
{
    if (!pagePath.isEmpty()) {
        const QString type = QMimeDatabase().mimeTypeForFile(pagePath, QMimeDatabase::MatchExtension).name();
        if (type == QLatin1String("text/css") || type == QLatin1String("text/plain"))
            return "text/plain;charset=utf-8";
    }
    return "text/html;charset=utf-8";
}

} // namespace

WebPreviewView::WebPreviewView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PreviewPane"));
    m_untitledNote = new QLabel(tr("Relative images, style sheets and links appear once the page is saved."), this);
    m_untitledNote->setObjectName(QStringLiteral("PreviewUntitledNote"));
    m_untitledNote->setWordWrap(true);
    m_untitledNote->setContentsMargins(4, 2, 4, 2);
    m_untitledNote->hide();
    m_stoppedNote = new QLabel(this);
    m_stoppedNote->setObjectName(QStringLiteral("PreviewStoppedNote"));
    m_stoppedNote->setWordWrap(true);
    m_stoppedNote->setContentsMargins(4, 2, 4, 2);
    m_stoppedNote->hide();

    // Off the record: nothing the previewed page stores (cookies, cache) outlives the program.
    m_profile = new QWebEngineProfile(this);
    m_scheme = new PreviewScheme(this);
    m_profile->installUrlSchemeHandler(PreviewScheme::kName, m_scheme);
    m_profile->setUrlRequestInterceptor(new PreviewRequestFilter(m_profile));

    m_view = new EngineView(engineVersion(), this);
    m_view->setObjectName(QStringLiteral("PreviewEngineView"));
    m_activation = new UserActivation(this);
    m_page = new PreviewPage(m_profile, *m_activation, m_view);
    // The page's scripts run, as pages need them, but reach neither the clipboard nor a window
    // of their own, nor any file of this machine by a file address.
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    m_page->linkClicked = [this](const QUrl &url) {
        if (linkClicked)
            linkClicked(url);
    };
    m_view->setPage(m_page);
    connect(m_page, &QWebEnginePage::loadFinished, this, &WebPreviewView::onLoadFinished);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, &WebPreviewView::onRendererGone);

    // A page whose scripts never give the renderer back (an endless loop) would keep the pane
    // blank and a core busy for the rest of the session: an update that has not settled after a
    // while has the renderer asked whether it still answers, and one that does not is stopped.
    m_busyCheck = new QTimer(this);
    m_busyCheck->setSingleShot(true);
    m_busyCheck->setInterval(kBusyMs);
    connect(m_busyCheck, &QTimer::timeout, this, &WebPreviewView::askRendererToAnswer);
    m_answerWait = new QTimer(this);
    m_answerWait->setSingleShot(true);
    m_answerWait->setInterval(kAnswerMs);
    connect(m_answerWait, &QTimer::timeout, this, &WebPreviewView::stopRenderer);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_untitledNote);
    layout->addWidget(m_stoppedNote);
    layout->addWidget(m_view, 1);
}

void WebPreviewView::setScriptsEnabled(bool enabled)
{
    QWebEngineSettings *settings = m_page->settings();
    if (settings->testAttribute(QWebEngineSettings::JavascriptEnabled) == enabled)
        return;
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
    m_page->pageUrl = QUrl(); // the next content is loaded afresh, with or without its scripts
}

void WebPreviewView::askRendererToAnswer()
{
    const int asked = ++m_answerRequests;
    m_answerWait->start();
    m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld, [this, asked](const QVariant &) {
        if (asked != m_answerRequests || !m_answerWait->isActive())
            return;
        m_answerWait->stop();
        if (m_updating)
            m_busyCheck->start(); // busy, but answering: a big page, or a slow server
    });
}

void WebPreviewView::stopRenderer()
{
    const qint64 pid = m_page->renderProcessPid();
    m_stoppedByUs = true;
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}

void WebPreviewView::onRendererGone(QWebEnginePage::RenderProcessTerminationStatus status, int)
{
    m_busyCheck->stop();
    m_answerWait->stop();
    ++m_answerRequests;
    ++m_renderers; // answers still on their way from the stopped renderer are not waited for
    m_stoppedNote->setText(std::exchange(m_stoppedByUs, false)
                               ? tr("The page's scripts stopped answering, so the preview stopped them. "
                                    "It shows the page again when the text changes.")
                               : status == QWebEnginePage::NormalTerminationStatus
                               ? tr("The preview's renderer ended. It shows the page again when the text changes.")
                               : tr("The preview's renderer crashed. It shows the page again when the text changes."));
    m_stoppedNote->show();
    m_loading = false;
    m_pendingLine = -1;
    m_shownHtml.clear();
    m_page->pageUrl = QUrl(); // the next content starts a new renderer with a fresh load
    if (std::exchange(m_updating, false)) {
        if (loaded)
            loaded(false);
        if (settled)
            settled();
    }
}

void WebPreviewView::startUpdate()
{
    m_updating = true;
    ++m_answerRequests;
    m_answerWait->stop();
    m_busyCheck->start();
}

void WebPreviewView::finishUpdate(bool ok)
{
    m_updating = false;
    m_busyCheck->stop();
    m_answerWait->stop();
    if (loaded)
        loaded(ok);
    if (settled)
        settled();
}

QString WebPreviewView::engineVersion() const
{
    return tr("Rendered by Chromium %1 (Qt WebEngine %2)")
        .arg(QString::fromLatin1(qWebEngineChromiumVersion()), QString::fromLatin1(qWebEngineVersion()));
}

void WebPreviewView::show(const PreviewContent &content)
{
    const QUrl url = PreviewScheme::pageUrl(content.pagePath);
    const QByteArray type = contentTypeFor(content.pagePath);
    m_untitledNote->setVisible(content.pagePath.isEmpty());
    m_stoppedNote->hide();
    m_scheme->setPage(url, content.html, type, content.siteFolder);
    ++m_updateRequests;
    startUpdate();
    const bool samePage = m_page->pageUrl == url && !m_page->url().isEmpty();
    const bool wasScripted = std::exchange(m_shownScripted, content.scripted);
    m_caretLine = content.caretLine;
    const QByteArray shownHtml = std::exchange(m_shownHtml, content.html);
    if (!samePage) {
        m_loading = true;
        m_lastUpdate = PreviewUpdate::Load;
        m_scroll = {};
        keepScrollPosition(-1);
        m_page->pageUrl = url;
        m_page->load(url);
        return;
    }
    // A page with scripts of its own is loaded afresh, so that they run once, as in a browser.
    if (m_loading || wasScripted || content.scripted || !type.startsWith("text/html")) {
        reload();
        return;
    }
    if (content.changedFromLine >= 0 && content.keptAfterLine >= 0 && !shownHtml.isEmpty())
        updateStretch(content, shownHtml);
    else
        updateWhole(content);
}

void WebPreviewView::updateStretch(const PreviewContent &content, const QByteArray &shownHtml)
{
    // Two steps: the page says which elements bracket the change, then gets the text between them.
    const int renderer = m_renderers;
    m_page->runJavaScript(findStretchScript(content), QWebEngineScript::ApplicationWorld,
                          [this, content, shownHtml, renderer](const QVariant &found) {
                              if (renderer != m_renderers)
                                  return;
                              const QVariantList lines = found.toList();
                              const Stretch stretch = lines.size() == 2
                                  ? stretchBetween(shownHtml, content.html, lines[0].toInt(), lines[1].toInt(), content.lineShift)
                                  : Stretch{};
                              if (stretch.before.isNull()) {
                                  updateWhole(content);
                                  return;
                              }
                              m_page->runJavaScript(stretchUpdateScript(content, stretch), QWebEngineScript::ApplicationWorld,
                                                    [this, content, renderer](const QVariant &result) {
                                                        if (renderer != m_renderers)
                                                            return;
                                                        const QString how = result.toString();
                                                        if (how == QLatin1String("done"))
                                                            updatedInPlace(PreviewUpdate::Stretch);
                                                        else if (how == QLatin1String("load"))
                                                            reload();
                                                        else
                                                            updateWhole(content);
                                                    });
                          });
}

void WebPreviewView::updateWhole(const PreviewContent &content)
{
    // A query of its own, so that no cache answers for the page's address when a big text is
    // fetched from it.
    QUrl address = PreviewScheme::pageUrl(content.pagePath);
    address.setQuery(QStringLiteral("update=%1").arg(m_updateRequests));
    const int renderer = m_renderers;
    m_page->runJavaScript(inPlaceUpdateScript(content, address), QWebEngineScript::ApplicationWorld,
                          [this, renderer](const QVariant &updated) {
                              if (renderer != m_renderers)
                                  return;
                              if (updated.toBool())
                                  updatedInPlace(PreviewUpdate::Whole);
                              else
                                  reload();
                          });
}

void WebPreviewView::updatedInPlace(PreviewUpdate how)
{
    m_lastUpdate = how;
    finishUpdate(true);
}

void WebPreviewView::reload()
{
    // Reloaded at the scroll position the page has now (asked of the page itself, which knows it
    // even when nothing is on screen), painted over the old page; and where the user is typing
    // is brought into view, should the page have been scrolled away from it.
    m_loading = true;
    m_lastUpdate = PreviewUpdate::Load;
    const int request = m_updateRequests;
    // The engine's own restoring is turned off, as it would come after the preview's and undo it.
    m_page->runJavaScript(QStringLiteral("history.scrollRestoration = 'manual'; [window.scrollX, window.scrollY]"),
                          QWebEngineScript::ApplicationWorld,
                          [this, request](const QVariant &at) {
                              if (request != m_updateRequests || !m_loading)
                                  return; // a newer text is on its way
                              const QVariantList xy = at.toList();
                              m_scroll = QPointF(xy.value(0).toDouble(), xy.value(1).toDouble());
                              keepScrollPosition(m_caretLine);
                              m_page->triggerAction(QWebEnginePage::Reload);
                          });
}

void WebPreviewView::revealLine(int line)
{
    if (m_loading) {
        m_pendingLine = line;
        return;
    }
    m_page->runJavaScript(revealLineScript(line), QWebEngineScript::ApplicationWorld);
}

void WebPreviewView::keepScrollPosition(int caretLine)
{
    // The engine's own restoring after a reload depends on when it last noted the position, so
    // the position is put back by a script of the preview's own, in a world apart from the
    // page's scripts: as soon as the document is parsed, and again once its images have loaded
    // (which moves what follows them). The caret line's element is brought into view after it.
    static const QString kName = QStringLiteral("velbrook-keep-scroll");
    QWebEngineScriptCollection &scripts = m_page->scripts();
    for (const QWebEngineScript &old : scripts.find(kName))
        scripts.remove(old);
    if (m_scroll.isNull() && caretLine < 0)
        return;
    const QString reveal = caretLine >= 0 ? revealLineScript(caretLine) + QLatin1Char(';') : QString();
    QWebEngineScript script;
    script.setName(kName);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QStringLiteral("(function () { var go = function () { window.scrollTo(%1, %2); %3 };"
                                        " go(); window.addEventListener('load', go); })();")
                             .arg(m_scroll.x())
                             .arg(m_scroll.y())
                             .arg(reveal));
    scripts.insert(script);
}

void WebPreviewView::onLoadFinished(bool ok)
{
    m_loading = false;
    if (m_pendingLine >= 0) {
        const int line = m_pendingLine;
        m_pendingLine = -1;
        revealLine(line);
    }
    finishUpdate(ok);
}

} // namespace velbrook
