/*
 * Runs one site check at a time on a thread pool of its own and carries its progress and result to
 * the Problems panel. A check works on copies of its input and a stop token; its progress comes
 * back as queued calls, its result through the future watcher, whose signal leads to finished().
 * That method empties the watcher as it takes a result, so a result is shown once even though
 * other methods also call it directly.
 */
#include "app/site_check_controller.h"

#include "app/problems_panel.h"
#include "check/site_report.h"
#include "toolkit/platform.h"

#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <memory>

namespace velbrook {

namespace {

constexpr int kEndingMilliseconds = 2000;

} // namespace

SiteCheckController::SiteCheckController(ProblemsPanel &panel, Platform &platform, QObject *parent)
    : QObject(parent), m_panel(panel), m_platform(platform), m_pool(new QThreadPool)
{
    m_pool->setMaxThreadCount(1);
    connect(&m_watcher, &QFutureWatcher<SiteCheck>::finished, this, &SiteCheckController::finished);
    connect(&m_panel, &ProblemsPanel::StopRequested, this, &SiteCheckController::stop);
    connect(&m_panel, &ProblemsPanel::ExportRequested, this, &SiteCheckController::exportReport);
}

SiteCheckController::~SiteCheckController()
{
    m_stop.request_stop();
    // The worker holds copies of all it uses; its pool is left with it if it does not end.
    if (m_pool->waitForDone(kEndingMilliseconds))
        delete m_pool;
}

void SiteCheckController::check(const QString &folder, QHash<QString, QByteArray> openPages)
{
    if (busy()) {
        m_stop.request_stop();
        // Set before finished() runs, which then takes the stopped check's result without showing
        // it and resets the flag for the check about to start.
        m_dropped = true;
        m_watcher.waitForFinished();
        finished();
    }
    // A stop source stays stopped once asked, so each check needs a new one.
    m_stop = std::stop_source();
    m_panel.ShowSiteProgress(0, 0);
    // Progress comes from the workers; only a new percent is handed to the window.
    QPointer<ProblemsPanel> panel(&m_panel);
    // Starting at -1 lets the first call through even at 0 percent.
    auto shown = std::make_shared<std::atomic<int>>(-1);
    SiteCheckOptions options;
    options.openPages = std::move(openPages);
    options.progress = [panel, shown](int done, int total) {
        // Of 200 files, 2 done gives 1 percent and 3 done gives 1 again, which is not passed on.
        const int percent = total > 0 ? done * 100 / total : 0;
        if (shown->exchange(percent) == percent)
            return;
        QMetaObject::invokeMethod(panel, [panel, done, total] {
            if (panel)
                panel->ShowSiteProgress(done, total);
        }, Qt::QueuedConnection);
    };
    m_watcher.setFuture(QtConcurrent::run(m_pool, [folder, options = std::move(options), stop = m_stop.get_token()] {
        return checkSite(folder, options, stop);
    }));
}

void SiteCheckController::stop()
{
    m_stop.request_stop();
    m_panel.StopButton->setEnabled(false);
}

bool SiteCheckController::busy() const
{
    return m_watcher.isRunning();
}

void SiteCheckController::waitForIdle()
{
    if (!m_watcher.future().isValid())
        return;
    m_watcher.waitForFinished();
    // The watcher's signal needs the event loop, so the result is taken here directly; the signal
    // arriving later finds no future and does nothing.
    finished();
}

void SiteCheckController::finished()
{
    if (m_watcher.isRunning() || !m_watcher.future().isValid() || m_watcher.future().resultCount() == 0)
        return;
    const SiteCheck result = m_watcher.future().result();
    // Cleared before the result is shown, so busy() is false and a repeated call returns early by
    // the time checked() is emitted.
    m_watcher.setFuture(QFuture<SiteCheck>());
    if (std::exchange(m_dropped, false))
        return;
    m_panel.ShowSiteCheck(result);
    emit checked();
}

void SiteCheckController::exportReport(bool html)
{
    const SiteCheck &check = m_panel.siteCheck();
    const QString start = check.folder + (html ? QStringLiteral("/site-check.html") : QStringLiteral("/site-check.csv"));
    const QString path = m_platform.saveFileName(&m_panel, tr(html ? kHtmlFilter : kCsvFilter), start);
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    const QByteArray bytes = html ? siteReportHtml(check) : siteReportCsv(check);
    // QSaveFile replaces the target only in commit(), so a failed write leaves an earlier report
    // of that name as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        m_platform.message(&m_panel, MessageKind::Error, tr("Export"),
                           tr("Could not write %1: %2").arg(QFileInfo(path).fileName(), file.errorString()),
                           MessageButtons::Ok);
}

} // namespace velbrook
