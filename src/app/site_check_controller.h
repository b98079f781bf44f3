// Check site: the whole site checked on workers while the user goes on typing, its progress and
// Stop in the Problems panel, its result there by file, and its reports written out.
#pragma once

#include "check/site_check.h"

#include <QFutureWatcher>
#include <QObject>
#include <stop_token>

class QThreadPool;

namespace velbrook {

class Platform;
class ProblemsPanel;

class SiteCheckController : public QObject {
    Q_OBJECT
public:
    SiteCheckController(ProblemsPanel &panel, Platform &platform, QObject *parent);
    // Stops a running check; one stuck in a file system that stopped answering is left behind.
    ~SiteCheckController() override;

    // Checks the site in folder, the open pages as they stand in openPages; a check still
    // running is stopped and its result dropped.
    void check(const QString &folder, QHash<QString, QByteArray> openPages);
    void stop();
    bool busy() const;
    // Waits until the running check has shown its result (for tests and benchmarks).
    void waitForIdle();

    static constexpr const char *kCsvFilter = "CSV files|*.csv|All files|*.*";
    static constexpr const char *kHtmlFilter = "HTML files|*.html;*.htm|All files|*.*";

signals:
    // The result is shown.
    void checked();

private:
    void finished();
    void exportReport(bool html);

    ProblemsPanel &m_panel;
    Platform &m_platform;
    QThreadPool *m_pool;
    QFutureWatcher<SiteCheck> m_watcher;
    std::stop_source m_stop;
    bool m_dropped = false; // the running check was overtaken by a newer one
};

} // namespace velbrook
