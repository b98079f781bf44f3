// Runs page checks on a worker thread, one at a time, and hands back only the check of the
// newest text: a check overtaken by a newer text is stopped and dropped when it ends.
#pragma once

#include "check/page_check.h"

#include <QByteArray>
#include <QFutureWatcher>
#include <QObject>
#include <optional>
#include <stop_token>

class QThreadPool;

namespace velbrook {

class CheckRunner : public QObject {
    Q_OBJECT
public:
    explicit CheckRunner(QObject *parent = nullptr);
    // Stops the running check and waits a moment for it to end; one that does not end (stuck in
    // a file system that stopped answering) is left behind, so the program can still close.
    ~CheckRunner() override;

    // Checks this text of the page; a check already running for an older text is stopped, its
    // result dropped, and this one follows it.
    void check(QByteArray utf8, const QString &pagePath);
    // The text has changed: whatever is running or waiting no longer describes it.
    void textChanged();
    bool busy() const;
    // Waits until no check runs (for the end of the program and for tests).
    void waitForIdle();

signals:
    // The result for the text of the last check(), unless the text changed since.
    void checked(const velbrook::PageCheck &result);

private:
    struct Request {
        QByteArray utf8;
        QString pagePath;
        quint64 generation;
    };
    void start(Request request);
    void finished();

    QThreadPool *m_pool;              // the runner's own: the program's end never waits for it
    QFutureWatcher<PageCheck> m_watcher;
    std::stop_source m_stop;          // of the running check
    quint64 m_generation = 0;         // rises with every change of the text and every request
    quint64 m_runningGeneration = 0;
    std::optional<Request> m_waiting;
};

} // namespace velbrook
