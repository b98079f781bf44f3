#include "check/check_runner.h"

#include <QtConcurrent/QtConcurrentRun>

namespace velbrook {

CheckRunner::CheckRunner(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<PageCheck>::finished, this, &CheckRunner::finished);
}

CheckRunner::~CheckRunner()
{
    m_waiting.reset();
    m_watcher.waitForFinished();
}

void CheckRunner::check(QByteArray utf8, const QString &pagePath)
{
    Request request{std::move(utf8), pagePath, ++m_generation};
    if (busy())
        m_waiting = std::move(request);
    else
        start(std::move(request));
}

void CheckRunner::textChanged()
{
    ++m_generation;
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
    m_watcher.setFuture(QtConcurrent::run([utf8 = std::move(request.utf8), path = request.pagePath] {
        return checkPage(utf8, path);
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
