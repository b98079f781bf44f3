#include "check/check_runner.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace velbrook {

namespace {

// A stopped check ends at its next file, within moments; Tidy reading a big page takes longer.
constexpr int kEndingMilliseconds = 2000;

} // namespace

CheckRunner::CheckRunner(QObject *parent) : QObject(parent), m_pool(new QThreadPool)
{
    m_pool->setMaxThreadCount(1);
    connect(&m_watcher, &QFutureWatcher<PageCheck>::finished, this, &CheckRunner::finished);
}

CheckRunner::~CheckRunner()
{
    m_waiting.reset();
    m_stop.request_stop();
    // The worker holds copies of all it uses, so it may outlive the runner. Its pool is left
    // with it: deleting the pool would wait for it without end.
    if (m_pool->waitForDone(kEndingMilliseconds))
        delete m_pool;
}

void CheckRunner::check(QByteArray utf8, const QString &pagePath)
{
    Request request{std::move(utf8), pagePath, ++m_generation};
    if (busy()) {
        m_stop.request_stop();
        m_waiting = std::move(request);
    } else {
        start(std::move(request));
    }
}

void CheckRunner::textChanged()
{
    ++m_generation;
    m_stop.request_stop();
    m_waiting.reset();
}

bool CheckRunner::busy() const
{
    return m_watcher.isRunning();
}

void CheckRunner::waitForIdle()
{
    while (busy() || m_waiting || m_runningGeneration != 0) {
        m_watcher.waitForFinished();
        finished();
    }
}

void CheckRunner::start(Request request)
{
    m_runningGeneration = request.generation;
    m_stop = std::stop_source();
    m_watcher.setFuture(QtConcurrent::run(m_pool, [utf8 = std::move(request.utf8), path = request.pagePath,
                                                   stop = m_stop.get_token()] {
        return checkPage(utf8, path, stop);
    }));
}

void CheckRunner::finished()
{
    if (m_watcher.isRunning() || m_runningGeneration == 0)
        return;
    const quint64 generation = m_runningGeneration;
    m_runningGeneration = 0;
    const bool current = generation == m_generation;
    const PageCheck result = m_watcher.future().result();
    if (m_waiting) {
        Request next = std::move(*m_waiting);
        m_waiting.reset();
        start(std::move(next));
    }
    if (current)
        emit checked(result);
}

} // namespace velbrook
